// hatchway run as a program: its installers are sh scripts that record how they were started,
// and quit requests are signals.
#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "launcher/hatchway_fixture.h"
#include "launcher/hatchway_steps.h"
#include "launcher/launch_helpers.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qs {
namespace {

using test::Exists;
using test::ListNames;
using test::ReadFile;
using test::ReadLines;
using test::RunProcess;
using test::TempDir;

TEST_F(HatchwayRun, RunsTheInstallerWithTheScriptAndItsOwnArgumentsThenCleansUp) {
    PutLauncher("SETUP");
    PutInstaller();
    PutLibrary();
    const auto result = Run({"/X", "two words", ""});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");

    const auto lines = ReadLines(record_);
    ASSERT_EQ(lines.size(), 7u) << ReadFile(record_);
    const std::string installer = lines[0];
    EXPECT_EQ(installer.rfind(temp_ + "/tarnwell-", 0), 0u) << installer;
    EXPECT_EQ(installer.substr(installer.rfind('/') + 1, 3), "INS");
    EXPECT_EQ(lines[1], "/I:" + disk_ + "/SETUP.INF");
    EXPECT_EQ(lines[2], "/X");
    EXPECT_EQ(lines[3], "two words");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "library: 3-D look");
    EXPECT_EQ(lines[6], "directory mode: 700");

    EXPECT_FALSE(Exists(installer));
    EXPECT_TRUE(ListNames(temp_).empty());
}

// A script or a pipeline that runs an installation learns how the installer ended.
TEST_F(HatchwayRun, TheInstallersExitStatusIsTheLaunchers) {
    PutLauncher("SETUP");
    PutInstaller();
    PutLibrary();
    const struct {
        const char* mode;
        int exitCode;
    } cases[] = {{"exit-0", 0}, {"exit-3", 3}, {"exit-255", 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto result = Run({}, c.mode);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.errors, "");
        EXPECT_TRUE(ListNames(temp_).empty());
    }
}

// Folders that earlier runs left behind go at the next run once nobody holds them: the run was
// killed, or the installer it left running has ended. A folder still held, one not yet claimed
// and one of another name stay.
TEST_F(HatchwayRun, FoldersOfEndedRunsAreRemovedAndHeldOnesKept) {
    PutLauncher("SETUP");
    PutInstaller();
    PutLibrary();
    const auto folder = [&](const std::string& name, bool withLock) {
        const std::string path = temp_ + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
        test::WriteText(path + "/INSabcdef", "left over");
        if (withLock) {
            test::WriteText(path + "/.lock", "");
        }
        return path;
    };
    folder("tarnwell-killed", true);
    const std::string held = folder("tarnwell-running", true);
    folder("tarnwell-making", false);
    folder("other-folder", true);
    const int holder = open((held + "/.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);

    const auto result = Run();
    close(holder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(ListNames(temp_),
              (std::vector<std::string>{"other-folder", "tarnwell-making", "tarnwell-running"}));
}

TEST_F(HatchwayRun, WithoutArgumentsTheScriptPathComesLastAndNeedNotExist) {
    PutLauncher("install.exe");
    PutInstaller();
    PutLibrary();
    const auto result = Run();
    EXPECT_EQ(result.exitCode, 0);
    const auto lines = ReadLines(record_);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "/I:" + disk_ + "/install.INF");
    EXPECT_EQ(lines[2], "library: 3-D look");
    EXPECT_FALSE(Exists(disk_ + "/install.INF"));
}

// Neither a read-only installer nor a missing or damaged look library stops the installation,
// and every unpacked file goes afterwards (a partly written library too).
TEST_F(HatchwayRun, InstallationGoesOnAndLeavesNothingBehind) {
    enum class Library { kGood, kMissing, kDamaged };
    const struct {
        const char* what;
        test::StoredArchive installer;
        Library library;
        const char* libraryLine;
    } cases[] = {
        {"read-only installer",
         {"INSTALL.EXE", 0, false, 0x21},
         Library::kGood,
         "library: 3-D look"},
        {"missing library", {}, Library::kMissing, "library: none"},
        {"damaged library", {}, Library::kDamaged, "library: none"},
    };
    PutLauncher("SETUP");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(record_);
        std::filesystem::remove(disk_ + "/ORV3D.BIN");
        PutInstaller(kInstaller, c.installer);
        if (c.library == Library::kGood) {
            PutLibrary();
        } else if (c.library == Library::kDamaged) {
            test::WriteStoredArchive(disk_ + "/ORV3D.BIN", "3-D look",
                                     test::StoredArchive{"ORV3D.DLL", 0, true});
        }
        const auto result = Run();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors, "");
        const auto lines = ReadLines(record_);
        ASSERT_EQ(lines.size(), 4u) << ReadFile(record_);
        EXPECT_EQ(lines[2], c.libraryLine);
        EXPECT_TRUE(ListNames(temp_).empty());
    }
}

