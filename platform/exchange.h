// Putting a finished folder in the place of another in one step, so that a reader (or a run
// killed at any moment) sees either the old folder or the new one whole, never a mix.
#pragma once

#include "platform/file.h"

#include <string>

namespace qs::platform {

// Puts the folder `staged` at `target`, both on the same file system. When `target` exists, the
// two are swapped in one step where the host can (Linux's renameat2 exchange); elsewhere the old
// folder is first renamed aside, then the new one into place, and a failure of the second step
// moves the old one back. `old` receives where the previous `target` now lies (for the caller
// to remove), or is left empty when there was none.
HostResult ExchangeFolders(const std::string& staged, const std::string& target, std::string& old);

// Makes everything written below `path` durable before it is committed: one sync of the file
// system that holds it instead of one per file. Hosts without such a call flush nothing here.
HostResult SyncFolder(const std::string& path);

} // namespace qs::platform
