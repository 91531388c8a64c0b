// List boxes whose lines the user can rearrange: drag a line with the mouse, or move it one
// place at a time with Shift and an arrow key. The lines are a ReorderModel's: the box shows
// them, tracks the selection and asks the model to move a line, so whatever a line stands for
// travels with it in the model's own type. After a drop the dropped line is the selection.
#pragma once

#include "controls/reorder_model.h"

#include <QListView>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QTimer>

namespace qs {

class ReorderListBox : public QListView {
    Q_OBJECT

public:
    explicit ReorderListBox(QWidget* parent = nullptr, int controlId = 0);
    ~ReorderListBox() override;

    // The lines shown; nullptr shows none. A model that goes away takes its lines with it.
    void SetLines(ReorderModel* lines);
    ReorderModel* Lines() const { return lines_; }

    int Count() const { return lines_ != nullptr ? lines_->LineCount() : 0; }
    QString Text(int line) const { return lines_ != nullptr ? lines_->LineText(line) : QString(); }
    // Where a line is drawn in the viewport; empty for a hidden line or no line.
    QRect LineRect(int line) const;
    // The selected line, or -1. Selecting from the program never notifies the parent.
    int Selection() const;
    void Select(int line);

    void SetReorder(bool enabled) { reorderEnabled_ = enabled; }
    bool ReorderEnabled() const { return reorderEnabled_; }
    bool IsDragging() const { return dragging_; }
    // Moves the line at `from` to `to` (see ReorderModel::MoveLine); answers its new position.
    int MoveItem(int from, int to);

signals:
    // The user changed the selection (click, tracking, keys) or moved the selected line with
    // the keyboard. Changes made by the program are not reported.
    void SelChange();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool CanBeginDrag(int line, QPoint point);
    bool BeginDrag(QPoint point);
    void EndDrag();
    void ShowPinnedLines(bool shown);
    // The last line the pointer can reach: while dragging, the last one that moves.
    int LastReachableLine() const;
    void TrackTo(QPoint point);
    void FollowSelection();
    void AutoScrollStep();
    void SetGrayed(bool grayed);
    void CancelDrag();
    // What the key handling of a plain list does, reporting a changed selection.
    void DefaultKeyPress(QKeyEvent* event);

    ReorderModel* lines_ = nullptr;
    QMetaObject::Connection linesGone_;
    bool reorderEnabled_ = true;
    bool armed_ = false;
    bool dragging_ = false;
    int dragIndex_ = -1;
    QRect startRect_;
    bool cursorSaved_ = false;
    QPalette savedPalette_;
    QTimer autoScroll_;
    int autoScrollDirection_ = 0;
};

} // namespace qs
