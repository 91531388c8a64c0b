// The field rules of the list editors that need no widget: how the INI and PM item texts are
// cleaned up when stored, and the directory a PM item gets when none is typed.
#pragma once

#include <string>
#include <string_view>

namespace qs {

// `text` without leading and trailing spaces (code 32 only).
std::string TrimSpaces(std::string_view text);

// The directory a PM item is stored with: the typed directory without surrounding spaces when
// anything remains; otherwise the directory of the command's program (the command up to its
// first blank) without a trailing backslash when the program names a directory or drive;
// otherwise "%d", which the installer reads as the installation directory.
std::string PmItemDirectory(std::string_view typedDirectory, std::string_view command);

} // namespace qs
