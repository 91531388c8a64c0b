/*
 * Table-driven tests for the string helpers that write script values: splitting an argument line
 * by its quote rules, quoting an argument so it splits back to itself, stripping one trailing
 * backslash, finding control and line-breaking bytes, and checking 8.3 names. Each table row is
 * checked in a loop and streams its input on failure, so the failing row is named. ArgText is
 * checked against SplitArgs as a round trip, so the two must change together.
 */
#include "project/script_values.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace qs::script_values {
namespace {

using Args = std::vector<std::string>;

TEST(SplitArgs, FollowsTheQuoteAwareRules) {
    struct Case {
        const char* value;
        Args expected;
    };
    // An unclosed quote runs to the end of the text, so "\"two words" gives one argument. Inside
    // quotes a doubled quote reads as one: "\"Sec \"\"x\"\"\" k" gives Sec "x" and then k.
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  1   0  ", {"1", "0"}},
        {"\"\" x", {"", "x"}},
        {"\"a b\"c d", {"a b", "c", "d"}},
        {"\"two words", {"two words"}},
        {"1 win.ini \"Sec\" \"Key\"", {"1", "win.ini", "Sec", "Key"}},
        // A doubled quote inside a quoted argument is one quote.
        {"\"Sec \"\"x\"\"\" k", {"Sec \"x\"", "k"}},
        {"\"\"\"\"", {"\""}},
        {"\"a\"\"b\"", {"a\"b"}},
        // A quote inside an unquoted argument is an ordinary character.
        {"ab\"cd e", {"ab\"cd", "e"}},
        {"\"\" \"\"", {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitArgs(c.value), c.expected) << c.value;
    }
}

TEST(ArgText, QuotesExactlyTheValuesThatWouldNotReadBack) {
    struct Case {
        const char* text;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"win.ini", "win.ini"},
        {"ab\"cd", "ab\"cd"},
        {"", "\"\""},
        {"my file.ini", "\"my file.ini\""},
        {"tab\there", "\"tab\there\""},
        {"\"lead", "\"\"\"lead\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArgText(c.text), c.written) << c.text;
        // Each written form must split back to exactly one argument equal to the input; for
        // example the empty text is written as two quotes and reads back as one empty argument.
        const Args back = SplitArgs(ArgText(c.text));
        ASSERT_EQ(back.size(), 1U) << c.text;
        EXPECT_EQ(back[0], c.text);
    }
    // Quoted always wraps the text and doubles inner quotes, whereas ArgText leaves ab"cd bare,
    // because a quote inside an unquoted argument is ordinary.
    EXPECT_EQ(Quoted("a\"b"), "\"a\"\"b\"");
}

TEST(StripTrailingBackslash, RemovesExactlyOneBackslashAndKeepsRoots) {
    struct Case {
        const char* text;
        const char* stripped;
    };
    // At most one backslash goes, so "c:\\\\" becomes "c:\\". Roots such as "c:\\" and "\\" stay
    // whole, and a forward slash is never touched.
    const std::vector<Case> cases = {
        {"c:\\a\\", "c:\\a"}, {"c:\\", "c:\\"},       {"c:\\\\", "c:\\"},       {"\\", "\\"},
        {"\\\\", "\\"},       {"ab\\", "ab"},         {"a\\\\", "a\\"},         {"", ""},
        {"sub/", "sub/"},     {"tools \\", "tools "}, {"sub \\ \\", "sub \\ "}, {"ab", "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripTrailingBackslash(c.text), c.stripped) << c.text;
    }
}

TEST(HasControlCharacter, FindsLineEndsAndEveryOtherControlCode) {
    for (const char* text : {"a\rb", "a\nb", "tab\there", "\x01", "del\x7f", "end\r"}) {
        EXPECT_TRUE(HasControlCharacter(text)) << text;
    }
    // A high byte such as \xe9 is not a control code, but \x7f is.
    for (const char* text : {"", "plain text", "quote\"", "caf\xe9", "[x]=;"}) {
        EXPECT_FALSE(HasControlCharacter(text)) << text;
    }
}

TEST(LineBreakingByte, FindsOnlyLineEndsAndNul) {
    struct Case {
        // A string_view keeps an embedded zero byte that a C string would end at.
        std::string_view text;
        const char* found; // null: the text can stand inside a line
    };
    const std::vector<Case> cases = {
        {"a\rb", "a line end"},
        {"a\nb", "a line end"},
        {"end\r", "a line end"},
        {std::string_view("a\0b", 3), "a zero byte"},
        {std::string_view("\0\n", 2), "a zero byte"},
        {"tab\there", nullptr},
        {"\x01\x1a\x1b\x7f", nullptr},
        {"", nullptr},
        {"plain text", nullptr},
    };
    for (const Case& c : cases) {
        const char* found = LineBreakingByte(c.text);
        if (c.found == nullptr) {
            EXPECT_EQ(found, nullptr) << c.text;
        } else {
            // Stops the row before the message is compared when nothing was found.
            ASSERT_NE(found, nullptr) << c.text;
            EXPECT_STREQ(found, c.found) << c.text;
        }
    }
}

TEST(IsDosName, AcceptsEightDotThreeOnly) {
    for (const char* good : {"a", "setup.exe", "setup.ex_", "12345678.123", "a$b~1.x", "readme"}) {
        EXPECT_TRUE(IsDosName(good)) << good;
    }
    for (const char* bad :
         {"", ".exe", "123456789.a", "a.1234", "a.b.c", "my file", "a.", "a*b", "a\\b", "\"a\""}) {
        EXPECT_FALSE(IsDosName(bad)) << bad;
    }
}

} // namespace
} // namespace qs::script_values
