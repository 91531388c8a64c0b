/*
 * Drives FieldWalker, ArgWalker and CountArgs over worked cases, and reads switches through
 * ArgList, FindArg, FindArgPrefix, HasSwitch and GetSwitchValue. The Fields and Args helpers drain
 * a walker into a vector, then check that Next keeps returning nothing after the end. The cases
 * pin down rules such as text ending at an embedded NUL, quotes having no escape, entries without
 * text reading as the empty text, and lookups ignoring case.
 */
#include "util/args.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace qs {
namespace {

using Words = std::vector<std::string>;

Words Fields(std::string_view text, char delimiter) {
    Words out;
    FieldWalker walker(text);
    while (const auto field = walker.Next(delimiter)) {
        out.emplace_back(*field);
    }
    EXPECT_FALSE(walker.Next(delimiter).has_value()) << "a finished walk stays finished";
    return out;
}

Words Args(std::string_view text) {
    Words out;
    ArgWalker walker(text);
    while (const auto arg = walker.Next()) {
        out.emplace_back(*arg);
    }
    EXPECT_FALSE(walker.Next().has_value()) << "a finished walk stays finished";
    return out;
}

TEST(FieldWalker, SplitsAtSingleDelimiters) {
    struct Case {
        std::string text;
        Words fields;
    };
    // A trailing delimiter leaves a final empty field. So "," gives two empty fields, while ""
    // gives none.
    const std::vector<Case> cases = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {}},
        {",", {"", ""}},
        {"abc", {"abc"}},
        {" a , b ", {" a ", " b "}},
        {std::string("a,b\0,c", 6), {"a", "b"}}, // the text ends at its NUL
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fields(c.text, ','), c.fields) << c.text;
    }
}

TEST(FieldWalker, DelimiterMayChangeBetweenCalls) {
    // A field ending at CR, then an empty field ending at LF, then the next line.
    FieldWalker walker("one\r\ntwo\r\n");
    EXPECT_EQ(walker.Next('\r'), "one");
    EXPECT_EQ(walker.Next('\n'), "");
    EXPECT_EQ(walker.Next('\r'), "two");
    EXPECT_EQ(walker.Next('\n'), "");
    EXPECT_EQ(walker.Next('\r'), ""); // the final delimiter leaves one last, empty field
    EXPECT_EQ(walker.Next('\r'), std::nullopt);
}

TEST(ArgWalker, QuotingRules) {
    struct Case {
        const char* what;
        std::string text;
        Words args;
    };
    const std::vector<Case> cases = {
        {"plain words", "a b  c", {"a", "b", "c"}},
        {"blanks only", "   ", {}},
        {"empty", "", {}},
        {"tabs and line ends separate", "a\tb\r\nc", {"a", "b", "c"}},
        {"control characters separate",
         "a\x01"
         "b",
         {"a", "b"}},
        {"empty quotes then a word", "\"\" x", {"", "x"}},
        {"quoted with blanks", "\"a b\" c", {"a b", "c"}},
        {"missing closing quote", "\"two words", {"two words"}},
        {"text right after a closing quote", "\"a b\"c d", {"a b", "c", "d"}},
        {"doubled quote is no escape", "\"a\"\"b\"", {"a", "b"}},
        {"quote inside an unquoted word", "ab\"cd\"", {"b", "d"}},
        {"lone quote", "\"", {""}},
        {"quote at the end", "a \"", {"a", ""}},
        {"high characters are not blanks", "caf\xe9 x", {"caf\xe9", "x"}},
        {"NUL ends the text", std::string("a b\0c", 5), {"a", "b"}},
        {"leading and trailing blanks", "  a  ", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Args(c.text), c.args);
        // CountArgs must agree with the number of arguments the walker yields for every case.
        EXPECT_EQ(CountArgs(c.text), static_cast<int>(c.args.size()));
    }
}

TEST(ArgList, MakeArgListKeepsEmptyArgumentsAsNoText) {
    ArgList list;
    ASSERT_TRUE(MakeArgList("a \"\" b", list));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Text(0), "a");
    EXPECT_FALSE(list.HasText(1));
    EXPECT_EQ(list.Text(1), "");
    EXPECT_EQ(list.Text(2), "b");
    EXPECT_EQ(list.Text(3), ""); // outside the list reads as no text
    EXPECT_EQ(list.Text(-1), "");

    // The list held three entries before this call. Empty() confirms a failed build leaves it
    // cleared.
    EXPECT_FALSE(MakeArgList("   ", list));
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(MakeArgList("", list));
    EXPECT_EQ(list.Count(), 0);
}

