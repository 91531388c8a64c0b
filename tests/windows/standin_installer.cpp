// A stand-in for the installer that a distribution disk carries: it records the command line
// it was started with and its working folder (both in UTF-8) in the file named by
// QS_STANDIN_LOG, and ends with the exit code named by QS_STANDIN_EXIT (0 when unset).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    if (size > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    }
    narrow.resize(narrow.size() - 1);
    return narrow;
}

} // namespace

int main() {
    wchar_t log[32768]{};
    if (::GetEnvironmentVariableW(L"QS_STANDIN_LOG", log, 32768) != 0) {
        if (std::FILE* out = ::_wfopen(log, L"wb")) {
            wchar_t folder[32768]{};
            ::GetCurrentDirectoryW(32768, folder);
            std::fprintf(out, "%s\n%s\n", Utf8(::GetCommandLineW()).c_str(), Utf8(folder).c_str());
            std::fclose(out);
        }
    }
    const char* code = std::getenv("QS_STANDIN_EXIT");
    return code != nullptr ? std::atoi(code) : 0;
}
