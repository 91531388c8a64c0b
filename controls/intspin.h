// IntSpin ("ORV_INTSPIN"): a single-line edit for a whole number with up and down arrows at its
// right end. The text stays a number while the user types, the arrows step the value (with
// auto-repeat while held), every value set is clamped to the range, and the owning dialog may
// not close while the text is not a number within the range (CanClose).
#pragma once

#include "controls/custom_control.h"
#include "controls/spin_logic.h"

#include <QLineEdit>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace qs {

class IntSpin;

// The spin control's own edit (control identifier 100). Filters typed characters and pastes.
class IntSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    IntSpinEdit(IntSpin* spin, std::int32_t minimum, std::int32_t maximum, std::int32_t initial);

    // Parses the text; 0 when it is not a number (Invalid() then tells).
    std::int32_t GetValue();
    // Clamps; rewrites the text only when it differs from the clamped value or is invalid.
    void SetValue(std::int32_t value);
    // The text parses and lies within the range.
    bool IsValid();
    bool Invalid() const { return invalid_; }
    std::int32_t Minimum() const { return minimum_; }
    std::int32_t Maximum() const { return maximum_; }
    // The paste check: pastes the clipboard when the resulting text is valid, else beeps.
    void CheckedPaste();

signals:
    void focusEntered();
    void focusLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SpinEditText State() const;

    std::int32_t minimum_;
    std::int32_t maximum_;
    std::int32_t value_ = 0;
    bool invalid_ = false;
};

class IntSpin : public CustomControl {
    Q_OBJECT
public:
    static constexpr int kEditId = 100;
    enum Part { kNone = 0, kUpper = 1, kLower = 2 };

    // The range's maximum is raised to the minimum when smaller; the initial value is clamped.
    IntSpin(QWidget* parent, int controlId, std::int32_t minimum, std::int32_t maximum,
            std::int32_t step, std::int32_t initial);

    std::int32_t GetValue();
    void SetValue(std::int32_t value);
    bool IsValid();
    std::int32_t Minimum() const;
    std::int32_t Maximum() const;
    std::int32_t Step() const { return step_; }
    IntSpinEdit* Edit() const { return edit_; }

    // The check the owning dialog runs on OK: true when the text is valid. Otherwise shows
    // "Entry must be within the range of %s to %s." (exclamation icon, OK), selects the whole
    // text, puts the focus back into the edit and answers false.
    bool CanClose();

    // The arrow area: the client rectangle inset by one pixel, its left edge at
    // right - bottom * 6 / 10 (made an even width). The two arrows are its halves.
    QRect ArrowRect() const;
    QRect ArrowPartRect(Part part) const;
    Part PressedPart() const { return pressed_; }

    // One step up or down from GetValue (0 when invalid), clamped; the whole text selected.
    void Increment();
    void Decrement();

    // The clock in milliseconds that drives auto-repeat (for tests); empty: the monotonic clock.
    void SetClock(std::function<std::int64_t()> clock);
    // Runs one pass of the arrow tracking (the repeat timer calls it).
    void PollTracking();

    QSize sizeHint() const override;

signals:
    // The edit's notifications, as the spin control's own.
    void textChanged(const QString& text);
    void textEdited(const QString& text);
    void editingFinished();
    void focusEntered();
    void focusLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Qt::MouseButton PrimaryButton() const;
    std::int64_t Now() const;
    void PlaceEdit();
    void EndTracking();
    void ScheduleTracking();

    IntSpinEdit* edit_ = nullptr; // child, owned by this widget
    std::int32_t step_;
    Part pressed_ = kNone;
    Part tracked_ = kNone;
    SpinRepeat repeat_;
    QTimer repeatTimer_;
    std::function<std::int64_t()> clock_;
};

// Runs CanClose on every spin control inside dialog, in creation order, and stops at the first
// that refuses. The dialog's OK handler calls it before accepting.
bool IntSpinsCanClose(QWidget* dialog);

// The arrow button the spin control paints: a button face with a filled triangle in the button
// text colour, pointing up or down, moved one pixel right and down when pressed.
void DrawArrowButton(QPainter& painter, const QRect& rect, bool up, bool pressed,
                     const QPalette& palette);

} // namespace qs
