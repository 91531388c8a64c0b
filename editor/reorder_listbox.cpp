/*
 * Provides a single-selection list whose lines each carry an opaque pointer and, with reordering
 * enabled, can be moved by a left-button drag or by Shift with the arrow keys. A press on a line
 * arms a drag; leaving a small box around the press starts it, grays the list and sets a
 * vertical-resize cursor. The line under the pointer then becomes the selection and
 * FollowSelection moves the dragged item there, with a timer stepping when the pointer leaves the
 * list. Releasing the button or hiding the list ends the drag. EntryListBox keeps entries off its
 * last line, removing that line for a drag and appending it again afterwards.
 */
#include "editor/reorder_listbox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace qs {

namespace {

constexpr int kDatumRole = Qt::UserRole;
// While the pointer is above or below the list, the selection steps one line per 50 ms tick.
constexpr int kAutoScrollMs = 50;

// Left and Right act like Up and Down when moving lines.
bool IsUpKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Left;
}
bool IsDownKey(int key) {
    return key == Qt::Key_Down || key == Qt::Key_Right;
}
// Keys the dialog itself answers (default button, Cancel); the list never swallows them.
bool IsDialogKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

// An all-ones pointer, like the list box's -1: only compared, never dereferenced.
void* const ReorderListBox::kNoLine =
    reinterpret_cast<void*>(~std::uintptr_t{0}); // NOLINT(performance-no-int-to-ptr)

// Qt's own drag and drop and editing stay off: reordering is done entirely by the mouse and key
// handlers below.
ReorderListBox::ReorderListBox(QWidget* parent, int controlId) : QListWidget(parent) {
    setProperty("controlId", controlId);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUniformItemSizes(true);
    autoScroll_.setInterval(kAutoScrollMs);
    connect(&autoScroll_, &QTimer::timeout, this, &ReorderListBox::AutoScrollStep);
}

// A list destroyed in the middle of a drag still pops the cursor it pushed.
ReorderListBox::~ReorderListBox() {
    if (cursorSaved_) {
        QGuiApplication::restoreOverrideCursor();
    }
}

QString ReorderListBox::Text(int line) const {
    const QListWidgetItem* it = item(line);
    return it != nullptr ? it->text() : QString();
}

// An out-of-range line gives kNoLine, so a line whose pointer is null stays distinguishable from
// no line at all.
void* ReorderListBox::Datum(int line) const {
    const QListWidgetItem* it = item(line);
    return it != nullptr ? it->data(kDatumRole).value<void*>() : kNoLine;
}

void ReorderListBox::SetDatum(int line, void* datum) {
    if (QListWidgetItem* it = item(line)) {
        it->setData(kDatumRole, QVariant::fromValue(datum));
    }
}

// A negative or too-large line appends: InsertLine(-1, ...) on a three-line list lands at row 3,
// which is returned.
int ReorderListBox::InsertLine(int line, const QString& text, void* datum) {
    auto owned = std::make_unique<QListWidgetItem>(text);
    owned->setData(kDatumRole, QVariant::fromValue(datum));
    QListWidgetItem* it = owned.release(); // the list owns its items
    if (line < 0 || line > count()) {
        line = count();
    }
    insertItem(line, it);
    return row(it);
}

void ReorderListBox::RemoveLine(int line) {
    std::unique_ptr<QListWidgetItem> gone(takeItem(line));
}

int ReorderListBox::Selection() const {
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? -1 : row(chosen.constFirst());
}

// Any out-of-range line, -1 included, clears the selection instead.
void ReorderListBox::Select(int line) {
    if (line >= 0 && line < count()) {
        setCurrentRow(line);
        scrollToItem(item(line));
    } else {
        setCurrentRow(-1);
        clearSelection();
    }
}

int ReorderListBox::FindDatum(const void* datum) const {
    for (int i = 0; i < count(); ++i) {
        if (Datum(i) == datum) {
            return i;
        }
    }
    return -1;
}

// After the take the list is one line shorter, so to is clamped to the remaining rows: moving 0 to
// 4 in five lines puts the item last, at row 4. Returns -1 for an invalid from; painting is off
// between the take and the insert.
int ReorderListBox::MoveItem(int from, int to) {
    if (from < 0 || from >= count()) {
        return -1;
    }
    setUpdatesEnabled(false);
    QListWidgetItem* moving = takeItem(from); // keeps its text and datum
    insertItem(std::clamp(to, 0, count()), moving);
    const int at = row(moving);
    setUpdatesEnabled(true);
    return at;
}

