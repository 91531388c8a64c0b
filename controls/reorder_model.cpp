#include "controls/reorder_model.h"

#include <algorithm>

namespace qs {

QString ReorderModel::LineText(int line) const {
    if (line < 0 || line >= LineCount()) {
        return QString();
    }
    return data(index(line, 0), Qt::DisplayRole).toString();
}

int ReorderModel::MoveLine(int from, int to) {
    if (!IsMovable(from)) {
        return -1;
    }
    to = std::clamp(to, 0, MovableCount() - 1);
    if (to == from) {
        return from;
    }
    // The destination counts positions before the move: below the line, one further.
    const int destination = to > from ? to + 1 : to;
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination)) {
        return -1;
    }
    MoveStoredLine(from, to);
    endMoveRows();
    return to;
}

} // namespace qs
