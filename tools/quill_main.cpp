// quill: the command-line companion of the Quillset editor, for build pipelines.
#include "platform/terminal.h"
#include "tools/command.h"
#include "tools/report.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace quill;
    qs::platform::UseBinaryStandardStreams();
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        PrintOverview(stderr);
        return kExitUsage;
    }
    const std::string& first = words[0];
    if (first == "--help" || first == "-h") {
        PrintOverview(stdout);
        return kExitOk;
    }
    if (first == "--version") {
        std::printf("quill %s\n", QUILLSET_VERSION);
        return kExitOk;
    }

    std::vector<const CommandSpec*> named;
    for (const CommandSpec& spec : Commands()) {
        if (first == spec.name) {
            named.push_back(&spec);
        }
    }
    if (named.empty()) {
        std::string message = "unknown command '" + first + "'";
        if (const std::string closest = ClosestCommand(first); !closest.empty()) {
            message += "; did you mean '" + closest + "'?";
        }
        Fail("", {}, message, "see quill help");
        return kExitUsage;
    }
    const CommandSpec* spec = named.front();
    std::size_t rest = 1;
    if (spec->sub != nullptr) {
        std::string subs;
        for (const CommandSpec* candidate : named) {
            subs += subs.empty() ? "" : ", ";
            subs += candidate->sub;
        }
        if (words.size() < 2) {
            Fail(first, {}, "needs a subcommand: " + subs, "see quill help " + first);
            return kExitUsage;
        }
        if (words[1] == "--help" || words[1] == "-h") {
            PrintCommandHelp(stdout, named);
            return kExitOk;
        }
        spec = nullptr;
        for (const CommandSpec* candidate : named) {
            if (words[1] == candidate->sub) {
                spec = candidate;
            }
        }
        if (spec == nullptr) {
            Fail(first, {}, "unknown subcommand '" + words[1] + "'; it has " + subs,
                 "see quill help " + first);
            return kExitUsage;
        }
        rest = 2;
    }

    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options;
    bool help = false;
    std::string error;
    if (!ParseCall(*spec,
                   std::vector<std::string>(words.begin() + static_cast<long>(rest), words.end()),
                   operands, options, help, error)) {
        return WrongCall(*spec, error);
    }
    if (help) {
        PrintCommandHelp(stdout, {spec});
        return kExitOk;
    }
    return spec->run(Call(*spec, std::move(operands), std::move(options)));
}