bool ReorderListBox::CanBeginDrag(int line, QPoint point) {
    const QListWidgetItem* it = item(line);
    if (it == nullptr) {
        return false;
    }
    const QRect lineRect = visualItemRect(it);
    if (!lineRect.contains(point)) {
        return false;
    }
    // startRect_ is the 5 by 5 box centred on the press, clipped to the line: a press at (10, 20)
    // gives (8, 18) to (12, 22).
    startRect_ = QRect(point - QPoint(2, 2), point + QPoint(2, 2)) & lineRect;
    return true;
}

bool ReorderListBox::BeginDrag(QPoint point) {
    // Moves within the press box do not start a drag, and neither does any move in a list of fewer
    // than two lines.
    if (startRect_.contains(point) || count() < 2) {
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::SizeVerCursor);
    cursorSaved_ = true;
    return true;
}

void ReorderListBox::EndDrag() {
    if (cursorSaved_) {
        QGuiApplication::restoreOverrideCursor();
        cursorSaved_ = false;
    }
}

void ReorderListBox::SetGrayed(bool grayed) {
    if (grayed) {
        // While dragging, the text takes the disabled colour on a white base; the saved palette
        // comes back when the list is ungrayed.
        savedPalette_ = palette();
        QPalette gray = savedPalette_;
        gray.setColor(QPalette::Text, gray.color(QPalette::Disabled, QPalette::Text));
        gray.setColor(QPalette::Base, Qt::white);
        setPalette(gray);
    } else {
        setPalette(savedPalette_);
    }
}

void ReorderListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    // The selection before and after the press is compared, so SelChange fires only when the press
    // really changed it.
    const int before = Selection();
    QListWidget::mousePressEvent(event);
    dragIndex_ = Selection();
    // A drag is armed only with reordering on and a press inside the selected line.
    armed_ = reorderEnabled_ && dragIndex_ >= 0 && CanBeginDrag(dragIndex_, event->pos());
    if (Selection() != before) {
        emit SelChange();
    }
}

void ReorderListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    // With the button held, the base class's move handling is bypassed: TrackTo selects by pointer
    // position and FollowSelection drags the item along.
    const int before = Selection();
    if (armed_ && BeginDrag(event->pos())) {
        armed_ = false;
        dragging_ = true;
        SetGrayed(true);
    }
    TrackTo(event->pos());
    FollowSelection();
    if (Selection() != before) {
        emit SelChange();
    }
}

void ReorderListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        // A plain list would now select the line under the pointer (a press on the line that
        // was already selected leaves the choice to the release), and below the list that is a
        // line scrolled out of sight. After a drop the dropped line is the selection.
        const int dropped = dragIndex_;
        // The base release never runs on this path, so the view's own state is reset by hand.
        setState(NoState);
        CancelDrag();
        if (dropped >= 0 && Selection() != dropped) {
            Select(dropped);
            emit SelChange();
        }
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        CancelDrag();
    }
}

void ReorderListBox::hideEvent(QHideEvent* event) {
    // Hiding mid-drag ends the drag, so the timer, the cursor and the gray look do not outlive it.
    CancelDrag();
    QListWidget::hideEvent(event);
}

void ReorderListBox::CancelDrag() {
    // EndDrag comes before ungraying, so an EntryListBox has its last line back before the palette
    // is restored.
    autoScroll_.stop();
    autoScrollDirection_ = 0;
    if (dragging_) {
        const int selected = Selection();
        EndDrag();
        // Appending a line may shift nothing above it, but keep the dragged line selected.
        if (selected >= 0 && Selection() != selected) {
            Select(selected);
        }
        SetGrayed(false);
        viewport()->update();
    }
    armed_ = false;
    dragging_ = false;
}

