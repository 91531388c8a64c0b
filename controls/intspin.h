// IntSpin ("ORV_INTSPIN"): a single-line edit for a whole number with up and down arrows at its
// right end. The text stays a number while the user types, the arrows step the value (with
// auto-repeat while held), every value set is clamped to the range, and the owning dialog may
// not close while the text is not a number within the range (CanClose).
#pragma once

#include "controls/spin_logic.h"
#include "controls/spinbutton.h"

#include <QLineEdit>
#include <QMenu>
#include <cstdint>
#include <memory>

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
    // The right-click menu: cut, copy, paste (through the paste check), delete and select all,
    // each with the key the field takes for it.
    std::unique_ptr<QMenu> MakeContextMenu();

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

class IntSpin : public SpinButton {
    Q_OBJECT
public:
    static constexpr int kEditId = 100;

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

    // One step up or down from GetValue (0 when invalid), clamped; the whole text selected.
    void Increment() override;
    void Decrement() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The edit's notifications, as the spin control's own.
    void textChanged(const QString& text);
    void textEdited(const QString& text);
    void editingFinished();
    void focusEntered();
    void focusLeft();

protected:
    void LayoutChildren() override;
    void TakeFocusForTracking() override;

private:
    // The control's size around an edit of size `edit`.
    QSize SizeFor(const QSize& edit) const;

    IntSpinEdit* edit_ = nullptr; // child, owned by this widget
    std::int32_t step_;
};

// Runs CanClose on every spin control inside dialog, in creation order, and stops at the first
// that refuses. The dialog's OK handler calls it before accepting.
bool IntSpinsCanClose(QWidget* dialog);

} // namespace qs
