// The main window's caption: the product name and the current script's path, shortened.
#pragma once

#include <string>
#include <string_view>

namespace qs {

inline constexpr const char* kAppName = "Quillset";
inline constexpr int kCaptionPathLength = 30;

// The path cut to at most `maximum` characters by putting "..." in place of leading
// directories: everything before the first separator, then "...", then the shortest tail that
// starts at a later separator and still fits. Empty when nothing fits. Works with DOS ("\")
// and host ("/") separators alike; a trailing separator is dropped first.
std::string ShortenPathText(std::string_view path, int maximum);

// "Quillset - [<path shortened to 30, lower case>]", or "Quillset - [Untitled]".
std::string MainCaption(std::string_view fileName);

} // namespace qs
