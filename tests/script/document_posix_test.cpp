// Script documents where only a POSIX host can make the fixture: endless device files, modes,
// owners, symbolic links and file size limits.
#include "common/temp_dir.h"
#include "script/document.h"
#include "script/script_helpers.h"
#include "util/fileio.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs {
namespace {

using test::ReadFile;
using test::TempDir;

// A device that never ends is refused, not read, and the document stays as it was.
TEST(ScriptDocumentLoad, AnEndlessSourceIsRefused) {
    ScriptDocument doc = Document({"[KEEP]"});
    EXPECT_EQ(doc.Load("/dev/zero", false).code, 8);
    EXPECT_EQ(LinesOf(doc), Lines{"[KEEP]"});
}

TEST(ScriptDocumentSave, ReplacesAnExistingFileAndKeepsItsPermissions) {
    TempDir dir;
    const std::string path = dir / "script.txt";
    Write(path, "a much longer previous content than the new one\r\n");
    ::chmod(path.c_str(), 0640);
    EXPECT_TRUE(Document({"A=1"}).Save(path, false).ok());
    EXPECT_EQ(ReadFile(path), "A=1\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640U);
}

// A privileged user saving someone else's script leaves it theirs.
TEST(ScriptDocumentSave, ReplacingAnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only a privileged user can give a file to another user";
    }
    TempDir dir;
    const std::string path = dir / "script.txt";
    Write(path, "A=1\r\n");
    ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
    EXPECT_TRUE(Document({"B=2"}).Save(path, false).ok());
    EXPECT_EQ(ReadFile(path), "B=2\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 12345U);
    EXPECT_EQ(info.st_gid, 12345U);
}

TEST(ScriptDocumentSave, FollowsALinkToTheRealFile) {
    TempDir dir;
    Write(dir / "real.txt", "old\r\n");
    std::filesystem::create_symlink(dir / "real.txt", dir / "link.txt");
    EXPECT_TRUE(Document({"A=1"}).Save(dir / "link.txt", false).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadFile(dir / "real.txt"), "A=1\r\n");
}

TEST(ScriptDocumentSave, DiskFullIsReportedAndLeavesNoScratchFile) {
    // A file-size limit stands in for a full disk; run in a child so the limit stays there.
    TempDir dir;
    const std::string path = dir / "script.txt";
    Write(path, "previous");
    const auto saveOverTheLimit = [&path] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const ScriptDocument doc = Document({"[S]", "K=" + std::string(200, 'v')});
        std::_Exit(doc.Save(path, false).code == DosError::kDiskFull ? 0 : 1);
    };
    EXPECT_EXIT(saveOverTheLimit(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(EntriesIn(dir.path()), 1U);
}

} // namespace
} // namespace qs
