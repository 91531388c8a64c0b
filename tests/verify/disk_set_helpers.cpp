/*
 * Builds the test disk set in a scratch folder and passes it to the verifier. The constructor
 * first writes every file into the disk folders. It packs the archives with the ARCV writer and
 * splits BIG.DAT over two volumes. It then fills the project to match and saves both scripts.
 * Tests edit files or project_ afterwards and must call WriteScripts again before verifying. Disk
 * folders are found by probing disk1, disk2 and so on until one is missing, so Verify and
 * WriteImages both see exactly the folders that exist.
 */
#include "archive/arcv_writer.h"
#include "project/script_io.h"
#include "verify/disk_set.h"
#include "verify/fat_writer.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace qs::test {

namespace {

namespace fs = std::filesystem;

// Throwing works from the constructor and from helpers that return values. The message names the
// piece that could not be made.
void Require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("cannot make the test's disk set: " + what);
    }
}

// Packs `contents` from memory into `archive` under the header's stored name. The fixed date-time
// and attributes make every run produce the same bytes. A nonzero volume size splits the output,
// and the constructor expects the second volume under the archive name plus ".2".
void PackInto(const std::string& contents, const std::string& storedName, bool compress,
              std::uint64_t volumeSize, const std::string& archive) {
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = storedName;
    header.DateTime = 0x5A216000;
    header.Attributes = 0x20;
    ArcvWriteOptions options;
    options.compress = compress;
    options.volumeSize = volumeSize;
    const ArcvWriteResult written = WriteArcvFromMemory(
        std::vector<std::uint8_t>(contents.begin(), contents.end()), header, archive, options);
    Require(written.code == 0, archive + ": " + written.message);
}

// Going by the constructor, disk counts from 0, so 0 is DISK1. Directory 0 is the disk's root, and
// n names Directories[n-1]. Size is narrowed to int32.
FileEntry MakeEntry(const std::string& name, const std::string& source, std::size_t size, int disk,
                    int directory, bool archive) {
    FileEntry entry;
    entry.Name = name;
    entry.SourceName = source;
    entry.Size = static_cast<std::int32_t>(size);
    entry.Disk = static_cast<std::uint16_t>(disk);
    entry.Directory = static_cast<std::uint16_t>(directory);
    entry.Archive = archive;
    return entry;
}

// Folds only ASCII a-z and leaves every other byte as it is, whatever the locale.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return text;
}

} // namespace

// The loop overshoots 1000 bytes, and substr cuts the last CRLF line partway, so the size is
// exactly 1000.
std::string DiskSet::ReadmeText() {
    std::string text;
    for (int i = 0; text.size() < 1000; ++i) {
        text += "Read me, line " + std::to_string(i) + ".\r\n";
    }
    return text.substr(0, 1000);
}

// The line numbers repeat with period 97, and the text is cut to exactly 20000 bytes.
std::string DiskSet::SetupText() {
    std::string text;
    for (int i = 0; text.size() < 20000; ++i) {
        text += "setup program stand-in " + std::to_string(i % 97) + "\n";
    }
    return text.substr(0, 20000);
}

