#include "launcher/hatchway_steps.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

TEST(InstallerCommand, TheLineCarriesTheTailAsReceivedAfterOneSpace) {
    const struct {
        const char* installer;
        const char* script;
        const char* tail;
        const char* line;
    } cases[] = {
        // No arguments: the line still ends with the space after the script path.
        {"C:\\T\\INS1.TMP", "A:\\SETUP.INF", "", "C:\\T\\INS1.TMP /I:A:\\SETUP.INF "},
        {"C:\\T\\INS1.TMP", "A:\\SETUP.INF", "/X", "C:\\T\\INS1.TMP /I:A:\\SETUP.INF /X"},
        // Blanks and quotes of the tail are the launcher's caller's business: kept as they are.
        {"C:\\T\\INS1.TMP", "A:\\SETUP.INF", "a   \"b  c\"\\\"d  ",
         "C:\\T\\INS1.TMP /I:A:\\SETUP.INF a   \"b  c\"\\\"d  "},
        // Paths with blanks stay as they are: the installer reads its line with the kit's own
        // tokenizer, which would take a quote for part of the script path.
        {"C:\\T\\INS1.TMP", "Z:\\disk one\\SETUP.INF", "/X",
         "C:\\T\\INS1.TMP /I:Z:\\disk one\\SETUP.INF /X"},
        {"C:\\My Temp\\INS1.TMP", "A:\\SETUP.INF", "/X",
         "C:\\My Temp\\INS1.TMP /I:A:\\SETUP.INF /X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(hatchway::InstallerCommand(c.installer, c.script, {"ignored"}, c.tail).line,
                  c.line);
    }
}

TEST(InstallerCommand, TheArgumentsStayThoseOfInstallerArguments) {
    const std::vector<std::string> own{"/X", "a b", ""};
    const platform::CommandLine command =
        hatchway::InstallerCommand("/t/my INS1", "/d d/S.INF", own, "/X \"a b\" \"\"");
    EXPECT_EQ(command.arguments, hatchway::InstallerArguments("/t/my INS1", "/d d/S.INF", own));
    EXPECT_EQ(command.arguments,
              (std::vector<std::string>{"/t/my INS1", "/I:/d d/S.INF", "/X", "a b", ""}));
}

} // namespace
} // namespace qs