// What the installer writes beside itself goes with its folder, whatever its mode; a link in
// it is removed, not followed.
TEST_F(HatchwayRun, InstallerFolderIsRemovedWithWhatTheInstallerWroteThere) {
    PutLauncher("SETUP");
    PutInstaller(kInstaller, test::StoredArchive{"INSTALL.EXE", 0, false, 0x21});
    PutLibrary();
    const auto result = Run({}, "writes");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(ListNames(temp_).empty());
    EXPECT_TRUE(Exists(record_));
    EXPECT_FALSE(ReadLines(record_).empty());
}

// A Ctrl+C reaches the installer too: when it has ended by it, its folder goes, and the
// installation did not finish.
TEST_F(HatchwayRun, InstallerEndedByTheSameInterruptIsCleanedUp) {
    PutLauncher("SETUP");
    PutInstaller();
    PutLibrary();
    const auto result = Run({}, "interrupt");
    EXPECT_EQ(result.exitCode, hatchway::kExitError);
    EXPECT_EQ(result.errors, "");
    EXPECT_FALSE(ReadLines(record_).empty());
    EXPECT_TRUE(ListNames(temp_).empty());
}

// Interrupted while it unpacks, the launcher removes what it unpacked, starts nothing and ends
// with 1 instead of by the signal. The launcher is stopped while its installer file is still
// growing, given the signal, and let go on.
TEST_F(HatchwayRun, InterruptWhileUnpackingCleansUpAndEndsWithOne) {
    PutLauncher("SETUP");
    constexpr std::size_t kSize = 24u << 20;
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = "INSTALL.EXE";
    ArcvWriteOptions options;
    options.compress = true;
    ASSERT_EQ(WriteArcvFromMemory(std::vector<std::uint8_t>(kSize, 0), header,
                                  disk_ + "/INSTALL.BIN", options)
                  .code,
              0);
    // The file the installer is being unpacked into (a scratch file beside its final name),
    // once it has begun to grow.
    const auto growing = [&]() -> std::string {
        for (const std::string& folder : ListNames(temp_)) {
            for (const std::string& name : ListNames(temp_ + "/" + folder)) {
                const std::string path = temp_ + "/" + folder + "/" + name;
                struct stat info {};
                if (stat(path.c_str(), &info) == 0 && info.st_size > 0) {
                    return path;
                }
            }
        }
        return {};
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        bool interrupted = false;
        for (int attempt = 0; attempt < 5 && !interrupted; ++attempt) {
            const std::string errors = scratch_ / "errors";
            std::remove(record_.c_str());
            const int pid = test::StartProcess(
                {launcher_}, {"TMPDIR=" + temp_, "HATCHWAY_TEST_RECORD=" + record_}, errors);
            ASSERT_GT(pid, 0);
            std::string installer;
            for (int wait = 0; wait < 20000 && installer.empty(); ++wait) {
                installer = growing();
                if (installer.empty()) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            ASSERT_EQ(kill(pid, SIGSTOP), 0);
            struct stat info {};
            interrupted = !installer.empty() && stat(installer.c_str(), &info) == 0 &&
                          static_cast<std::size_t>(info.st_size) < kSize;
            ASSERT_EQ(kill(pid, interrupted ? signal : SIGKILL), 0);
            ASSERT_EQ(kill(pid, SIGCONT), 0);
            const int status = test::WaitProcess(pid);
            if (!interrupted) {
                std::filesystem::remove_all(temp_);
                std::filesystem::create_directory(temp_);
                continue; // it had unpacked everything before it was stopped: try again
            }
            EXPECT_EQ(status, hatchway::kExitError);
            EXPECT_EQ(ReadFile(errors), "");
            EXPECT_FALSE(Exists(record_)); // nothing was started
            EXPECT_TRUE(ListNames(temp_).empty());
        }
        EXPECT_TRUE(interrupted) << "the launcher was never caught unpacking";
    }
}

// Only regular files are read: INSTALL.BIN as a FIFO is refused at once (nothing writes to it,
// so reading it would wait for ever), and ORV3D.BIN as one is passed over like a missing one.
TEST_F(HatchwayRun, ArchivesThatAreNoRegularFilesAreNotRead) {
    PutLauncher("SETUP");
    const struct {
        const char* name;
        int exitCode;
        std::string errors;
        bool started;
    } cases[] = {
        {"INSTALL.BIN", hatchway::kExitError,
         "Tarnwell: Unable to start installer.  DOS error #5.\n", false},
        {"ORV3D.BIN", 0, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(disk_ + "/INSTALL.BIN");
        std::filesystem::remove(disk_ + "/ORV3D.BIN");
        PutInstaller();
        PutLibrary();
        const std::string fifo = disk_ + "/" + c.name;
        std::filesystem::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::remove(record_.c_str());
        const auto result = Run();
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(Exists(record_), c.started);
        if (c.started) {
            const auto lines = ReadLines(record_);
            EXPECT_NE(std::find(lines.begin(), lines.end(), "library: none"), lines.end());
        }
        EXPECT_TRUE(ListNames(temp_).empty());
    }
}

// Started through a symbolic link (or found through PATH by the name of one), the launcher
// looks for INSTALL.BIN and its script beside the name the user started, not beside the file
// the link points to.
TEST_F(HatchwayRun, LauncherReachedThroughALinkUsesTheFolderItWasStartedFrom) {
    const std::string elsewhere = scratch_ / "programs";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
    test::CopyFile(kHatchway, elsewhere + "/hatchway");
    ASSERT_EQ(chmod((elsewhere + "/hatchway").c_str(), 0755), 0);
    ASSERT_EQ(symlink((elsewhere + "/hatchway").c_str(), (disk_ + "/SETUP").c_str()), 0);
    PutInstaller();
    PutLibrary();
    const std::vector<std::string> environment = {"TMPDIR=" + temp_,
                                                  "HATCHWAY_TEST_RECORD=" + record_};
    const struct {
        const char* how;
        std::vector<std::string> argv;
        std::vector<std::string> extraEnvironment;
    } cases[] = {
        {"by its path", {disk_ + "/SETUP"}, {}},
        {"by a relative path", {"/bin/sh", "-c", "cd '" + disk_ + "/..' && exec disk/SETUP"}, {}},
        {"through PATH", {"/bin/sh", "-c", "exec SETUP"}, {"PATH=" + disk_ + ":/usr/bin:/bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::remove(record_.c_str());
        std::vector<std::string> env = environment;
        env.insert(env.end(), c.extraEnvironment.begin(), c.extraEnvironment.end());
        const auto result = RunProcess(c.argv, env);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
        const auto lines = ReadLines(record_);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "/I:" + disk_ + "/SETUP.INF");
    }
}

TEST_F(HatchwayRun, QuitRequestWhileWaitingLeavesTheFilesInPlace) {
    PutLauncher("SETUP");
    PutInstaller();
    PutLibrary();
    const auto result = Run({}, "quit");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    const auto lines = ReadLines(record_);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(Exists(lines[0]));
    EXPECT_TRUE(Exists(hatchway::ReplaceFileName(lines[0], "ORV3D.DLL")));
}

} // namespace
} // namespace qs
