// relaypad's stored command: a 256-byte block in the program's initialised data, behind a
// marker by which the program finds the block in its own file. Storing writes a complete new
// copy of the program beside it and renames it over the old one, because a running program's
// file cannot be rewritten in place on most hosts.
#pragma once

#include "platform/message_box.h"
#include "util/status.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::relaypad {

inline constexpr std::size_t kCommandSize = 256;
inline constexpr std::size_t kMarkerSize = 32; // marker text and its terminator
using CommandBlock = std::array<char, kCommandSize>;

inline constexpr const char* kCaption = "Relaypad";
inline constexpr const char* kErrorCaption = "Relaypad - Error";
inline constexpr int kExitError = 1;

// Where relaypad's messages go: caption, text and icon (platform::ShowMessage in the program).
using MessageSink =
    std::function<void(std::string_view caption, std::string_view text, platform::MessageIcon)>;
// Where --help writes its usage (standard output in the program).
using TextSink = std::function<void(std::string_view text)>;

// What --help prints.
std::string UsageText();

// The text of the block: up to its first zero byte (at most 255 characters).
std::string CommandText(const CommandBlock& block);

// `block` with `value` copied to its start (cut at 255 characters) and terminated; the bytes
// after the terminator stay as they were.
CommandBlock PutCommand(const CommandBlock& block, std::string_view value);

// Offset of the command block (just behind the first marker block) in a program image, or -1
// when the marker is missing, occurs again outside that command block, or the block would run
// past the end. A stored command may itself hold the marker.
std::int64_t FindCommandOffset(std::string_view image, std::string_view marker);

// Writes `block` into the program file at `programPath` (found by `marker`) by the kit's
// replacement policy (util/replace.h): a complete new copy with the file's mode replaces it.
// A program file without write permission for its owner (or for the caller) is refused and
// left as it was, as is the file after any other failure. The reason names the file.
Status StoreCommandBlock(const std::string& programPath, std::string_view marker,
                         const CommandBlock& block);

// One run: `arguments` are the words after the program name; `block` is the command as loaded
// with the program. Messages go to `show`, the usage of --help to `print`. A command longer
// than the block holds is refused, and nothing is stored. Returns the exit code.
int RunRelaypad(const std::string& programPath, const std::vector<std::string>& arguments,
                std::string_view marker, const CommandBlock& block, const MessageSink& show,
                const TextSink& print);

} // namespace qs::relaypad
