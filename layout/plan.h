// What a layout decides before anything is written: each source file's name on the disks, the
// form it is stored in, and the disks (and the bytes on each) its pieces go to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qs::layout {

enum class CompressMode { Auto, Always, Never };

enum class Storage {
    Plain,      // copied as it is
    Compressed, // an ARCV archive with the codec
    Stored,     // an ARCV archive without the codec (a plain file that had to be split)
};

// One file of the product's tree.
struct SourceFile {
    std::string hostPath;  // where it is read from
    std::string directory; // below the source root, "/" between levels, as on the disks ("" root)
    std::string name;      // its name as installed (lower case)
    std::string longName;  // the name in the source tree, when --rename changed it
    std::string hostRelative; // its path below the source root as the host spells it
    std::uint64_t size = 0;
    std::int64_t modified = 0; // seconds since the epoch
    int componentRank = 0;     // 0 for no component, else the component's place from 1
};

// One piece of a file on one disk: the whole file, or one volume of a split archive.
struct Piece {
    std::size_t disk = 0;      // from 0
    std::uint64_t bytes = 0;   // as written to the disk
    std::uint64_t payload = 0; // volume pieces: payload bytes it carries
};

struct PlannedFile {
    SourceFile source;
    Storage storage = Storage::Plain;
    std::string diskName;          // the name on the disks (the archive's name for archives)
    std::string archivePath;       // scratch archive of Compressed and Stored files
    std::uint64_t storedBytes = 0; // the whole archive, or the plain size
    std::vector<Piece> pieces;     // in order; more than one when split
};

// A file of disk 1 that is not part of the product: the launcher, the script, INSTALL.BIN,
// ORV3D.BIN, and the script's BITMAP FILE and INSTALL DLL (taken from the source tree).
struct FixedFile {
    std::string name;        // on disk 1
    std::string directory;   // below disk 1's root ("" the root), "/" between levels
    std::string hostPath;    // the file to copy; empty for the script (written last)
    std::uint64_t bytes = 0; // for the script, the room kept for it
    bool executable = false;
};

struct LayoutPlan {
    std::vector<FixedFile> fixed;
    std::vector<PlannedFile> files;
    std::size_t diskCount = 0;
    std::vector<std::uint64_t> freeBytes; // per disk, after placing
};

} // namespace qs::layout
