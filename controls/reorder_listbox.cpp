#include "controls/reorder_listbox.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace qs {

namespace {

constexpr int kAutoScrollMs = 50;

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
bool ShiftHeld(const QKeyEvent* event) {
    return (event->modifiers() & Qt::ShiftModifier) != 0;
}

} // namespace

ReorderListBox::ReorderListBox(QWidget* parent, int controlId) : QListView(parent) {
    setProperty("controlId", controlId);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUniformItemSizes(true);
    autoScroll_.setInterval(kAutoScrollMs);
    connect(&autoScroll_, &QTimer::timeout, this, &ReorderListBox::AutoScrollStep);
}

ReorderListBox::~ReorderListBox() {
    if (cursorSaved_) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void ReorderListBox::SetLines(ReorderModel* lines) {
    CancelDrag();
    disconnect(linesGone_);
    lines_ = lines;
    setModel(lines);
    if (lines != nullptr) {
        linesGone_ = connect(lines, &QObject::destroyed, this, [this] { lines_ = nullptr; });
    }
}

QRect ReorderListBox::LineRect(int line) const {
    if (lines_ == nullptr || line < 0 || line >= Count()) {
        return QRect();
    }
    return visualRect(lines_->index(line, 0));
}

int ReorderListBox::Selection() const {
    if (lines_ == nullptr || selectionModel() == nullptr) {
        return -1;
    }
    const QModelIndexList chosen = selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? -1 : chosen.constFirst().row();
}

void ReorderListBox::Select(int line) {
    if (lines_ == nullptr || selectionModel() == nullptr) {
        return;
    }
    if (line >= 0 && line < Count()) {
        const QModelIndex at = lines_->index(line, 0);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        scrollTo(at);
    } else {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        clearSelection();
    }
}

int ReorderListBox::MoveItem(int from, int to) {
    if (lines_ == nullptr) {
        return -1;
    }
    setUpdatesEnabled(false);
    const int at = lines_->MoveLine(from, to);
    setUpdatesEnabled(true);
    return at;
}

bool ReorderListBox::CanBeginDrag(int line, QPoint point) {
    if (lines_ == nullptr || !lines_->IsMovable(line)) {
        return false;
    }
    const QRect lineRect = LineRect(line);
    if (!lineRect.contains(point)) {
        return false;
    }
    startRect_ = QRect(point - QPoint(2, 2), point + QPoint(2, 2)) & lineRect;
    return true;
}

// A drag begins once the pointer leaves the few pixels around the press, and only when there
// is another line to trade places with.
bool ReorderListBox::BeginDrag(QPoint point) {
    if (startRect_.contains(point) || lines_ == nullptr || lines_->MovableCount() < 2) {
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::SizeVerCursor);
    cursorSaved_ = true;
    ShowPinnedLines(false);
    return true;
}

void ReorderListBox::EndDrag() {
    ShowPinnedLines(true);
    if (cursorSaved_) {
        QGuiApplication::restoreOverrideCursor();
        cursorSaved_ = false;
    }
}

// While a line is dragged the pinned lines are out of sight, so nothing seems to go below them.
void ReorderListBox::ShowPinnedLines(bool shown) {
    if (lines_ == nullptr) {
        return;
    }
    for (int line = lines_->MovableCount(); line < Count(); ++line) {
        setRowHidden(line, !shown);
    }
}

int ReorderListBox::LastReachableLine() const {
    if (lines_ == nullptr) {
        return -1;
    }
    return (dragging_ ? lines_->MovableCount() : Count()) - 1;
}

void ReorderListBox::SetGrayed(bool grayed) {
    if (grayed) {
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
        QListView::mousePressEvent(event);
        return;
    }
    const int before = Selection();
    QListView::mousePressEvent(event);
    dragIndex_ = Selection();
    armed_ = reorderEnabled_ && dragIndex_ >= 0 && CanBeginDrag(dragIndex_, event->pos());
    if (Selection() != before) {
        emit SelChange();
    }
}

void ReorderListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QListView::mouseMoveEvent(event);
        return;
    }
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
        setState(NoState);
        CancelDrag();
        if (dropped >= 0 && Selection() != dropped) {
            Select(dropped);
            emit SelChange();
        }
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        CancelDrag();
    }
}

void ReorderListBox::hideEvent(QHideEvent* event) {
    CancelDrag();
    QListView::hideEvent(event);
}

void ReorderListBox::CancelDrag() {
    autoScroll_.stop();
    autoScrollDirection_ = 0;
    if (dragging_) {
        const int selected = Selection();
        EndDrag();
        // Showing the pinned lines again shifts nothing above them; keep the dragged line
        // selected all the same.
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
    const int last = LastReachableLine();
    if (last < 0) {
        return;
    }
    int line = indexAt(QPoint(area.center().x(), point.y())).row();
    if (line < 0 && point.y() > LineRect(last).bottom()) {
        // Below the last line the last line stays under the pointer.
        line = last;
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
    const int moved = MoveItem(dragIndex_, selected);
    if (moved >= 0) {
        dragIndex_ = moved;
    }
    Select(dragIndex_);
    viewport()->update();
}

void ReorderListBox::AutoScrollStep() {
    const int last = LastReachableLine();
    if (autoScrollDirection_ == 0 || last < 0) {
        autoScroll_.stop();
        return;
    }
    const int before = Selection();
    const int from = before >= 0 ? before : 0;
    const int line = std::clamp(from + autoScrollDirection_, 0, last);
    if (line != before) {
        Select(line);
    }
    FollowSelection();
    if (Selection() != before) {
        emit SelChange();
    }
}

void ReorderListBox::DefaultKeyPress(QKeyEvent* event) {
    const int before = Selection();
    QListView::keyPressEvent(event);
    if (Selection() != before) {
        emit SelChange();
    }
}

// Shift with an arrow key moves the selected line one place; other keys with Shift do nothing,
// so Shift+End cannot wander off while the user means to move a line.
void ReorderListBox::keyPressEvent(QKeyEvent* event) {
    if (!reorderEnabled_ || !ShiftHeld(event)) {
        DefaultKeyPress(event);
        return;
    }
    const int key = event->key();
    if (IsDialogKey(key)) {
        event->ignore();
        return;
    }
    event->accept();
    const int s = Selection();
    if (lines_ == nullptr || !lines_->IsMovable(s)) {
        return;
    }
    int target = s;
    if (IsUpKey(key) && s > 0) {
        target = s - 1;
    } else if (IsDownKey(key) && s < lines_->MovableCount() - 1) {
        target = s + 1;
    }
    if (target == s) {
        return;
    }
    // The line keeps its selection as it moves; selecting it again brings it into sight.
    Select(MoveItem(s, target));
    emit SelChange();
}

} // namespace qs
