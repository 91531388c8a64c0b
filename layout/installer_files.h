// Disk 1's own files: the launcher and the script (named alike, NAME.EXE and NAME.INF),
// INSTALL.BIN and ORV3D.BIN packed from the installer's programs, and the script's BITMAP FILE
// and INSTALL DLL, which the installer reads plain from disk 1 at the path the script gives.
// None of them is a product file: the scan leaves them out of FILES.
#pragma once

#include "layout/plan.h"
#include "project/project.h"
#include "util/status.h"

#include <string>
#include <vector>

namespace qs::layout {

// Takes the script's BITMAP FILE and INSTALL DLL out of `files` into `installerFiles` (refusing,
// naming the setting, one that is not in the source tree), and refuses a product file in the
// root named like one of disk 1's own files.
[[nodiscard]] Status SeparateInstallerFiles(const InstallProject& project,
                                            const std::string& scriptBase,
                                            const std::string& source,
                                            std::vector<SourceFile>& files,
                                            std::vector<FixedFile>& installerFiles);

struct FixedInputs {
    std::string scriptBase; // NAME
    std::string launcher;   // empty when none is given
    std::string installer;
    std::string look;
};

// Every file of disk 1 that is not a product file, in the order they are placed: the launcher,
// the script (with `scriptRoom` bytes kept for it), INSTALL.BIN and ORV3D.BIN (packed into
// `scratch`), then `installerFiles`.
[[nodiscard]] Status FixedFiles(const FixedInputs& inputs, const std::string& scratch,
                                std::uint64_t scriptRoom,
                                const std::vector<FixedFile>& installerFiles,
                                std::vector<FixedFile>& fixed);

} // namespace qs::layout
