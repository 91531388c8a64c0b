/*
 * Exercises the file layer: open, create, read, write, seek, close, delete, size lookup,
 * attributes, time stamps, block copy and the error-text registry. Most calls take paths in the
 * FileIo scratch folder. Each call reports through the shared LastFileError, holding a DOS error
 * code or 0. Most tests reset it before a call so a stale code cannot pass a check. Failure cases
 * run as tables with SCOPED_TRACE naming the row, and the FileCopy fixture drives FileCopyBlocks
 * through its recording callback.
 */
#include "common/temp_dir.h"
#include "util/fileio.h"
#include "util/fileio_fixture.h"
#include "util/scoped_file.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qs {
namespace {

using test::ReadFile;
using test::WriteFile;

// Opens and creates that fail, each with the DOS code a caller tests for.
TEST_F(FileIo, OpenAndCreateFailuresCarryDosCodes) {
    // With create set, mode goes to FileCreate as an attribute. Otherwise it goes to FileOpen as
    // the access code.
    struct Case {
        const char* what;
        std::string path;
        bool create;
        int mode;
        std::uint16_t code;
    };
    // A regular file used as a directory gives path-not-found, not file-not-found, and access code
    // 3 is refused with 12.
    const std::vector<Case> cases = {
        {"missing file", dir / "NOPE.TXT", false, kOpenRead, DosError::kFileNotFound},
        {"missing directory", dir / "NODIR/A.TXT", false, kOpenRead, DosError::kPathNotFound},
        {"file used as directory", dir / "DATA.TXT/A", false, kOpenRead, DosError::kPathNotFound},
        {"directory", dir / "SUB", false, kOpenRead, DosError::kAccessDenied},
        {"read-only file for writing", dir / "readonly.txt", false, kOpenWrite,
         DosError::kAccessDenied},
        {"read-only file read and write", dir / "readonly.txt", false, kOpenReadWrite,
         DosError::kAccessDenied},
        {"empty path", "", false, kOpenRead, DosError::kFileNotFound},
        {"invalid access code", dir / "DATA.TXT", false, 3, 12},
        {"create in missing directory", dir / "NODIR/A.TXT", true, 0, DosError::kPathNotFound},
        {"create over a directory", dir / "SUB", true, 0, DosError::kAccessDenied},
        {"create over a read-only file", dir / "readonly.txt", true, 0, DosError::kAccessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset per row, so each row's code must come from its own call.
        LastFileError = 0;
        const FileHandle h =
            c.create ? FileCreate(c.path.c_str(), c.mode) : FileOpen(c.path.c_str(), c.mode);
        EXPECT_EQ(h, kInvalidHandle);
        EXPECT_EQ(LastFileError, c.code);
    }
    // A null path is reported like a missing file.
    EXPECT_EQ(FileOpen(nullptr, kOpenRead), kInvalidHandle);
    EXPECT_EQ(LastFileError, DosError::kFileNotFound);
    // None of the refused opens or creates on readonly.txt truncated it.
    EXPECT_EQ(ReadFile(dir / "readonly.txt"), "keep");
}

// A scoped handle closes by the host call: the code a failed step left is still there after
// the file it happened with is gone, and a close that fails says why itself.
TEST_F(FileIo, AScopedCloseLeavesTheLastErrorAlone) {
    {
        const ScopedFile file(FileOpen((dir / "DATA.TXT").c_str(), kOpenRead));
        ASSERT_TRUE(file.valid());
        EXPECT_EQ(FileOpen((dir / "NOPE").c_str(), kOpenRead), kInvalidHandle);
    }
    EXPECT_EQ(LastFileError, DosError::kFileNotFound);
    ScopedFile file(FileOpen((dir / "DATA.TXT").c_str(), kOpenRead));
    ASSERT_TRUE(file.valid());
    // Close returns 0 and leaves the 0 set by the successful open. It also empties the handle, so
    // a second Close has nothing to do and still returns 0.
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(LastFileError, 0) << "left by the open";
    EXPECT_FALSE(file.valid());
    EXPECT_EQ(file.Close(), 0) << "nothing left to close";
}

// A failed open leaves kFileNotFound, and the next successful open must clear it to 0.
TEST_F(FileIo, SuccessClearsTheErrorAndReadReportsEndOfFile) {
    EXPECT_EQ(FileOpen((dir / "NOPE").c_str(), kOpenRead), kInvalidHandle);
    ASSERT_EQ(LastFileError, DosError::kFileNotFound);
    const FileHandle h = FileOpen((dir / "DATA.TXT").c_str(), kOpenRead);
    ASSERT_NE(h, kInvalidHandle);
    EXPECT_EQ(LastFileError, 0);

    char buffer[64] = {};
    EXPECT_EQ(FileRead(h, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // 11 bytes minus the 5 already read leaves 6, so a 64-byte request returns 6. The next read
    // returns 0, which is end of file and not an error.
    EXPECT_EQ(FileRead(h, buffer, sizeof buffer), 6); // fewer near the end, no error
    EXPECT_EQ(LastFileError, 0);
    EXPECT_EQ(FileRead(h, buffer, sizeof buffer), 0);
    EXPECT_EQ(LastFileError, 0);

    // Seek returns the new position: set to 6, then end minus 1 is 11 - 1 = 10, then current minus
    // 4 is 6 again, where "world" starts.
    EXPECT_EQ(FileSeek(h, 6, kSeekSet), 6);
    EXPECT_EQ(FileSeek(h, -1, kSeekEnd), 10);
    EXPECT_EQ(FileSeek(h, -4, kSeekCur), 6);
    EXPECT_EQ(FileRead(h, buffer, 5), 5);
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_NE(FileClose(h), -1);
    EXPECT_EQ(LastFileError, 0);

    // Sharing bits above the access code change nothing on a host.
    const FileHandle shared = FileOpen((dir / "DATA.TXT").c_str(), 0x40 | kOpenRead);
    EXPECT_NE(shared, kInvalidHandle);
    FileClose(shared);
}

TEST_F(FileIo, CreateTruncatesAndWritesWhatItIsGiven) {
    const std::string path = dir / "NEW.BIN";
    WriteFile(path, "old contents that are longer");
    // Create over an existing file truncates it: the longer old text is gone and only "abc"
    // remains. A zero-byte write returns 0.
    const FileHandle h = FileCreate(path.c_str(), 0);
    ASSERT_NE(h, kInvalidHandle);
    EXPECT_EQ(FileWrite(h, "abc", 3), 3);
    EXPECT_EQ(FileWrite(h, "", 0), 0);
    EXPECT_EQ(FileClose(h), 0);
    EXPECT_EQ(ReadFile(path), "abc");
}

TEST_F(FileIo, CreateWithReadOnlyAttributeStillWritesThroughItsHandle) {
    const std::string path = dir / "RO.BIN";
    // Attribute 1 makes the file read-only. The handle from the create still writes, but a later
    // open for writing is refused.
    const FileHandle h = FileCreate(path.c_str(), 1);
    ASSERT_NE(h, kInvalidHandle);
    EXPECT_EQ(FileWrite(h, "xy", 2), 2);
    FileClose(h);
    EXPECT_EQ(ReadFile(path), "xy");
    EXPECT_EQ(FileOpen(path.c_str(), kOpenWrite), kInvalidHandle);
    EXPECT_EQ(LastFileError, DosError::kAccessDenied);
}

// Handle operations that fail, as a table.
TEST_F(FileIo, HandleOperationFailuresCarryDosCodes) {
    // Two handles on the same file, one per direction, so each can be misused in the other
    // direction.
    const FileHandle reader = FileOpen((dir / "DATA.TXT").c_str(), kOpenRead);
    const FileHandle writer = FileOpen((dir / "DATA.TXT").c_str(), kOpenWrite);
    ASSERT_NE(reader, kInvalidHandle);
    ASSERT_NE(writer, kInvalidHandle);
    char buffer[8] = {};
    struct Case {
        const char* what;
        std::function<std::int32_t()> call;
        std::uint16_t code;
    };
    // Bad or wrong-direction handles give kInvalidHandle. A seek before the start and a null
    // buffer give kGeneralFailure. An unknown origin gives 1.
    const std::vector<Case> cases = {
        {"close of -1", [] { return FileClose(-1); }, DosError::kInvalidHandle},
        {"close of a handle never opened", [] { return FileClose(4000); },
         DosError::kInvalidHandle},
        {"seek on a bad handle", [] { return FileSeek(4000, 0, kSeekSet); },
         DosError::kInvalidHandle},
        {"seek before the start", [&] { return FileSeek(reader, -5, kSeekSet); },
         DosError::kGeneralFailure},
        {"seek with a bad origin", [&] { return FileSeek(reader, 0, 7); }, 1},
        {"read on a bad handle", [&] { return FileRead(4000, buffer, 4); },
         DosError::kInvalidHandle},
        {"read on a write-only handle", [&] { return FileRead(writer, buffer, 4); },
         DosError::kInvalidHandle},
        {"write on a read-only handle", [&] { return FileWrite(reader, "x", 1); },
         DosError::kInvalidHandle},
        {"read into no buffer", [&] { return FileRead(reader, nullptr, 4); },
         DosError::kGeneralFailure},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LastFileError = 0;
        // Every failing handle call returns -1 and leaves its reason only in LastFileError.
        EXPECT_EQ(c.call(), -1);
        EXPECT_EQ(LastFileError, c.code);
    }
    FileClose(reader);
    FileClose(writer);
}

TEST_F(FileIo, DeleteReportsItsCodeAndLeavesTheErrorOnSuccess) {
    EXPECT_EQ(FileDelete((dir / "NOPE").c_str()), DosError::kFileNotFound);
    EXPECT_EQ(LastFileError, DosError::kFileNotFound);
    EXPECT_EQ(FileDelete((dir / "NODIR/X").c_str()), DosError::kPathNotFound);
    // A directory is refused and left in place.
    EXPECT_EQ(FileDelete((dir / "SUB").c_str()), DosError::kAccessDenied);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "SUB"));

    EXPECT_EQ(FileOpen((dir / "NOPE").c_str(), kOpenRead), kInvalidHandle);
    EXPECT_EQ(FileDelete((dir / "DATA.TXT").c_str()), 0);
    EXPECT_EQ(LastFileError, DosError::kFileNotFound); // the open's code stands
    EXPECT_FALSE(std::filesystem::exists(dir / "DATA.TXT"));
}

// Delete honours the read-only attribute as open and create do, and taking the attribute away
// makes the file deletable again.
TEST_F(FileIo, DeleteRefusesAReadOnlyFile) {
    WriteFile(dir / "RO.TXT", "kept");
    // 0x01 is the read-only bit, as in the test that follows.
    FileSetAttributes((dir / "RO.TXT").c_str(), 0x01);
    ASSERT_EQ(LastFileError, 0);
    LastFileError = 0;
    EXPECT_EQ(FileDelete((dir / "RO.TXT").c_str()), DosError::kAccessDenied);
    EXPECT_EQ(LastFileError, DosError::kAccessDenied);
    EXPECT_TRUE(std::filesystem::exists(dir / "RO.TXT"));
    // Clearing the attribute restores write permission, and the delete then succeeds.
    FileSetAttributes((dir / "RO.TXT").c_str(), 0x00);
    EXPECT_EQ(FileDelete((dir / "RO.TXT").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "RO.TXT"));
}

// FileSize takes a name or a DOS wildcard pattern and gives the size of a matching regular file,
// or 0 with a code. Directories never match, even by exact name.
TEST_F(FileIo, FileSizeOfNamesAndPatterns) {
    WriteFile(dir / "SUB/SETUP.INF", std::string(123, 'a'));
    WriteFile(dir / "SUB/README", std::string(7, 'b'));
    WriteFile(dir / "SUB/lower.txt", std::string(3, 'c'));
    std::filesystem::create_directory(dir / "SUB/ADIR.INF");
    struct Case {
        std::string path;
        std::uint32_t size;
        std::uint16_t code;
    };
    // Matching ignores case (lower.txt via LOWER.*). A bare * matches only names without an
    // extension, while *.* matches both kinds.
    const std::vector<Case> cases = {
        {dir / "SUB/SETUP.INF", 123, 0},
        {dir / "SUB/*.INF", 123, 0}, // the directory ADIR.INF sorts first but never matches
        {dir / "SUB/*.inf", 123, 0}, // patterns ignore case like DOS
        {dir / "SUB/S?TUP.*", 123, 0},
        {dir / "SUB/SETUP.IN?", 123, 0},
        {dir / "SUB/SETUP.INF?", 123, 0}, // a trailing ? may stand for nothing
        {dir / "SUB/*", 7, 0},            // no extension in the pattern: only README
        {dir / "SUB/READ*.*", 7, 0},      // *.* also takes a name without extension
        {dir / "SUB/LOWER.*", 3, 0},
        {dir / "SUB/*.EXE", 0, DosError::kFileNotFound},
        {dir / "SUB/ADIR.INF", 0, DosError::kFileNotFound},
        {dir / "SUB", 0, DosError::kFileNotFound},
        {dir / "SUB/NOPE.TXT", 0, DosError::kFileNotFound},
        {dir / "NODIR/*.*", 0, DosError::kPathNotFound},
        {dir / "NODIR/A.TXT", 0, DosError::kPathNotFound},
        {"", 0, DosError::kFileNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A nonzero start value proves that a success writes 0 rather than leaving the error
        // untouched.
        LastFileError = 99;
        EXPECT_EQ(FileSize(c.path.c_str()), c.size);
        EXPECT_EQ(LastFileError, c.code);
    }
}

TEST_F(FileIo, ReadOnlyAttributeIsTheOwnersWritePermission) {
    const std::string path = dir / "DATA.TXT";
    // 0x21 sets read-only plus archive. Read-only maps to removing the owner's write permission,
    // and the checks below show only that bit matters.
    FileSetAttributes(path.c_str(), 0x21); // read-only + archive
    EXPECT_EQ(LastFileError, 0);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    EXPECT_EQ(FileOpen(path.c_str(), kOpenWrite), kInvalidHandle);
    EXPECT_EQ(LastFileError, DosError::kAccessDenied);

    // 0x20 keeps archive without read-only, so writing is allowed again.
    FileSetAttributes(path.c_str(), 0x20);
    EXPECT_EQ(LastFileError, 0);
    const FileHandle h = FileOpen(path.c_str(), kOpenWrite);
    EXPECT_NE(h, kInvalidHandle);
    FileClose(h);

    FileSetAttributes((dir / "NOPE").c_str(), 0);
    EXPECT_EQ(LastFileError, DosError::kFileNotFound);
}

TEST_F(FileIo, SetTimeStoresThePackedLocalTime) {
    const std::string path = dir / "DATA.TXT";
    // 1994-06-15 13:45:30 as DOS packs it.
    const std::uint32_t date = ((1994 - 1980) << 9) | (6 << 5) | 15;
    const std::uint32_t time = (13 << 11) | (45 << 5) | (30 / 2);
    // The date goes in the high 16 bits and the time in the low 16.
    FileSetTime(path.c_str(), (date << 16) | time);
    EXPECT_EQ(LastFileError, 0);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    std::tm local{};
    ::localtime_r(&info.st_mtime, &local);
    // localtime_r reads the stamp back as local time: tm_year 94 is 1994 - 1900, and tm_mon 5 is
    // June counted from 0.
    EXPECT_EQ(local.tm_year, 94);
    EXPECT_EQ(local.tm_mon, 5);
    EXPECT_EQ(local.tm_mday, 15);
    EXPECT_EQ(local.tm_hour, 13);
    EXPECT_EQ(local.tm_min, 45);
    EXPECT_EQ(local.tm_sec, 30);
    EXPECT_EQ(ReadFile(path), "hello world"); // nothing read or written

    FileSetTime((dir / "NOPE").c_str(), (date << 16) | time);
    EXPECT_EQ(LastFileError, DosError::kFileNotFound);
    FileSetTime((dir / "NODIR/X").c_str(), (date << 16) | time);
    EXPECT_EQ(LastFileError, DosError::kPathNotFound);
}

// --- FileCopyBlocks ---

TEST_F(FileCopy, CallbackSequence) {
    // A varying byte pattern rather than a constant, so a copy that writes wrong bytes does not
    // match source.
    std::string source(40000, '\0');
    for (std::size_t i = 0; i < source.size(); ++i) {
        source[i] = static_cast<char>(i * 7);
    }
    WriteFile(dir / "SRC", source);
    struct Case {
        const char* what;
        std::int32_t count;
        int stopAt;
        std::vector<std::uint32_t> calls;
        int result;
        std::size_t written;
    };
    // Blocks are 16384 bytes: 40000 = 16384 + 16384 + 7232, and 20000 = 16384 + 3616. A count of
    // zero or less still makes one callback with 0 and writes nothing. A short source ends with a
    // 0-byte callback. A false from the callback returns -1 without writing the block it refused.
    const std::vector<Case> cases = {
        {"count 0", 0, -1, {0}, 0, 0},
        {"negative count", -5, -1, {0}, 0, 0},
        {"exact count", 40000, -1, {16384, 16384, 7232}, 0, 40000},
        {"partial count", 20000, -1, {16384, 3616}, 0, 20000},
        {"one block", 16384, -1, {16384}, 0, 16384},
        {"source ends early", 50000, -1, {16384, 16384, 7232, 0}, 0, 40000},
        {"callback stops the second block", 40000, 2, {16384, 16384}, -1, 16384},
        {"callback stops at once", 40000, 1, {16384}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CopyRun run = Copy(c.count, c.stopAt);
        EXPECT_EQ(run.calls, c.calls);
        EXPECT_EQ(run.result, c.result);
        // The copy must leave exactly the first written bytes of the source in DST.
        EXPECT_EQ(run.target, source.substr(0, c.written));
    }
}

TEST_F(FileCopy, FailingReadAndWriteReturnTheirCodes) {
    WriteFile(dir / "SRC", std::string(100, 'z'));
    const FileHandle in = FileOpen((dir / "SRC").c_str(), kOpenRead);
    const FileHandle readOnlyTarget = FileOpen((dir / "DATA.TXT").c_str(), kOpenRead);
    int calls = 0;
    // count always returns true and only counts calls.
    const auto count = [&](const std::uint8_t*, std::uint32_t) { return ++calls > 0; };
    // The read succeeds and reaches the callback, then the write through the read-only handle
    // fails. Its kInvalidHandle becomes the copy's result.
    EXPECT_EQ(FileCopyBlocks(in, readOnlyTarget, 100, count), DosError::kInvalidHandle);
    EXPECT_EQ(calls, 1); // the callback saw the block before the write failed
    EXPECT_EQ(FileCopyBlocks(4000, readOnlyTarget, 100, count), DosError::kInvalidHandle);
    EXPECT_EQ(calls, 1); // a failed read reaches no callback

    FileClose(in);
    FileClose(readOnlyTarget);
}

// --- error texts ---

TEST(ErrorTexts, RegistryKeepsOnlyCodesInRange) {
    // The registry is global, so it is cleared before and after. Only codes 500 to 999 are kept, a
    // second registration of a code replaces the first, and unregistered codes in range give null.
    ClearErrorTexts();
    static const char* const kFirst = "first";
    static const char* const kSecond = "second";
    RegisterErrorText(499, kFirst);
    RegisterErrorText(1000, kFirst);
    EXPECT_EQ(ErrorText(499), nullptr);
    EXPECT_EQ(ErrorText(1000), nullptr);
    EXPECT_EQ(ErrorText(-1), nullptr);

    RegisterErrorText(500, kFirst);
    RegisterErrorText(999, kFirst);
    RegisterErrorText(999, kSecond);
    EXPECT_STREQ(ErrorText(500), "first");
    EXPECT_STREQ(ErrorText(999), "second");
    EXPECT_EQ(ErrorText(700), nullptr);

    ClearErrorTexts();
    EXPECT_EQ(ErrorText(500), nullptr);
    EXPECT_EQ(ErrorText(999), nullptr);
}

} // namespace
} // namespace qs
