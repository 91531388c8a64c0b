// The INF2 container: "INF2", the 16-bit text length, then the text as one LZHUF stream.
#pragma once

#include "util/expected.h"
#include "util/fileio.h"
#include "util/status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Whether `bytes` begin as a container does ("INF2").
bool LooksCompressedScript(std::string_view bytes);
// Whether the file at `path` begins as a container does; false when it cannot be read.
bool IsCompressedScriptFile(const std::string& path);

// Longest script text the container accepts.
inline constexpr std::size_t kMaxCompressedScriptText = 65250;

// Failure code of a text too long for the container (the host's "file too large"); the
// reason gives the lengths.
inline constexpr int kScriptTooLongError = 223;

// Why serialised lines of `serialisedLength` bytes (the container adds its closing CR LF) cannot
// be stored, or an empty text when they fit. Lets a caller refuse before it encodes anything.
std::string CompressedScriptRefusal(std::size_t serialisedLength);

// Failure code of a container that cannot be read as one (damaged, cut short, not INF2): DOS
// "invalid format". The reason says which.
inline constexpr int kScriptFormatError = 11;

// Compresses the serialised lines (plus the container's closing CR LF) into the open file. A
// text that would not read back (over the limit) is refused before anything is written
// (kScriptTooLongError); a failed write gives its DOS code. The reason says which step failed.
Status WriteCompressedScript(FileHandle file, const std::vector<std::string_view>& pieces);

// Reads and decodes the container at `path`: the text, as long as the header states (the codec
// is idle afterwards either way). A stream that does not end with its end mark exactly at the
// stated length is refused; the reason says why ("is damaged: ...", "cannot be opened").
Expected<std::string> ReadCompressedScript(const std::string& path);

// The same from the container's whole bytes held in memory (for input that can be read only
// once, such as a pipe).
Expected<std::string> DecodeCompressedScript(std::string_view bytes);

} // namespace qs
