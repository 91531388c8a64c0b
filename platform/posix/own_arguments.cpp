/*
 * The host's argv is taken as it stands, one string per entry, with a null entry read as empty
 * text; the three host questions all answer false.
 */
#include "platform/command_line.h"
#include "platform/system.h"

namespace qs::platform {

std::vector<std::string> OwnArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    return arguments;
}

bool ProgramsReceiveOneLine() {
    return false;
}

bool CommandNamesIgnoreCase() {
    return false;
}

bool HostProgramFileIsStartPath() {
    return false;
}

} // namespace qs::platform
