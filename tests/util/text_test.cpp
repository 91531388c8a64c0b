/*
 * Table-driven checks of the text helpers: each row goes through the function under test, and the
 * input is printed beside any failed expectation. The resource-text registry is global state, so
 * its test clears it before and after use. The last test records the host's version and checks the
 * stored value.
 */
#include "util/restext.h"
#include "util/text.h"
#include "util/winver.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

// Only the first match is replaced: "abcabc" becomes "aXabc". An empty pattern counts as found at
// the start, so the replacement is put in front. When nothing matches, the function returns false
// and leaves the text as it was.
TEST(Text, ReplaceFirst) {
    struct Case {
        std::string text;
        std::string pattern;
        std::string replacement;
        bool found;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"%d Items", "%d", "12", true, "12 Items"},
        {"abcabc", "bc", "X", true, "aXabc"},
        {"abc", "b", "LONGER", true, "aLONGERc"},
        {"abc", "zz", "X", false, "abc"},
        {"", "a", "X", false, ""},
        {"abc", "", "X", true, "Xabc"},
        {"abc", "abc", "", true, ""},
    };
    for (const auto& c : cases) {
        // This copy is needed because ReplaceFirst edits its argument in place, and the table rows
        // are const.
        std::string text = c.text;
        EXPECT_EQ(ReplaceFirst(text, c.pattern, c.replacement), c.found) << c.text;
        EXPECT_EQ(text, c.out);
    }
}

TEST(Text, ReplaceCharAndTrimBlanks) {
    std::string path = "a/b/c";
    EXPECT_EQ(ReplaceChar(path, '/', '\\'), "a\\b\\c");
    // Only spaces count as blanks: tabs survive. The NUL row checks that trimming uses the whole
    // std::string length rather than stopping at an embedded NUL.
    const std::vector<std::pair<std::string, std::string>> trims = {
        {"   NAME=Setup   ", "NAME=Setup"},
        {"   ", ""},
        {"", ""},
        {"\tx\t", "\tx\t"},
        {" a b ", "a b"},
        {std::string(" a\0b ", 5), std::string("a\0b", 3)},
    };
    for (const auto& [in, out] : trims) {
        std::string text = in;
        // The in-place form and the copying form must agree on every row.
        EXPECT_EQ(TrimBlanks(text), out);
        EXPECT_EQ(TrimmedBlanks(in), out);
    }
}

TEST(Text, TextToInt) {
    struct Case {
        std::string text;
        std::int32_t value;
    };
    // A 0 result doubles as the failure value, so each bad text expects 0. A leading '$' marks
    // hex, and a sign may come before it. Leading spaces are skipped but trailing ones are not.
    // The range is exactly int32: 2147483647 and -2147483648 parse, and one past either gives 0.
    const std::vector<Case> cases = {
        {"42", 42},
        {" 42", 42},
        {"42 ", 0}, // trailing blank
        {"$1F", 31},
        {"$1f", 31},
        {"-$1F", -31},
        {"+7", 7},
        {"-7", -7},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"$", 0},
        {"12a", 0},
        {"\t1", 0}, // only blanks are skipped
        {"2147483647", INT_MAX},
        {"2147483648", 0},
        {"-2147483648", INT_MIN},
        {"-2147483649", 0},
        {"$7FFFFFFF", INT_MAX},
        {"$80000000", 0},
        {"-$80000000", INT_MIN},
        {"99999999999999999999999999", 0},
        {"$G", 0},
        {"1 2", 0},
        {std::string("42\0junk", 7), 42}, // the text ends at its NUL
        {"0", 0},
        {"007", 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Text, IntToText) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-15), "-15");
    // INT_MIN is the one value whose negation overflows, so it is checked separately.
    EXPECT_EQ(IntToText(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToText(INT_MAX), "2147483647");
}

TEST(Text, ParseBool) {
    struct Case {
        std::string text;
        bool fallback;
        bool value;
    };
    // Only exact words count. Any other text, such as "1 " with a blank, " yes", "01" or "Y",
    // returns the fallback unchanged. Unknown texts appear with both fallbacks to prove that the
    // fallback is echoed.
    const std::vector<Case> cases = {
        {"1", false, true},     {"TRUE", false, true},   {"true", false, true},
        {"Yes", false, true},   {"yes", false, true},    {"0", true, false},
        {"FALSE", true, false}, {"no", true, false},     {"No", true, false},
        {"1 ", false, false},   {"1 ", true, true},      {" yes", false, false},
        {"maybe", true, true},  {"maybe", false, false}, {"", true, true},
        {"01", true, true},     {"Y", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseBool(c.text, c.fallback), c.value) << '"' << c.text << '"';
    }
}

// Only ASCII letters fold. Pairs like '[' and '{', which differ only in bit 0x20, must stay
// unequal, and texts of different lengths never match.
TEST(Text, EqualsIgnoreCaseFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(EqualsIgnoreCase("Setup", "SETUP"));
    EXPECT_FALSE(EqualsIgnoreCase("\xe4", "\xc4")); // a-umlaut in the ANSI code page
    EXPECT_FALSE(EqualsIgnoreCase("[", "{"));
    EXPECT_FALSE(EqualsIgnoreCase("ab", "abc"));
}

TEST(ResText, LoadsRegisteredTextsUpTo255Characters) {
    // Registering an id again replaces its text. A 300-character text comes back cut to 255
    // characters. An unknown id, or one removed by clearing, gives an empty string.
    ClearResTexts();
    RegisterResText(100, "Quillset");
    RegisterResText(101, std::string(300, 'x'));
    RegisterResText(100, "Replaced");
    EXPECT_EQ(LoadResText(100), "Replaced");
    EXPECT_EQ(LoadResText(101), std::string(255, 'x'));
    EXPECT_EQ(LoadResText(102), "");
    ClearResTexts();
    EXPECT_EQ(LoadResText(100), "");
}

TEST(WindowsVersion, HostReportsTheEmulatedLevel) {
    RecordWindowsVersion();
    EXPECT_EQ(WindowsVersion, 0x030A);
    EXPECT_GE(WindowsVersion, 0x030A); // the editor's start-up check passes
}

} // namespace
} // namespace qs
