/*
 * Starts the launcher: takes the host's arguments apart into the program name and the rest, works
 * out the launcher's own path, and hands the arguments (one by one and as the raw tail) with the
 * message-box sink to RunLauncher, whose result becomes the exit code.
 */
#include "launcher/hatchway_steps.h"
#include "platform/command_line.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "util/args.h"

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> own = qs::platform::OwnArguments(argc, argv);
    const std::string argv0 = own.empty() ? std::string() : own.front();
    // With no arguments at all, both ends are end() and the list is empty.
    const std::vector<std::string> arguments(own.empty() ? own.end() : own.begin() + 1, own.end());
    std::string ownPath = qs::ProgramPath(argv0.c_str());
    if (!qs::platform::HostProgramFileIsStartPath()) {
        const char* path = std::getenv("PATH");
        ownPath =
            qs::hatchway::StartedFromPath(argv0.c_str(), path != nullptr ? path : "", ownPath);
    }
    return qs::hatchway::RunLauncher(ownPath, arguments, qs::platform::OwnCommandTail(arguments),
                                     qs::platform::ShowMessage);
}
