// Removing a private working directory with everything in it.
#pragma once

#include <string>

namespace qs::platform {

// Removes the directory at `path` and everything below it, whatever the modes of the files in
// it (a read-only file is removed like any other). Symbolic links are removed, never followed,
// so nothing outside the directory is touched. 0, or the DOS code of the first step that
// failed (the rest is still attempted). Meant for directories this program made for itself.
int RemoveTree(const std::string& path);

} // namespace qs::platform
