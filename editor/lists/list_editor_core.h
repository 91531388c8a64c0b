// What the list editors do to their list and its lines, apart from any widget: which entry the
// fields belong to, how the fields are stored when the user moves on, what Insert, Delete and
// Close do to the lines and to the list of entries. The dialogs supply the lines (their list
// box) and the fields (ListEditorFields); tests supply plain stand-ins.
#pragma once

#include "project/project.h"

#include <QString>
#include <memory>
#include <vector>

namespace qs {

// The lines of a list editor. Each line refers to its entry, except a blank line at the end.
template <class T>
class LineStore {
public:
    LineStore() = default;
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;
    LineStore(LineStore&&) = delete;
    LineStore& operator=(LineStore&&) = delete;
    virtual ~LineStore() = default;

    virtual int LineCount() const = 0;
    // nullptr for the blank line and for a position that holds no line.
    virtual T* LineEntry(int line) const = 0;
    // Inserts a line for `entry` at `line`, above the blank line (-1 or past the entries puts
    // it last among them); answers the line's position.
    virtual int InsertEntryLine(int line, const QString& text, T& entry) = 0;
    virtual void AppendBlankLine() = 0;
    // Removes an entry's line.
    virtual void RemoveEntryLine(int line) = 0;
    // The selected line or -1; selecting from here never reports a selection change.
    virtual int SelectedLine() const = 0;
    virtual void SelectLine(int line) = 0;
    virtual void SetLinesRedraw(bool /*on*/) {}
};

// The dialog's part: its fields, buttons and counter, and what its list of entries allows.
template <class T>
class ListEditorFields {
public:
    ListEditorFields() = default;
    ListEditorFields(const ListEditorFields&) = delete;
    ListEditorFields& operator=(const ListEditorFields&) = delete;
    ListEditorFields(ListEditorFields&&) = delete;
    ListEditorFields& operator=(ListEditorFields&&) = delete;
    virtual ~ListEditorFields() = default;

    // The text a line shows for an entry (its name, or a disk's label).
    virtual QString EntryText(const T& entry) const = 0;
    // Whether the name field holds text.
    virtual bool HasName() const = 0;
    // Whether the fields can be stored now; a field that refuses shows its own message.
    virtual bool FieldsAcceptable() { return true; }
    // Copies the fields into an entry of the list.
    virtual void StoreFields(T& entry) = 0;
    // Copies the fields into a new entry, just before it joins the list.
    virtual void StoreNewFields(T& entry) { StoreFields(entry); }
    virtual void LoadFields(const T& entry) = 0;
    virtual void UpdateButtons() = 0;
    virtual void ShowCount(int entries) = 0;
    // Checks run before Insert and Delete; they show their own message when they refuse.
    virtual bool MayInsert() { return true; }
    virtual bool MayDelete(const T& /*entry*/) { return true; }
    // The entry is about to be freed: whatever else points at it lets go.
    virtual void Forget(const T& /*entry*/) {}
};

template <class T>
class ListEditorCore {
public:
    ListEditorCore(OwningList<T>& list, LineStore<T>& lines, ListEditorFields<T>& fields)
        : list_(list), lines_(lines), fields_(fields) {}

    // Fills the lines with the list's entries in order, then a blank line when `blankLine`;
    // selects line 0 and shows its entry.
    void Setup(bool blankLine);
    // The user selected another line.
    void SelectionChanged();
    // Stores the fields into `entry` and refreshes its line in place. An empty name stores
    // nothing.
    void CommitItem(T* entry);
    // A new entry from the fields, before the selected line. It joins the list at once, at
    // the end; Close gives it its line's place.
    void Insert();
    // Frees the selected entry, takes it out of the list and removes its line.
    void Delete();
    // Stores the fields and puts the list into line order.
    void Close();

    T* Current() const { return current_; }
    // The entry of the selected line, or nullptr (nothing selected, or the blank line).
    T* SelectedEntry() const { return lines_.LineEntry(lines_.SelectedLine()); }
    // Number of lines that hold entries.
    int EntryCount() const;

private:
    int FindLine(const T* entry) const;
    void TakeSelection();

