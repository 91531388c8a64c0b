/*
 * Builds the frame every list editor shares: a list box with its label and item counter, the name
 * edit, and a column of Close, Insert and Delete buttons, with the concrete dialog's field area
 * placed in grid row 2 by SetFieldArea. The buttons, the list's selection changes and the name's
 * text changes are forwarded to the virtual OnInsert, OnDelete, OnSelectionChanged and to
 * RefreshButtons. ArrangeTabOrder must come after SetFieldArea, because it only orders fields
 * inside the area already set. Closing passes through accept, which checks the spin fields, and
 * then through done, which runs OnClose.
 */
#include "editor/lists/list_editor_dialog.h"

#include "controls/intspin.h"
#include "editor/widgets/field_edit.h"
#include "editor/widgets/group_mnemonic.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace qs {

namespace {

constexpr int kTextLimit = 254;

} // namespace

ListEditorDialog::ListEditorDialog(QWidget* parent, const Frame& frame)
    : EditorDialog(parent, frame.resourceId, frame.caption) {
    setWindowTitle(frame.caption);

    list_ = new ReorderListBox(this, ListControl::kList);
    list_->setMinimumSize(200, 140);
    auto* listLabel = new QLabel(frame.listLabel, this);
    listLabel->setBuddy(list_);
    counter_ = new QLabel(this);
    SetControlId(counter_, ListControl::kCounter);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    name_ = MakeEdit(ListControl::kName);

    auto* buttons = new QVBoxLayout;
    close_ = new QPushButton(tr("&Close"), this);
    SetControlId(close_, ListControl::kClose);
    buttons->addWidget(close_);
    connect(close_, &QPushButton::clicked, this, &ListEditorDialog::accept);
    if (frame.insertButton) {
        insert_ = new QPushButton(tr("&Insert"), this);
        SetControlId(insert_, ListControl::kInsert);
        // As the default button, Insert takes Enter, so Enter makes an entry from the fields.
        insert_->setDefault(true);
        buttons->addWidget(insert_);
        connect(insert_, &QPushButton::clicked, this, [this] { OnInsert(); });
    }
    if (frame.deleteButton) {
        delete_ = new QPushButton(tr("&Delete"), this);
        SetControlId(delete_, ListControl::kDelete);
        buttons->addWidget(delete_);
        connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
    }
    buttons->addStretch(1);
    if (frame.dummyDefault) {
        // Kept visible but outside the dialog's area: it takes Enter and does nothing.
        auto* dummy = new QPushButton(QStringLiteral("Dummy Default Button"), this);
        SetControlId(dummy, ListControl::kDummyDefault);
        dummy->setFocusPolicy(Qt::NoFocus);
        dummy->setDefault(true);
        dummy->setGeometry(-500, -500, 10, 10);
    }

    grid_ = new QGridLayout(this);
    grid_->addWidget(listLabel, 0, 0);
    // The counter shares the label's cell, aligned right, so both sit on the row above the list.
    grid_->addWidget(counter_, 0, 0, Qt::AlignRight);
    grid_->addWidget(list_, 1, 0);
    // The button column spans rows 0 to 2, beside the list and the field area.
    grid_->addLayout(buttons, 0, 1, 3, 1);
    grid_->setColumnStretch(0, 1);

    // Insert's enabled state follows the name on every keystroke.
    connect(name_, &QLineEdit::textChanged, this, [this] { RefreshButtons(); });
    connect(list_, &ReorderListBox::SelChange, this, [this] { OnSelectionChanged(); });
}

ListEditorDialog::~ListEditorDialog() = default;

