// Stands in for Scan Disks until it exists: shows nothing and changes nothing.
#include "editor/section_commands.h"

namespace qs {

bool RunScanDisks(QWidget* /*parent*/, InstallProject& /*project*/) {
    return false;
}

} // namespace qs
