// The release check of a finished disk set: every file the script lists is where it says, whole
// and of its size; archives extract completely across their volumes; the labels, directories and
// the installer's own files on disk 1 are what the installer expects; nothing else lies on the
// disks; and floppy images are sound FAT12 volumes. Written from the readers alone (the script
// loader, the ARCV reader, a FAT12 reader of its own), so that it proves what a layout wrote
// without trusting how it was written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// One thing wrong with the set.
struct VerifyProblem {
    // The disk, counting from 1 in the order given; 0 when the problem is the script's or the
    // set's as a whole.
    std::size_t disk = 0;
    // Where on that disk, as DOS names it ("DATA\\SETUP.EX_"), or the image itself when its
    // structure is wrong; for disk 0, the script's path.
    std::string path;
    std::string reason;
};

struct VerifyRequest {
    // The script the set was laid out for (compressed or plain text, told from its bytes).
    std::string scriptPath;
    // One folder (or, with `images`, one FAT12 floppy image) per disk, in disk order.
    std::vector<std::string> disks;
    bool images = false;
    // With folders: beside each folder DISK lies its floppy image DISK.img, which must be a sound
    // FAT12 volume labelled as DISKS says and hold exactly the folder's folders and files.
    bool withImages = false;
    // The launcher on disk 1 is NAME.EXE and its script NAME.INF.
    std::string launcherName = "INSTALL";
};

struct VerifyReport {
    std::vector<VerifyProblem> problems;
    // FILES entries checked, and files and bytes read from the disks to do it.
    std::size_t filesChecked = 0;
    std::size_t filesRead = 0;
    std::size_t bytesRead = 0;
    // Whether the script could be loaded at all (the disks are not checked otherwise).
    bool scriptLoaded = false;

    bool ok() const { return problems.empty(); }
};

// Sees each file as it is checked: its disk (from 1) and its path there.
using VerifyProgress = std::function<void(std::size_t disk, std::string_view path)>;

// Checks the set. Problems are reported in disk order, then in the order the checks meet them;
// a script that cannot be read or loaded is one problem of disk 0.
[[nodiscard]] VerifyReport VerifyDiskSet(const VerifyRequest& request,
                                         const VerifyProgress& progress = {});

// One line for a problem, as quill prints it: "2:DATA\\SETUP.EX_: continuation volume missing",
// or "SCRIPT: reason" for disk 0.
std::string DescribeVerifyProblem(const VerifyProblem& problem);

} // namespace qs
