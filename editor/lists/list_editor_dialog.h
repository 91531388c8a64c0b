// The shared frame of the five list editors: the list of entry names with its counter, the
// name edit, Close and (where the list allows new entries) Insert and Delete. The rules live
// in ListEditorCore, typed by TypedListEditor; the concrete dialogs add their fields.
#pragma once

#include "controls/reorder_listbox.h"
#include "editor/lists/entry_list_model.h"
#include "editor/lists/list_editor_core.h"
#include "editor/widgets/editor_dialog.h"
#include "editor/widgets/field_edit.h"
#include "project/project.h"

#include <QString>

class QGridLayout;
class QScrollArea;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace qs {

// Control identifiers shared by the five dialogs.
namespace ListControl {
inline constexpr int kClose = 1;
inline constexpr int kInsert = 11;
inline constexpr int kDelete = 12;
inline constexpr int kName = 900;
inline constexpr int kList = 910;
inline constexpr int kCounter = 920;
inline constexpr int kDummyDefault = -1;
} // namespace ListControl

// The frame every list editor shares, whatever its entries: widgets, tab order, buttons and
// counter. What the user's actions do to the entries is TypedListEditor's part.
class ListEditorDialog : public EditorDialog {
    Q_OBJECT

public:
    struct Frame {
        int resourceId = 0;
        QString caption;
        QString listLabel;
        bool insertButton = false;
        bool deleteButton = false;
        // An unseen default button takes Enter, so Enter does nothing.
        bool dummyDefault = false;
    };

    ListEditorDialog(QWidget* parent, const Frame& frame);
    ~ListEditorDialog() override;

    ReorderListBox* List() const { return list_; }
    QLineEdit* NameEdit() const { return name_; }
    QPushButton* InsertButton() const { return insert_; }
    QPushButton* DeleteButton() const { return delete_; }
    QLabel* Counter() const { return counter_; }

    // The Close button: refuses while a spin field is not acceptable, then closes.
    void accept() override;
    // Every way of closing ends here: the fields are stored and the list takes line order.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

protected:
    // Where the field area goes: below the list; or below it in a pane that scrolls when the
    // dialog would be taller than the screen (a tall field area at a large scale factor).
    enum class FieldPlacement { Below, BelowScrolling };
    // The concrete dialog's field area. When it is a group box, its mnemonic leads to the name
    // edit inside it.
    void SetFieldArea(QWidget* area, FieldPlacement placement = FieldPlacement::Below);
    // A new edit for a text field: at most 254 characters, scrolling; typed letters lowered on
    // request.
    QLineEdit* MakeEdit(int controlId, bool lowerCase = false);
    // Tab goes from the list to the name, through the fields, then to the buttons.
    void ArrangeTabOrder();

    // Whether the name field holds text.
    bool NameGiven() const;
    // Insert is enabled while the name field holds text, Delete while an entry is selected.
    void RefreshButtons();
    void ShowEntryCount(int entries);

    // Whether the selected line is an entry's (not the blank line).
    virtual bool SelectionHoldsEntry() const = 0;
    // The user's actions, carried out on the entries.
    virtual void OnSelectionChanged() = 0;
    virtual void OnInsert() = 0;
    virtual void OnDelete() = 0;
    virtual void OnClose() = 0;

private:
    ReorderListBox* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QWidget* fieldArea_ = nullptr;
    QScrollArea* fieldPane_ = nullptr; // only for BelowScrolling
};

// The text of an entry's line: its name. A kind of entry without a name brings its own
// overload, found beside the entry's type.
template <class T>
QString LineText(const T& entry) {
    return TextToQt(entry.Name);
}

// The dialog's lines as the core sees them: the typed model holds them, the list box shows them
// and keeps the selection.
template <class T>
class EntryLines final : public LineStore<T> {
public:
    EntryLines(EntryListModel<T>& model, ReorderListBox& list) : model_(model), list_(list) {}
    int LineCount() const override { return model_.LineCount(); }
    T* LineEntry(int line) const override { return model_.EntryAt(line); }
    int InsertEntryLine(int line, const QString& text, T& entry) override {
        return model_.InsertEntry(line, text, entry);
    }
    void AppendBlankLine() override { model_.SetBlankLine(true); }
    void RemoveEntryLine(int line) override { model_.RemoveEntryLine(line); }
    int SelectedLine() const override { return list_.Selection(); }
    void SelectLine(int line) override { list_.Select(line); }
    void SetLinesRedraw(bool on) override { list_.setUpdatesEnabled(on); }

private:
    EntryListModel<T>& model_;
    ReorderListBox& list_;
};

// A list editor over one list of entries of type T: the core's rules with this dialog's lines
// and fields. A concrete dialog builds its fields, loads and stores one entry, and adds the
// rules of its own list.
template <class T>
class TypedListEditor : public ListEditorDialog, protected ListEditorFields<T> {
public:
    TypedListEditor(QWidget* parent, const Frame& frame, OwningList<T>& list)
        : ListEditorDialog(parent, frame), lines_(model_, *List()), core_(list, lines_, *this) {
        List()->SetLines(&model_);
    }
    // The list box outlives the model, a member here.
    ~TypedListEditor() override { List()->SetLines(nullptr); }

protected:
    // Fills the list (with the blank line when `blankLine`) and shows line 0; the fields must
    // exist by now.
    void Start(bool blankLine) {
        ArrangeTabOrder();
        core_.Setup(blankLine);
    }

    QString EntryText(const T& entry) const override { return LineText(entry); }
    bool HasName() const override { return NameGiven(); }
    void UpdateButtons() override { RefreshButtons(); }
    void ShowCount(int entries) override { ShowEntryCount(entries); }

private:
    bool SelectionHoldsEntry() const override { return core_.SelectedEntry() != nullptr; }
    void OnSelectionChanged() override { core_.SelectionChanged(); }
    // Only the Insert button leads here, so dialogs without one never make an entry.
    void OnInsert() override { core_.Insert(); }
    void OnDelete() override { core_.Delete(); }
    void OnClose() override { core_.Close(); }

    EntryListModel<T> model_;
    EntryLines<T> lines_;
    ListEditorCore<T> core_;
};

} // namespace qs
