/*
 * Answers questions about the host machine and process by reading Linux /proc and /sys files, with
 * uname and argv[0] as fallbacks. ProcField scans a "Key: value" file line by line, and the memory
 * figures are built on it; ReadWholeFile returns a file's bytes as they are. The /proc readers
 * give empty text or 0 when the file or key is missing.
 */
#include "platform/system.h"

#include "platform/directory.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace qs::platform {

namespace {

// The value of a "Key:   value" line of a /proc file, or empty text.
std::string ProcField(const char* path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The key must be followed by ':', a space or a tab, so "MemTotal" does not match a
        // "MemTotalX" line; the value starts after the first colon, past any blanks.
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() &&
            (line[key.size()] == ':' || line[key.size()] == ' ' || line[key.size()] == '\t')) {
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) {
                return {};
            }
            const std::size_t start = line.find_first_not_of(" \t", colon + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

// A /proc/meminfo amount in bytes (the file gives kB), or 0.
std::uint64_t MemInfoBytes(const std::string& key) {
    // The number is read before its unit, so "MemTotal:  2048 kB" gives 2048 * 1024 = 2097152;
    // missing or non-numeric text leaves 0.
    std::istringstream value(ProcField("/proc/meminfo", key));
    std::uint64_t kb = 0;
    value >> kb;
    return kb * 1024;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

} // namespace

std::string HostProcessorName() {
    std::string processor = ProcField("/proc/cpuinfo", "model name");
    if (processor.empty()) {
        utsname names{};
        if (::uname(&names) == 0) {
            processor = names.machine;
        }
    }
    return processor;
}

std::uint64_t HostAvailableMemory() {
    return MemInfoBytes("MemAvailable");
}

std::uint64_t HostTotalMemory() {
    return MemInfoBytes("MemTotal");
}

DescriptorUse HostDescriptorUse() {
    DescriptorUse use;
    rlimit limit{};
    // An unlimited descriptor limit leaves use.limit at its default.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        use.limit = static_cast<std::uint64_t>(limit.rlim_cur);
    }
    std::vector<DirectoryEntry> entries;
    const HostResult listed = ListDirectory("/proc/self/fd", entries);
    if (listed.ok() && !entries.empty()) {
        use.open = entries.size() - 1; // the descriptor of the listing itself
    }
    return use;
}

std::string HostMountTable() {
    std::string text;
    return ReadWholeFile("/proc/self/mountinfo", text) ? text : std::string();
}

bool HostBlockDeviceRemovable(unsigned major, unsigned minor) {
    const std::string base =
        "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
    // A partition has no flag of its own; its disk, one level up, has it.
    for (const char* flag : {"/removable", "/../removable"}) {
        std::string text;
        if (ReadWholeFile(base + flag, text)) {
            // Only a first character of '1' counts as removable; a readable flag file ends the
            // search even when it says not removable.
            return !text.empty() && text[0] == '1';
        }
    }
    return false;
}

std::string HostVolumeLabelDirectory() {
    return "/dev/disk/by-label";
}

std::string HostProgramPath(const char* argv0) {
    std::error_code error;
    // The link /proc/self/exe names the running executable; argv0 is only a fallback, made
    // absolute against the current directory and normalized, or returned unchanged if that fails.
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !self.empty()) {
        return self.string();
    }
    if (argv0 == nullptr || *argv0 == '\0') {
        return {};
    }
    auto absolute = std::filesystem::absolute(argv0, error);
    return error ? std::string(argv0) : absolute.lexically_normal().string();
}

std::uint64_t HostUserId() {
    return ::getuid();
}

} // namespace qs::platform