void ListEditorDialog::showEvent(QShowEvent* event) {
    if (fieldPane_ != nullptr && fieldPane_->widget() != nullptr) {
        // The whole field area when the screen has room for it; otherwise as much as fits
        // beside the title bar, and the rest scrolls (Tab brings each control into sight).
        QWidget* area = fieldPane_->widget();
        const QSize whole = area->sizeHint();
        const int scrollBar = fieldPane_->verticalScrollBar()->sizeHint().width();
        // Horizontal scrolling is off, so the width reserves room for the vertical scroll bar
        // beside the whole area.
        fieldPane_->setMinimumWidth(whole.width() + scrollBar);
        // The pane's height is fixed to the whole area first, so the dialog's sizeHint below
        // measures the unshrunk dialog.
        fieldPane_->setFixedHeight(whole.height());
        if (const QScreen* shown = screen()) {
            constexpr int kTitleRoom = 48;
            const int room = shown->availableGeometry().height() - kTitleRoom;
            const int excess = sizeHint().height() - room;
            if (excess > 0) {
                // Example: area 900 high, screen 1000 so room 952, dialog hint 1100 gives excess
                // 148 and a pane 752 high; never below a third of the area (300 here).
                fieldPane_->setFixedHeight(std::max(whole.height() / 3, whole.height() - excess));
            }
        }
    }
    EditorDialog::showEvent(event);
}

QLineEdit* ListEditorDialog::MakeEdit(int controlId, bool lowerCase) {
    QLineEdit* edit = MakeFieldEdit(this, controlId, lowerCase);
    edit->setMaxLength(kTextLimit);
    return edit;
}

void ListEditorDialog::SetFieldArea(QWidget* area, FieldPlacement placement) {
    if (placement == FieldPlacement::BelowScrolling) {
        fieldPane_ = new QScrollArea(this);
        fieldPane_->setFrameShape(QFrame::NoFrame);
        fieldPane_->setWidgetResizable(true);
        fieldPane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The pane itself takes no focus, so Tab passes straight to its controls.
        fieldPane_->setFocusPolicy(Qt::NoFocus);
        fieldPane_->setWidget(area);
        grid_->addWidget(fieldPane_, 2, 0);
    } else {
        grid_->addWidget(area, 2, 0);
    }
    fieldArea_ = area;
    if (auto* group = qobject_cast<QGroupBox*>(area)) {
        LeadGroupMnemonicTo(group, name_);
    }
}

void ListEditorDialog::ArrangeTabOrder() {
    // The list, the name, the fields in the order they were made, then the buttons.
    std::vector<QWidget*> order{list_, name_};
    if (fieldArea_ != nullptr) {
        // The focus chain is walked once round from the name back to it, which keeps the fields in
        // creation order.
        for (QWidget* w = name_->nextInFocusChain(); w != name_; w = w->nextInFocusChain()) {
            // Every control that can take the focus keeps its place, also those that are Tab
            // stops only at times (the radio buttons of a group).
            if (fieldArea_->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus) {
                order.push_back(w);
            }
        }
    }
    for (QPushButton* button : {close_, insert_, delete_}) {
        if (button != nullptr) {
            order.push_back(button);
        }
    }
    // Each control is linked to the next, so Tab runs through the order in one pass.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

bool ListEditorDialog::NameGiven() const {
    return !name_->text().isEmpty();
}

void ListEditorDialog::RefreshButtons() {
    if (insert_ != nullptr) {
        insert_->setEnabled(!name_->text().isEmpty());
    }
    if (delete_ != nullptr) {
        // Delete stays disabled on the blank line and when nothing is selected.
        delete_->setEnabled(SelectionHoldsEntry());
    }
}

void ListEditorDialog::ShowEntryCount(int entries) {
    // For example 3 shows "(3 Items)"; the word stays plural even for one entry.
    counter_->setText(QStringLiteral("(%1 Items)").arg(entries));
}

void ListEditorDialog::accept() {
    // A refusing spin keeps the dialog open, and done is never reached.
    if (!IntSpinsCanClose(this)) {
        return;
    }
    EditorDialog::accept();
}

void ListEditorDialog::done(int result) {
    // OnClose runs before the base closes the dialog, and reject also ends here, so Escape keeps
    // the edits and the list takes line order either way.
    OnClose();
    EditorDialog::done(result);
}

} // namespace qs
