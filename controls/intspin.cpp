#include "controls/intspin.h"

#include "controls/draw3d.h"
#include "controls/look3d.h"
#include "controls/ui_services.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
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

std::int32_t IntSpinEdit::GetValue() {
    const std::optional<std::int32_t> parsed = ParseSpinText(text());
    invalid_ = !parsed.has_value();
    value_ = parsed.value_or(0);
    return value_;
}

void IntSpinEdit::SetValue(std::int32_t value) {
    const std::int32_t clamped = ClampSpinValue(value, minimum_, maximum_);
    if (clamped != GetValue() || invalid_) {
        setText(QString::number(clamped));
        value_ = clamped;
        invalid_ = false;
    }
}

bool IntSpinEdit::IsValid() {
    GetValue();
    return !invalid_ && value_ >= minimum_ && value_ <= maximum_;
}

SpinEditText IntSpinEdit::State() const {
    SpinEditText state;
    state.text = text();
    if (hasSelectedText()) {
        state.selectionStart = selectionStart();
        state.selectionLength = static_cast<int>(selectedText().size());
    } else {
        state.selectionStart = cursorPosition();
    }
    return state;
}

void IntSpinEdit::CheckedPaste() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString clip = clipboard != nullptr ? clipboard->text() : QString();
    const QString result = TextAfterPaste(State(), clip);
    if (IsSpinTextValid(result, minimum_, maximum_)) {
        paste();
    } else {
        Ui().Beep();
    }
}

void IntSpinEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    // Pasting by keyboard always goes through the paste check.
    if (key == Qt::Key_Insert && mods == Qt::ShiftModifier) {
        CheckedPaste();
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Backspace:
        QLineEdit::keyPressEvent(event);
        return;
    // The dialog's keys: default button, cancel, focus moves.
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
    if (typed.isEmpty() || key == Qt::Key_Delete) {
        // Keys without a character: Delete, arrows, Home, End, Shift+Delete.
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar ch = typed.front();
    const QString result = TextAfterTyping(State(), ch);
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

void IntSpinEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &IntSpinEdit::CheckedPaste);
        }
    }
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
    : CustomControl(parent, controlId, "ORV_INTSPIN"), step_(step) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button reach the control too, so a release that went elsewhere is seen.
    setMouseTracking(true);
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
    repeatTimer_.setSingleShot(true);
    connect(&repeatTimer_, &QTimer::timeout, this, &IntSpin::PollTracking);
    PlaceEdit();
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

QRect IntSpin::ArrowRect() const {
    const int right = width() - 1;
    const int bottom = height() - 1;
    int left = right - (bottom * 6 / 10);
    if ((right - left) % 2 != 0) {
        ++left; // an even width puts the arrow tips on pixel columns
    }
    return RectFromEdges(left, 1, right, bottom);
}

