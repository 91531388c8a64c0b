#include "launcher/hatchway_steps.h"
#include "platform/command_line.h"
#include "util/args.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const char* path = std::getenv("PATH");
    const std::string ownPath = qs::hatchway::StartedFromPath(argv[0], path != nullptr ? path : "",
                                                              qs::ProgramPath(argv[0]));
    return qs::hatchway::RunLauncher(ownPath, arguments, qs::platform::OwnCommandTail(arguments),
                                     std::cerr);
}
