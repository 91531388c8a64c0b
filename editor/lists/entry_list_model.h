// The lines of a list editor as a typed model over the project's list of entries: each line
// refers to one entry of the list, in the order the user gives them, and a list that takes new
// entries ends in a blank line standing for the next one. The list box moves the lines; the
// list itself takes their order when the dialog closes.
#pragma once

#include "controls/reorder_model.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <vector>

namespace qs {

template <class T>
class EntryListModel final : public ReorderModel {
public:
    explicit EntryListModel(QObject* parent = nullptr) : ReorderModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : EntryLines() + (blankLine_ ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return QVariant();
        }
        const int line = index.row();
        return line < EntryLines() ? lines_[static_cast<std::size_t>(line)].text : QString();
    }

    // The entry a line refers to; nullptr for the blank line and for a position outside.
    T* EntryFromIndex(const QModelIndex& index) const {
        return index.isValid() ? EntryAt(index.row()) : nullptr;
    }
    T* EntryAt(int line) const {
        return line >= 0 && line < EntryLines() ? lines_[static_cast<std::size_t>(line)].entry
                                                : nullptr;
    }
    // A line for `entry` at `line`, which is kept above the blank line (-1 appends there too);
    // answers its position.
    int InsertEntry(int line, const QString& text, T& entry) {
        if (line < 0 || line > EntryLines()) {
            line = EntryLines();
        }
        beginInsertRows(QModelIndex(), line, line);
        lines_.insert(lines_.begin() + line, Line{text, &entry});
        endInsertRows();
        return line;
    }
    // Removes an entry's line; the blank line stays.
    void RemoveEntryLine(int line) {
        if (line < 0 || line >= EntryLines()) {
            return;
        }
        beginRemoveRows(QModelIndex(), line, line);
        lines_.erase(lines_.begin() + line);
        endRemoveRows();
    }
    bool HasBlankLine() const { return blankLine_; }
    void SetBlankLine(bool shown) {
        if (shown == blankLine_) {
            return;
        }
        const int at = EntryLines();
        if (shown) {
            beginInsertRows(QModelIndex(), at, at);
            blankLine_ = true;
            endInsertRows();
        } else {
            beginRemoveRows(QModelIndex(), at, at);
            blankLine_ = false;
            endRemoveRows();
        }
    }

protected:
    int PinnedLines() const override { return blankLine_ ? 1 : 0; }
    void MoveStoredLine(int from, int to) override {
        const auto first = lines_.begin();
        if (from < to) {
            std::rotate(first + from, first + from + 1, first + to + 1);
        } else {
            std::rotate(first + to, first + from, first + from + 1);
        }
    }

private:
    struct Line {
        QString text;
        T* entry = nullptr;
    };

    int EntryLines() const { return static_cast<int>(lines_.size()); }

    std::vector<Line> lines_;
    bool blankLine_ = false;
};

} // namespace qs