// The fixed seed makes every call return the same 6000 bytes. The constructor relies on this when
// it calls the function again for the entry's size.
std::string DiskSet::BigBytes() {
    std::mt19937 random(23);
    std::string bytes(6000, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

DiskSet::DiskSet() {
    // The script sits in the root beside the disk folders, not on a disk.
    script_ = dir_ / "product.inf";
    const std::string disk1 = Disk(1);
    const std::string disk2 = Disk(2);
    fs::create_directories(disk1 + "/data");
    fs::create_directories(disk2 + "/fonts");

    Require(WriteFile(disk1 + "/INSTALL.EXE", "MZ launcher stand-in"), "INSTALL.EXE");
    PackInto("installer stand-in", "INSTALL.EXE", true, 0, disk1 + "/INSTALL.BIN");
    Require(WriteFile(disk1 + "/readme.txt", ReadmeText()), "readme.txt");
    PackInto(SetupText(), "SETUP.EXE", true, 0, disk1 + "/data/setup.ex_");
    // Stored, so its payload splits where the volume size says: 4000 bytes on disk 1.
    PackInto(BigBytes(), "BIG.DAT", false, 4000, dir_ / "big.da_");
    // The writer left both volumes in the root. Each is moved to its own disk under the same name,
    // big.da_, so the ".2" name exists only until this move.
    fs::rename(dir_ / "big.da_", disk1 + "/big.da_");
    fs::rename(dir_ / "big.da_.2", disk2 + "/big.da_");
    Require(WriteFile(disk2 + "/fonts/serif.fon", std::string(3000, 'F')), "serif.fon");

    // The project has to describe the files written above. Sizes are those of the unpacked
    // contents, taken from the same generators.
    ClearProject(project_);
    project_.Settings.General.Name = "Product";
    project_.Disks.Append(std::make_unique<DiskLabel>(DiskLabel{"DISK1"}));
    project_.Disks.Append(std::make_unique<DiskLabel>(DiskLabel{"DISK2"}));
    project_.Directories = {"data", "fonts"};
    project_.Files.Append(std::make_unique<FileEntry>(
        MakeEntry("README.TXT", "readme.txt", ReadmeText().size(), 0, 0, false)));
    project_.Files.Append(std::make_unique<FileEntry>(
        MakeEntry("SETUP.EXE", "setup.ex_", SetupText().size(), 0, 1, true)));
    project_.Files.Append(std::make_unique<FileEntry>(
        MakeEntry("BIG.DAT", "big.da_", BigBytes().size(), 0, 0, true)));
    project_.Files.Append(
        std::make_unique<FileEntry>(MakeEntry("SERIF.FON", "serif.fon", 3000, 1, 2, false)));
    // Saved last, so both scripts describe the finished project.
    WriteScripts();
}

std::string DiskSet::Disk(int disk) const {
    return dir_ / ("disk" + std::to_string(disk));
}

std::string DiskSet::PathOn(int disk, const std::string& path) const {
    return Disk(disk) + "/" + path;
}

void DiskSet::WriteScripts(bool plain) {
    // Only SCRIPT follows `plain`, and INSTALL.INF on disk 1 is always compressed. Both are
    // rewritten on each call.
    Require(SaveProject(project_, script_, !plain).ok(), "the script");
    Require(SaveProject(project_, PathOn(1, "INSTALL.INF"), true).ok(), "INSTALL.INF");
}

std::vector<std::string> DiskSet::WriteImages(const std::vector<std::string>& labels) const {
    std::vector<std::string> images;
    // Stops at the first missing diskN folder, so a test that removes disk2 gets one image.
    for (int disk = 1; fs::exists(Disk(disk)); ++disk) {
        std::vector<ImageEntry> entries;
        for (const FolderEntry& entry : ReadFolderTree(Disk(disk))) {
            entries.push_back({entry.path, entry.bytes, entry.directory});
        }
        // A label given for this disk wins, then the project's disk label, and otherwise an empty
        // one, which means no root label entry. With labels {"X"} and two disks, disk 1 gets "X"
        // and disk 2 gets "DISK2".
        const auto index = static_cast<std::size_t>(disk - 1);
        const std::string label = index < labels.size()            ? labels[index]
                                  : disk <= project_.Disks.Count() ? project_.Disks[disk - 1].Label
                                                                   : std::string();
        const FatImage image = MakeFatImage(Geometry("1.44M"), label, entries);
        const std::string path = dir_ / ("disk" + std::to_string(disk) + ".img");
        Require(WriteFile(path, std::string(image.bytes.begin(), image.bytes.end())), path);
        images.push_back(path);
    }
    return images;
}

VerifyReport DiskSet::Verify() const {
    VerifyRequest request;
    request.scriptPath = script_;
    for (int disk = 1; fs::exists(Disk(disk)); ++disk) {
        request.disks.push_back(Disk(disk));
    }
    return VerifyDiskSet(request);
}

// These paths are image files, not folders, and the images flag tells the verifier so.
VerifyReport DiskSet::VerifyImages(const std::vector<std::string>& images) const {
    VerifyRequest request;
    request.scriptPath = script_;
    request.disks = images;
    request.images = true;
    return VerifyDiskSet(request);
}

std::string Lines(const VerifyReport& report) {
    std::string lines;
    for (const VerifyProblem& problem : report.problems) {
        lines += DescribeVerifyProblem(problem) + "\n";
    }
    return lines;
}

std::vector<FolderEntry> ReadFolderTree(const std::string& folder) {
    std::vector<FolderEntry> entries;
    // The iterator's order is unspecified, so the paths are sorted. Sorting gives the same layout
    // each run and puts each folder before its contents.
    std::vector<fs::directory_entry> found(fs::recursive_directory_iterator(folder), {});
    std::sort(found.begin(), found.end());
    for (const fs::directory_entry& entry : found) {
        // Paths become relative, separated by backslashes and upper case, to match the image
        // writer's 8.3 paths. Folders carry no bytes.
        std::string path = fs::relative(entry.path(), folder).generic_string();
        std::replace(path.begin(), path.end(), '/', '\\');
        FolderEntry out;
        out.path = Upper(path);
        out.directory = entry.is_directory();
        if (!out.directory) {
            out.bytes = ReadFile(entry.path().string());
        }
        entries.push_back(out);
    }
    return entries;
}

} // namespace qs::test
