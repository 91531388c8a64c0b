// The few file-system and program steps the layout needs beyond reading and writing files.
#pragma once

#include "util/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qs::layout {

// A new private directory inside `parent` (made on the same file system, so its contents can
// be renamed into place).
[[nodiscard]] Status MakeStagingDirectory(const std::string& parent, std::string& made);
// Makes `path` and any missing parents.
[[nodiscard]] Status MakeDirectories(const std::string& path);
// Moves `from` to `to` on the same file system (replacing nothing: `to` must not exist).
[[nodiscard]] Status MoveInto(const std::string& from, const std::string& to);
// Copies a file to a new file, which takes the original's modification time; with
// `executable` the copy may be run by everyone.
[[nodiscard]] Status CopyFile(const std::string& from, const std::string& to, bool executable);
// Gives `folder` and every folder below it the modification time `when` (files keep theirs), as
// far as the host lets it: the times only make images reproducible.
void SetFolderTimes(const std::string& folder, std::int64_t when);
// True when a program of that name is found on the search path.
bool ProgramOnPath(const std::string& name);
// Runs a program found on the search path with `arguments` and extra environment settings
// ("NAME=value"), waiting for it; its own output goes where ours goes. Success when it
// exits with 0.
[[nodiscard]] Status RunTool(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment);

} // namespace qs::layout
