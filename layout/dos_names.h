// DOS names of the files and directories laid out on distribution disks.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace qs::layout {

// The name of a file's compressed archive: the last letter of its extension replaced by "_"
// ("inkwell.exe" -> "inkwell.ex_"); a name without an extension gets "._".
std::string ArchiveNameFor(std::string_view name);

// A DOS 8.3 name for `name` not in `taken` (compared in lower case): its first letters that a
// DOS name may hold, cut to fit with "~1", "~2" ... as needed, and the first three letters of
// its extension. Lower case, as the scan records names.
std::string MakeDosName(std::string_view name, const std::set<std::string>& taken);

} // namespace qs::layout
