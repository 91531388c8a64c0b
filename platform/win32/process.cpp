#include "platform/process.h"

#include "platform/win32/quit_state.h"
#include "platform/win32/wide.h"

#include <algorithm>
#include <cwctype>
#include <windows.h>

namespace qs::platform {
namespace {

// How long a quit request waits for the started program to end with it.
constexpr DWORD kQuitGraceMs = 300;

// One argument as the C runtime of the started program splits it again: quoted when it is
// empty or holds a blank or a quote; backslashes are doubled only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// The environment block of this process with `extra` settings added (replacing same names).
std::wstring EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::wstring> settings;
    for (const std::string& entry : extra) {
        settings.push_back(Widen(entry));
    }
    auto nameOf = [](const std::wstring& entry) {
        // A leading '=' belongs to the name (the drive's current directories).
        const std::size_t eq = entry.find(L'=', 1);
        std::wstring name = entry.substr(0, eq);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
        return name;
    };
    std::wstring block;
    wchar_t* inherited = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = inherited; entry != nullptr && *entry != L'\0';
         entry += std::wcslen(entry) + 1) {
        const std::wstring text(entry);
        const bool replaced = std::any_of(settings.begin(), settings.end(),
                                          [&](const auto& e) { return nameOf(e) == nameOf(text); });
        if (!replaced) {
            block += text;
            block += L'\0';
        }
    }
    if (inherited != nullptr) {
        ::FreeEnvironmentStringsW(inherited);
    }
    for (const std::wstring& entry : settings) {
        block += entry;
        block += L'\0';
    }
    block += L'\0';
    return block;
}

int StartErrorFromWin32(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return StartError::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return StartError::kPathNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return StartError::kAccessDenied;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return StartError::kOutOfMemory;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_INVALID_EXE_SIGNATURE:
        return StartError::kNotExecutable;
    default:
        return StartError::kFileNotFound;
    }
}

// Whether the last part of a path holds a dot.
bool HasExtension(const std::wstring& path) {
    const std::size_t name = path.find_last_of(L"\\/");
    return path.find(L'.', name == std::wstring::npos ? 0 : name + 1) != std::wstring::npos;
}

// Starts arguments[0] with `lineText` as its whole command line, or when that is empty with a
// line built from the arguments.
StartResult Start(const std::vector<std::string>& arguments, const std::string& lineText,
                  const std::vector<std::string>& extraEnvironment) {
    StartResult result;
    if (arguments.empty() || arguments.front().empty()) {
        result.error = StartError::kFileNotFound;
        return result;
    }
    // One command line: as written, or built so that the program's runtime splits it back
    // into the same arguments.
    std::wstring line = Widen(lineText);
    if (line.empty()) {
        for (const std::string& argument : arguments) {
            if (!line.empty()) {
                line += L' ';
            }
            AppendQuoted(line, Widen(argument));
        }
    }
    std::wstring environment;
    if (!extraEnvironment.empty()) {
        environment = EnvironmentWith(extraEnvironment);
    }
    // A line of the caller's making starts as the system's program-start service always
    // started one: the program is found from the line's first blank-separated words, so an
    // unquoted path with a blank in it starts as it was meant to. A program given by its
    // arguments runs under that exact name, extension or not; a bare name is searched for.
    std::wstring application;
    if (lineText.empty() && arguments.front().find_first_of("\\/") != std::string::npos) {
        application = Widen(arguments.front());
        // As with any start of a program by name, a path without an extension that names no
        // file means the .exe of that name (F:\SETUP\INSTALL is F:\SETUP\INSTALL.EXE).
        if (!HasExtension(application) &&
            ::GetFileAttributesW(application.c_str()) == INVALID_FILE_ATTRIBUTES) {
            application += L".exe";
        }
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), line.data(), nullptr,
                          nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                          environment.empty() ? nullptr : environment.data(), nullptr, &startup,
                          &process)) {
        result.error = StartErrorFromWin32(::GetLastError());
        return result;
    }
    ::CloseHandle(process.hThread);
    // The process handle is the program's number: WaitForProgram waits on it and closes it.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    result.pid = static_cast<ProgramId>(reinterpret_cast<std::intptr_t>(process.hProcess));
    return result;
}

} // namespace

int StartErrorFromErrno(int err, const std::string& /*program*/) {
    return StartErrorFromWin32(static_cast<DWORD>(err));
}

StartResult StartProgram(const std::vector<std::string>& arguments) {
    return Start(arguments, {}, {});
}

StartResult StartProgram(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment) {
    return Start(arguments, {}, extraEnvironment);
}

StartResult StartProgram(const CommandLine& command) {
    return Start(command.arguments, command.line, {});
}

std::string OwnCommandTail(const std::vector<std::string>& /*arguments*/) {
    return std::string(CommandTail(Narrow(::GetCommandLineW())));
}

// Nothing to block on this host: quit requests arrive on their own thread and set the quit
// event, which the wait watches.
struct QuitSignalGuard::Saved {};

namespace {
BOOL WINAPI RecordWhileWaiting(DWORD event) {
    RecordQuitRequest(event);
    return TRUE;
}
} // namespace

QuitSignalGuard::QuitSignalGuard() : previous_(std::make_unique<Saved>()) {
    // Only a request made from now on ends the wait: an earlier one was dealt with when it
    // came, and must not cut short every later wait of this program.
    ::ResetEvent(QuitEvent());
    ::SetConsoleCtrlHandler(RecordWhileWaiting, TRUE);
}

QuitSignalGuard::~QuitSignalGuard() {
    ::SetConsoleCtrlHandler(RecordWhileWaiting, FALSE);
}

WaitOutcome WaitForProgram(ProgramId program, int* exitStatus) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    HANDLE process = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(program));
    HANDLE watched[2] = {process, QuitEvent()};
    const DWORD woke = ::WaitForMultipleObjects(2, watched, FALSE, INFINITE);
    bool ended = woke == WAIT_OBJECT_0 || woke == WAIT_FAILED;
    if (woke == WAIT_OBJECT_0 + 1) {
        // A Ctrl+C reaches every program of the console: one that ends with it has ended.
        ended = ::WaitForSingleObject(process, kQuitGraceMs) == WAIT_OBJECT_0;
    }
    if (!ended) {
        return WaitOutcome::kQuitRequested; // still running: left alone
    }
    DWORD code = 0;
    if (exitStatus != nullptr) {
        *exitStatus = ::GetExitCodeProcess(process, &code) ? static_cast<int>(code) : 0;
    }
    ::CloseHandle(process);
    return WaitOutcome::kEnded;
}

int ExitCodeOf(int exitStatus) {
    return exitStatus;
}

} // namespace qs::platform
