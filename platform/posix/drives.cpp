#include "platform/drives.h"

namespace qs::platform {

std::vector<DriveLetter> HostDriveLetters() {
    return {}; // mount points name the file systems here (HostMountTable)
}

std::string HostDriveLabel(const std::string& /*root*/) {
    return {};
}

} // namespace qs::platform
