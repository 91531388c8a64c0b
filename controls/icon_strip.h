// The chooser's icon strip: 16 x 16 cells drawn in code on one background colour, and the
// flood fill that makes that background the colour of the list it is shown on.
//
//   row y = 16: x 0 parent directory (arrow up with two dots), x 16 and 32 open folders,
//               x 48 closed folder
//   row y = 32: x 0 floppy drive, 16 hard disk, 32 CD-ROM drive, 48 network drive,
//               64 memory chip (RAM disk)
//   row y = 0:  further icons the chooser does not use
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

namespace qs {

inline constexpr int kIconCell = 16;

// The strip as drawn, 80 x 48, every cell on the colour of its top-left pixel.
QImage MakeIconStrip();
// The strip's own background colour.
QColor IconStripBackground();

// Replaces the area of the start pixel's colour that is connected to the start pixel (four
// neighbours) with `color`.
void FloodFill(QImage& image, QPoint start, const QColor& color);

} // namespace qs
