/*
 * Provides an integer spin box: IntSpinEdit is a line edit that lets in only keystrokes and pastes
 * that IsSpinCharAllowed or IsSpinTextValid accept, and IntSpin puts it beside SpinButton's arrows
 * and steps its value. The value is never stored apart from the text: every GetValue parses the
 * field again and caches the result in value_ and invalid_, which IsValid and SetValue read
 * straight after. Range errors are caught when a dialog closes: CanClose, or IntSpinsCanClose over
 * all of a dialog's spins, warns and refocuses the field.
 */
#include "controls/intspin.h"

#include "controls/draw3d.h"
#include "controls/look3d.h"
#include "controls/ui_services.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <memory>

namespace qs {

// ---------------------------------------------------------------------------------------------
// IntSpinEdit

IntSpinEdit::IntSpinEdit(IntSpin* spin, std::int32_t minimum, std::int32_t maximum,
                         std::int32_t initial)
    : QLineEdit(spin), minimum_(minimum), maximum_(std::max(minimum, maximum)) {
    setProperty("controlId", IntSpin::kEditId);
    setMaxLength(kSpinMaxChars);
    setFrame(true);
    // Dropped text and input methods would bypass the typing and paste checks.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    SetValue(initial);
}

// Unparsable text yields 0 with invalid_ set, so a typed 0 and garbage are told apart only through
// IsValid.
std::int32_t IntSpinEdit::GetValue() {
    const std::optional<std::int32_t> parsed = ParseSpinText(text());
    invalid_ = !parsed.has_value();
    value_ = parsed.value_or(0);
    return value_;
}

void IntSpinEdit::SetValue(std::int32_t value) {
    // The constructor keeps maximum_ at least minimum_, so the range is never inverted. Example:
    // with range 1..10, SetValue(25) shows "10".
    const std::int32_t clamped = ClampSpinValue(value, minimum_, maximum_);
    // The text is rewritten only when the value differs or the text does not parse, so setting the
    // value the field already holds leaves its text, caret and selection alone.
    if (clamped != GetValue() || invalid_) {
        setText(QString::number(clamped));
        value_ = clamped;
        invalid_ = false;
    }
}

bool IntSpinEdit::IsValid() {
    GetValue();
    // Parsable text can still be out of range, since typing is checked only against the minimum.
    return !invalid_ && value_ >= minimum_ && value_ <= maximum_;
}

SpinEditText IntSpinEdit::State() const {
    SpinEditText state;
    state.text = text();
    if (hasSelectedText()) {
        state.selectionStart = selectionStart();
        // Without a selection the caret position is the start and the length keeps the struct's
        // default.
        state.selectionLength = static_cast<int>(selectedText().size());
    } else {
        state.selectionStart = cursorPosition();
    }
    return state;
}

void IntSpinEdit::CheckedPaste() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString clip = clipboard != nullptr ? clipboard->text() : QString();
    // The paste is judged on a copy of the text first; QLineEdit::paste runs only when the result
    // is valid, so a refused paste leaves the field unchanged.
    const QString result = TextAfterPaste(State(), clip);
    if (IsSpinTextValid(result, minimum_, maximum_)) {
        paste();
    } else {
        Ui().Beep();
    }
}

void IntSpinEdit::keyPressEvent(QKeyEvent* event) {
    // Masking drops flags such as the keypad one, so a Shift+Insert from the keypad still equals
    // ShiftModifier below.
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    // Pasting by keyboard (Shift+Insert, a Paste key) always goes through the paste check;
    // Ctrl+V is a control character, refused below.
    if ((key == Qt::Key_Insert && mods == Qt::ShiftModifier) || key == Qt::Key_Paste ||
        (event->matches(QKeySequence::Paste) && !mods.testFlag(Qt::ControlModifier))) {
        CheckedPaste();
        event->accept();
        return;
    }
    switch (key) {
    // Backspace edits as usual; the others are the dialog's keys: default button, cancel,
    // focus moves.
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::MetaModifier)) {
        // Mnemonics and shortcuts belong to the dialog.
        event->ignore();
        return;
    }
    if (mods.testFlag(Qt::ControlModifier)) {
        // Ctrl with a letter types a control character (Ctrl+C, Ctrl+V, Ctrl+X...): refused.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            Ui().Beep();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event); // Ctrl+Insert, word moves
        return;
    }
    const QString typed = event->text();
    // Delete goes to the default handling even when the event carries a character.
    if (typed.isEmpty() || key == Qt::Key_Delete) {
        // Keys without a character: Delete, arrows, Home, End, Shift+Delete.
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar ch = typed.front();
    const QString result = TextAfterTyping(State(), ch);
    // A key that produces more than one character is refused whole.
    if (typed.size() == 1 && IsSpinCharAllowed(ch, result, minimum_)) {
        QLineEdit::keyPressEvent(event);
    } else {
        Ui().Beep();
        event->accept();
    }
}

void IntSpinEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    emit focusEntered();
}

void IntSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    emit focusLeft();
}

std::unique_ptr<QMenu> IntSpinEdit::MakeContextMenu() {
    // Only what the field itself does, with the keys it takes: Ctrl+V and Ctrl+A are refused
    // as control characters, and a paste goes through the paste check however it is asked for.
    auto menu = std::make_unique<QMenu>(this);
    const bool selection = hasSelectedText();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool clip = clipboard != nullptr && !clipboard->text().isEmpty();
    // Each action is connected with the menu as context, so its connection ends when the menu is
    // destroyed.
    auto add = [&menu](const char* text, bool enabled, auto slot) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, menu.get(), slot);
        return action;
    };
    // The object names let the actions be found without relying on their translatable text.
    add("Cu&t\tShift+Del", selection, [this] { cut(); })->setObjectName(QStringLiteral("cut"));
    add("&Copy\tCtrl+Ins", selection, [this] { copy(); })->setObjectName(QStringLiteral("copy"));
    add("&Paste\tShift+Ins", clip, [this] {
        CheckedPaste();
    })->setObjectName(QStringLiteral("paste"));
    add("&Delete\tDel", selection, [this] { del(); })->setObjectName(QStringLiteral("delete"));
    menu->addSeparator();
    add("Select &All", !text().isEmpty(), [this] {
        selectAll();
    })->setObjectName(QStringLiteral("select-all"));
    return menu;
}

void IntSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
    // exec blocks until the menu closes; the menu is then destroyed with the pointer.
    const std::unique_ptr<QMenu> menu = MakeContextMenu();
    menu->exec(event->globalPos());
}

void IntSpinEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept(); // the selection paste of X11 would bypass the paste check
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void IntSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// IntSpin

IntSpin::IntSpin(QWidget* parent, int controlId, std::int32_t minimum, std::int32_t maximum,
                 std::int32_t step, std::int32_t initial)
    : SpinButton(parent, controlId, "ORV_INTSPIN"), step_(step) {
    // The edit takes the focus for the whole control through the focus proxy, so focusing the spin
    // puts the caret in the edit.
    edit_ = new IntSpinEdit(this, minimum, maximum, initial); // owned by this widget
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);
    connect(edit_, &QLineEdit::textChanged, this, &IntSpin::textChanged);
    connect(edit_, &QLineEdit::textEdited, this, &IntSpin::textEdited);
    connect(edit_, &QLineEdit::editingFinished, this, &IntSpin::editingFinished);
    connect(edit_, &IntSpinEdit::focusEntered, this, &IntSpin::focusEntered);
    connect(edit_, &IntSpinEdit::focusLeft, this, &IntSpin::focusLeft);
    if (Is3dLookActive()) {
        Look3dControl(edit_);
    }
    // Laid out only now, since LayoutChildren does nothing while edit_ is null.
    LayoutChildren();
}

std::int32_t IntSpin::GetValue() {
    return edit_->GetValue();
}
void IntSpin::SetValue(std::int32_t value) {
    edit_->SetValue(value);
}
bool IntSpin::IsValid() {
    return edit_->IsValid();
}
std::int32_t IntSpin::Minimum() const {
    return edit_->Minimum();
}
std::int32_t IntSpin::Maximum() const {
    return edit_->Maximum();
}

bool IntSpin::CanClose() {
    if (edit_->IsValid()) {
        return true;
    }
    // The whole text is selected before the warning so that after it the user can type over the
    // wrong value at once.
    edit_->selectAll();
    MessageRequest request;
    request.text = SpinRangeMessage(edit_->Minimum(), edit_->Maximum());
    request.icon = MsgIcon::Warning;
    request.buttons = MsgButtons::Ok;
    request.defaultButton = MsgAnswer::Ok;
    Ui().ShowMessage(edit_, request);
    edit_->setFocus(Qt::OtherFocusReason);
    return false;
}

void IntSpin::Increment() {
    // The sum is formed in 64 bits so it cannot overflow: at 2147483647 with step 1 it gives
    // 2147483648, clamped back to the maximum.
    SetValue(ClampSpinValue(std::int64_t{GetValue()} + step_, Minimum(), Maximum()));
    edit_->selectAll();
}

void IntSpin::Decrement() {
    SetValue(ClampSpinValue(std::int64_t{GetValue()} - step_, Minimum(), Maximum()));
    edit_->selectAll();
}

QSize IntSpin::SizeFor(const QSize& edit) const {
    // With the look the edit sits one pixel inside the control on every side.
    const int inset = Is3dLookActive() ? 2 : 0;
    int h = edit.height() + inset;
    // Odd heights are rounded up so the two arrows get equal halves. Example: an edit of 100 x 21
    // without the look gives h = 22 and width 100 + 0 + 13 + 2 = 115.
    h += h % 2; // equal arrow halves
    return {edit.width() + inset + h * 6 / 10 + 2, h};
}

QSize IntSpin::sizeHint() const {
    return SizeFor(edit_->sizeHint());
}

QSize IntSpin::minimumSizeHint() const {
    // Never lower than the edit needs for its digits, or the arrows shrink to dots.
    return SizeFor(edit_->minimumSizeHint());
}

bool IntSpinsCanClose(QWidget* dialog) {
    if (dialog == nullptr) {
        return true;
    }
    const QList<IntSpin*> spins = dialog->findChildren<IntSpin*>();
    // all_of stops at the first spin that cannot close, so only that one shows its warning and
    // takes the focus.
    return std::all_of(spins.begin(), spins.end(), [](IntSpin* spin) { return spin->CanClose(); });
}

void IntSpin::LayoutChildren() {
    if (edit_ == nullptr) {
        return;
    }
    const QRect a = ArrowRect();
    if (Is3dLookActive()) {
        // With the look the edit starts one pixel in and ends three pixels before the arrows;
        // otherwise it runs from the left edge up to the arrows. Widths never go below 0 on a very
        // narrow control.
        edit_->setGeometry(1, 1, std::max(0, a.x() - 3), std::max(0, BottomEdge(a) - 1));
    } else {
        edit_->setGeometry(0, 0, std::max(0, a.x()), BottomEdge(a) + 1);
    }
}

void IntSpin::TakeFocusForTracking() {
    // Focus goes to the edit, not the spin, so the caret and keys are there while the arrows are
    // tracked.
    edit_->setFocus(Qt::MouseFocusReason);
}

} // namespace qs
