// Starting a test's program on a Windows host: its arguments quoted the way the C runtime reads
// them back, its standard streams from and to files, settings added to the environment.
// Plain Win32 on purpose: the helpers must not depend on the code under test.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <string>
#include <vector>
#include <windows.h>

namespace qs::test::win32 {

inline std::wstring Wide(const std::string& text) {
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

// One argument as the C runtime's command-line parser reads it back unchanged.
inline std::wstring Quoted(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) {
        return word;
    }
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote itself escaped.
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

// A handle the child inherits, on a file opened for reading or made afresh for writing.
inline HANDLE Inheritable(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// This process's environment with `extra` ("NAME=value") put over it, as a block for
// CreateProcessW.
inline std::wstring EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<std::wstring> entries;
    for (const std::string& entry : extra) {
        entries.push_back(Wide(entry));
    }
    const auto nameOf = [](const std::wstring& entry) {
        // A leading '=' belongs to the name (the hidden per-drive settings).
        return entry.substr(0, entry.find(L'=', 1));
    };
    wchar_t* const block = ::GetEnvironmentStringsW();
    for (const wchar_t* entry = block; entry != nullptr && *entry != L'\0';
         entry += std::wstring(entry).size() + 1) {
        const std::wstring text(entry);
        bool overridden = false;
        for (std::size_t i = 0; i < extra.size(); ++i) {
            overridden =
                overridden || ::lstrcmpiW(nameOf(entries[i]).c_str(), nameOf(text).c_str()) == 0;
        }
        if (!overridden) {
            entries.push_back(text);
        }
    }
    ::FreeEnvironmentStringsW(block);
    std::wstring joined;
    for (const std::wstring& entry : entries) {
        joined += entry;
        joined += L'\0';
    }
    return joined + L'\0';
}

// Starts words[0] with the rest as its arguments; standard input from `in`, output and error
// into `out` and `err` (made afresh). The process handle, or null when it could not start.
inline HANDLE Start(const std::vector<std::string>& words, const std::string& in,
                    const std::string& out, const std::string& err,
                    const std::vector<std::string>& extraEnvironment = {}) {
    std::wstring line;
    for (const std::string& word : words) {
        line += (line.empty() ? L"" : L" ") + Quoted(Wide(word));
    }
    const HANDLE handles[3] = {Inheritable(in, false), Inheritable(out, true),
                               Inheritable(err, true)};
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles[0];
    startup.hStdOutput = handles[1];
    startup.hStdError = handles[2];
    std::wstring environment = EnvironmentWith(extraEnvironment);
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(Wide(words.at(0)).c_str(), line.data(), nullptr, nullptr,
                                          TRUE, CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                          nullptr, &startup, &process) != 0;
    for (const HANDLE handle : handles) {
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }
    if (!started) {
        return nullptr;
    }
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

// Waits for the process and closes its handle: its exit code, or -1 when it cannot be had.
inline int Wait(HANDLE process) {
    DWORD code = 0;
    const bool ended = ::WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 &&
                       ::GetExitCodeProcess(process, &code) != 0;
    ::CloseHandle(process);
    return ended ? static_cast<int>(code) : -1;
}

} // namespace qs::test::win32
