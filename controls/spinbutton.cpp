/*
 * Draws a spin control's up and down arrows at its right end and turns a held primary button into
 * steps. A press on one half sets tracked_ (the arrow held) and pressed_ (the arrow drawn down),
 * then starts SpinRepeat and polls at once. Each poll may call Increment or Decrement and re-arms
 * the single-shot timer for the next due time. Moving off the half only shows it released. A
 * release, a move with the button up, hiding, deactivation or disabling all go through
 * EndTracking, which clears both parts and repaints.
 */
#include "controls/spinbutton.h"

#include "controls/draw3d.h"
#include "controls/ui_services.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace qs {

SpinButton::SpinButton(QWidget* parent, int controlId, const char* windowClass)
    : CustomControl(parent, controlId, windowClass) {
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button reach the control too, so a release that went elsewhere is seen.
    setMouseTracking(true);
    repeatTimer_.setSingleShot(true);
    connect(&repeatTimer_, &QTimer::timeout, this, &SpinButton::PollTracking);
}

void SpinButton::DrawArrowButton(QPainter& painter, const QRect& rect, bool up,
                                 bool pressed) const {
    qs::DrawArrowButton(painter, rect, up, pressed, palette());
}

QRect SpinButton::ArrowRect() const {
    const int right = width() - 1;
    const int bottom = height() - 1;
    // Example: width 100 and height 20 give right 99, bottom 19 and left 99 - 11 = 88. The odd
    // difference 11 then moves left to 89.
    int left = right - (bottom * 6 / 10);
    if ((right - left) % 2 != 0) {
        ++left; // an even width puts the arrow tips on pixel columns
    }
    return RectFromEdges(left, 1, right, bottom);
}

QRect SpinButton::ArrowPartRect(Part part) const {
    const QRect a = ArrowRect();
    // mousePressEvent splits the halves with the same formula, so a press lands in the half that
    // is drawn.
    const int middle = BottomEdge(a) / 2 + 1;
    switch (part) {
    case kUpper:
        return RectFromEdges(a.x(), a.y(), RightEdge(a), middle);
    case kLower:
        return RectFromEdges(a.x(), middle, RightEdge(a), BottomEdge(a));
    case kNone:
        break;
    }
    return {};
}

void SpinButton::SetClock(std::function<std::int64_t()> clock) {
    clock_ = std::move(clock);
}

std::int64_t SpinButton::Now() const {
    if (clock_) {
        return clock_();
    }
    // One timer, shared by every spin button and started at the first call that needs it, gives
    // monotonic milliseconds.
    static QElapsedTimer monotonic;
    if (!monotonic.isValid()) {
        monotonic.start();
    }
    return monotonic.elapsed();
}

Qt::MouseButton SpinButton::PrimaryButton() const {
    return Ui().MouseButtonsSwapped() ? Qt::RightButton : Qt::LeftButton;
}

void SpinButton::resizeEvent(QResizeEvent* event) {
    CustomControl::resizeEvent(event);
    // The shrink comes back as a resize with an even height, and only that pass lays out the
    // children.
    if (height() % 2 != 0) {
        // Equal arrow halves need an even height.
        resize(width(), height() - 1);
        return;
    }
    LayoutChildren();
}

void SpinButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette pal = palette();
    painter.fillRect(rect(), WindowColor(pal));
    const QRect a = ArrowRect();
    DrawRectFrame(painter, a.adjusted(-1, -1, 1, 1), WindowFrameColor(pal));
    DrawArrowButton(painter, ArrowPartRect(kUpper), true, pressed_ == kUpper);
    DrawArrowButton(painter, ArrowPartRect(kLower), false, pressed_ == kLower);
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != PrimaryButton()) {
        CustomControl::mousePressEvent(event);
        return;
    }
    event->accept();
    // Focus is taken before any check, so presses outside the arrows or during tracking still move
    // it.
    TakeFocusForTracking();
    // A second press while an arrow is tracked is ignored.
    if (pressed_ != kNone || repeat_.Active()) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (!ArrowRect().contains(pos)) {
        return;
    }
    tracked_ = pos.y() < BottomEdge(ArrowRect()) / 2 + 1 ? kUpper : kLower;
    pressed_ = tracked_;
    repaint(ArrowPartRect(tracked_));
    repeat_.Begin(Now());
    // Begin made the timer due now, so this poll makes the first step at once.
    PollTracking();
}

void SpinButton::PollTracking() {
    if (!repeat_.Active()) {
        return;
    }
    // A button without a parent widget keeps its timing but makes no step.
    if (repeat_.Poll(Now()) && parentWidget() != nullptr) {
        if (tracked_ == kUpper) {
            Increment();
        } else {
            Decrement();
        }
    }
    ScheduleTracking();
}

