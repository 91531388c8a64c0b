// Stands in for the About box until it exists: shows nothing.
#include "editor/section_commands.h"

namespace qs {

void RunAboutBox(QWidget* /*parent*/) {}

} // namespace qs
