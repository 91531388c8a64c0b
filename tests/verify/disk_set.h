// A good two-disk set for the release check, made with the kit's own writers (SaveProject and
// the ARCV writer) in a scratch folder: on disk 1 the launcher, its script, INSTALL.BIN, a plain
// file, a compressed archive in a folder and the first volume of a split archive; on disk 2 the
// split archive's second volume and a plain file in another folder. Tests damage it one way
// each; images of the folders are made with the tests' own FAT12 writer.
#pragma once

#include "common/temp_dir.h"
#include "project/project.h"
#include "verify/verify.h"

#include <string>
#include <vector>

namespace qs::test {

class DiskSet {
public:
    DiskSet();

    // disk from 1; `path` with "/" between levels.
    std::string Disk(int disk) const;
    std::string PathOn(int disk, const std::string& path) const;
    const std::string& Script() const { return script_; }
    InstallProject& Project() { return project_; }
    const std::string& Root() const { return dir_.path(); }

    // Saves the project as SCRIPT (compressed unless `plain`) and as disk 1's INSTALL.INF
    // (always compressed, as a layout writes it).
    void WriteScripts(bool plain = false);

    // FAT12 images of the disk folders (1.44M, labels from DISKS unless given), as disk1.img...
    std::vector<std::string> WriteImages(const std::vector<std::string>& labels = {}) const;

    VerifyReport Verify() const;
    VerifyReport VerifyImages(const std::vector<std::string>& images) const;

    // Contents of the files as packed.
    static std::string ReadmeText();
    static std::string SetupText();
    static std::string BigBytes();

private:
    TempDir dir_;
    InstallProject project_;
    std::string script_;
};

// Every problem as its printed line, one per line: what a failed expectation shows.
std::string Lines(const VerifyReport& report);

// The entries below `folder`, for the image writer: "\" between levels, upper case.
struct FolderEntry {
    std::string path;
    std::string bytes;
    bool directory = false;
};
std::vector<FolderEntry> ReadFolderTree(const std::string& folder);

} // namespace qs::test
