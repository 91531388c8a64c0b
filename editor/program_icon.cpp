/*
 * Builds the icon from one embedded PNG resource per listed size, each added at that pixel size.
 */
#include "editor/program_icon.h"

#include <QString>

namespace qs {

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : kProgramIconSizes) {
        icon.addFile(QStringLiteral(":/icons/quillset-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace qs
