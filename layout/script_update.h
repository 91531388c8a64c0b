// Rebuilds the script's disks, directories and files from the laid-out disks with the Scan
// Disks engine, so every setting of an existing entry is kept and new files get the defaults.
#pragma once

#include "layout/plan.h"
#include "project/project.h"
#include "util/status.h"

#include <string>
#include <vector>

namespace qs::layout {

// The label of disk `index` (from 0): prefix and number ("DISK1").
std::string DiskLabel(const std::string& prefix, std::size_t index);

// Points the project's entries of laid-out files at their names on the disks (an entry that
// named "app.exe" now names "app.ex_" when the file was compressed), scans every disk folder
// (update and add), and drops the entries of disk 1's own files. Fails naming the first file
// the scan did not record.
[[nodiscard]] Status RebuildFromDisks(InstallProject& project, const LayoutPlan& plan,
                                      const std::vector<std::string>& diskFolders,
                                      const std::string& labelPrefix);

} // namespace qs::layout
