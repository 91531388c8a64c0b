// List boxes whose lines the user can rearrange: drag a line with the mouse, or move it one
// place at a time with Shift and an arrow key. Each line carries an opaque datum that travels
// with it: the datum is the line item's own datum, so it mirrors the item and nothing else keeps
// it. The list editors keep an entry's address there and read it back typed (EntryListBox), so
// this is the one place where an entry is held untyped.
#pragma once

#include <QListWidget>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QTimer>

namespace qs {

class ReorderListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ReorderListBox(QWidget* parent = nullptr, int controlId = 0);
    ~ReorderListBox() override;

    // Lines and their data. A datum of nullptr marks a blank line; Datum of a position that
    // holds no line answers kNoLine.
    static void* const kNoLine;
    int Count() const { return count(); }
    QString Text(int line) const;
    void* Datum(int line) const;
    void SetDatum(int line, void* datum);
    // Inserts a line at `line` (-1 or past the end appends) and answers its position.
    int InsertLine(int line, const QString& text, void* datum);
    void RemoveLine(int line);
    // The selected line, or -1. Selecting from the program never notifies the parent.
    int Selection() const;
    void Select(int line);
    // Finds the line that carries `datum`, or -1.
    int FindDatum(const void* datum) const;

    virtual void SetReorder(bool enabled) { reorderEnabled_ = enabled; }
    bool ReorderEnabled() const { return reorderEnabled_; }
    virtual bool IsDragging() const { return dragging_; }
    // Moves the line at `from`, with its text and datum, to `to`; answers its new position.
    virtual int MoveItem(int from, int to);

signals:
    // The user changed the selection (click, tracking, keys) or moved the selected line with
    // the keyboard. Changes made by the program are not reported.
    void SelChange();

protected:
    virtual bool CanBeginDrag(int line, QPoint point);
    virtual bool BeginDrag(QPoint point);
    virtual void EndDrag();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // What the key handling of a plain list does, reporting a changed selection.
    void DefaultKeyPress(QKeyEvent* event);
    bool ShiftHeld(const QKeyEvent* event) const;

private:
    void TrackTo(QPoint point);
    void FollowSelection();
    void AutoScrollStep();
    void SetGrayed(bool grayed);
    void CancelDrag();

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

// The list of a list editor: it ends in a blank line that stands for a new entry and never
// moves; during a drag the blank line is taken away so nothing can be dropped below it.
class EntryListBox : public ReorderListBox {
    Q_OBJECT

public:
    explicit EntryListBox(QWidget* parent = nullptr, int controlId = 0);

    void AppendBlankLine() { InsertLine(-1, QString(), nullptr); }

    // A line for `entry` at `line` (-1 or past the end appends); answers its position.
    template <class T>
    int InsertEntry(int line, const QString& text, T* entry) {
        return InsertLine(line, text, static_cast<void*>(entry));
    }
    // The entry of a line made by InsertEntry<T>; nullptr for the blank line and for a position
    // that holds no line.
    template <class T>
    T* EntryAt(int line) const {
        void* datum = Datum(line);
        return datum == kNoLine ? nullptr : static_cast<T*>(datum);
    }
    // Whether the line holds an entry (it is neither the blank line nor missing).
    bool HoldsEntry(int line) const;

protected:
    bool CanBeginDrag(int line, QPoint point) override;
    bool BeginDrag(QPoint point) override;
    void EndDrag() override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace qs
