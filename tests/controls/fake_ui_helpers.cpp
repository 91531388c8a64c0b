/*
 * Gives the control tests a palette with a different colour for every role they read, and a
 * pixel-by-pixel image comparison that names the first mismatch. The drawing tests build an
 * expected image, then check that FirstDifference returns an empty string.
 */
#include "fake_ui_helpers.h"

namespace qs::test {

QPalette DistinctPalette() {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(200, 200, 200));
    palette.setColor(QPalette::Dark, QColor(128, 0, 0));
    palette.setColor(QPalette::Light, QColor(0, 128, 0));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, QColor(128, 128, 0));
    palette.setColor(QPalette::Base, QColor(250, 250, 250));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    palette.setColor(QPalette::Window, QColor(190, 190, 190));
    palette.setColor(QPalette::Text, QColor(10, 10, 10));
    return palette;
}

QString FirstDifference(const QImage& got, const QImage& want) {
    // Sizes are checked first, so the loop below never reads a pixel outside the smaller image.
    if (got.size() != want.size()) {
        return QStringLiteral("size differs");
    }
    // The scan goes row by row, so the reported mismatch is the topmost one, then the leftmost
    // within that row.
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            // Alpha is forced to full, so only the red, green and blue values decide equality.
            const QRgb g = got.pixel(x, y) | 0xFF000000u;
            const QRgb w = want.pixel(x, y) | 0xFF000000u;
            if (g != w) {
                return QStringLiteral("%1,%2: got %3 want %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(g).name(), QColor(w).name());
            }
        }
    }
    // An empty string means every pixel matched.
    return {};
}

} // namespace qs::test
