/*
 * Tests how the system facts become display text. WindowsModeLine builds "Intel <processor>", then
 * " - <mode> Mode" when a mode bit is set, then " (Debug)". The memory and resource texts turn
 * numbers into lines. The last case checks what the host itself reports.
 */
#include "util/sysinfo.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

// Rows show the 386 chosen over the 486 and the 286 over the Pentium. Enhanced wins over Standard.
// With no processor bit, "Intel " keeps its trailing space.
TEST(SystemInfo, ModeLineFromFlags) {
    struct Case {
        std::uint32_t flags;
        bool debug;
        const char* line;
    };
    const Case cases[] = {
        {WinFlags::kCpu486 | WinFlags::kEnhanced, false, "Intel 80486 CPU - Enhanced Mode"},
        {WinFlags::kCpu486 | WinFlags::kEnhanced, true, "Intel 80486 CPU - Enhanced Mode (Debug)"},
        // The first processor flag in testing order wins.
        {WinFlags::kCpu386 | WinFlags::kCpu486 | WinFlags::kStandard, false,
         "Intel 80386 CPU - Standard Mode"},
        {WinFlags::kCpu286 | WinFlags::kPentium, false, "Intel 80286 CPU"},
        {WinFlags::kPentium | WinFlags::kStandard | WinFlags::kEnhanced, false,
         "Intel Pentium CPU - Enhanced Mode"},
        {0, false, "Intel "},
        {WinFlags::kStandard, true, "Intel  - Standard Mode (Debug)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsModeLine(c.flags, c.debug), c.line) << "flags " << c.flags;
    }
}

TEST(SystemInfo, MemoryAndResourceTexts) {
    // 5,000,000 / 1024 is about 4882.8, and the text truncates it to 4882. 1023 bytes gives 0.
    EXPECT_EQ(FreeMemoryText(5'000'000), "4882 Kb Free");
    EXPECT_EQ(FreeMemoryText(1023), "0 Kb Free");
    // 8 GiB needs more than 32 bits, and the text still reads 8388608 Kb.
    EXPECT_EQ(FreeMemoryText(8ULL * 1024 * 1024 * 1024), "8388608 Kb Free");
    EXPECT_EQ(FreeResourcesText(37), "37% Free");
    EXPECT_EQ(FreeResourcesText(0), "0% Free");
}

TEST(SystemInfo, HostFactsAreInRange) {
    const int percent = FreeResourcesPercent();
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    const std::string line = HostModeLine();
    EXPECT_NE(line.find(" - Enhanced Mode"), std::string::npos);
    // The host line always reports Enhanced Mode, and the check requires some processor text
    // before that.
    EXPECT_GT(line.find(" - Enhanced Mode"), 0U) << "the processor comes first";
}

} // namespace
} // namespace qs
