#include "platform/win32/wide.h"

#include <algorithm>
#include <windows.h>

namespace qs::platform {

namespace {

// A path beginning with \\?\ goes to the file system as it is written, where '/' separates
// nothing: the kit joins names to a path with '/', so here those become backslashes. Only a
// path can begin so; other texts are left alone.
std::wstring SpelledForTheSystem(std::wstring wide) {
    if (wide.rfind(L"\\\\?\\", 0) == 0) {
        std::replace(wide.begin(), wide.end(), L'/', L'\\');
    }
    return wide;
}

} // namespace

std::wstring Widen(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // Strictly UTF-8: bytes that are not (a name typed in a script's own code page) would
    // otherwise become U+FFFD and name another file.
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) {
        // Not UTF-8: take the bytes as the ANSI code page has them.
        const int ansi = ::MultiByteToWideChar(CP_ACP, 0, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(ansi > 0 ? ansi : 0), L'\0');
        if (ansi > 0) {
            ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                  wide.data(), ansi);
        }
        return SpelledForTheSystem(std::move(wide));
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                          wide.data(), size);
    return SpelledForTheSystem(std::move(wide));
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                              size, nullptr, nullptr);
    }
    return narrow;
}

std::string Narrow(const wchar_t* text) {
    return text == nullptr ? std::string() : Narrow(std::wstring(text));
}

} // namespace qs::platform
