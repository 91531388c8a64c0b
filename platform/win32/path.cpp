#include "platform/path.h"

#include "platform/win32/wide.h"

#include <windows.h>

namespace qs::platform {

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::size_t LastPathSeparator(std::string_view path) {
    return path.find_last_of("\\/");
}

std::size_t PathRootLength(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        return path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2;
    }
    return !path.empty() && IsPathSeparator(path.front()) ? 1 : 0;
}

char PathListSeparator() {
    return ';';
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
    // POSIX hosts; only a drive's root ("C:\\") keeps its separator.
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) {
        full.pop_back();
    }
    return Narrow(full);
}

} // namespace qs::platform
