/*
 * Draws the chooser's icons into an 80 x 48 image from filled rectangles and one polygon, all on
 * IconStripBackground's colour, each icon leaving its cell's top-left pixel untouched. FloodFill
 * lets a caller recolour the background region connected to a chosen pixel, which is how the
 * strip's background can be made the list's colour. The image format has no alpha, so the
 * background is a real colour that the fill can match exactly.
 */
#include "controls/icon_strip.h"

#include <QPainter>
#include <QPolygon>
#include <vector>

namespace qs {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kDarkGrey(128, 128, 128);
const QColor kGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kOlive(128, 128, 0);
const QColor kGreen(0, 255, 0);
const QColor kNavy(0, 0, 128);

// The outline colour covers the whole box and the fill colour then covers its inside, leaving a
// one-pixel border; a box of height 3 keeps a single fill row.
void Box(QPainter& p, int x, int y, int w, int h, const QColor& fill, const QColor& line) {
    p.fillRect(x, y, w, h, line);
    p.fillRect(x + 1, y + 1, w - 2, h - 2, fill);
}

void ParentIcon(QPainter& p, int x, int y) {
    // An arrow up with its stem, and two dots.
    for (int i = 0; i < 5; ++i) {
        // Row i is 2i + 1 pixels wide and centred on column x + 7, so the head widens from 1 pixel
        // on row 2 to 9 pixels on row 6, over the stem centred on the same column.
        p.fillRect(x + 7 - i, y + 2 + i, 2 * i + 1, 1, kBlack);
    }
    p.fillRect(x + 6, y + 7, 3, 6, kBlack);
    p.fillRect(x + 10, y + 12, 2, 2, kBlack);
    p.fillRect(x + 13, y + 12, 2, 2, kBlack);
}

void ClosedFolder(QPainter& p, int x, int y) {
    Box(p, x + 1, y + 3, 6, 3, kYellow, kOlive);
    // The body starts on the tab's last row, so its top border covers the tab's bottom border and
    // the two join.
    Box(p, x + 1, y + 5, 14, 9, kYellow, kOlive);
}

void OpenFolder(QPainter& p, int x, int y) {
    Box(p, x + 1, y + 3, 6, 3, kYellow, kOlive);
    Box(p, x + 1, y + 5, 12, 9, kYellow, kOlive);
    const QPolygon flap({QPoint(x + 4, y + 8), QPoint(x + 15, y + 8), QPoint(x + 12, y + 13),
                         QPoint(x + 2, y + 13)});
    // Pen and brush stay set on the painter afterwards; the icons drawn later use only fillRect,
    // which does not use them.
    p.setPen(kOlive);
    p.setBrush(kWhite);
    p.drawPolygon(flap);
}

void Floppy(QPainter& p, int x, int y) {
    Box(p, x + 2, y + 1, 12, 14, kNavy, kBlack);
    p.fillRect(x + 5, y + 2, 6, 4, kGrey);
    p.fillRect(x + 4, y + 9, 8, 5, kWhite);
}

void Drive(QPainter& p, int x, int y) {
    Box(p, x + 1, y + 5, 14, 7, kGrey, kBlack);
    p.fillRect(x + 2, y + 10, 12, 1, kDarkGrey);
}

void HardDisk(QPainter& p, int x, int y) {
    Drive(p, x, y);
    p.fillRect(x + 11, y + 7, 2, 2, kGreen);
}

void CdRom(QPainter& p, int x, int y) {
    Drive(p, x, y);
    p.fillRect(x + 4, y + 7, 8, 1, kBlack);
    p.fillRect(x + 3, y + 2, 10, 2, kWhite);
}

void Network(QPainter& p, int x, int y) {
    Box(p, x + 1, y + 2, 14, 7, kGrey, kBlack);
    p.fillRect(x + 11, y + 4, 2, 2, kGreen);
    p.fillRect(x + 7, y + 9, 2, 4, kBlack);
    p.fillRect(x + 2, y + 13, 12, 2, kBlack);
}

void MemoryChip(QPainter& p, int x, int y) {
    Box(p, x + 3, y + 3, 10, 10, kBlack, kDarkGrey);
    for (int i = 0; i < 4; ++i) {
        // Four pins on every other column, x + 4, 6, 8 and 10, above and below the chip.
        p.fillRect(x + 4 + 2 * i, y + 1, 1, 2, kDarkGrey);
        p.fillRect(x + 4 + 2 * i, y + 13, 1, 2, kDarkGrey);
    }
}

void Document(QPainter& p, int x, int y) {
    Box(p, x + 3, y + 1, 10, 14, kWhite, kBlack);
    for (int row = 4; row < 13; row += 2) {
        p.fillRect(x + 5, y + row, 6, 1, kDarkGrey);
    }
}

} // namespace

QColor IconStripBackground() {
    return {0, 128, 128};
}

QImage MakeIconStrip() {
    // Five cells wide and three high: 80 x 48.
    QImage strip(5 * kIconCell, 3 * kIconCell, QImage::Format_RGB32);
    strip.fill(IconStripBackground());
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false);
    Document(p, 0, 0);
    ParentIcon(p, 0, 16);
    OpenFolder(p, 16, 16);
    OpenFolder(p, 32, 16);
    ClosedFolder(p, 48, 16);
    Floppy(p, 0, 32);
    HardDisk(p, 16, 32);
    CdRom(p, 32, 32);
    Network(p, 48, 32);
    MemoryChip(p, 64, 32);
    return strip;
}

void FloodFill(QImage& image, QPoint start, const QColor& color) {
    if (!image.rect().contains(start)) {
        return;
    }
    const QRgb from = image.pixel(start);
    const QRgb to = color.rgb();
    // With equal colours every recoloured pixel would still match `from` and the loop would never
    // end.
    if (from == to) {
        return;
    }
    // An explicit stack instead of recursion, so a large area cannot exhaust the call stack; a
    // pixel may be pushed several times, and the check on popping skips those already recoloured.
    std::vector<QPoint> pending{start};
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        if (!image.rect().contains(at) || image.pixel(at) != from) {
            continue;
        }
        image.setPixel(at, to);
        pending.push_back(at + QPoint(1, 0));
        pending.push_back(at + QPoint(-1, 0));
        pending.push_back(at + QPoint(0, 1));
        pending.push_back(at + QPoint(0, -1));
    }
}

} // namespace qs
