/*
 * Wraps the application's style in a proxy that draws its own dotted focus frame. The focus-rect
 * primitive is replaced outright, while focused push buttons and non-editable combo boxes are
 * first drawn by the base style and then get the frame on top. The frame's ink is picked from the
 * lightness of what lies beneath it, so it stays visible on highlighted list lines and dark
 * palettes. UsePlainFocusStyle installs the proxy once, over a new instance of the current style.
 */
#include "controls/focus_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace qs {

void DrawFocusFrame(QPainter& painter, const QRect& rect, const QColor& background) {
    // Below two pixels in either direction there is no inside to frame.
    if (rect.width() < 2 || rect.height() < 2) {
        return;
    }
    painter.save();
    // Example: a background of lightness 60 gets white dots, one of lightness 200 black dots.
    const QColor ink = background.lightness() < 128 ? Qt::white : Qt::black;
    QPen pen(ink, 1, Qt::DotLine);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // With antialiasing off, drawRect with a one-pixel pen covers width + 1 pixels, so the rect is
    // shrunk by one to stay inside: a 20 x 10 rect is outlined on columns 0..19 and rows 0..9.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

FocusStyle::FocusStyle(QStyle* base) : QProxyStyle(base) {}

void FocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameFocusRect) {
        QColor background = option->palette.color(QPalette::Window);
        if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
            focus != nullptr && focus->backgroundColor.isValid()) {
            background = focus->backgroundColor;
        }
        // A selected line lies on the highlight colour, which overrides any background the focus
        // option carries.
        if ((option->state & State_Selected) != 0) {
            background = option->palette.color(QPalette::Highlight);
        }
        DrawFocusFrame(*painter, option->rect, background);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus) != 0) {
        const QRect inside = subElementRect(SE_PushButtonFocusRect, option, widget);
        // When the base style gives no valid focus rect, the frame goes four pixels inside the
        // button.
        DrawFocusFrame(*painter, inside.isValid() ? inside : option->rect.adjusted(4, 4, -4, -4),
                       option->palette.color(QPalette::Button));
    }
}

void FocusStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ComboBox || (option->state & State_HasFocus) == 0) {
        return;
    }
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (combo == nullptr || combo->editable) {
        return; // an edit field shows its caret
    }
    const QRect field = subControlRect(CC_ComboBox, option, SC_ComboBoxEditField, widget);
    DrawFocusFrame(*painter, field, option->palette.color(QPalette::Button));
}

void UsePlainFocusStyle() {
    // Repeated calls would otherwise stack one proxy over another.
    if (qobject_cast<FocusStyle*>(QApplication::style()) != nullptr) {
        return;
    }
    // A new base is created by name because the proxy takes ownership of the style it wraps.
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new FocusStyle(base)); // owned by the application
}

} // namespace qs
