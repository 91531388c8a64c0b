// The host's file facts turned into the platform's own record; shared by the POSIX files.
#pragma once

#include "platform/file.h"

#include <sys/stat.h>

namespace qs::platform {

void FillInfo(const struct stat& st, HostFileInfo& info);

} // namespace qs::platform
