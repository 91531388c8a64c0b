// Input files read once, whole, into memory: a pipe or standard input can be read only once,
// and the form of a script is told from the same bytes that are then loaded.
#pragma once

#include "script/document.h"
#include "util/expected.h"
#include "util/read_whole.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// Far beyond any script; it only stops an endless source (a device, a pipe that never ends).
inline constexpr std::size_t kMaxScriptInput = std::size_t{16} << 20;

// Reads `path` whole; more than `limit` bytes is a failure. A failure's message is what quill
// says about the path ("file not found", "is a directory", ...).
qs::Expected<qs::ByteBlock> ReadInput(const std::string& path, std::size_t limit = kMaxScriptInput);

// Text as an editor writes it: no control characters other than tab, line ends and form feed.
bool LooksLikeText(std::string_view bytes);

// What a command tells the user when a script is not in the form it expects.
struct FormHints {
    const char* plainGiven = "";      // a plain-text script where a compressed one is expected
    const char* compressedGiven = ""; // a compressed script where plain text is expected
};

// Reads the script at `path` in the expected form into `document`. On failure the one line is
// printed (naming the path, with a hint when the file is in the other form) and false returned.
bool LoadScript(std::string_view command, const std::string& path, bool compressed,
                const FormHints& hints, qs::ScriptDocument& document);
// The same for the bytes already read from `path`, which a plain script's lines then view.
bool LoadScriptBytes(std::string_view command, const std::string& path, qs::ByteBlock bytes,
                     bool compressed, const FormHints& hints, qs::ScriptDocument& document);

} // namespace quill
