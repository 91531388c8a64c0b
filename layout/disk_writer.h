// Writes a placed layout: disk folders disk1, disk2, ... below a staging directory.
#pragma once

#include "layout/plan.h"
#include "util/status.h"

#include <string>
#include <vector>

namespace qs::layout {

// The folder of disk `index` (from 0) below `root`.
std::string DiskFolder(const std::string& root, std::size_t index);

// Copies the fixed files (all but the script) to disk 1 and every piece of every file to its
// disk: whole files and archives copied, split archives re-cut into their volumes.
[[nodiscard]] Status WriteDisks(const LayoutPlan& plan, const std::string& root);

} // namespace qs::layout
