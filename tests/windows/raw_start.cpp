// Starts the command line held in QS_RAW_COMMAND_LINE exactly as written, waits for it and
// ends with its exit code: a caller that hands a program one line of its own making, which a
// list of arguments could not give (several blanks between words, escaped quotes). When
// QS_RAW_PROGRAM is set it names the program file, and the line's first word is whatever the
// caller wrote there, as any program may do.
#include <cstdio>
#include <string>
#include <windows.h>

int main() {
    wchar_t line[32768]{};
    if (::GetEnvironmentVariableW(L"QS_RAW_COMMAND_LINE", line, 32768) == 0) {
        std::fprintf(stderr, "raw_start: QS_RAW_COMMAND_LINE is not set\n");
        return 125;
    }
    wchar_t program[32768]{};
    const bool named = ::GetEnvironmentVariableW(L"QS_RAW_PROGRAM", program, 32768) != 0;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(named ? program : nullptr, line, nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &startup, &process)) {
        std::fprintf(stderr, "raw_start: cannot start (error %lu)\n", ::GetLastError());
        return 126;
    }
    ::CloseHandle(process.hThread);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 127;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}
