/*
 * Builds the four settings dialogs of the Section menu and runs them on one record of the
 * project's settings. Each constructor reads the record's current values into new controls, lays
 * them out and calls FinishLayout, which adds OK and Cancel and installs the dialog's layout. The
 * record is held by reference, and only StoreRecord writes it. StoreRecord is called only from
 * accept, so Cancel, Escape or the close box leave the record as it was. MakeSettingsDialog picks
 * the dialog for a command number, and RunSettingsDialog runs it modally and reports whether OK
 * closed it.
 */
#include "editor/settings/settings_dialogs.h"

#include "editor/widgets/field_edit.h"
#include "editor/widgets/group_mnemonic.h"
#include "project/project.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace qs {

namespace {

// The "controlId" numbers of the OK and Cancel buttons, so FindControl can reach them like any
// other control.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
// Minimum width, in pixels, of every text field these dialogs make.
constexpr int kFieldWidth = 220;

// The button starts as a child of the dialog. MakeRadioGroup later moves it into its group box,
// where Qt's auto-exclusivity then applies among the box's radios only.
QRadioButton* MakeRadio(QWidget* parent, int id, const char* text, bool checked) {
    auto* radio = new QRadioButton(QString::fromLatin1(text), parent); // parent-owned
    radio->setProperty("controlId", id);
    radio->setChecked(checked);
    return radio;
}

QCheckBox* MakeCheck(QWidget* parent, int id, const char* text, bool checked) {
    auto* check = new QCheckBox(QString::fromLatin1(text), parent); // parent-owned
    check->setProperty("controlId", id);
    check->setChecked(checked);
    return check;
}

// The lowerCase flag goes straight to MakeFieldEdit; the record's text is converted with TextToQt
// before it is shown.
QLineEdit* MakeEdit(QWidget* parent, int id, const std::string& text, bool lowerCase) {
    QLineEdit* edit = MakeFieldEdit(parent, id, lowerCase);
    edit->setText(TextToQt(text));
    edit->setMinimumWidth(kFieldWidth);
    return edit;
}

// A label whose mnemonic moves the focus to `buddy`.
QLabel* MakeLabel(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(text), parent); // parent-owned
    label->setBuddy(buddy);
    return label;
}

// Reparenting each button into the box makes the buttons siblings, so checking one unchecks the
// others in the same box. The buttons are laid out top to bottom in the order given.
QGroupBox* MakeRadioGroup(QWidget* parent, const char* title,
                          std::initializer_list<QRadioButton*> buttons) {
    auto* box = new QGroupBox(QString::fromLatin1(title), parent); // parent-owned
    auto* layout = new QVBoxLayout(box);
    for (QRadioButton* button : buttons) {
        button->setParent(box);
        layout->addWidget(button);
    }
    KeepFocusOnCheckedRadio(box);
    return box;
}

} // namespace