TEST(ArgList, FindingArgumentsAndSwitches) {
    ArgList list;
    ASSERT_TRUE(MakeArgList("prog.exe /QUIET \"\" /path:C:\\APP /s:first /S:second /x", list));
    // Whole entries are compared without regard to case. "/Q" is not a whole entry, so it misses.
    EXPECT_EQ(FindArg(list, "/quiet"), 1);
    EXPECT_EQ(FindArg(list, ""), 2); // an entry without text takes part as the empty text
    EXPECT_EQ(FindArg(list, "/Q"), -1);
    // Only the first N characters are compared: "/Q" against "/QUIET" matches at 1, and "/P"
    // against "/path:C:\APP" matches at 3.
    EXPECT_EQ(FindArgPrefix(list, "/Q", 2), 1);
    EXPECT_EQ(FindArgPrefix(list, "/P", 2), 3);
    EXPECT_EQ(FindArgPrefix(list, "/x", 5), 6); // both end within the length: equal
    EXPECT_EQ(FindArgPrefix(list, "/xy", 5), -1);

    // With true, the name need only start the switch. "Q" finds /QUIET, and "S:" finds /s:first at
    // 4 before /S:second. With false the whole switch must match, so "S" misses both and "X" finds
    // /x at 6.
    EXPECT_EQ(HasSwitch(list, "Q", true), 1);
    EXPECT_EQ(HasSwitch(list, "Q", false), -1);
    EXPECT_EQ(HasSwitch(list, "quiet", false), 1);
    EXPECT_EQ(HasSwitch(list, "S:", true), 4);
    EXPECT_EQ(HasSwitch(list, "S", false), -1);
    EXPECT_EQ(HasSwitch(list, "X", false), 6);

    std::string value = "untouched";
    // Returns the index and sets the value to the text after the colon. For duplicates the first
    // wins ("first"), and a miss leaves the value untouched.
    EXPECT_EQ(GetSwitchValue(list, "PATH", value), 3);
    EXPECT_EQ(value, "C:\\APP");
    EXPECT_EQ(GetSwitchValue(list, "s", value), 4);
    EXPECT_EQ(value, "first");
    value = "untouched";
    EXPECT_EQ(GetSwitchValue(list, "MISSING", value), -1);
    EXPECT_EQ(value, "untouched");
}

TEST(ArgList, CommandLineArgsStartWithTheProgram) {
    // Each argv element stays one entry, blanks included, and the program path is entry 0 unsplit.
    const ArgList fromArgv =
        CommandLineArgs("/opt/my tools/relaypad", {"/S:net setup.exe", "", "/x"});
    ASSERT_EQ(fromArgv.Count(), 4);
    EXPECT_EQ(fromArgv.Text(0), "/opt/my tools/relaypad");
    EXPECT_EQ(fromArgv.Text(1), "/S:net setup.exe");
    EXPECT_FALSE(fromArgv.HasText(2));
    std::string value;
    EXPECT_EQ(GetSwitchValue(fromArgv, "S", value), 1);
    EXPECT_EQ(value, "net setup.exe");

    // The tail is split by the quoting rules: two blanks collapse, and "b c" stays one argument.
    const ArgList fromTail = CommandLineArgsFromTail("/opt/my tools/relaypad", "/S:a.exe  \"b c\"");
    ASSERT_EQ(fromTail.Count(), 3);
    EXPECT_EQ(fromTail.Text(0), "/opt/my tools/relaypad");
    EXPECT_EQ(fromTail.Text(1), "/S:a.exe");
    EXPECT_EQ(fromTail.Text(2), "b c");
    EXPECT_EQ(CommandLineArgs("/bin/x", {}).Count(), 1);

    const std::string self = ProgramPath("ignored");
    // Whatever the argument, the result must be a non-empty absolute path.
    EXPECT_FALSE(self.empty());
    EXPECT_TRUE(std::filesystem::path(self).is_absolute()) << self;
}

TEST(ArgWalker, LargeInputsStayLinear) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += (i % 3 == 0) ? "\"quoted arg\" " : "word ";
    }
    EXPECT_EQ(CountArgs(text), 100000);
    // 200000 quotes pair up into 100000 empty arguments.
    const std::string garbage(200000, '"');
    EXPECT_EQ(CountArgs(garbage), 100000); // each pair of quotes is one empty argument
}

} // namespace
} // namespace qs
