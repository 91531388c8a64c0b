// The product's files, as the layout reads them from the source tree, and the order in which
// they go onto the disks.
#pragma once

#include "layout/plan.h"
#include "project/project.h"
#include "util/status.h"

#include <string>
#include <vector>

namespace qs::layout {

struct SourceOptions {
    bool rename = false;    // make unique 8.3 names instead of refusing other names
    bool skipLinks = false; // pass over links that are not followed instead of refusing them
};

// Every file below `root` (sub-directories become directories on the disks). Names that cannot
// be DOS 8.3 names, or that only differ in case, stop the layout naming the path, unless
// `rename` makes unique 8.3 names (kept in lower case; the long name is kept in longName).
// A link is followed only when it leads to a regular file inside `root`; any other link, and
// anything that is neither a regular file nor a directory, stops the layout (or, links only,
// with skipLinks is passed over). Every link met is told in `notes` ("PATH: why").
[[nodiscard]] Status CollectSourceFiles(const std::string& root, const SourceOptions& options,
                                        std::vector<SourceFile>& files,
                                        std::vector<std::string>& notes);

// The script's directory text of a layout directory ("a/b" -> "a\b").
std::string ScriptDirectory(const std::string& directory);

// Gives each file the rank of its entry's component in `project` (matched by installed name and
// directory) and sorts: by component in the project's order (files without one first), then
// by directory and name.
void OrderByComponents(const InstallProject& project, std::vector<SourceFile>& files);

} // namespace qs::layout
