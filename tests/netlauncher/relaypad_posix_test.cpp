// relaypad run as a program: the commands it stores and starts are sh scripts.
#include "launcher/launch_helpers.h"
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

const std::string kRelaypad = std::string(QUILLSET_BINARY_DIR) + "/netlauncher/relaypad";

// What the program's file holds at the command block, found the way the program finds it.
std::string BlockBytes(const std::string& program, std::string_view marker) {
    const std::string text = test::ReadFile(program);
    const std::vector<std::uint8_t> image(text.begin(), text.end());
    const std::int64_t offset = relaypad::FindCommandOffset(image, marker);
    if (offset < 0) {
        return "(no block)";
    }
    return text.substr(static_cast<std::size_t>(offset), relaypad::kCommandSize);
}

constexpr const char* kMarker = "QS-RELAYPAD-COMMAND-5e1d0b7a93c";

class RelaypadRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        test::CopyFile(kRelaypad, program_);
        ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
        // The command to store: records its arguments, one per line.
        test::WriteText(starter_,
                        "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.out.tmp\"\n"
                        "mv \"$0.out.tmp\" \"$0.out\"\n",
                        0755);
    }
    test::ProcessResult Run(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> argv{program_};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunProcess(argv);
    }
    std::string Shown(const std::string& command) {
        return "Relaypad: Current path = \"" + command + "\"\n";
    }
    std::string ExecuteError(const std::string& command) {
        return "Relaypad - Error: Unable to execute \"" + command + "\"\n";
    }

    test::TempDir scratch_;
    std::string program_ = scratch_ / "relaypad";
    std::string starter_ = scratch_ / "my setup.sh";
    std::string output_ = starter_ + ".out";
};

TEST_F(RelaypadRun, FreshCopyReportsTheEmptyCommand) {
    EXPECT_EQ(BlockBytes(program_, kMarker), std::string(relaypad::kCommandSize, '\0'));
    const auto result = Run();
    EXPECT_EQ(result.exitCode, relaypad::kExitError);
    EXPECT_EQ(result.errors, ExecuteError(""));
    EXPECT_EQ(Run({"/S"}).errors, Shown(""));
}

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

// A command that holds the storage marker does not keep the copy from being re-pointed.
TEST_F(RelaypadRun, CommandHoldingTheMarkerCanBeReplaced) {
    const std::string odd = std::string("echo ") + kMarker;
    ASSERT_EQ(Run({"/S:" + odd}).exitCode, 0);
    EXPECT_EQ(Run({"/S"}).errors, Shown(odd));
    const auto result = Run({"/S:next"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(Run({"/S"}).errors, Shown("next"));
    ASSERT_EQ(Run({"/S:" + odd + " again"}).exitCode, 0);
    EXPECT_EQ(Run({"/S"}).errors, Shown(odd + " again"));
}

TEST_F(RelaypadRun, ShorterCommandKeepsTheBytesAfterItsTerminator) {
    ASSERT_EQ(Run({"/S:LONGER-COMMAND"}).exitCode, 0);
    ASSERT_EQ(Run({"/S:AB"}).exitCode, 0);
    const std::string block = BlockBytes(program_, kMarker);
    EXPECT_EQ(block.substr(0, 15), std::string("AB\0GER-COMMAND", 15));
    EXPECT_EQ(block.substr(15), std::string(relaypad::kCommandSize - 15, '\0'));
    EXPECT_EQ(Run({"/S"}).errors, Shown("AB"));
}

TEST_F(RelaypadRun, StoringKeepsTheFileModeAndLeavesNoTemporaryFile) {
    ASSERT_EQ(chmod(program_.c_str(), 0750), 0);
    ASSERT_EQ(Run({"/S:cmd"}).exitCode, 0);
    EXPECT_EQ(test::ModeOf(program_), 0750u);
    EXPECT_EQ(test::ListNames(scratch_.path()),
              (std::vector<std::string>{"my setup.sh", "relaypad"}));
    // Everything outside the block is unchanged.
    std::string expected = test::ReadFile(kRelaypad);
    std::string actual = test::ReadFile(program_);
    ASSERT_EQ(actual.size(), expected.size());
    const std::size_t at = actual.find(std::string(kMarker) + '\0') + relaypad::kMarkerSize;
    EXPECT_EQ(actual.substr(at, 4), std::string("cmd\0", 4));
    actual.replace(at, 4, std::string(4, '\0'));
    EXPECT_TRUE(actual == expected);
}

TEST_F(RelaypadRun, LongCommandIsCutToTheBlock) {
    const std::string command(300, 'c');
    ASSERT_EQ(Run({"/S:" + command}).exitCode, 0);
    EXPECT_EQ(Run({"/S"}).errors, Shown(command.substr(0, 255)));
}

TEST_F(RelaypadRun, ReadOnlyProgramReportsTheFailureAndKeepsTheOldCommand) {
    ASSERT_EQ(Run({"/S:old"}).exitCode, 0);
    ASSERT_EQ(chmod(program_.c_str(), 0555), 0);
    const auto result = Run({"/S:new"});
    EXPECT_EQ(result.exitCode, relaypad::kExitError);
    EXPECT_EQ(result.errors.rfind("Relaypad - Error: Unable to store the command", 0), 0u)
        << result.errors;
    EXPECT_EQ(Run({"/S"}).errors, Shown("old"));
    EXPECT_EQ(test::ModeOf(program_), 0555u);
}

TEST_F(RelaypadRun, StartFailureNamesTheCommand) {
    ASSERT_EQ(Run({"/S:" + scratch_ / "missing" + " /N"}).exitCode, 0);
    const auto result = Run();
    EXPECT_EQ(result.exitCode, relaypad::kExitError);
    EXPECT_EQ(result.errors, ExecuteError(scratch_ / "missing" + " /N"));
}

} // namespace
} // namespace qs