void SpinButton::ScheduleTracking() {
    if (!repeat_.Active()) {
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(0, repeat_.NextDue() - Now());
    // Capping the wait at 300 ms makes the timer fire at least that often. An early firing only
    // reschedules, because Poll answers false before the due time. Example: due 1350 at now 1300
    // waits 50 ms.
    repeatTimer_.start(static_cast<int>(std::min<std::int64_t>(wait, SpinRepeat::kFirstDelayMs)));
}

void SpinButton::mouseMoveEvent(QMouseEvent* event) {
    if (!repeat_.Active()) {
        CustomControl::mouseMoveEvent(event);
        return;
    }
    if (!event->buttons().testFlag(PrimaryButton())) {
        // The button went up where its release did not reach us.
        EndTracking();
        return;
    }
    const bool inside = ArrowPartRect(tracked_).contains(event->position().toPoint());
    // Leaving the half changes only how it is drawn and stops the steps; the repeat timing runs
    // on.
    if (repeat_.ShownPressed() != inside) {
        repeat_.SetShownPressed(inside);
        pressed_ = inside ? tracked_ : kNone;
        repaint(ArrowPartRect(tracked_));
    }
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != PrimaryButton() || !repeat_.Active()) {
        CustomControl::mouseReleaseEvent(event);
        return;
    }
    EndTracking();
}

void SpinButton::hideEvent(QHideEvent* event) {
    if (repeat_.Active()) {
        EndTracking();
    }
    CustomControl::hideEvent(event);
}

void SpinButton::changeEvent(QEvent* event) {
    // A window that loses activation or a disabled control no longer sees the button.
    if (repeat_.Active() &&
        (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange) &&
        (!isActiveWindow() || !isEnabled())) {
        EndTracking();
    }
    CustomControl::changeEvent(event);
}

void SpinButton::EndTracking() {
    repeat_.End();
    repeatTimer_.stop();
    // The half is saved before the reset so that its repaint shows it released; kNone would give
    // an empty rectangle.
    const Part was = tracked_;
    pressed_ = kNone;
    tracked_ = kNone;
    repaint(ArrowPartRect(was));
}

void DrawArrowButton(QPainter& painter, const QRect& rect, bool up, bool pressed,
                     const QPalette& palette) {
    DrawButtonFace(painter, rect, pressed, palette);
    int innerLeft = rect.x() + 2;
    int innerTop = rect.y() + 2;
    int innerRight = RightEdge(rect) - 3;
    int innerBottom = BottomEdge(rect) - 3;
    if (pressed) {
        ++innerLeft;
        ++innerTop;
        ++innerRight;
        ++innerBottom;
    }
    const int h = innerBottom - innerTop;
    const int w = innerRight - innerLeft;
    int left = innerLeft;
    int right = innerRight;
    int top = innerTop;
    int bottom = innerBottom;
    // base is the width of a triangle with h rows whose widths grow by two per row (1, 3, ..., 2h
    // - 1).
    const int base = 2 * h - 1;
    if (w < base) {
        // A face narrower than base limits the height instead to t rows. They sit c rows below the
        // top for an up arrow, or c rows above the bottom for a down arrow.
        const int t = (w + 1) / 2;
        const int c = (h - t) / 2;
        if (up) {
            top = innerTop + c;
            bottom = innerTop + c + t;
        } else {
            top = innerBottom - c - t;
            bottom = innerBottom - c;
        }
    } else {
        left = innerLeft + (w - base) / 2;
        right = left + base;
    }
    if ((right - left) % 2 == 0) {
        --right; // the apex falls on a pixel column
    }
    if (right - left < 1 || bottom - top < 1) {
        return;
    }
    const int apex = left + (right - left) / 2;
    const int half = apex - left; // the same on both sides
    const int rows = bottom - 1 - top;
    const QColor color = ButtonTextColor(palette);
    // Row by row: the apex row is one pixel, the base row spans left .. right - 1.
    for (int y = top; y <= bottom - 1; ++y) {
        const int fromApex = up ? y - top : bottom - 1 - y;
        // reach rounds half * fromApex / rows. Example: inner edges 2, 12, 2, 8 give h 6, w 10 and
        // base 11, so t is 5 and c is 0. An up arrow then gets top 2, bottom 7, right cut to 11,
        // apex 6, half 4 and rows 4, which draws rows 1, 3, 5, 7 and 9 pixels wide.
        const int reach = rows == 0 ? half : (2 * half * fromApex + rows) / (2 * rows);
        painter.fillRect(QRect(apex - reach, y, 2 * reach + 1, 1), color);
    }
}

} // namespace qs
