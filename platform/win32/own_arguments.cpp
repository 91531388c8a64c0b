#include "platform/command_line.h"
#include "platform/system.h"
#include "platform/win32/wide.h"

#include <windows.h>
// windows.h first: the shell header builds on its types.
#include <shellapi.h>

namespace qs::platform {

std::vector<std::string> OwnArguments(int argc, char** argv) {
    // main's argv is in the ANSI code page, which cannot hold every name; the UTF-16 line can.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr) {
        for (int i = 0; i < argc; ++i) {
            arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
        }
        return arguments;
    }
    for (int i = 0; i < count; ++i) {
        arguments.push_back(Narrow(wide[i]));
    }
    ::LocalFree(static_cast<HLOCAL>(wide));
    return arguments;
}

bool ProgramsReceiveOneLine() {
    return true;
}

bool CommandNamesIgnoreCase() {
    return true;
}

bool HostProgramFileIsStartPath() {
    return true;
}

} // namespace qs::platform
