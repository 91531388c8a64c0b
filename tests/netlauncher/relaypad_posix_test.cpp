// relaypad run as a program: the commands it stores and starts are sh scripts.
#include "launcher/launch_helpers.h"
#include "netlauncher/relaypad_fixture.h"
#include "netlauncher/relaypad_store.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qs {
namespace {

using relaypad::CommandBlock;
using test::ReadLines;
using test::RunProcess;

TEST_F(RelaypadRun, StoresShowsAndStartsTheCommand) {
    const std::string command = "\"" + starter_ + "\" one \"two words\"";
    auto result = Run({"/s:" + command}); // the switch ignores case
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_FALSE(test::Exists(output_)); // storing starts nothing

    result = Run({"/S"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, Shown(command));
    EXPECT_FALSE(test::Exists(output_));

    result = Run({"ignored", "arguments"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    ASSERT_TRUE(test::WaitForFile(output_));
    EXPECT_EQ(ReadLines(output_), (std::vector<std::string>{"one", "two words"}));
}

TEST_F(RelaypadRun, SwitchFormsAreToldApart) {
    const std::string quoted = "\"" + starter_ + "\"";
    const struct {
        std::vector<std::string> arguments;
        std::string errors;
        bool starts;
        std::string stored; // after the run
    } cases[] = {
        {{"/S:X", "/S"}, "", false, "X"}, // the store form is tested first
        {{"/s", "/s:Y"}, "", false, "Y"},
        {{"/S:"}, "", false, ""},
        {{"/S:" + quoted}, "", false, quoted},
        {{"/s"}, "Relaypad: Current path = \"" + quoted + "\"\n", false, quoted},
        {{"/SETUP"}, "", true, quoted}, // neither form: the command starts
        {{"/S:x/S"}, "", false, "x/S"},
    };
    for (const auto& c : cases) {
        std::remove(output_.c_str());
        const auto result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << c.arguments[0];
        EXPECT_EQ(result.errors, c.errors) << c.arguments[0];
        if (c.starts) {
            EXPECT_TRUE(test::WaitForFile(output_)) << c.arguments[0];
        }
        EXPECT_EQ(Run({"/S"}).errors, Shown(c.stored)) << c.arguments[0];
    }
}

TEST_F(RelaypadRun, StoringKeepsTheFileModeAndLeavesNoTemporaryFile) {
    ASSERT_EQ(chmod(program_.c_str(), 0750), 0);
    ASSERT_EQ(Run({"/S:cmd"}).exitCode, 0);
    EXPECT_EQ(test::ModeOf(program_), 0750u);
    EXPECT_EQ(test::ListNames(scratch_.path()),
              (std::vector<std::string>{"my setup.sh", "relaypad"}));
}

} // namespace
} // namespace qs
