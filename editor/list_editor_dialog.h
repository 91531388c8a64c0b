// The shared frame of the five list editors: the list of entry names with its counter, the
// name edit, Close and (where the list allows new entries) Insert and Delete. The rules live
// in ListEditorCore; the concrete dialogs add their fields.
#pragma once

#include "editor/editor_dialog.h"
#include "editor/list_editor_core.h"
#include "editor/reorder_listbox.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QGridLayout;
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

class ListEditorDialog : public EditorDialog, protected ListEditorFields {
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

    EntryListBox* List() const { return list_; }
    QLineEdit* NameEdit() const { return name_; }
    QPushButton* InsertButton() const { return insert_; }
    QPushButton* DeleteButton() const { return delete_; }
    QLabel* Counter() const { return counter_; }
    ListEditorCore& Core() { return *core_; }

    // The Close button: refuses while a spin field is not acceptable, then closes.
    void accept() override;
    // Every way of closing ends here: the fields are stored and the list takes line order.
    void done(int result) override;

protected:
    // The concrete dialog's field area, placed below the list. When it is a group box, its
    // mnemonic leads to the name edit inside it.
    void SetFieldArea(QWidget* area);
    // Fills the list from `entries` (with the blank line when `blankLine`) and shows line 0.
    void Start(const std::vector<void*>& entries, bool blankLine);
    // A new edit for a text field: at most 254 characters, scrolling; typed letters lowered on
    // request.
    QLineEdit* MakeEdit(int controlId, bool lowerCase = false);

    // ListEditorFields: the parts every dialog shares.
    bool HasName() const override;
    void UpdateButtons() override;
    void ShowCount(int entries) override;

private:
    class Lines;

    // Tab goes from the list to the name, through the fields, then to the buttons.
    void ArrangeTabOrder();

    EntryListBox* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* counter_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* delete_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QWidget* fieldArea_ = nullptr;
    std::unique_ptr<Lines> lines_;
    std::unique_ptr<ListEditorCore> core_;
};

} // namespace qs
