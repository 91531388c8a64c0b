// Programs started from one command line: the started program reads exactly the line it was
// given. The stand-in installer records the line it sees.
#include "common/temp_dir.h"
#include "platform/process.h"
#include "util/runwait.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace qs {
namespace {

const std::string kStandin = QUILLSET_STANDIN_INSTALLER;

// The standin's path in the form Windows programs write it.
std::string WindowsPath(std::string path) {
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

class StartLine : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = WindowsPath(dir_ / "line.log");
        ::SetEnvironmentVariableA("QS_STANDIN_LOG", log_.c_str());
    }
    void TearDown() override { ::SetEnvironmentVariableA("QS_STANDIN_LOG", nullptr); }

    // The command line the stand-in saw, read once and then removed.
    std::string SeenLine() {
        const std::string text = test::ReadFile(log_);
        std::remove(log_.c_str());
        return text.substr(0, text.find('\n'));
    }

    test::TempDir dir_;
    std::string log_;
};

TEST_F(StartLine, TheLineReachesTheProgramAsWritten) {
    const std::string program = WindowsPath(kStandin);
    for (const std::string tail : {"", " a   \"b  c\"\\\"d  ", " /I:\"x y\\S.INF\" \t z"}) {
        SCOPED_TRACE(tail);
        const std::string line = "\"" + program + "\"" + tail;
        int status = -1;
        ASSERT_EQ(RunAndWait(platform::CommandLine{{program, "ignored"}, line}, &status), 0);
        EXPECT_EQ(SeenLine(), line);
    }
}

TEST_F(StartLine, WithoutALineTheArgumentsAreQuotedToSplitBackTheSame) {
    const std::string program = WindowsPath(kStandin);
    ASSERT_EQ(RunAndWaitArgv({program, "a b", "", "q\"x", "c:\\dir\\"}), 0);
    EXPECT_EQ(SeenLine(), program + " \"a b\" \"\" \"q\\\"x\" c:\\dir\\");
}

TEST_F(StartLine, ATextCommandLinePassesOnWholeFromItsProgramToken) {
    const std::string program = WindowsPath(kStandin);
    const std::string line = "\"" + program + "\"  x  \"y\\\"z\" ";
    ASSERT_EQ(RunAndWait(" \t" + line), 0);
    EXPECT_EQ(SeenLine(), line);
    // A program that cannot be found is a start code, not a wait.
    EXPECT_EQ(RunAndWait("\"" + WindowsPath(dir_ / "missing.exe") + "\" x"), 2);
}

// The program of a line is found as the system's start service finds it: a path without an
// extension names the .exe of that name; any other extension is taken as it is (an installer
// unpacked under a temporary name); an unquoted path with a blank is found from the words
// that make it up.
TEST_F(StartLine, TheLinesProgramIsFoundAsTheStartServiceFindsIt) {
    std::filesystem::copy_file(kStandin, dir_ / "tool.exe");
    std::filesystem::copy_file(kStandin, dir_ / "INS1.TMP");
    std::filesystem::create_directory(dir_ / "prog dir");
    std::filesystem::copy_file(kStandin, dir_ / "prog dir/inst.exe");
    const struct {
        const char* named;
        bool quoted;
        int result;
    } cases[] = {{"tool", true, 0},
                 {"tool.exe", true, 0},
                 {"INS1.TMP", true, 0},
                 {"INS1.TMP", false, 0},
                 {"none", true, 2},
                 {"none.exe", true, 2},
                 {"prog dir\\inst.exe", false, 0},
                 {"prog dir\\inst", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const std::string path = WindowsPath(dir_.path()) + "\\" + c.named;
        const std::string line = (c.quoted ? "\"" + path + "\"" : path) + " /N";
        ASSERT_EQ(RunAndWait(line), c.result);
        if (c.result == 0) {
            // Wine puts the program it found between quotes; Windows passes the line on as it
            // was written.
            const std::string seen = SeenLine();
            EXPECT_TRUE(seen == line || seen == "\"" + path + "\" /N") << seen;
        }
    }
}

} // namespace
} // namespace qs
