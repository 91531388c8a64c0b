#include "netlauncher/relaypad_store.h"

#include "platform/file.h"
#include "util/args.h"
#include "util/fileio.h"
#include "util/read_whole.h"
#include "util/replace.h"
#include "util/runwait.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace qs::relaypad {
namespace {

Status Failed(const std::string& path, int code) {
    return FailedWith(code, path + ": " + DescribeDosError(code));
}

} // namespace

std::string CommandText(const CommandBlock& block) {
    const auto end = std::find(block.begin(), block.end(), '\0');
    return std::string(block.begin(), end == block.end() ? block.end() - 1 : end);
}

CommandBlock PutCommand(const CommandBlock& block, std::string_view value) {
    CommandBlock result = block;
    const std::size_t length = std::min(value.size(), kCommandSize - 1);
    std::copy_n(value.begin(), length, result.begin());
    result[length] = '\0';
    return result;
}

std::int64_t FindCommandOffset(std::string_view image, std::string_view marker) {
    if (marker.empty() || marker.size() >= kMarkerSize) {
        return -1;
    }
    // The marker block is the text, its terminator and zero padding up to kMarkerSize.
    std::string needle(marker);
    needle.resize(kMarkerSize, '\0');
    const auto first = std::search(image.begin(), image.end(), needle.begin(), needle.end());
    if (first == image.end()) {
        return -1;
    }
    const std::size_t offset = static_cast<std::size_t>(first - image.begin()) + kMarkerSize;
    if (offset + kCommandSize > image.size()) {
        return -1;
    }
    // The build places the block right behind the first marker. A copy of the marker inside
    // that block is only the stored command's text; a copy anywhere else makes the place
    // ambiguous, and writing into the wrong place would damage the program.
    const auto blockEnd = image.begin() + static_cast<std::ptrdiff_t>(offset + kCommandSize);
    for (auto next = std::search(first + 1, image.end(), needle.begin(), needle.end());
         next != image.end();
         next = std::search(next + 1, image.end(), needle.begin(), needle.end())) {
        const bool insideBlock = next >= first + static_cast<std::ptrdiff_t>(kMarkerSize) &&
                                 next + static_cast<std::ptrdiff_t>(kMarkerSize) <= blockEnd;
        if (!insideBlock) {
            return -1;
        }
    }
    return static_cast<std::int64_t>(offset);
}

Status StoreCommandBlock(const std::string& programPath, std::string_view marker,
                         const CommandBlock& block) {
    // The replacement refuses a read-only program before anything is read or written.
    FileReplacement out;
    if (const Status opened = out.Open(programPath); !opened.ok()) {
        return Failed(programPath, opened.code);
    }
    WholeFile whole = ReadWholeFile(programPath, std::numeric_limits<std::size_t>::max());
    if (whole.error != 0) {
        return Failed(programPath, whole.error);
    }
    std::string& image = whole.bytes;
    const std::int64_t offset = FindCommandOffset(image, marker);
    if (offset < 0) {
        return FailedWith(DosError::kGeneralFailure,
                          programPath + ": the command block was not found");
    }
    std::copy(block.begin(), block.end(), image.begin() + offset);
    if (const platform::HostResult written =
            platform::HostWrite(out.handle(), image.data(), image.size());
        !written.ok()) {
        return Failed(programPath, written.error);
    }
    if (const Status committed = out.Commit(); !committed.ok()) {
        return Failed(programPath, committed.code);
    }
    return Success();
}

std::string UsageText() {
    return "usage: relaypad [/S:COMMAND | /S]\n"
           "  /S:COMMAND  store COMMAND (at most 255 characters) inside this program; a command\n"
           "              with blanks is one quoted argument: \"/S:F:\\SETUP\\INSTALL.EXE /N\"\n"
           "  /S          show the stored command\n"
           "  (none)      start the stored command\n";
}

int RunRelaypad(const std::string& programPath, const std::vector<std::string>& arguments,
                std::string_view marker, const CommandBlock& block, const MessageSink& show,
                const TextSink& print) {
    using platform::MessageIcon;
    // Only the arguments the program was given take part: on the host a program's own path
    // begins with '/' and could otherwise pass for a switch.
    const ArgList list(std::vector<std::optional<std::string>>(arguments.begin(), arguments.end()));
    // The /S: form wins over /S, wherever each stands.
    if (HasSwitch(list, "S:", true) >= 0) {
        std::string value;
        GetSwitchValue(list, "S", value);
        // A cut command would start something else than what was asked for.
        if (value.size() >= kCommandSize) {
            show(kErrorCaption,
                 "Unable to store the command: it is " + std::to_string(value.size()) +
                     " characters long, and at most " + std::to_string(kCommandSize - 1) + " fit",
                 MessageIcon::kExclamation);
            return kExitError;
        }
        const Status result = StoreCommandBlock(programPath, marker, PutCommand(block, value));
        if (!result.ok()) {
            show(kErrorCaption, "Unable to store the command (" + result.Message() + ")",
                 MessageIcon::kExclamation);
            return kExitError;
        }
        return 0;
    }
    const std::string command = CommandText(block);
    if (HasSwitch(list, "S", false) >= 0) {
        show(kCaption, "Current path = \"" + command + "\"", MessageIcon::kInformation);
        return 0;
    }
    if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
        print(UsageText());
        return 0;
    }
    if (command.empty()) {
        show(kErrorCaption, "no command is stored; store one with /S:COMMAND",
             MessageIcon::kExclamation);
        return kExitError;
    }
    if (StartWithoutWaiting(command) != 0) {
        show(kErrorCaption, "Unable to execute \"" + command + "\"", MessageIcon::kExclamation);
        return kExitError;
    }
    return 0;
}

} // namespace qs::relaypad
