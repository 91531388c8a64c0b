// A device that refuses every write for lack of space, made in a test's own scratch folder so
// that no test writes to a system path.
#pragma once

#include "common/temp_dir.h"

#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace qs::test {

// The host's "full" character device (1, 7) as a node inside `dir`; empty when it cannot be
// made (making device nodes needs root).
inline std::string MakeFullDevice(const TempDir& dir) {
    const std::string path = dir / "full-device";
    if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
        return {};
    }
    return path;
}

} // namespace qs::test
