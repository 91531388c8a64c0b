// File menu 140, Scan Disks, run on the editor session.
#pragma once

#include "editor/section_host.h"

namespace qs {

class EditorSession;

// True when the scan was confirmed; the session is then marked modified and its lists and
// scan path replaced.
bool RunScanDisks(EditorSession& session, SectionHost& host);

} // namespace qs
