/*
 * Implements the drawing kit by turning every line into a one-pixel-high or one-pixel-wide
 * fillRect in the painter's background colour, so DrawHLine and DrawVLine draw in whatever colour
 * the caller set beforehand. The frame routines set that colour through BackgroundScope, which
 * switches it between light and dark edges and puts the caller's background back when it goes out
 * of scope. Colours are read from the palette passed on each call, so a changed palette shows on
 * the next paint.
 */
#include "controls/draw3d.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

namespace qs {

namespace {

// Sets the painter's background colour for the lifetime of the object and puts the previous
// one back afterwards.
class BackgroundScope {
public:
    BackgroundScope(QPainter& painter, const QColor& color)
        : painter_(painter), saved_(painter.background()) {
        painter_.setBackground(color);
    }
    ~BackgroundScope() { painter_.setBackground(saved_); }
    // Copying is refused so that no second scope can restore the saved brush after a later scope
    // has set its own.
    BackgroundScope(const BackgroundScope&) = delete;
    BackgroundScope& operator=(const BackgroundScope&) = delete;

    void Set(const QColor& color) { painter_.setBackground(color); }

private:
    QPainter& painter_;
    // The whole brush is kept, not just its colour, so a patterned background comes back as it
    // was.
    QBrush saved_;
};

void FillSpan(QPainter& painter, const QRect& span) {
    if (span.isEmpty()) {
        return;
    }
    // Only the brush's colour is used, so a patterned background still gives solid lines.
    painter.fillRect(span, painter.background().color());
}

} // namespace

QPalette SystemPalette() {
    return QGuiApplication::palette();
}

QColor ButtonFaceColor(const QPalette& palette) {
    return palette.color(QPalette::Button);
}
QColor ButtonShadowColor(const QPalette& palette) {
    return palette.color(QPalette::Dark);
}
QColor ButtonHighlightColor(const QPalette& palette) {
    return palette.color(QPalette::Light);
}
QColor ButtonTextColor(const QPalette& palette) {
    return palette.color(QPalette::ButtonText);
}
QColor WindowFrameColor(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}
QColor WindowColor(const QPalette& palette) {
    return palette.color(QPalette::Base);
}

void DrawHLine(QPainter& painter, int y, int x1, int x2) {
    const int from = std::min(x1, x2);
    const int to = std::max(x1, x2);
    // Example: DrawHLine(p, 5, 9, 3) fills QRect(3, 5, 7, 1), the pixels 3 to 9 of row 5.
    FillSpan(painter, QRect(from, y, to - from + 1, 1));
}

void DrawVLine(QPainter& painter, int x, int y1, int y2) {
    const int from = std::min(y1, y2);
    const int to = std::max(y1, y2);
    FillSpan(painter, QRect(x, from, 1, to - from + 1));
}

void DrawRectFrame(QPainter& painter, const QRect& rect, const QColor& color) {
    if (rect.isEmpty()) {
        return;
    }
    BackgroundScope scope(painter, color);
    const int left = rect.x();
    const int top = rect.y();
    const int right = RightEdge(rect);
    const int bottom = BottomEdge(rect);
    // Right and bottom are exclusive, so right - 1 is the last column: for QRect(0, 0, 10, 4) the
    // outline covers columns 0..9 and rows 0..3.
    DrawHLine(painter, top, left, right - 1);
    DrawHLine(painter, bottom - 1, left, right - 1);
    DrawVLine(painter, left, top, bottom - 1);
    DrawVLine(painter, right - 1, top, bottom - 1);
}

void DrawBevel(QPainter& painter, const QRect& rect, const QPalette& palette) {
    if (rect.isEmpty()) {
        return;
    }
    const int left = rect.x();
    const int top = rect.y();
    const int right = RightEdge(rect);
    const int bottom = BottomEdge(rect);
    BackgroundScope scope(painter, ButtonHighlightColor(palette));
    // The highlight stops two short of the far edges, leaving those corners to the shadow lines.
    // For QRect(0, 0, 10, 10): highlight on row 0 and column 0 up to 8, outer shadow on row 9 and
    // column 9, inner shadow on row 8 and column 8 from 1 to 9.
    DrawHLine(painter, top, left, right - 2);
    DrawVLine(painter, left, top, bottom - 2);
    scope.Set(ButtonShadowColor(palette));
    DrawHLine(painter, bottom - 1, left, right - 1);
    DrawVLine(painter, right - 1, top, bottom - 1);
    DrawHLine(painter, bottom - 2, left + 1, right - 1);
    DrawVLine(painter, right - 2, top + 1, bottom - 1);
}

void DrawButtonFace(QPainter& painter, const QRect& rect, bool pressed, const QPalette& palette) {
    if (rect.isEmpty()) {
        return;
    }
    // The face is filled first so that the bevel or shadow lines land on top of it.
    painter.fillRect(rect, ButtonFaceColor(palette));
    if (!pressed) {
        DrawBevel(painter, rect, palette);
        return;
    }
    // Pressed gets one shadow line top and left and no highlight, which is the flat look.
    BackgroundScope scope(painter, ButtonShadowColor(palette));
    DrawHLine(painter, rect.y(), rect.x(), RightEdge(rect) - 1);
    DrawVLine(painter, rect.x(), rect.y(), BottomEdge(rect) - 1);
}

void DrawSunkenFrame(QPainter& painter, const QRect& rect, const QPalette& palette) {
    if (rect.isEmpty()) {
        return;
    }
    BackgroundScope scope(painter, ButtonShadowColor(palette));
    // Each ring splits its edges like DrawBevel but with the two colours given; it reuses the one
    // scope, so the caller's background is restored once, at the end.
    auto ring = [&](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        const int left = r.x();
        const int top = r.y();
        const int right = RightEdge(r);
        const int bottom = BottomEdge(r);
        scope.Set(topLeft);
        DrawHLine(painter, top, left, right - 2);
        DrawVLine(painter, left, top, bottom - 2);
        scope.Set(bottomRight);
        DrawHLine(painter, bottom - 1, left, right - 1);
        DrawVLine(painter, right - 1, top, bottom - 1);
    };
    ring(rect, ButtonShadowColor(palette), ButtonHighlightColor(palette));
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    // A rect two pixels or less across has an empty inner rect and gets only the outer ring.
    if (!inner.isEmpty()) {
        ring(inner, ButtonTextColor(palette), ButtonFaceColor(palette));
    }
}

} // namespace qs
