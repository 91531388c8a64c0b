// The 3-D look itself: a proxy style over Fusion with the classic light-grey face, bevelled
// buttons with a black frame around the default one, two-pixel sunken frames around edits,
// lists and frames, and the classic dotted focus frame (FocusStyle).
#pragma once

#include "controls/focus_style.h"

namespace qs::orv3d {

class Orv3dStyle : public FocusStyle {
    Q_OBJECT
public:
    Orv3dStyle();

    QPalette standardPalette() const override;
    void polish(QPalette& palette) override;
    using FocusStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override;
};

// The palette of the look: light-grey faces and dialogs, white fields, black text.
QPalette LookPalette();

} // namespace qs::orv3d
