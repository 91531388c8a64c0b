// How this host spells paths: its separators and what makes a path absolute. The kit's own
// code joins with '/', which every host accepts; these answer for paths the host hands over.
#pragma once

#include <string>
#include <string_view>

namespace qs::platform {

// True for a character that separates the parts of a path on this host.
bool IsPathSeparator(char c);
// The position of the last separator in `path`, or npos.
std::size_t LastPathSeparator(std::string_view path);
// How much of `path` is its root ("/", "C:\\", "C:", "\\"); 0 for a relative path.
std::size_t PathRootLength(std::string_view path);
// What separates the directories of the PATH variable.
char PathListSeparator();
// `path` as this host's users write it: the kit's '/' between levels becomes the host's own
// separator. Messages and printed plans name paths this way; files are opened by either form.
std::string HostSpelling(std::string_view path);
// The absolute form of `path`, worked out from the text alone (the current directory joined
// in front of a relative path, "." and ".." resolved); links are not followed.
std::string HostFullPath(std::string_view path);

// `name` inside `directory`, joined with '/' unless `directory` already ends with a
// separator; an empty part gives the other part alone.
std::string JoinPath(std::string_view directory, std::string_view name);
// The directory that holds what `path` names: "." for a bare name, the root itself for an
// entry of the root.
std::string ParentPath(std::string_view path);
// What follows the last separator (all of `path` when it has none).
std::string FileName(std::string_view path);

} // namespace qs::platform
