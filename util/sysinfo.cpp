/*
 * Builds the About box texts: a processor and mode line from Windows flags or from the host, plus
 * free memory and a free-resources percentage read from the running machine.
 */
#include "util/sysinfo.h"

#include "platform/system.h"

#include <algorithm>

namespace qs {

std::string WindowsModeLine(std::uint32_t winFlags, bool debugVersion) {
    std::string line = "Intel ";
    // Only the first CPU bit in this order counts, so flags 0x0006 give "80286 CPU"; with no CPU
    // bit the line keeps just "Intel " before the mode.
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

std::string HostModeLine() {
    std::string line = platform::HostProcessorName() + " - Enhanced Mode";
#ifndef NDEBUG
    line += " (Debug)";
#endif
    return line;
}

std::uint64_t HostFreeMemory() {
    return platform::HostAvailableMemory();
}

int FreeResourcesPercent() {
    // Starting at 100 means a host that reports neither total memory nor a descriptor limit shows
    // 100%.
    int percent = 100;
    const std::uint64_t total = platform::HostTotalMemory();
    if (total > 0) {
        percent = std::min<int>(percent, static_cast<int>(HostFreeMemory() * 100 / total));
    }
    const platform::DescriptorUse descriptors = platform::HostDescriptorUse();
    if (descriptors.limit > 0) {
        const std::uint64_t max = descriptors.limit;
        const std::uint64_t used = descriptors.open;
        // Guards the unsigned subtraction when more descriptors are open than the limit; with
        // limit 1024 and 256 open the share is 768 * 100 / 1024 = 75.
        const std::uint64_t unused = used >= max ? 0 : max - used;
        percent = std::min<int>(percent, static_cast<int>(unused * 100 / max));
    }
    // Keeps the result within 0 to 100 whatever figures the host returned.
    return std::clamp(percent, 0, 100);
}

} // namespace qs
