#include "netlauncher/relaypad_store.h"
#include "platform/command_line.h"
#include "platform/message_box.h"
#include "platform/replace.h"
#include "util/args.h"
#include "util/runwait.h"
#include "util/winver.h"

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

void PrintText(std::string_view text) {
    qs::platform::ShowText(qs::relaypad::kCaption, text);
}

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
    const std::vector<std::string> own = qs::platform::OwnArguments(argc, argv);
    // Where a program receives one line, relaypad splits it with the kit's own tokenizer, so
    // that a quoted /S: command keeps every backslash and quote as the administrator typed it.
    const std::vector<std::string> arguments =
        qs::platform::ProgramsReceiveOneLine()
            ? qs::SplitCommandLine(qs::platform::OwnCommandTail({}))
            : std::vector<std::string>(own.empty() ? own.end() : own.begin() + 1, own.end());
    const std::string programPath = qs::ProgramPath(own.empty() ? "" : own.front().c_str());
    // An earlier store may have had to set the running copy aside; it is free to go now.
    qs::platform::RemoveSetAsideCopies(programPath);
    return qs::relaypad::RunRelaypad(programPath, arguments, marker, block,
                                     qs::platform::ShowMessage, PrintText);
}