// The list's own tracking while the button is held: the line under the pointer becomes the
// selection; above or below the list the auto-scroll timer takes over.
void ReorderListBox::TrackTo(QPoint point) {
    const QRect area = viewport()->rect();
    // Example: with a viewport from y 0 to 199, y -5 scrolls up, y 250 scrolls down, and y 80
    // selects the line under the pointer.
    if (point.y() < area.top()) {
        autoScrollDirection_ = -1;
    } else if (point.y() > area.bottom()) {
        autoScrollDirection_ = 1;
    } else {
        autoScrollDirection_ = 0;
    }
    if (autoScrollDirection_ != 0) {
        if (!autoScroll_.isActive()) {
            autoScroll_.start();
        }
        return;
    }
    autoScroll_.stop();
    if (count() == 0) {
        return;
    }
    // Looking in the viewport's middle column finds a line even when the pointer is left or right
    // of the list.
    int line = indexAt(QPoint(area.center().x(), point.y())).row();
    if (line < 0) {
        // Below the last line the last line stays under the pointer.
        const QRect last = visualItemRect(item(count() - 1));
        if (point.y() > last.bottom()) {
            line = count() - 1;
        }
    }
    if (line >= 0 && line != Selection()) {
        Select(line);
    }
}

void ReorderListBox::FollowSelection() {
    const int selected = Selection();
    if (!dragging_ || selected < 0 || selected == dragIndex_) {
        return;
    }
    dragIndex_ = MoveItem(dragIndex_, selected);
    Select(dragIndex_);
    viewport()->update();
}

void ReorderListBox::AutoScrollStep() {
    if (autoScrollDirection_ == 0 || count() == 0) {
        autoScroll_.stop();
        return;
    }
    const int before = Selection();
    const int from = before >= 0 ? before : 0;
    const int line = std::clamp(from + autoScrollDirection_, 0, count() - 1);
    if (line != before) {
        Select(line);
    }
    FollowSelection();
    if (Selection() != before) {
        emit SelChange();
    }
}

bool ReorderListBox::ShiftHeld(const QKeyEvent* event) const {
    return (event->modifiers() & Qt::ShiftModifier) != 0;
}

void ReorderListBox::DefaultKeyPress(QKeyEvent* event) {
    const int before = Selection();
    QListWidget::keyPressEvent(event);
    if (Selection() != before) {
        emit SelChange();
    }
}

void ReorderListBox::keyPressEvent(QKeyEvent* event) {
    if (!reorderEnabled_ || !ShiftHeld(event)) {
        DefaultKeyPress(event);
        return;
    }
    const int key = event->key();
    // Any other shifted key is accepted below and never reaches the base list; only the arrows
    // move a line.
    if (IsDialogKey(key)) {
        event->ignore();
        return;
    }
    event->accept();
    const int s = Selection();
    if (s < 0) {
        return;
    }
    int target = s;
    if (IsUpKey(key) && s > 0) {
        target = s - 1;
    } else if (IsDownKey(key) && s < count() - 1) {
        target = s + 1;
    }
    if (target == s) {
        return;
    }
    Select(target);
    const int moved = MoveItem(s, target);
    // Taking the selected item out can shift the selection, so the moved line is selected again.
    if (Selection() != moved) {
        Select(moved);
    }
    emit SelChange();
}

EntryListBox::EntryListBox(QWidget* parent, int controlId) : ReorderListBox(parent, controlId) {}

// Only a real pointer counts: a null one marks a line with no entry, and kNoLine marks no line at
// all.
bool EntryListBox::HoldsEntry(int line) const {
    void* datum = Datum(line);
    return datum != nullptr && datum != kNoLine;
}

bool EntryListBox::CanBeginDrag(int line, QPoint point) {
    return ReorderListBox::CanBeginDrag(line, point) && Datum(line) != nullptr;
}

bool EntryListBox::BeginDrag(QPoint point) {
    // Needs at least three lines; the last line is taken out for the drag so entries cannot be
    // dropped onto or past it, and the selection is set again afterwards.
    if (count() < 3 || !ReorderListBox::BeginDrag(point)) {
        return false;
    }
    const int selected = Selection();
    RemoveLine(count() - 1);
    if (selected >= 0 && selected < count()) {
        Select(selected);
    }
    return true;
}

void EntryListBox::EndDrag() {
    // Puts the last line back before the base class restores the cursor.
    AppendBlankLine();
    ReorderListBox::EndDrag();
}

void EntryListBox::keyPressEvent(QKeyEvent* event) {
    if (!ReorderEnabled() || !ShiftHeld(event)) {
        ReorderListBox::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const int s = Selection();
    const bool onEntry = s >= 0 && Datum(s) != nullptr;
    bool pass = false;
    if (IsUpKey(key)) {
        pass = onEntry;
    } else if (IsDownKey(key)) {
        pass = onEntry && s != Count() - 2;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    if (pass) {
        ReorderListBox::keyPressEvent(event);
    } else {
        event->accept();
    }
}

} // namespace qs
