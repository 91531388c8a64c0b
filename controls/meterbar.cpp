#include "controls/meterbar.h"

#include "controls/draw3d.h"
#include "controls/look3d.h"

#include <QPainter>
#include <algorithm>

namespace qs {

MeterBar::MeterBar(QWidget* parent, int controlId)
    : CustomControl(parent, controlId, "ORV_METERBAR") {
    // Two opaque fills cover the whole bar: no erasing first, so frequent updates do not flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MeterBar::SetPercent(int value) {
    percent_ = std::clamp(value, 0, 100);
    repaint();
}

QRect MeterBar::BarRect() const {
    const int inset = Is3dLookActive() ? 2 : 1;
    return rect().adjusted(inset, inset, -inset, -inset);
}

QSize MeterBar::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QStringLiteral("100%")) * 4, metrics.height() + 6};
}

void MeterBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette pal = palette();
    if (Is3dLookActive()) {
        DrawSunkenFrame(painter, rect(), pal);
    } else {
        // The window border of the plain look.
        DrawRectFrame(painter, rect(), WindowFrameColor(pal));
    }
    const QRect bar = BarRect();
    if (bar.isEmpty()) {
        return;
    }
    QFont textFont = font();
    // Crisp glyphs, so that every pixel of the bar is one of the two colours.
    textFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(textFont);
    const QFontMetrics metrics(textFont);
    const QString text = QString::number(percent_) + QLatin1Char('%');
    const int textHeight = metrics.height(); // the height of "%" in this font
    const int referenceX = bar.x() + bar.width() / 2;
    const int referenceY = bar.y() + (bar.height() - textHeight) / 2;
    const QPoint baseline(referenceX - metrics.horizontalAdvance(text) / 2,
                          referenceY + metrics.ascent());
    // Rounded to the nearest pixel.
    const int filled = (bar.width() * percent_ + 50) / 100;

    const QColor caption = pal.color(QPalette::Highlight);
    const QColor captionText = pal.color(QPalette::HighlightedText);
    auto drawPart = [&](const QRect& part, const QColor& back, const QColor& fore) {
        if (part.isEmpty()) {
            return;
        }
        painter.save();
        painter.setClipRect(part);
        painter.fillRect(part, back);
        painter.setPen(fore);
        painter.drawText(baseline, text);
        painter.restore();
    };
    drawPart(QRect(bar.x(), bar.y(), filled, bar.height()), caption, captionText);
    drawPart(QRect(bar.x() + filled, bar.y(), bar.width() - filled, bar.height()), captionText,
             caption);
}

} // namespace qs