QRect IntSpin::ArrowPartRect(Part part) const {
    const QRect a = ArrowRect();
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

void IntSpin::Increment() {
    SetValue(ClampSpinValue(std::int64_t{GetValue()} + step_, Minimum(), Maximum()));
    edit_->selectAll();
}

void IntSpin::Decrement() {
    SetValue(ClampSpinValue(std::int64_t{GetValue()} - step_, Minimum(), Maximum()));
    edit_->selectAll();
}

void IntSpin::SetClock(std::function<std::int64_t()> clock) {
    clock_ = std::move(clock);
}

std::int64_t IntSpin::Now() const {
    if (clock_) {
        return clock_();
    }
    static QElapsedTimer monotonic;
    if (!monotonic.isValid()) {
        monotonic.start();
    }
    return monotonic.elapsed();
}

Qt::MouseButton IntSpin::PrimaryButton() const {
    return Ui().MouseButtonsSwapped() ? Qt::RightButton : Qt::LeftButton;
}

QSize IntSpin::sizeHint() const {
    const QSize edit = edit_->sizeHint();
    const int h = edit.height() + (edit.height() % 2);
    return {edit.width() + h * 6 / 10 + 2, h};
}

void IntSpin::PlaceEdit() {
    const QRect a = ArrowRect();
    if (Is3dLookActive()) {
        edit_->setGeometry(1, 1, std::max(0, a.x() - 3), std::max(0, BottomEdge(a) - 1));
    } else {
        edit_->setGeometry(0, 0, std::max(0, a.x()), BottomEdge(a) + 1);
    }
}

void IntSpin::resizeEvent(QResizeEvent* event) {
    CustomControl::resizeEvent(event);
    if (height() % 2 != 0) {
        // Equal arrow halves need an even height.
        resize(width(), height() - 1);
        return;
    }
    PlaceEdit();
}

void IntSpin::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette pal = palette();
    painter.fillRect(rect(), WindowColor(pal));
    const QRect a = ArrowRect();
    DrawRectFrame(painter, a.adjusted(-1, -1, 1, 1), WindowFrameColor(pal));
    DrawArrowButton(painter, ArrowPartRect(kUpper), true, pressed_ == kUpper, pal);
    DrawArrowButton(painter, ArrowPartRect(kLower), false, pressed_ == kLower, pal);
}

void IntSpin::mousePressEvent(QMouseEvent* event) {
    if (event->button() != PrimaryButton()) {
        CustomControl::mousePressEvent(event);
        return;
    }
    event->accept();
    edit_->setFocus(Qt::MouseFocusReason);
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
    PollTracking();
}

void IntSpin::PollTracking() {
    if (!repeat_.Active()) {
        return;
    }
    if (repeat_.Poll(Now()) && parentWidget() != nullptr) {
        if (tracked_ == kUpper) {
            Increment();
        } else {
            Decrement();
        }
    }
    ScheduleTracking();
}

void IntSpin::ScheduleTracking() {
    if (!repeat_.Active()) {
        return;
    }
    const std::int64_t wait = std::max<std::int64_t>(0, repeat_.NextDue() - Now());
    repeatTimer_.start(static_cast<int>(std::min<std::int64_t>(wait, SpinRepeat::kFirstDelayMs)));
}

void IntSpin::mouseMoveEvent(QMouseEvent* event) {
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
    if (repeat_.ShownPressed() != inside) {
        repeat_.SetShownPressed(inside);
        pressed_ = inside ? tracked_ : kNone;
        repaint(ArrowPartRect(tracked_));
    }
}

void IntSpin::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != PrimaryButton() || !repeat_.Active()) {
        CustomControl::mouseReleaseEvent(event);
        return;
    }
    EndTracking();
}

void IntSpin::hideEvent(QHideEvent* event) {
    if (repeat_.Active()) {
        EndTracking();
    }
    CustomControl::hideEvent(event);
}

void IntSpin::changeEvent(QEvent* event) {
    // A window that loses activation or a disabled control no longer sees the button.
    if (repeat_.Active() &&
        (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange) &&
        (!isActiveWindow() || !isEnabled())) {
        EndTracking();
    }
    CustomControl::changeEvent(event);
}

void IntSpin::EndTracking() {
    repeat_.End();
    repeatTimer_.stop();
    const Part was = tracked_;
    pressed_ = kNone;
    tracked_ = kNone;
    repaint(ArrowPartRect(was));
}

bool IntSpinsCanClose(QWidget* dialog) {
    if (dialog == nullptr) {
        return true;
    }
    const QList<IntSpin*> spins = dialog->findChildren<IntSpin*>();
    return std::all_of(spins.begin(), spins.end(), [](IntSpin* spin) { return spin->CanClose(); });
}

// ---------------------------------------------------------------------------------------------
// DrawArrowButton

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
    const int base = 2 * h - 1;
    if (w < base) {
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
        const int reach = rows == 0 ? half : (2 * half * fromApex + rows) / (2 * rows);
        painter.fillRect(QRect(apex - reach, y, 2 * reach + 1, 1), color);
    }
}

} // namespace qs
