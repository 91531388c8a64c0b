// The hidden and system attributes. Windows keeps them with every file; a POSIX host keeps
// neither, and there a name that begins with a dot is what hidden means.
#pragma once

#include "platform/file.h"

namespace qs::platform {

inline constexpr unsigned kHiddenFlag = 0x02; // the DOS attribute bits
inline constexpr unsigned kSystemFlag = 0x04;

// True where hidden is a matter of the name (a leading dot) rather than an attribute.
bool HiddenFollowsName();

// The hidden and system bits the host keeps for `path` (0 where it keeps none, or when the
// file cannot be seen).
unsigned HostHiddenSystem(const char* path);

// Gives `path` the hidden and system bits of `flags` where the host keeps them; elsewhere
// nothing is done.
HostResult HostSetHiddenSystem(const char* path, unsigned flags);

} // namespace qs::platform
