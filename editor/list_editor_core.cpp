/*
 * Works the list editor's rules through the two interfaces only. current_ remembers which entry
 * the fields were last loaded from, so moving to another line first stores the fields into that
 * entry. Close stores the selected entry and hands the line order back to the project.
 */
#include "editor/list_editor_core.h"

namespace qs {

namespace {

int FindLine(const LineStore& lines, const void* entry) {
    for (int i = 0; i < lines.LineCount(); ++i) {
        if (lines.LineEntry(i) == entry) {
            return i;
        }
    }
    return -1;
}

} // namespace

void* ListEditorCore::SelectedEntry() const {
    return lines_.LineEntry(lines_.SelectedLine());
}

// Counts only lines that hold an entry, so the blank line is left out: 3 entries plus the blank
// line give 3.
int ListEditorCore::EntryCount() const {
    int entries = 0;
    for (int i = 0; i < lines_.LineCount(); ++i) {
        if (lines_.LineEntry(i) != nullptr) {
            ++entries;
        }
    }
    return entries;
}

// On the blank line the fields are not loaded, so their text stays there for a new entry.
void ListEditorCore::TakeSelection() {
    current_ = SelectedEntry();
    if (current_ != nullptr) {
        fields_.LoadFields(current_);
    }
}

void ListEditorCore::Setup(const std::vector<void*>& entries, bool blankLine) {
    fields_.ShowCount(static_cast<int>(entries.size()));
    for (void* entry : entries) {
        lines_.InsertEntryLine(-1, fields_.EntryText(entry), entry);
    }
    if (blankLine) {
        lines_.InsertEntryLine(-1, QString(), nullptr);
    }
    lines_.SelectLine(0);
    TakeSelection();
    fields_.UpdateButtons();
}

void ListEditorCore::SelectionChanged() {
    // The fields still hold the previous entry's values; storing them before TakeSelection loads
    // the new line keeps those edits.
    CommitItem(current_);
    TakeSelection();
    fields_.UpdateButtons();
}

void ListEditorCore::CommitItem(void* entry) {
    if (!fields_.HasName() || entry == nullptr) {
        return;
    }
    if (fields_.StoreFields(entry) == nullptr) {
        return;
    }
    const int line = FindLine(lines_, entry);
    if (line < 0) {
        return;
    }
    // Re-make the line so a changed name shows where the entry stands.
    lines_.SetLinesRedraw(false);
    const int selected = lines_.SelectedLine();
    lines_.RemoveEntryLine(line);
    lines_.InsertEntryLine(line, fields_.EntryText(entry), entry);
    lines_.SelectLine(selected);
    lines_.SetLinesRedraw(true);
}

void ListEditorCore::Insert() {
    if (!fields_.MayInsert()) {
        return;
    }
    const int selected = lines_.SelectedLine();
    const int at = selected >= 0 ? selected : 0;
    void* entry = fields_.StoreFields(nullptr);
    if (entry == nullptr) {
        return;
    }
    const int line = lines_.InsertEntryLine(at, fields_.EntryText(entry), entry);
    fields_.ShowCount(EntryCount());
    // The line that was selected stays selected; the fields show its own values again, or
    // keep their text when it is the blank line so similar entries can follow.
    lines_.SelectLine(line + 1);
    TakeSelection();
    fields_.UpdateButtons();
}

void ListEditorCore::Delete() {
    const int selected = lines_.SelectedLine();
    void* entry = lines_.LineEntry(selected);
    if (entry == nullptr || !fields_.MayDelete(entry)) {
        return;
    }
    lines_.RemoveEntryLine(selected);
    // Cleared before DeleteEntry frees the entry, so no later CommitItem stores into it.
    if (current_ == entry) {
        current_ = nullptr;
    }
    fields_.DeleteEntry(entry);
    fields_.ShowCount(EntryCount());
    lines_.SelectLine(selected < lines_.LineCount() ? selected : -1);
    TakeSelection();
    fields_.UpdateButtons();
}

void ListEditorCore::Close() {
    CommitItem(SelectedEntry());
    std::vector<void*> order;
    order.reserve(static_cast<std::size_t>(lines_.LineCount()));
    for (int i = 0; i < lines_.LineCount(); ++i) {
        if (void* entry = lines_.LineEntry(i)) {
            order.push_back(entry);
        }
    }
    fields_.ApplyOrder(order);
}

} // namespace qs
