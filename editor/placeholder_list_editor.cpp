// Stands in for the list editors until they exist: shows nothing.
#include "editor/section_commands.h"

namespace qs {

bool RunListEditor(int /*commandId*/, QWidget* /*parent*/, InstallProject& /*project*/) {
    return false;
}

} // namespace qs
