// The scan over trees that would block a careless walker or send it all over the host: it
// finishes, stays on its disk and names every entry it passed over or did not open. The
// fixtures are made with POSIX calls in the test's scratch folder.
#include "archive/archive_helpers.h"
#include "archive/arcv_writer.h"
#include "project/project.h"
#include "scan/scan.h"
#include "scan/scan_helpers.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace qs {
namespace {

namespace fs = std::filesystem;

// A listening-free UNIX socket bound at `path`; the descriptor stays open for the test.
int MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        return -1;
    }
    path.copy(address.sun_path, path.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Outcome {
    std::vector<std::string> files;             // source names with their directory numbers
    std::map<std::string, std::string> skipped; // path below the disk -> why
    std::map<std::string, std::string> refused; // the same, for files left out
    std::vector<int> errors;
};

Outcome ScanOne(const std::string& disk) {
    Outcome outcome;
    ScanCallbacks callbacks;
    callbacks.skipped = [&](const std::string& path, const std::string& why) {
        outcome.skipped[path.substr(disk.size() + 1)] = why;
    };
    callbacks.refused = [&](const std::string& path, const std::string& why) {
        outcome.refused[path.substr(disk.size() + 1)] = why;
    };
    callbacks.diskError = [&](int, int code) { outcome.errors.push_back(code); };
    InstallProject project;
    Scan(project, Options(false), {{"One", disk}}, callbacks);
    for (const FileEntry& f : project.Files) {
        outcome.files.push_back(std::to_string(f.Directory) + ":" + f.SourceName + ":" +
                                std::to_string(f.Size) + (f.Archive ? ":archive" : ""));
    }
    return outcome;
}

TEST(ScanHostileTree, FinishesStaysOnItsDiskAndNamesWhatItSkipped) {
    TempDir dir;
    const std::string disk = dir / "disk";
    WriteBytes(disk + "/plain.txt", Bytes(7, 'x'));
    {
        ArcvHeader header = MakeArcvHeader();
        header.StoredName = "SETUP.EXE";
        ASSERT_EQ(WriteArcvFromMemory(Bytes(40, 's'), header, disk + "/setup.ex_", {}).code, 0);
    }
    ASSERT_EQ(::mkfifo((disk + "/pipe").c_str(), 0600), 0);
    const int socket = MakeSocket(disk + "/sock");
    ASSERT_GE(socket, 0);
    fs::create_symlink("nowhere", disk + "/dangling");
    fs::create_symlink("/", disk + "/root");
    fs::create_symlink("plain.txt", disk + "/alias.txt");
    // A fan-out: every level holds two links to the next, 18 levels deep.
    std::string level = disk + "/fan";
    for (int i = 0; i < 18; ++i) {
        fs::create_directories(level + "/next");
        fs::create_symlink("next", level + "/a");
        fs::create_symlink("next", level + "/b");
        level += "/next";
    }
    WriteBytes(level + "/deep.txt", Bytes(3, 'd'));
    WriteBytes(disk + "/secret.txt", Bytes(5, 'q'));
    ::chmod((disk + "/secret.txt").c_str(), 0);
    const bool canReadAnything = ::geteuid() == 0;

    const Outcome outcome = ScanOne(disk);
    ::close(socket);

    // Everything on the disk is recorded once: the link to a file as the file, FIFO and socket
    // as plain files of size 0. A file nobody may read is left out and named.
    std::vector<std::string> expectedFiles = {
        "0:alias.txt:7",          "0:pipe:0", "0:plain.txt:7",
        "0:setup.ex_:40:archive", "0:sock:0", "1:deep.txt:3",
    };
    std::map<std::string, std::string> expectedRefused;
    if (canReadAnything) {
        expectedFiles.insert(expectedFiles.begin() + 3, "0:secret.txt:5");
        EXPECT_TRUE(outcome.errors.empty());
    } else {
        expectedRefused["secret.txt"] = "the file cannot be read (access denied)";
        EXPECT_EQ(outcome.errors, std::vector<int>{kScanNamesRefused});
    }
    std::vector<std::string> files = outcome.files;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, expectedFiles);
    EXPECT_EQ(outcome.refused, expectedRefused);

    std::map<std::string, std::string> expectedSkips = {
        {"dangling", "a link that leads nowhere"},
        {"root", "a link to a directory, not followed"},
        {"pipe", "a FIFO: recorded as a plain file, not opened"},
        {"sock", "a socket: recorded as a plain file, not opened"},
    };
    level = "fan";
    for (int i = 0; i < 18; ++i) {
        expectedSkips[level + "/a"] = "a link to a directory, not followed";
        expectedSkips[level + "/b"] = "a link to a directory, not followed";
        level += "/next";
    }
    if (!canReadAnything) {
        expectedSkips["secret.txt"] = "cannot be read (access denied): recorded as a plain file";
    }
    EXPECT_EQ(outcome.skipped, expectedSkips);
}

} // namespace
} // namespace qs
