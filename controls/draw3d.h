// The small drawing kit with which the program's own controls paint bevels, frames and button
// faces. Every line is a solid one-pixel-wide fill in the painter's background colour, so the
// result is pixel-exact on any paint device and independent of pens, brushes and antialiasing.
//
// Rectangles are read as (left, top, right, bottom) with right and bottom exclusive: a QRect
// covers the pixels x() .. x() + width() - 1 and y() .. y() + height() - 1.
//
// Host colours for the system colours the routines use (read from the palette on every call):
//   button face      QPalette::Button
//   button shadow    QPalette::Dark
//   button highlight QPalette::Light
//   button text      QPalette::ButtonText
//   window frame     QPalette::WindowText
//   window           QPalette::Base
#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

class QPainter;

namespace qs {

// A rectangle from its four edges, right and bottom exclusive.
inline QRect RectFromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}
inline int RightEdge(const QRect& r) {
    return r.x() + r.width();
}
inline int BottomEdge(const QRect& r) {
    return r.y() + r.height();
}

// The application's palette: what the routines read when the caller passes none.
QPalette SystemPalette();

QColor ButtonFaceColor(const QPalette& palette);
QColor ButtonShadowColor(const QPalette& palette);
QColor ButtonHighlightColor(const QPalette& palette);
QColor ButtonTextColor(const QPalette& palette);
QColor WindowFrameColor(const QPalette& palette);
QColor WindowColor(const QPalette& palette);

// Row y from the smaller to the larger of x1 and x2, both ends included, in the background
// colour.
void DrawHLine(QPainter& painter, int y, int x1, int x2);
// Column x from the smaller to the larger of y1 and y2, both ends included.
void DrawVLine(QPainter& painter, int x, int y1, int y2);
// One-pixel outline of rect in colour; the background colour is restored.
void DrawRectFrame(QPainter& painter, const QRect& rect, const QColor& color);
// Raised double bevel (highlight top-left, two shadow lines bottom-right).
void DrawBevel(QPainter& painter, const QRect& rect, const QPalette& palette = SystemPalette());
// Button face filled and bevelled, or flat with a shadow line top-left when pressed.
void DrawButtonFace(QPainter& painter, const QRect& rect, bool pressed,
                    const QPalette& palette = SystemPalette());
// Two-pixel sunken frame inside rect.
void DrawSunkenFrame(QPainter& painter, const QRect& rect,
                     const QPalette& palette = SystemPalette());

} // namespace qs
