// Rebuilds the script's disks, directories and files from the laid-out disks with the Scan
// Disks engine, so every setting of an existing entry is kept and new files get the defaults.
#pragma once

#include "layout/plan.h"
#include "project/project.h"
#include "util/status.h"

#include <string>
#include <vector>

namespace qs::layout {

// The label of disk `index` (from 0): prefix and number in capitals ("DISK1"). It is both the
// disk's text in DISKS and the volume label of its image.
std::string DiskLabel(const std::string& prefix, std::size_t index);

inline constexpr std::size_t kMostLabelChars = 11;

// Refuses a prefix whose labels for `diskCount` disks are not valid FAT volume labels (at most
// 11 characters of the label set, not beginning with a blank).
[[nodiscard]] Status CheckLabelPrefix(const std::string& prefix, std::size_t diskCount);

// Points the project's entries of laid-out files at their names on the disks (an entry that
// named "app.exe" now names "app.ex_" when the file was compressed), scans every disk folder
// (update and add, the installer's own files left out), and drops the entries of disk 1's own
// files that the scan does not leave out by itself (a launcher and script named otherwise). Only
// those at their own place on disk 1 go: a product file of the same name in a subdirectory
// stays. Fails naming the first file the scan did not record.
[[nodiscard]] Status RebuildFromDisks(InstallProject& project, const LayoutPlan& plan,
                                      const std::vector<std::string>& diskFolders,
                                      const std::string& labelPrefix);

} // namespace qs::layout
