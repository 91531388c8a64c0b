// SpinButton: the arrow pair of a spin control and its tracking. A pair of up and down arrow
// buttons at the control's right end; holding one steps once at once, again after 300 ms, then
// every 50 ms, paused while the pointer is off the arrow. Never used by itself: IntSpin says
// what a step does.
#pragma once

#include "controls/custom_control.h"
#include "controls/spin_logic.h"

#include <QTimer>
#include <cstdint>
#include <functional>

namespace qs {

class SpinButton : public CustomControl {
    Q_OBJECT
public:
    enum Part { kNone = 0, kUpper = 1, kLower = 2 };

    // The arrow area: the client rectangle inset by one pixel, its left edge at
    // right - bottom * 6 / 10 (made an even width). The two arrows are its halves.
    virtual QRect ArrowRect() const;
    QRect ArrowPartRect(Part part) const;
    Part PressedPart() const { return pressed_; }

    // What one step of the upper and the lower arrow does.
    virtual void Increment() = 0;
    virtual void Decrement() = 0;

    // The clock in milliseconds that drives auto-repeat (for tests); empty: the monotonic clock.
    void SetClock(std::function<std::int64_t()> clock);
    // Runs one pass of the arrow tracking (the repeat timer calls it).
    void PollTracking();

protected:
    SpinButton(QWidget* parent, int controlId, const char* windowClass);

    // Paints one arrow button (see the free DrawArrowButton).
    virtual void DrawArrowButton(QPainter& painter, const QRect& rect, bool up, bool pressed) const;
    // Called after every size change, once the height is even.
    virtual void LayoutChildren() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Where a press of the primary button puts the keyboard focus first.
    virtual void TakeFocusForTracking() {}

private:
    Qt::MouseButton PrimaryButton() const;
    std::int64_t Now() const;
    void EndTracking();
    void ScheduleTracking();

    Part pressed_ = kNone;
    Part tracked_ = kNone;
    SpinRepeat repeat_;
    QTimer repeatTimer_;
    std::function<std::int64_t()> clock_;
};

// The arrow button a spin control paints: a button face with a filled triangle in the button
// text colour, pointing up or down, moved one pixel right and down when pressed.
void DrawArrowButton(QPainter& painter, const QRect& rect, bool up, bool pressed,
                     const QPalette& palette);

} // namespace qs
