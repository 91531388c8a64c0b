// The program's icon (a quill over a disk), built into the program as PNG sizes 16 to 256.
#pragma once

#include <QIcon>

namespace qs {

// The pixel sizes the program carries; the icon picks the nearest for every use.
inline constexpr int kProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QIcon ProgramIcon();

} // namespace qs
