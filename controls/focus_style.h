// The keyboard focus drawn the classic way on every control, whatever moved it there: a dotted
// frame inside a push button, around the text of a check box or radio button, around the
// current line of a list, and inside the field of a drop-down list. Qt's own styles draw the
// focus only after a focus change by the keyboard, and Fusion draws a default button and a
// focused one alike, so a user cannot tell where Enter and Space go.
#pragma once

#include <QProxyStyle>

namespace qs {

class FocusStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over `base` (owned from here on), or over the application's style when null.
    explicit FocusStyle(QStyle* base = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
};

// A dotted one-pixel frame just inside `rect`, in a colour that stands out from `background`.
void DrawFocusFrame(QPainter& painter, const QRect& rect, const QColor& background);

// The plain look: FocusStyle over the application's current style, unless a FocusStyle is
// already in place.
void UsePlainFocusStyle();

} // namespace qs
