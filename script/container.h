// The INF2 container: "INF2", the 16-bit text length, then the text as one LZHUF stream.
#pragma once

#include "util/fileio.h"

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

// Why serialised lines of `serialisedLength` bytes (the container adds its closing CR LF) cannot
// be stored, or an empty text when they fit. Lets a caller refuse before it encodes anything.
std::string CompressedScriptRefusal(std::size_t serialisedLength);

// Compresses the serialised lines (plus the container's closing CR LF) into the open file.
// 0, or a DOS error code. A text that would not read back (over the limit) is refused before
// anything is written, with `reason` set.
int WriteCompressedScript(FileHandle file, const std::vector<std::string_view>& pieces,
                          std::string* reason = nullptr);

// Reads and decodes the container at `path` into `text`. Returns the text length + 1, or -1
// (the codec is idle afterwards either way, and `text` is left as it was). A stream that does
// not end with its end mark exactly at the stored length is refused. On -1, `reason` says why.
std::int32_t ReadCompressedScript(const std::string& path, std::string& text,
                                  std::string* reason = nullptr);

// The same from the container's whole bytes held in memory (for input that can be read only
// once, such as a pipe).
std::int32_t DecodeCompressedScript(std::string_view bytes, std::string& text,
                                    std::string* reason = nullptr);

} // namespace qs
