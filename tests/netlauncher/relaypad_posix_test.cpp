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

// A switch that begins like /S but is neither form starts the command.
TEST_F(RelaypadRun, SetupIsNeitherSwitchFormAndStartsTheCommand) {
    const std::string quoted = "\"" + starter_ + "\"";
    ASSERT_EQ(Run({"/S:" + quoted}).exitCode, 0);
    const auto result = Run({"/SETUP"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(test::WaitForFile(output_));
    EXPECT_EQ(Run({"/S"}).errors, Shown(quoted));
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
