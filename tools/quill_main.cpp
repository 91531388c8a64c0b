// quill: the command-line companion of the Quillset editor, for build pipelines.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/command.h"

namespace quill {

namespace {
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

void PrintHelp(std::FILE* out) {
    std::fputs("Usage: quill <command> [arguments]\n"
               "       quill --help | --version\n\nCommands:\n",
               out);
    for (const Command& command : Commands()) {
        std::fprintf(out, "%s\n", command.usage);
    }
    std::fputs("\nExit status: 0 success, 1 the operation failed or found problems, 2 a wrong "
               "call.\n",
               out);
}
} // namespace

void RegisterCommand(const Command& command) { Registry().push_back(command); }

const std::vector<Command>& Commands() { return Registry(); }

int Fail(const std::string& command, const std::string& message, int status) {
    std::fprintf(stderr, "quill %s: %s\n", command.c_str(), message.c_str());
    return status;
}

} // namespace quill

int main(int argc, char** argv) {
    using namespace quill;
    if (argc < 2) {
        PrintHelp(stderr);
        return kExitUsage;
    }
    const std::string first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        PrintHelp(stdout);
        return kExitOk;
    }
    if (first == "--version") {
        std::printf("quill %s\n", QUILLSET_VERSION);
        return kExitOk;
    }
    for (const Command& command : Commands()) {
        if (first == command.name) {
            return command.run(Args(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "quill: unknown command '%s' (see quill --help)\n", first.c_str());
    return kExitUsage;
}
