#include "platform/path.h"

#include "platform/win32/wide.h"

#include <algorithm>
#include <windows.h>

namespace qs::platform {

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::size_t LastPathSeparator(std::string_view path) {
    return path.find_last_of("\\/");
}

std::size_t PathRootLength(std::string_view path) {
    // A drive named with the long-path prefix (\\?\A:\) has its root after the prefix.
    std::size_t prefix = 0;
    if (path.size() >= 6 && path.substr(0, 4) == "\\\\?\\" && path[5] == ':') {
        prefix = 4;
        path.remove_prefix(prefix);
    }
    if (path.size() >= 2 && path[1] == ':') {
        return prefix + (path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2);
    }
    return !path.empty() && IsPathSeparator(path.front()) ? 1 : 0;
}

char PathListSeparator() {
    return ';';
}

std::string HostSpelling(std::string_view path) {
    std::string spelled(path);
    std::replace(spelled.begin(), spelled.end(), '/', '\\');
    return spelled;
}

std::string HostFullPath(std::string_view path) {
    const std::wstring wide = Widen(std::string(path.empty() ? "." : path));
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return std::string(path);
    }
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return std::string(path);
    }
    full.resize(length);
    // A directory named with a trailing separator is the same directory without it, as on
    // POSIX hosts; only a drive's root ("C:\\", "\\\\?\\C:\\") keeps its separator.
    std::string narrow = Narrow(full);
    while (narrow.size() > std::max<std::size_t>(PathRootLength(narrow), 3) &&
           IsPathSeparator(narrow.back())) {
        narrow.pop_back();
    }
    return narrow;
}

} // namespace qs::platform