// Calling new QVBoxLayout(this) installs the dialog's top-level layout, so this must run once, at
// the end of the subclass constructor, after `body` is filled. SetFixedSize keeps the dialog at
// the size its controls need.
void SettingsDialog::FinishLayout(QLayout* body) {
    auto* buttons = new QDialogButtonBox(this); // parent-owned
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setProperty("controlId", kOkId);
    cancel->setProperty("controlId", kCancelId);
    // OK is the default button, so Enter in a field accepts the dialog and stores the record.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body);
    outer->addWidget(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

// The record is written before the base accept ends exec with Accepted, so a caller that sees
// Accepted always finds the new values. reject is not overridden, so every other way of closing
// the dialog stores nothing.
void SettingsDialog::accept() {
    StoreRecord();
    EditorDialog::accept();
}

// Controls are numbered 100 to 140 in the order they are built.
BackgroundDialog::BackgroundDialog(QWidget* parent, BackgroundSettings& record)
    : SettingsDialog(parent, DialogId::kBackground, QStringLiteral("Background")), record_(record),
      none_(MakeRadio(this, 100, "None", record.BackgroundNone)),
      bitmap_(MakeRadio(this, 110, "Bitmap", record.BackgroundBitmap)),
      dithered_(MakeRadio(this, 120, "Dithered", record.BackgroundDithered)),
      tiled_(MakeRadio(this, 130, "Tiled", record.BackgroundTiled)),
      file_(MakeEdit(this, 140, record.BitmapFile, true)) {
    auto* body = new QVBoxLayout;
    body->addWidget(MakeRadioGroup(this, "&Background", {none_, bitmap_, dithered_, tiled_}));
    auto* form = new QFormLayout;
    // The label's buddy is the edit, so the mnemonic Alt+A moves the focus into the file field.
    form->addRow(MakeLabel(this, "Bitm&ap File:", file_), file_);
    body->addLayout(form);
    FinishLayout(body);
}

void BackgroundDialog::StoreRecord() {
    record_.BackgroundNone = none_->isChecked();
    record_.BackgroundBitmap = bitmap_->isChecked();
    record_.BackgroundDithered = dithered_->isChecked();
    record_.BackgroundTiled = tiled_->isChecked();
    // Text fields are written through SetField; check and radio states are assigned directly.
    SetField(record_.BitmapFile, TextFromQt(file_->text()));
}

ReadMeDialog::ReadMeDialog(QWidget* parent, ReadMeSettings& record)
    : SettingsDialog(parent, DialogId::kReadMe, QStringLiteral("ReadMe Viewer")), record_(record),
      file_(MakeEdit(this, 100, record.ReadMeFile, true)),
      fontDefault_(MakeRadio(this, 110, "Default", record.FontDefault)),
      fontSystem_(MakeRadio(this, 120, "System", record.FontSystem)),
      fontAnsi_(MakeRadio(this, 130, "ANSI", record.FontAnsi)),
      fontOem_(MakeRadio(this, 140, "OEM", record.FontOem)),
      resizable_(MakeCheck(this, 150, "&Resizable Window", record.ResizeReadMe)),
      atStart_(MakeCheck(this, 160, "&Display at start", record.ReadMeAtStart)) {
    auto* body = new QVBoxLayout;
    auto* form = new QFormLayout;
    form->addRow(MakeLabel(this, "&File:", file_), file_);
    body->addLayout(form);
    body->addWidget(
        MakeRadioGroup(this, "F&ont", {fontDefault_, fontSystem_, fontAnsi_, fontOem_}));
    body->addWidget(resizable_);
    body->addWidget(atStart_);
    FinishLayout(body);
}

void ReadMeDialog::StoreRecord() {
    SetField(record_.ReadMeFile, TextFromQt(file_->text()));
    record_.FontDefault = fontDefault_->isChecked();
    record_.FontSystem = fontSystem_->isChecked();
    record_.FontAnsi = fontAnsi_->isChecked();
    record_.FontOem = fontOem_->isChecked();
    record_.ResizeReadMe = resizable_->isChecked();
    record_.ReadMeAtStart = atStart_->isChecked();
}

BrandingDialog::BrandingDialog(QWidget* parent, BrandingSettings& record)
    : SettingsDialog(parent, DialogId::kBranding, QStringLiteral("Branding")), record_(record),
      sourceDisk_(MakeCheck(this, 100, "Brand &source disk", record.BrandSourceDisk)),
      destinationIni_(
          MakeCheck(this, 110, "Brand &destination .ini file", record.BrandDestinationIni)),
      iniFile_(MakeEdit(this, 120, record.BrandIniFile, false)),
      section_(MakeEdit(this, 130, record.BrandSection, false)) {
    auto* body = new QVBoxLayout;
    body->addWidget(sourceDisk_);
    body->addWidget(destinationIni_);
    auto* form = new QFormLayout;
    form->addRow(MakeLabel(this, ".INI &File:", iniFile_), iniFile_);
    form->addRow(MakeLabel(this, "S&ection:", section_), section_);
    body->addLayout(form);
    FinishLayout(body);
}

void BrandingDialog::StoreRecord() {
    record_.BrandSourceDisk = sourceDisk_->isChecked();
    record_.BrandDestinationIni = destinationIni_->isChecked();
    SetField(record_.BrandIniFile, TextFromQt(iniFile_->text()));
    SetField(record_.BrandSection, TextFromQt(section_->text()));
}

CustomProcessingDialog::CustomProcessingDialog(QWidget* parent, CustomSettings& record)
    : SettingsDialog(parent, DialogId::kCustomProcessing, QStringLiteral("Custom Processing")),
      record_(record), dll_(MakeEdit(this, 100, record.InstallDll, true)),
      compressed_(MakeCheck(this, 110, "Comp&ressed", record.InstallDllCompressed)),
      endProgram_(MakeEdit(this, 120, record.EndProgram, true)) {
    auto* body = new QVBoxLayout;
    auto* form = new QFormLayout;
    form->addRow(MakeLabel(this, "Custom &DLL:", dll_), dll_);
    // An empty label puts the check box in the field column, lined up under the DLL edit.
    form->addRow(QString(), compressed_);
    form->addRow(MakeLabel(this, "End &Program:", endProgram_), endProgram_);
    body->addLayout(form);
    FinishLayout(body);
}

void CustomProcessingDialog::StoreRecord() {
    SetField(record_.InstallDll, TextFromQt(dll_->text()));
    record_.InstallDllCompressed = compressed_->isChecked();
    SetField(record_.EndProgram, TextFromQt(endProgram_->text()));
}

// Each case binds the dialog to its own sub-record of `settings`. Any other number gives null, so
// callers must check the result before using it.
std::unique_ptr<SettingsDialog> MakeSettingsDialog(int commandId, QWidget* parent,
                                                   ApplicationSettings& settings) {
    switch (commandId) {
    case DialogId::kBackground:
        return std::make_unique<BackgroundDialog>(parent, settings.Background);
    case DialogId::kReadMe:
        return std::make_unique<ReadMeDialog>(parent, settings.ReadMe);
    case DialogId::kBranding:
        return std::make_unique<BrandingDialog>(parent, settings.Branding);
    case DialogId::kCustomProcessing:
        return std::make_unique<CustomProcessingDialog>(parent, settings.Custom);
    default:
        return nullptr;
    }
}

// An unknown number returns false without showing anything. The unique_ptr deletes the dialog once
// exec has returned.
bool RunSettingsDialog(int commandId, QWidget* parent, ApplicationSettings& settings) {
    std::unique_ptr<SettingsDialog> dialog = MakeSettingsDialog(commandId, parent, settings);
    return dialog != nullptr && dialog->exec() == QDialog::Accepted;
}

} // namespace qs
