/*
 * Records once at start the fixed Windows level a host reports.
 */
#include "util/winver.h"

namespace qs {

std::uint16_t WindowsVersion = 0;

void RecordWindowsVersion() {
    WindowsVersion = kHostWindowsVersion;
}

} // namespace qs
