// Text at the Win32 boundary: the kit's paths are UTF-8, the wide Win32 calls take UTF-16.
#pragma once

#include <string>

namespace qs::platform {

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
std::string Narrow(const wchar_t* text);

} // namespace qs::platform
