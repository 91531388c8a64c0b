// Chooses how each file is kept on the disks and makes the archives of those compressed.
#pragma once

#include "layout/plan.h"
#include "util/status.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::layout {

// Told about each file as it is packed: its path on the disks, and how many files of how many
// have been packed. Called from one thread at a time.
using ProgressFn = std::function<void(std::string_view text, std::size_t done, std::size_t total)>;

// Makes one PlannedFile per source file. Auto compresses a file when its archive is at least
// 5% smaller than the file; Always compresses every file; Never copies every file. A file that
// is itself an ARCV archive or a later volume of one always goes into an archive of its own
// (compressed where that pays, else stored), so the installer copies it as it is instead of
// unpacking it. Archives are written into `scratchDir`. `stopAt`, when not 0, ends the packing
// with a failure as soon as the files packed so far take more bytes than that.
//
// The files are packed by `jobs` worker threads (0: one per processor); the plan and every
// archive are the same whatever their number.
[[nodiscard]] Status PackFiles(const std::vector<SourceFile>& sources, CompressMode mode,
                               const std::string& scratchDir, std::vector<PlannedFile>& files,
                               const ProgressFn& progress, std::uint64_t stopAt = 0,
                               unsigned jobs = 1);

// Makes the uncompressed archive a plain file needs when it has to be split over disks.
[[nodiscard]] Status MakeStoredArchive(PlannedFile& file, const std::string& scratchDir,
                                       std::size_t index);

// An archive of a single file (compressed, the stored name given) for disk 1's INSTALL.BIN and
// ORV3D.BIN.
[[nodiscard]] Status PackFixedArchive(const std::string& input, const std::string& storedName,
                                      const std::string& archivePath);

// True when the file at `path` reads as an ARCV archive or as a later volume of one.
bool IsArcvFile(const std::string& path);

// The reason of PackFiles' failure when the files packed so far passed `stopAt`.
inline constexpr const char* kTooManyDisksReason = "too many disks";

} // namespace qs::layout
