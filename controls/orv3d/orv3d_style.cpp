/*
 * Builds the style behind the 3-D look. LookPalette makes the fixed grey palette, and Orv3dStyle,
 * a FocusStyle over a new Fusion instance, returns that palette as its standard palette and
 * applies it on every polish. drawPrimitive draws sunken frames and bevelled button faces itself
 * and passes every other element to the base style. pixelMetric reports the two-pixel frame width
 * those frames take.
 */
#include "controls/orv3d/orv3d_style.h"

#include "controls/draw3d.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace qs::orv3d {

QPalette LookPalette() {
    const QColor face(0xC0, 0xC0, 0xC0);
    // QPalette's nine-colour order is window text, button, light, dark, mid, text, bright text,
    // base and window, so fields (Base) come out white and windows grey.
    QPalette palette(Qt::black, face, Qt::white, QColor(0x80, 0x80, 0x80), QColor(0xA0, 0xA0, 0xA0),
                     Qt::black, Qt::white, Qt::white, face);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return palette;
}

Orv3dStyle::Orv3dStyle() : FocusStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("ORV3D"));
}

QPalette Orv3dStyle::standardPalette() const {
    return LookPalette();
}

void Orv3dStyle::polish(QPalette& palette) {
    // Replaces the palette passed in as a whole, discarding any colours it held.
    palette = LookPalette();
}

void Orv3dStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_PanelLineEdit:
        painter->fillRect(option->rect, option->palette.color(QPalette::Base));
        // The sunken frame is drawn only when the option gives a line width; a frameless edit gets
        // just the fill.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame != nullptr && frame->lineWidth > 0) {
            DrawSunkenFrame(*painter, option->rect, option->palette);
        }
        return;
    case PE_FrameLineEdit:
    case PE_Frame:
        // A plain frame is sunk only when its state is sunken or raised; a flat one falls through
        // to the base style.
        if (option->state & (State_Sunken | State_Raised) || element == PE_FrameLineEdit) {
            DrawSunkenFrame(*painter, option->rect, option->palette);
            return;
        }
        break;
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel: {
        QRect face = option->rect;
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button != nullptr && (button->features & QStyleOptionButton::DefaultButton) != 0) {
            // The default button: a black frame around the face, so Enter's target is seen.
            DrawRectFrame(*painter, face, option->palette.color(QPalette::WindowText));
            // Shrinks the face one pixel on each side so the bevel stays inside the black frame.
            face.adjust(1, 1, -1, -1);
        }
        DrawButtonFace(*painter, face, (option->state & (State_Sunken | State_On)) != 0,
                       option->palette);
        return;
    }
    default:
        break;
    }
    FocusStyle::drawPrimitive(element, option, painter, widget);
}

int Orv3dStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const {
    if (metric == PM_DefaultFrameWidth) {
        // Matches the width DrawSunkenFrame paints, so the base style leaves room for it.
        return 2; // the sunken frame is two pixels wide
    }
    return FocusStyle::pixelMetric(metric, option, widget);
}

} // namespace qs::orv3d
