// The names of a script's sections, in the order the saver writes them; shared by the reader,
// the writer and the check of what a save would refuse.
#pragma once

#include <string_view>

namespace qs::script_sections {

inline constexpr std::string_view kApplication = "APPLICATION";
inline constexpr std::string_view kDisks = "DISKS";
inline constexpr std::string_view kComponents = "COMPONENTS";
inline constexpr std::string_view kDirectories = "DIRECTORIES";
inline constexpr std::string_view kFiles = "FILES";
inline constexpr std::string_view kIniItems = "INI ITEMS";
inline constexpr std::string_view kPmItems = "PM ITEMS";

} // namespace qs::script_sections
