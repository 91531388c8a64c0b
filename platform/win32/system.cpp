#include "platform/system.h"

#include "platform/win32/wide.h"

#include <vector>
#include <windows.h>

namespace qs::platform {

std::string HostProcessorName() {
    wchar_t name[256]{};
    DWORD size = sizeof(name);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                       L"ProcessorNameString", RRF_RT_REG_SZ, nullptr, name,
                       &size) == ERROR_SUCCESS &&
        name[0] != L'\0') {
        return Narrow(name);
    }
    return "x86_64";
}

std::uint64_t HostAvailableMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return ::GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

std::uint64_t HostTotalMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return ::GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

DescriptorUse HostDescriptorUse() {
    DescriptorUse use;
    DWORD handles = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &handles)) {
        use.open = handles;
    }
    return use; // handles have no per-process limit worth naming
}

std::string HostMountTable() {
    return {}; // drive letters take the place of mounts on this host
}

bool HostBlockDeviceRemovable(unsigned /*major*/, unsigned /*minor*/) {
    return false;
}

std::string HostVolumeLabelDirectory() {
    return {};
}

std::string HostProgramPath(const char* argv0) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            break;
        }
        if (length < buffer.size()) {
            std::wstring path(buffer.data(), length);
            // The module's name is spelt as the starter wrote it (RELAYPAD.EXE for relaypad.exe);
            // a program that writes its own file must keep the name the file has.
            WIN32_FIND_DATAW found{};
            const HANDLE find = ::FindFirstFileW(path.c_str(), &found);
            if (find != INVALID_HANDLE_VALUE) {
                ::FindClose(find);
                const std::size_t slash = path.find_last_of(L"\\/");
                path =
                    path.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + found.cFileName;
            }
            return Narrow(path);
        }
        buffer.resize(buffer.size() * 2);
    }
    return argv0 == nullptr ? std::string() : std::string(argv0);
}

std::uint64_t HostUserId() {
    // The user's name stands in for a number: a stable hash of it.
    wchar_t name[257]{};
    DWORD size = 257;
    if (!::GetUserNameW(name, &size)) {
        return 0;
    }
    std::uint64_t hash = 1469598103934665603ULL;
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        hash = (hash ^ static_cast<std::uint64_t>(*c)) * 1099511628211ULL;
    }
    return hash;
}

} // namespace qs::platform
