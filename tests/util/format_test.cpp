#include "util/format.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

// What the C library makes of the same format, for formats both grammars share.
template <typename... Args>
std::string C(const char* format, Args... args) {
    // 512 bytes holds every format these tests pass, and snprintf truncates rather than overflows
    // if one grows.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...); // NOLINT: formats are literals
    return buffer;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

TEST(FormatText, MatchesTheCLibraryForIntegers) {
    const std::vector<const char*> formats = {
        "%d", "%5d", "%-5d|", "%05d", "%2d", "%3d", "%i",    "%.3d", "%8.3d",
        "%x", "%X",  "%4x",   "%04X", "%#x", "%#X", "%-8x|", "%u",   "[%d]",
    };
    const std::vector<int> values = {
        0, 1, -1, 7, 42, -42, 255, 1000, 65535, 123456, -123456, 2147483647, -2147483647 - 1};
    for (const char* format : formats) {
        for (const int value : values) {
            // Hex and unsigned conversions of negative ints are skipped here and checked once each
            // after the long loop.
            if (std::string(format).find_first_of("xXu") != std::string::npos && value < 0) {
                continue; // below, with 32-bit longs in mind
            }
            EXPECT_EQ(FormatText(format, value), C(format, value)) << format << " " << value;
        }
    }
}

TEST(FormatText, MatchesTheCLibraryForLongsAndUnsigned) {
    const std::vector<const char*> formats = {"%ld", "%8ld", "%-8ld|", "%lu",
                                              "%lx", "%lX",  "%08lX",  "%12lu"};
    const std::vector<unsigned long> values = {0UL,     1UL,          1024UL,
                                               65536UL, 2147483647UL, 4294967295UL};
    for (const char* format : formats) {
        for (const unsigned long value : values) {
            // Only %ld values above 2147483647 are skipped, since they differ from a 64-bit host
            // long. %lu and %lx up to 4294967295 still match the C library.
            if (std::string(format).find("ld") != std::string::npos && value > 2147483647UL) {
                continue; // a Windows long is 32 bits; see the wrap case below
            }
            EXPECT_EQ(FormatText(format, value), C(format, value)) << format << " " << value;
        }
    }
    // 32-bit longs: -1 in hexadecimal is eight digits, 2^32 - 1 as %ld is -1.
    EXPECT_EQ(FormatText("%lX", -1L), "FFFFFFFF");
    EXPECT_EQ(FormatText("%ld", 4294967295UL), "-1");
    EXPECT_EQ(FormatText("%x", -1), C("%x", -1));
    EXPECT_EQ(FormatText("%u", -1), C("%u", -1));
    // h keeps 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(FormatText("%hd", 70000), "4464"); // h cuts to 16 bits
}

TEST(FormatText, MatchesTheCLibraryForTextsAndCharacters) {
    const std::vector<const char*> formats = {"%s",   "%-12s|", "%12s",   "%-2s|",
                                              "%.3s", "%5.2s|", "%-5.2s|"};
    const std::vector<const char*> texts = {"", "A", "SETUP.EXE", "a longer text than twelve"};
    for (const char* format : formats) {
        for (const char* text : texts) {
            EXPECT_EQ(FormatText(format, text), C(format, text)) << format << " " << text;
        }
    }
    for (const char* format : {"%c", "%3c", "%-3c|"}) {
        for (const char c : {'x', 'A', ' '}) {
            EXPECT_EQ(FormatText(format, c), C(format, c)) << format;
        }
    }
}

// The first line mixes most conversions in one call and is compared with snprintf. The rest are
// fixed expectations, including %% and a std::string passed for %s.
TEST(FormatText, FormatsTheKitUses) {
    const char* listLine = "%-12s %8ld %8ld %c %2d %2d %3d %-2s %s";
    EXPECT_EQ(FormatText(listLine, "SETUP.EXE", 123456L, 789L, 'C', 1, 12, 100, "R", "Main"),
              C(listLine, "SETUP.EXE", 123456L, 789L, 'C', 1, 12, 100, "R", "Main"));
    EXPECT_EQ(FormatText("(%d Items)", 12), "(12 Items)");
    EXPECT_EQ(FormatText("Entry must be within the range of %s to %s.", "1", "999"),
              "Entry must be within the range of 1 to 999.");
    EXPECT_EQ(FormatText("Unable to start installer.  DOS error #%d.", 2),
              "Unable to start installer.  DOS error #2.");
    EXPECT_EQ(FormatText("%lu", 4000000000UL), "4000000000");
    EXPECT_EQ(FormatText("%x", 0xBEEF), "beef");
    EXPECT_EQ(FormatText("%lX", 0x12AB34CDUL), "12AB34CD");
    EXPECT_EQ(FormatText("100%%"), "100%");
    EXPECT_EQ(FormatText("%s", std::string("std::string")), "std::string");
}

#pragma GCC diagnostic pop

// Missing arguments read as 0 or empty text, and extra ones are ignored. A text for %d gives 0,
// while a number for %s prints its digits. Null text prints nothing, and a NUL ends the text. An
// unfinished conversion at the end is dropped, and unknown letters are copied without the %. A
// huge width is capped: the 4090-character offset leaves 6 characters, so the field is 4096 wide.
TEST(FormatText, WrongCallsNeverReadBeyondTheirArguments) {
    struct Case {
        const char* what;
        std::string out;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"missing number", FormatText("%d|%d", 5), "5|0"},
        {"missing text", FormatText("[%s]"), "[]"},
        {"extra arguments", FormatText("%d", 1, 2, 3), "1"},
        {"text for a number", FormatText("%d", "12"), "0"},
        {"number for a text", FormatText("%s", 12), "12"},
        {"null text", FormatText("[%s]", static_cast<const char*>(nullptr)), "[]"},
        {"text with a NUL inside", FormatText("%s", std::string("ab\0cd", 5)), "ab"},
        {"format ends in a percent", FormatText("abc%"), "abc"},
        {"format ends inside a conversion", FormatText("abc%-08l"), "abc"},
        {"unknown type copied", FormatText("%y%q"), "yq"},
        {"huge width capped", FormatText("%99999999999d", 1).substr(4090), "     1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.out, c.expected) << c.what;
    }
}

} // namespace
} // namespace qs
