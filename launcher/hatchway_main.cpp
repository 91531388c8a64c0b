#include "launcher/hatchway_steps.h"
#include "util/args.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return qs::hatchway::RunLauncher(qs::ProgramPath(argv[0]), arguments, std::cerr);
}
