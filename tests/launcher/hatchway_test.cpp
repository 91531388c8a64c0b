// hatchway's naming of the files beside it and of the installer's arguments, and hatchway run
// as a program where its installer is never started or cannot start.
#include "launcher/hatchway_fixture.h"
#include "launcher/hatchway_steps.h"
#include "launcher/launch_helpers.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

using test::Exists;
using test::ListNames;
using test::RunProcess;

TEST(HatchwayPaths, ScriptIsNamedLikeTheLauncher) {
    const struct {
        const char* own;
        const char* script;
    } cases[] = {
        {"/disk/SETUP.EXE", "/disk/SETUP.INF"},    {"/disk/SETUP", "/disk/SETUP.INF"},
        {"/disk/setup.tar.gz", "/disk/setup.INF"}, // from the first dot on
        {"/disk.d/SETUP", "/disk.d/SETUP.INF"},    // dots in directories do not count
        {"/disk/.hidden", "/disk/.INF"},           {"SETUP.EXE", "SETUP.INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hatchway::ScriptPathFor(c.own), c.script) << c.own;
    }
    EXPECT_EQ(hatchway::ReplaceFileName("/a/b/SETUP", "INSTALL.BIN"), "/a/b/INSTALL.BIN");
    EXPECT_EQ(hatchway::ReplaceFileName("SETUP", "INSTALL.BIN"), "INSTALL.BIN");
    EXPECT_EQ(hatchway::InstallerArguments("/t/INS1", "/d/S.INF", {"/X", "a b"}),
              (std::vector<std::string>{"/t/INS1", "/I:/d/S.INF", "/X", "a b"}));
}

// Without a name it was started by, or with one not found through the search path, the
// launcher's own path is the fallback.
TEST(HatchwayPaths, StartedFromPathFallsBackToTheProgramsOwnPath) {
    EXPECT_EQ(hatchway::StartedFromPath("", "", "/fallback"), "/fallback");
    EXPECT_EQ(hatchway::StartedFromPath("NOWHERE", "/no/such/dir", "/fallback"), "/fallback");
}

TEST_F(HatchwayRun, FailuresShowTheirMessageAndLeaveNothingBehind) {
    PutLauncher("SETUP" + test::kProgramSuffix);
    const std::string archive = disk_ + "/INSTALL.BIN";
    const std::string accessMessage =
        "Tarnwell: Unable to access file \"" + test::HostSpelling(archive) + "\"." + test::kLineEnd;
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::string message;
    } cases[] = {
        {"missing", [] {}, accessMessage},
        {"a directory", [&] { ASSERT_TRUE(std::filesystem::create_directory(archive)); },
         accessMessage},
        {"a text file", [&] { test::WriteText(archive, "just some text, no archive\n"); },
         "Tarnwell: Unable to start installer.  DOS error #900." + test::kLineEnd},
        {"a bad checksum",
         [&] {
             PutInstaller(kInstaller, test::StoredArchive{"INSTALL.EXE", 0, true});
         },
         "Tarnwell: Unable to start installer.  DOS error #902." + test::kLineEnd},
        {"split over volumes",
         [&] {
             PutInstaller(kInstaller, test::StoredArchive{"INSTALL.EXE", 1, false});
         },
         "Tarnwell: Unable to start installer.  DOS error #900." + test::kLineEnd},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(archive);
        c.prepare();
        PutLibrary();
        const auto result = Run();
        EXPECT_EQ(result.exitCode, hatchway::kExitError) << c.what;
        EXPECT_EQ(result.errors, c.message) << c.what;
        EXPECT_FALSE(Exists(record_)) << c.what << ": the installer must not run";
        EXPECT_TRUE(ListNames(temp_).empty()) << c.what;
    }
}

TEST_F(HatchwayRun, UnwritableTemporaryPlaceShowsTheCodeOfTheCreate) {
    PutLauncher("SETUP" + test::kProgramSuffix);
    PutInstaller();
    std::vector<std::string> environment = test::TemporaryPlaceSettings(scratch_ / "no-such-dir");
    environment.push_back("HATCHWAY_TEST_RECORD=" + record_);
    const auto result = RunProcess({launcher_}, environment);
    EXPECT_EQ(result.exitCode, hatchway::kExitError);
    EXPECT_EQ(result.errors,
              "Tarnwell: Unable to start installer.  DOS error #3." + test::kLineEnd);
    EXPECT_FALSE(Exists(record_));
}

// An installer that cannot be started is deleted with its folder, and the user is told: an
// installation that never ran must not look like one that did.
TEST_F(HatchwayRun, InstallerThatCannotStartIsDeletedAndReported) {
    PutLauncher("SETUP" + test::kProgramSuffix);
    PutInstaller("this is no program\n");
    PutLibrary();
    const auto result = Run();
    EXPECT_EQ(result.exitCode, hatchway::kExitError);
    EXPECT_EQ(result.errors,
              "Tarnwell: Unable to start installer.  DOS error #11." + test::kLineEnd);
    EXPECT_TRUE(ListNames(temp_).empty());
}

} // namespace
} // namespace qs
