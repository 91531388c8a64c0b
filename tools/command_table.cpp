// Every command of quill in the order help lists them. Parsing and `quill help` come from this
// one table; a test holds the manual page to what `quill help` prints.
#include "tools/command.h"
#include "tools/commands.h"

namespace quill {

std::span<const CommandSpec* const> Commands() {
    static constexpr const CommandSpec* kCommands[] = {
        &kLzhufEncodeCommand, &kLzhufDecodeCommand, &kInf2PackCommand, &kInf2UnpackCommand,
        &kExportCommand,      &kImportCommand,      &kCheckCommand,    &kArcvInfoCommand,
        &kArcvExtractCommand, &kArcvPackCommand,    &kScanCommand,     &kLayoutCommand,
        &kVerifyCommand,      &kHelpCommand,
    };
    return kCommands;
}

} // namespace quill
