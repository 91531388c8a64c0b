// The table entry of each command, defined beside the command's function (quill_*.cpp).
#pragma once

#include "tools/command.h"

namespace quill {

extern const CommandSpec kLzhufEncodeCommand;
extern const CommandSpec kLzhufDecodeCommand;
extern const CommandSpec kInf2PackCommand;
extern const CommandSpec kInf2UnpackCommand;
extern const CommandSpec kExportCommand;
extern const CommandSpec kImportCommand;
extern const CommandSpec kCheckCommand;
extern const CommandSpec kArcvInfoCommand;
extern const CommandSpec kArcvExtractCommand;
extern const CommandSpec kArcvPackCommand;
extern const CommandSpec kScanCommand;
extern const CommandSpec kLayoutCommand;
extern const CommandSpec kVerifyCommand;
extern const CommandSpec kHelpCommand;

} // namespace quill
