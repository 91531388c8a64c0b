// Replacing a file that is in use, the way a running program replaces itself on Windows: the
// file in use moves aside, the new one takes its name, and the old copy goes once nothing
// holds it. A handle held open stands in for the running program.
#include "common/temp_dir.h"
#include "platform/file.h"
#include "platform/replace.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

namespace qs {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Held = std::unique_ptr<void, HandleCloser>;

// Opens `path` for reading the way the system holds a running program (others may read and
// rename it, not write it) or, without `renamable`, so that it cannot even be renamed.
Held Hold(const std::string& path, bool renamable) {
    const DWORD share = FILE_SHARE_READ | (renamable ? FILE_SHARE_DELETE : 0);
    HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    return Held(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

std::string ReadHeld(const Held& held) {
    char buffer[64]{};
    DWORD got = 0;
    ::SetFilePointer(held.get(), 0, nullptr, FILE_BEGIN);
    ::ReadFile(held.get(), buffer, sizeof buffer, &got, nullptr);
    return std::string(buffer, got);
}

std::vector<std::string> Names(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

platform::HostResult Replace(const std::string& target, const std::string& bytes) {
    platform::Replacement out;
    if (auto opened = out.Open(target); !opened.ok()) {
        return opened;
    }
    if (auto written = platform::HostWrite(out.handle(), bytes.data(), bytes.size());
        !written.ok()) {
        return written;
    }
    return out.Commit();
}

TEST(SetAside, AFileInUseIsMovedAsideAndItsNameGetsTheNewBytes) {
    const test::TempDir dir;
    const std::string target = dir / "PROGRAM.EXE";
    ASSERT_TRUE(test::WriteFile(target, "old program"));
    {
        const Held running = Hold(target, true);
        ASSERT_TRUE(running);
        ASSERT_TRUE(Replace(target, "new program").ok());
        EXPECT_EQ(test::ReadFile(target), "new program");
        EXPECT_EQ(ReadHeld(running), "old program"); // the running copy is untouched
        // The old copy waits beside it under a name of its own until nothing holds it.
        const std::vector<std::string> names = Names(dir.path());
        ASSERT_EQ(names.size(), 2U) << ::testing::PrintToString(names);
        EXPECT_EQ(names[0].rfind(".PROGRAM.EXE.qs-old-", 0), 0U) << names[0];
        EXPECT_EQ(names[1], "PROGRAM.EXE");
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"PROGRAM.EXE"});
    // And a second and third replacement of the same file go the same way.
    for (const char* bytes : {"second", "third"}) {
        const Held running = Hold(target, true);
        ASSERT_TRUE(Replace(target, bytes).ok());
        EXPECT_EQ(test::ReadFile(target), bytes);
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"PROGRAM.EXE"});
}

TEST(SetAside, AFileThatCannotBeMovedAsideKeepsItsBytesAndNothingIsLeft) {
    const test::TempDir dir;
    const std::string target = dir / "PROGRAM.EXE";
    ASSERT_TRUE(test::WriteFile(target, "old program"));
    {
        const Held pinned = Hold(target, false);
        ASSERT_TRUE(pinned);
        const platform::HostResult result = Replace(target, "new program");
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, 5);
        EXPECT_EQ(test::ReadFile(target), "old program");
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"PROGRAM.EXE"});
    }
}

TEST(SetAside, CopiesLeftAsideAreRemovedAndNothingElse) {
    const test::TempDir dir;
    const std::string target = dir / "RELAY.EXE";
    for (const char* name :
         {"RELAY.EXE", ".RELAY.EXE.qs-old-a1b2", ".RELAY.EXE.qs-old-zz", ".RELAY.EXE.qs-a1b2",
          ".OTHER.EXE.qs-old-a1b2", "RELAY.EXE.qs-old-x"}) {
        ASSERT_TRUE(test::WriteFile(dir / name, name));
    }
    {
        // One still held (an older copy still running) stays until it is free.
        const Held running = Hold(dir / ".RELAY.EXE.qs-old-zz", false);
        platform::RemoveSetAsideCopies(target);
        EXPECT_EQ(
            Names(dir.path()),
            (std::vector<std::string>{".OTHER.EXE.qs-old-a1b2", ".RELAY.EXE.qs-a1b2",
                                      ".RELAY.EXE.qs-old-zz", "RELAY.EXE", "RELAY.EXE.qs-old-x"}));
    }
    platform::RemoveSetAsideCopies(target);
    EXPECT_EQ(Names(dir.path()),
              (std::vector<std::string>{".OTHER.EXE.qs-old-a1b2", ".RELAY.EXE.qs-a1b2", "RELAY.EXE",
                                        "RELAY.EXE.qs-old-x"}));
}

} // namespace
} // namespace qs
