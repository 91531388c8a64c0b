// MeterBar ("ORV_METERBAR"): a progress bar showing 0 to 100 percent as a filled bar with the
// percentage written in its middle, in inverted colours where the text crosses the boundary.
//
// Colours: the done part in QPalette::Highlight with its text in QPalette::HighlightedText, the
// rest the other way round. These are the host's counterparts of the active-caption and
// caption-text colours: the selection colours are what the desktop paints its strongest
// emphasis with, and they are always chosen to contrast with each other.
#pragma once

#include "controls/custom_control.h"

namespace qs {

class MeterBar : public CustomControl {
    Q_OBJECT
public:
    MeterBar(QWidget* parent, int controlId);

    // Stores the value clamped to 0..100 and repaints the whole bar at once.
    void SetPercent(int value);
    int GetPercent() const { return percent_; }

    // The bar inside the frame: inset by the one-pixel border in the plain look, by the
    // two-pixel sunken frame with the 3-D look.
    QRect BarRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
};

} // namespace qs
