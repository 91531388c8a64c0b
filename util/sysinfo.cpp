#include "util/sysinfo.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/utsname.h>

namespace qs {

std::string WindowsModeLine(std::uint32_t winFlags, bool debugVersion) {
    std::string line = "Intel ";
    if ((winFlags & WinFlags::kCpu286) != 0) {
        line += "80286 CPU";
    } else if ((winFlags & WinFlags::kCpu386) != 0) {
        line += "80386 CPU";
    } else if ((winFlags & WinFlags::kCpu486) != 0) {
        line += "80486 CPU";
    } else if ((winFlags & WinFlags::kPentium) != 0) {
        line += "Pentium CPU";
    }
    if ((winFlags & WinFlags::kEnhanced) != 0) {
        line += " - Enhanced Mode";
    } else if ((winFlags & WinFlags::kStandard) != 0) {
        line += " - Standard Mode";
    }
    if (debugVersion) {
        line += " (Debug)";
    }
    return line;
}

std::string FreeMemoryText(std::uint64_t freeBytes) {
    return std::to_string(freeBytes / 1024) + " Kb Free";
}

std::string FreeResourcesText(int percent) {
    return std::to_string(percent) + "% Free";
}

namespace {

// The value of a "Key:   value" line of a /proc file, or empty text.
std::string ProcField(const char* path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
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
    std::istringstream value(ProcField("/proc/meminfo", key));
    std::uint64_t kb = 0;
    value >> kb;
    return kb * 1024;
}

int OpenDescriptorCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') {
                ++count;
            }
        }
        closedir(dir);
        --count; // the descriptor of the listing itself
    }
    return std::max(count, 0);
}

} // namespace

std::string HostModeLine() {
    std::string processor = ProcField("/proc/cpuinfo", "model name");
    if (processor.empty()) {
        utsname names{};
        if (uname(&names) == 0) {
            processor = names.machine;
        }
    }
    std::string line = processor + " - Enhanced Mode";
#ifndef NDEBUG
    line += " (Debug)";
#endif
    return line;
}

std::uint64_t HostFreeMemory() {
    return MemInfoBytes("MemAvailable");
}

int FreeResourcesPercent() {
    int percent = 100;
    const std::uint64_t total = MemInfoBytes("MemTotal");
    if (total > 0) {
        percent = std::min<int>(percent, static_cast<int>(HostFreeMemory() * 100 / total));
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur > 0) {
        const auto max = static_cast<std::uint64_t>(limit.rlim_cur);
        const auto used = static_cast<std::uint64_t>(OpenDescriptorCount());
        const std::uint64_t unused = used >= max ? 0 : max - used;
        percent = std::min<int>(percent, static_cast<int>(unused * 100 / max));
    }
    return std::clamp(percent, 0, 100);
}

} // namespace qs
