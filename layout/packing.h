// Chooses how each file is kept on the disks and makes the archives of those compressed.
#pragma once

#include "layout/plan.h"
#include "util/status.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qs::layout {

// Told about each file before it is packed (its path on the disks).
using ProgressFn = std::function<void(std::string_view text)>;

// Makes one PlannedFile per source file. Auto compresses a file when its archive is at least
// 5% smaller than the file; Always compresses every file; Never copies every file. Archives
// are written into `scratchDir`.
[[nodiscard]] Status PackFiles(const std::vector<SourceFile>& sources, CompressMode mode,
                               const std::string& scratchDir, std::vector<PlannedFile>& files,
                               const ProgressFn& progress);

// Makes the uncompressed archive a plain file needs when it has to be split over disks.
[[nodiscard]] Status MakeStoredArchive(PlannedFile& file, const std::string& scratchDir,
                                       std::size_t index);

// An archive of a single file (compressed, the stored name given) for disk 1's INSTALL.BIN and
// ORV3D.BIN.
[[nodiscard]] Status PackFixedArchive(const std::string& input, const std::string& storedName,
                                      const std::string& archivePath);

} // namespace qs::layout