    OwningList<T>& list_;
    LineStore<T>& lines_;
    ListEditorFields<T>& fields_;
    T* current_ = nullptr;
};

template <class T>
int ListEditorCore<T>::FindLine(const T* entry) const {
    for (int i = 0; i < lines_.LineCount(); ++i) {
        if (lines_.LineEntry(i) == entry) {
            return i;
        }
    }
    return -1;
}

template <class T>
int ListEditorCore<T>::EntryCount() const {
    int entries = 0;
    for (int i = 0; i < lines_.LineCount(); ++i) {
        if (lines_.LineEntry(i) != nullptr) {
            ++entries;
        }
    }
    return entries;
}

template <class T>
void ListEditorCore<T>::TakeSelection() {
    current_ = SelectedEntry();
    if (current_ != nullptr) {
        fields_.LoadFields(*current_);
    }
}

template <class T>
void ListEditorCore<T>::Setup(bool blankLine) {
    fields_.ShowCount(list_.Count());
    for (T& entry : list_) {
        lines_.InsertEntryLine(-1, fields_.EntryText(entry), entry);
    }
    if (blankLine) {
        lines_.AppendBlankLine();
    }
    lines_.SelectLine(0);
    TakeSelection();
    fields_.UpdateButtons();
}

template <class T>
void ListEditorCore<T>::SelectionChanged() {
    CommitItem(current_);
    TakeSelection();
    fields_.UpdateButtons();
}

template <class T>
void ListEditorCore<T>::CommitItem(T* entry) {
    if (!fields_.HasName() || entry == nullptr) {
        return;
    }
    if (!fields_.FieldsAcceptable()) {
        return;
    }
    fields_.StoreFields(*entry);
    const int line = FindLine(entry);
    if (line < 0) {
        return;
    }
    // Re-make the line so a changed name shows where the entry stands.
    lines_.SetLinesRedraw(false);
    const int selected = lines_.SelectedLine();
    lines_.RemoveEntryLine(line);
    lines_.InsertEntryLine(line, fields_.EntryText(*entry), *entry);
    lines_.SelectLine(selected);
    lines_.SetLinesRedraw(true);
}

template <class T>
void ListEditorCore<T>::Insert() {
    if (!fields_.MayInsert()) {
        return;
    }
    const int selected = lines_.SelectedLine();
    const int at = selected >= 0 ? selected : 0;
    if (!fields_.FieldsAcceptable()) {
        return;
    }
    auto made = std::make_unique<T>();
    fields_.StoreNewFields(*made);
    T& entry = list_.Append(std::move(made));
    const int line = lines_.InsertEntryLine(at, fields_.EntryText(entry), entry);
    fields_.ShowCount(EntryCount());
    // The line that was selected stays selected; the fields show its own values again, or
    // keep their text when it is the blank line so similar entries can follow.
    lines_.SelectLine(line + 1);
    TakeSelection();
    fields_.UpdateButtons();
}

template <class T>
void ListEditorCore<T>::Delete() {
    const int selected = lines_.SelectedLine();
    T* entry = lines_.LineEntry(selected);
    if (entry == nullptr || !fields_.MayDelete(*entry)) {
        return;
    }
    lines_.RemoveEntryLine(selected);
    if (current_ == entry) {
        current_ = nullptr;
    }
    fields_.Forget(*entry);
    list_.Remove(entry);
    fields_.ShowCount(EntryCount());
    lines_.SelectLine(selected < lines_.LineCount() ? selected : -1);
    TakeSelection();
    fields_.UpdateButtons();
}

template <class T>
void ListEditorCore<T>::Close() {
    CommitItem(SelectedEntry());
    std::vector<T*> order;
    order.reserve(static_cast<std::size_t>(lines_.LineCount()));
    for (int i = 0; i < lines_.LineCount(); ++i) {
        if (T* entry = lines_.LineEntry(i)) {
            order.push_back(entry);
        }
    }
    list_.SetOrder(order);
}

} // namespace qs
