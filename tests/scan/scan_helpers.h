// Helpers of the Scan Disks engine's tests: small disk trees and what a scan recorded.
#pragma once

#include "archive/archive_helpers.h"
#include "archive/arcv_writer.h"
#include "common/temp_dir.h"
#include "project/project.h"
#include "project/script_io.h"
#include "scan/scan.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qs {

using testutil::Bytes;
using testutil::TempDir;
using testutil::Text;
using testutil::WriteBytes;

// One file entry as the tests compare it.
struct Seen {
    std::string name;
    std::string source;
    int directory = 0;
    int disk = 0;
    bool archive = false;
    std::int32_t size = 0;
    bool operator==(const Seen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{" << s.name << ", " << s.source << ", dir " << s.directory << ", disk "
               << s.disk << ", archive " << s.archive << ", size " << s.size << "}";
}

inline std::vector<Seen> Files(const InstallProject& project) {
    std::vector<Seen> out;
    for (const FileEntry& f : project.Files) {
        out.push_back({f.Name, f.SourceName, f.Directory, f.Disk, f.Archive, f.Size});
    }
    return out;
}

inline std::vector<std::string> Labels(const InstallProject& project) {
    std::vector<std::string> out;
    for (const DiskLabel& d : project.Disks) {
        out.push_back(d.Label);
    }
    return out;
}

// Writes an archive holding `size` bytes stored as `storedName` at `path`.
inline void WriteArchive(const std::string& path, const std::string& storedName, std::size_t size) {
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = storedName;
    ASSERT_EQ(WriteArcvFromMemory(testutil::SampleData(size), header, path, {}).code, 0);
}

// Packs 5,000 bytes stored as `storedName` at `packed`, split into two volumes, and copies the
// first volume to `first` and the second to `second`.
inline void WriteSplitArchive(const std::string& packed, const std::string& storedName,
                              const std::string& first, const std::string& second) {
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = storedName;
    ArcvWriteOptions split;
    split.volumeSize = 3000;
    WriteBytes(packed, {});
    const ArcvWriteResult written =
        WriteArcvFromMemory(testutil::SampleData(5000), header, packed, split);
    ASSERT_EQ(written.code, 0) << written.message;
    ASSERT_EQ(written.volumes.size(), 2u);
    WriteBytes(first, testutil::ReadBytes(written.volumes[0]));
    WriteBytes(second, testutil::ReadBytes(written.volumes[1]));
}

// The usual first disk: own files in the root, an archive, two subdirectories and a bitmap.
inline void MakeFirstDisk(const std::string& root) {
    WriteBytes(root + "/INSTALL.EXE", Bytes(10, 'x'));
    WriteBytes(root + "/install.inf", Bytes(11, 'x'));
    WriteBytes(root + "/README.TXT", Bytes(12, 'x'));
    WriteArchive(root + "/setup.ex_", "SETUP.EXE", 5000);
    WriteBytes(root + "/fonts/Arial.TTF", Bytes(13, 'x'));
    WriteBytes(root + "/fonts/second.fon", Bytes(14, 'x'));
    WriteBytes(root + "/bitmaps/logo.bmp", Bytes(15, 'x'));
    WriteBytes(root + "/bitmaps/other.bmp", Bytes(16, 'x'));
    WriteBytes(root + "/Sub/INSTALL.EXE", Bytes(17, 'x'));
}

// Scans the given disks in one run, as `quill scan` does.
inline ScanResult Scan(InstallProject& project, const ScanOptions& options,
                       const std::vector<std::pair<std::string, std::string>>& disks,
                       ScanCallbacks callbacks = {}) {
    std::size_t next = 0;
    callbacks.nextDisk = [&](DiskPrompt& prompt) {
        if (next == disks.size()) {
            return false;
        }
        prompt.label = disks[next].first;
        prompt.path = disks[next].second;
        ++next;
        return true;
    };
    return RunScanDisks(project, options, callbacks);
}

inline ScanOptions Options(bool exclude = true) {
    ScanOptions options;
    options.ExcludeOwnFiles = exclude;
    return options;
}

// What a scan of the one disk at `disk` refused ("path below the disk: reason") and the error
// codes it reported for the disk.
struct DiskReport {
    std::vector<std::string> refused;
    std::vector<int> errors;
};
inline DiskReport ScanOneDisk(InstallProject& project, const std::string& disk) {
    DiskReport report;
    ScanCallbacks callbacks;
    callbacks.refused = [&](const std::string& path, const std::string& reason) {
        report.refused.push_back(path.substr(disk.size() + 1) + ": " + reason);
    };
    callbacks.diskError = [&](int, int code) { report.errors.push_back(code); };
    Scan(project, Options(), {{"One", disk}}, callbacks);
    return report;
}

// One entry of a disk whose names a script may or may not hold.
struct HostileName {
    std::string path; // below the disk
    bool archive;     // an archive with this stored name, else a plain file
    std::string storedName;
    const char* reason; // null: recorded
};

// Scans a disk holding `cases`: every refused entry is named with its reason, the rest is
// recorded, and what was recorded survives a save and load.
inline void ExpectHostileNamesRefused(const std::vector<HostileName>& cases) {
    TempDir dir;
    const std::string disk = dir / "disk";
    for (const HostileName& c : cases) {
        if (c.archive) {
            WriteArchive(disk + "/" + c.path, c.storedName, 10);
        } else {
            WriteBytes(disk + "/" + c.path, Text("data"));
        }
    }
    InstallProject project;
    const auto [refused, errors] = ScanOneDisk(project, disk);

    EXPECT_EQ(errors, (std::vector<int>{kScanNamesRefused}));
    std::vector<std::string> expectedRefused;
    std::size_t recorded = 0;
    for (const HostileName& c : cases) {
        if (c.reason == nullptr) {
            ++recorded;
            continue;
        }
        const auto match = std::find_if(refused.begin(), refused.end(), [&](const std::string& r) {
            return r.rfind(c.path + ": ", 0) == 0;
        });
        ASSERT_NE(match, refused.end()) << c.path;
        EXPECT_NE(match->find(c.reason), std::string::npos) << *match;
        expectedRefused.push_back(*match);
    }
    EXPECT_EQ(refused.size(), expectedRefused.size());
    EXPECT_EQ(static_cast<std::size_t>(project.Files.Count()), recorded);
    EXPECT_EQ(project.Directories, (std::vector<std::string>{"ok dir"}));

    // What was recorded is written and read back entry for entry.
    const test::TempDir out;
    ASSERT_TRUE(SaveProject(project, out / "scan.txt", false).ok());
    InstallProject loaded;
    ASSERT_TRUE(LoadProject(loaded, out / "scan.txt", false).ok());
    EXPECT_EQ(Files(loaded), Files(project));
}

} // namespace qs
