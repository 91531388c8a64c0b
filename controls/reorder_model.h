// The lines a ReorderListBox shows and rearranges. The model keeps its lines, typed as its owner
// needs them; the list box holds nothing of its own and asks the model to move a line. Texts
// come from data() with Qt::DisplayRole. A model may end in pinned lines that never move (a
// blank line that stands for a new entry): they are never picked up, no line is moved among
// them, and the list box hides them while a line is dragged.
#pragma once

#include <QAbstractListModel>
#include <QString>

namespace qs {

class ReorderModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int LineCount() const { return rowCount(); }
    // The lines from the first up to the pinned ones: those that may move.
    int MovableCount() const { return LineCount() - PinnedLines(); }
    bool IsMovable(int line) const { return line >= 0 && line < MovableCount(); }
    // The text of a line; empty for a position that holds no line.
    QString LineText(int line) const;
    // Moves the movable line `from` to `to`, kept among the movable lines, and answers its new
    // position; answers -1 and changes nothing when `from` is not a movable line. Views keep
    // their selection on the line that moved.
    int MoveLine(int from, int to);

protected:
    // How many of the last lines stay put.
    virtual int PinnedLines() const { return 0; }
    // Puts the stored line `from` at position `to` (both movable); the move is announced around
    // this call.
    virtual void MoveStoredLine(int from, int to) = 0;
};

} // namespace qs
