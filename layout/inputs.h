// The files a layout reads besides the product: the script, the launcher and the installer's
// programs, each refused with its path and the reason when it cannot be used.
#pragma once

#include "project/project.h"
#include "script/document.h"
#include "util/status.h"

#include <string>

namespace qs::layout {

// Refuses anything but a regular file (or a link to one): "PATH: the WHAT: reason". A FIFO or a
// device is never opened, so it cannot make the run wait.
[[nodiscard]] Status CheckInputFile(const std::string& what, const std::string& path);

// Reads the script (compressed or plain text); `compressed` tells which it was.
[[nodiscard]] Status LoadScript(const std::string& path, ScriptDocument& document,
                                InstallProject& project, bool& compressed);

// The launcher's and the script's name on disk 1 from --script-name: NAME or NAME.INF, NAME a
// DOS name of one to eight characters; the answer in capitals, without the extension.
[[nodiscard]] Status ScriptBaseName(const std::string& given, std::string& base);

} // namespace qs::layout
