// System facts for the About box: the processor and mode line, free memory and free system
// resources. The texts are built by pure functions from the flags and numbers, so they can be
// checked against fixed cases; the Host* functions read the running machine.
#pragma once

#include <cstdint>
#include <string>

namespace qs {

// Bits of the Windows flags word that the mode line reads.
namespace WinFlags {
inline constexpr std::uint32_t kCpu286 = 0x0002;
inline constexpr std::uint32_t kCpu386 = 0x0004;
inline constexpr std::uint32_t kCpu486 = 0x0008;
inline constexpr std::uint32_t kPentium = 0x0001;
inline constexpr std::uint32_t kStandard = 0x0010;
inline constexpr std::uint32_t kEnhanced = 0x0020;
} // namespace WinFlags

// "Intel ", the first processor flag set (286, 386, 486, Pentium in that order of testing),
// the mode (" - Enhanced Mode", else " - Standard Mode", else nothing), and " (Debug)".
std::string WindowsModeLine(std::uint32_t winFlags, bool debugVersion);
// Free bytes / 1024, truncated, followed by " Kb Free".
std::string FreeMemoryText(std::uint64_t freeBytes);
// The percentage followed by "% Free".
std::string FreeResourcesText(int percent);

// On a host: the processor's model name from the system (or its architecture), followed by
// " - Enhanced Mode" (a host always runs the protected, paged mode that enhanced mode was),
// and " (Debug)" for a debug build of the program.
std::string HostModeLine();
// Memory available to programs without swapping, in bytes (0 when the host does not say).
std::uint64_t HostFreeMemory();
// Free system resources in percent, 0 to 100: the smaller of two shares, so that whichever
// runs out first shows: the available share of physical memory and the unused share of this
// process's file descriptor limit.
int FreeResourcesPercent();

} // namespace qs
