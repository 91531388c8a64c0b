// Whether a floppy image holds exactly what its disk folder holds: the same folders, the same
// files, byte for byte.
#pragma once

#include "verify/disk_view.h"
#include "verify/verify.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qs::verify {

// Problems of disk `disk` (from 1), each naming the path and `imageName` in its reason.
std::vector<VerifyProblem> CompareWithImage(std::size_t disk, const DiskView& folder,
                                            const DiskView& image, const std::string& imageName);

} // namespace qs::verify
