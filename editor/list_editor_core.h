// What the list editors do to their list and its lines, apart from any widget: which entry the
// fields belong to, how the fields are stored when the user moves on, what Insert, Delete and
// Close do. The dialogs supply the lines (their list box) and the fields (ListEditorFields);
// tests supply plain stand-ins.
#pragma once

#include <QString>
#include <vector>

namespace qs {

// The lines of a list editor. Each line carries its entry's address; a blank line carries
// nullptr.
class LineStore {
public:
    virtual ~LineStore() = default;
    virtual int LineCount() const = 0;
    // nullptr for the blank line and for a position that holds no line.
    virtual void* LineEntry(int line) const = 0;
    // Inserts at `line` (-1 or past the end appends); answers the line's position.
    virtual int InsertEntryLine(int line, const QString& text, void* entry) = 0;
    virtual void RemoveEntryLine(int line) = 0;
    // The selected line or -1; selecting from here never reports a selection change.
    virtual int SelectedLine() const = 0;
    virtual void SelectLine(int line) = 0;
    virtual void SetLinesRedraw(bool /*on*/) {}
};

// The dialog's part: its fields, buttons and counter, and what its list of entries allows.
class ListEditorFields {
public:
    virtual ~ListEditorFields() = default;
    // The text a line shows for an entry (its name, or a disk's label).
    virtual QString EntryText(const void* entry) const = 0;
    // Whether the name field holds text.
    virtual bool HasName() const = 0;
    // Stores the fields into `entry`, or into a new entry added to the project when `entry`
    // is nullptr. nullptr when the fields are not acceptable (nothing changed then).
    virtual void* StoreFields(void* entry) = 0;
    virtual void LoadFields(const void* entry) = 0;
    virtual void UpdateButtons() = 0;
    virtual void ShowCount(int entries) = 0;
    // Checks run before Insert and Delete; they show their own message when they refuse.
    virtual bool MayInsert() { return true; }
    virtual bool MayDelete(const void* /*entry*/) { return true; }
    // Frees the entry and takes it out of the project.
    virtual void DeleteEntry(void* entry) = 0;
    // Puts the project's list into this order of entries.
    virtual void ApplyOrder(const std::vector<void*>& order) = 0;
};

class ListEditorCore {
public:
    ListEditorCore(LineStore& lines, ListEditorFields& fields) : lines_(lines), fields_(fields) {}

    // Fills the lines with `entries` in order, then a blank line when `blankLine`; selects
    // line 0 and shows its entry.
    void Setup(const std::vector<void*>& entries, bool blankLine);
    // The user selected another line.
    void SelectionChanged();
    // Stores the fields into `entry` and refreshes its line in place. An empty name stores
    // nothing.
    void CommitItem(void* entry);
    // A new entry from the fields, before the selected line.
    void Insert();
    // Frees the selected entry and removes its line.
    void Delete();
    // Stores the fields and puts the project's list into line order.
    void Close();

    void* Current() const { return current_; }
    // The entry of the selected line, or nullptr (nothing selected, or the blank line).
    void* SelectedEntry() const;
    // Number of lines that hold entries.
    int EntryCount() const;

private:
    void TakeSelection();

    LineStore& lines_;
    ListEditorFields& fields_;
    void* current_ = nullptr;
};

} // namespace qs
