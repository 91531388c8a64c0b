#include "netlauncher/relaypad_store.h"
#include "platform/replace.h"
#include "util/args.h"
#include "util/winver.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

struct StoredCommandBlock {
    char marker[qs::relaypad::kMarkerSize];
    char command[qs::relaypad::kCommandSize];
};

// The stored command lives in initialised data so that the file holds it; volatile keeps the
// compiler from folding the empty text into the code, `used` from dropping the block.
[[gnu::used]] volatile StoredCommandBlock gStoredCommand = {"QS-RELAYPAD-COMMAND-5e1d0b7a93c", {}};

} // namespace

int main(int argc, char** argv) {
    qs::RecordWindowsVersion();
    std::string marker;
    for (std::size_t i = 0; i < qs::relaypad::kMarkerSize && gStoredCommand.marker[i] != '\0';
         ++i) {
        marker += gStoredCommand.marker[i];
    }
    qs::relaypad::CommandBlock block{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = gStoredCommand.command[i];
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string programPath = qs::ProgramPath(argv[0]);
    // An earlier store may have had to set the running copy aside; it is free to go now.
    qs::platform::RemoveSetAsideCopies(programPath);
    return qs::relaypad::RunRelaypad(programPath, arguments, marker, block, std::cerr);
}
