/*
 * Builds the disk label, component, file, INI item and PM item editors on TypedListEditor. Each
 * constructor puts its fields around the shared name edit, hands that area to SetFieldArea and
 * then calls Start. After that, LoadFields copies the selected entry into the widgets and
 * StoreFields copies the widgets back, while MayInsert and MayDelete refuse with a warning.
 * ShownSpin pairs a number spin with a flag, so a stored number is rewritten only after the user
 * edited it. Component choices use a combo box whose position 0 means no component and whose later
 * positions follow the project's component order.
 */
#include "editor/lists/list_dialogs.h"

#include "controls/intspin.h"
#include "controls/ui_services.h"
#include "editor/command_ids.h"
#include "editor/lists/list_editor_rules.h"
#include "editor/widgets/field_edit.h"
#include "editor/widgets/group_mnemonic.h"
#include "util/paths.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qs {

namespace {

// The Size and Overhead spins run up to this bound and step by kSizeStep. kIconIndexMaximum bounds
// the PM item's icon index spin, and it fits the int16 the index is stored in.
constexpr std::int32_t kSizeMaximum = 99'999'999;
constexpr std::int32_t kSizeStep = 1000;
constexpr std::int32_t kIconIndexMaximum = 9999;
// Fixed width of the source path text; LoadFields shortens the path to the label's inner width.
constexpr int kSourceWidth = 240;

// Shows `text` with a warning icon through the program's UI services; the refusal checks below use
// it.
void ShowWarning(QWidget* parent, const QString& text) {
    MessageRequest request;
    request.text = text;
    request.icon = MsgIcon::Warning;
    Ui().ShowMessage(parent, request);
}

// A black-framed static text, as the dialogs show derived values.
QLabel* MakeFramedText(QWidget* parent, int controlId, const QString& initial) {
    auto* label = new QLabel(initial, parent);
    EditorDialog::SetControlId(label, controlId);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

// Position 0 stands for no component, position n for component n as the dialog opened.
QComboBox* MakeComponentList(QWidget* parent, int controlId, const QString& noneText,
                             const InstallProject& project) {
    // The names are taken once here; nothing in this file refreshes the combo box afterwards.
    auto* list = new QComboBox(parent);
    EditorDialog::SetControlId(list, controlId);
    list->addItem(noneText);
    for (const ComponentEntry& component : project.Components) {
        list->addItem(TextToQt(component.Name));
    }
    list->setCurrentIndex(0);
    return list;
}

void ShowComponent(QComboBox* list, const InstallProject& project,
                   const ComponentEntry* component) {
    // Selects the position ComponentNumber gives for `component`, which must match the order in
    // which MakeComponentList added the names.
    list->setCurrentIndex(ComponentNumber(project, component));
}

ComponentEntry* ChosenComponent(const QComboBox* list, const InstallProject& project) {
    const int chosen = list->currentIndex();
    // Position 0, the none line, stores nullptr; position 2 asks ComponentByNumber for component
    // 2.
    return chosen > 0 ? ComponentByNumber(project, chosen) : nullptr;
}

// A label whose mnemonic moves focus to `buddy`.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Text for position 0 of the component lists: the Files dialog uses the first, the INI and PM item
// dialogs the second.
const QString kAlwaysConsiderFile =
    QStringLiteral("\u00AB\u00AB Always consider file \u00BB\u00BB");
const QString kAlwaysCreateItem = QStringLiteral("\u00AB\u00AB Always create item \u00BB\u00BB");

} // namespace

// ---------------------------------------------------------------------------------------------

void ShownSpin::Attach(IntSpin* control) {
    // Any text change marks the value as edited by the user; the connection lives as long as the
    // spin does.
    spin = control;
    QObject::connect(control, &IntSpin::textChanged, control, [this] { touched = true; });
}

void ShownSpin::Show(std::int32_t value) {
    // touched is cleared after SetValue, so a textChanged that loading emits does not count as an
    // edit.
    spin->SetValue(value);
    touched = false;
}

std::int32_t ShownSpin::Take(std::int32_t stored) const {
    // If the spin is untouched, `stored` comes back, so loading an entry and storing it again
    // leaves the value as it was; after an edit, the spin's value is taken.
    return touched ? spin->GetValue() : stored;
}

// ---------------------------------------------------------------------------------------------
// Disk Labels

DiskLabelsDialog::DiskLabelsDialog(QWidget* parent, InstallProject& project)
    : TypedListEditor(parent,
                      {DialogId::kDiskLabels, QStringLiteral("Disk Labels"),
                       QStringLiteral("&Disk Labels:"), false, false, true},
                      project.Disks) {
    // The frame has no Insert or Delete, and an unseen default button takes Enter. The field area
    // is just the name edit with its label.
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(BuddyLabel(QStringLiteral("Disk &Label:"), NameEdit(), area));
    row->addWidget(NameEdit(), 1);
    SetFieldArea(area);
    // Reordering is switched off for the disk lines.
    List()->SetReorder(false);
    Start(false);
}

QString LineText(const DiskLabel& disk) {
    return TextToQt(disk.Label);
}

void DiskLabelsDialog::StoreFields(DiskLabel& disk) {
    disk.Label = TextFromQt(NameEdit()->text());
}

void DiskLabelsDialog::LoadFields(const DiskLabel& disk) {
    NameEdit()->setText(TextToQt(disk.Label));
}

// ---------------------------------------------------------------------------------------------
// Components

ComponentsDialog::ComponentsDialog(QWidget* parent, InstallProject& project)
    : TypedListEditor(parent,
                      {DialogId::kComponents, QStringLiteral("Components"),
                       QStringLiteral("Componen&ts:"), true, true, false},
                      project.Components),
      project_(project) {
    // The name edit and a framed, read-only size; StoreFields only ever stores the name.
    auto* group = new QGroupBox(QStringLiteral("Co&mponent"), this);
    auto* column = new QVBoxLayout(group);
    column->addWidget(NameEdit());
    auto* space = new QHBoxLayout;
    size_ = MakeFramedText(group, kSize, QStringLiteral("0"));
    size_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    size_->setMinimumWidth(80);
    space->addWidget(new QLabel(QStringLiteral("Total Space Required:"), group));
    space->addWidget(size_);
    space->addWidget(new QLabel(QStringLiteral("Kb"), group));
    space->addStretch(1);
    column->addLayout(space);
    SetFieldArea(group);
    Start(true);
}

void ComponentsDialog::StoreFields(ComponentEntry& component) {
    component.Name = TextFromQt(NameEdit()->text());
}

void ComponentsDialog::LoadFields(const ComponentEntry& component) {
    NameEdit()->setText(TextToQt(component.Name));
    // The size text comes from ComponentSizeText; RunListEditor computes component usage before
    // this dialog opens.
    size_->setText(TextToQt(ComponentSizeText(component)));
}

bool ComponentsDialog::MayInsert() {
    // CanAddComponent decides, and the message names the limit of 31.
    if (!CanAddComponent(project_)) {
        ShowWarning(this, QStringLiteral("Maximum of 31 components allowed."));
        return false;
    }
    return true;
}

bool ComponentsDialog::MayDelete(const ComponentEntry& component) {
    // Either the entry's InUse flag or a reference found in the project blocks deletion; Delete
    // then stops before the line is removed.
    if (component.InUse || ComponentReferenced(project_, &component)) {
        ShowWarning(this, QStringLiteral("Unable to delete selected component.\n\nComponent is in "
                                         "use by a file or Program Manager item."));
        return false;
    }
    return true;
}

void ComponentsDialog::Forget(const ComponentEntry& component) {
    DetachComponent(project_, &component);
}

// ---------------------------------------------------------------------------------------------
// Files

FilesDialog::FilesDialog(QWidget* parent, InstallProject& project)
    : TypedListEditor(
          parent,
          {DialogId::kFiles, QStringLiteral("Files"), QStringLiteral("&Files:"), false, true, true},
          project.Files),
      project_(project) {
    // Files can be deleted but not inserted, and Enter goes to the unseen default button. The
    // group holds the name, the file information, the component choice and two radio groups side
    // by side.
    auto* fileGroup = new QGroupBox(QStringLiteral("F&ile"), this);
    auto* fileGrid = new QGridLayout(fileGroup);
    fileGrid->addWidget(NameEdit(), 0, 0, 1, 2);

    auto* info = new QGroupBox(QStringLiteral("File Information"), fileGroup);
    auto* infoGrid = new QGridLayout(info);
    // Source and disk are shown only; StoreFields never reads them back.
    source_ = MakeFramedText(info, kSource, QStringLiteral("<FILENAME>"));
    source_->setFixedWidth(kSourceWidth);
    disk_ = MakeFramedText(info, kDisk, QStringLiteral("<D>"));
    disk_->setMinimumWidth(30);
    // Both spins run from 0 to kSizeMaximum in steps of kSizeStep, start at 0, and go through
    // ShownSpin so that untouched values are kept.
    size_.Attach(new IntSpin(info, kSize, 0, kSizeMaximum, kSizeStep, 0));
    overhead_.Attach(new IntSpin(info, kOverhead, 0, kSizeMaximum, kSizeStep, 0));
    archive_ = new QCheckBox(QStringLiteral("&Archive file (stored, compressed, or split)"), info);
    SetControlId(archive_, kArchive);
    infoGrid->addWidget(source_, 0, 0, 1, 2);
    infoGrid->addWidget(new QLabel(QStringLiteral("Disk:"), info), 0, 2);
    infoGrid->addWidget(disk_, 0, 3);
    infoGrid->addWidget(BuddyLabel(QStringLiteral("Si&ze:"), size_.spin, info), 1, 0);
    infoGrid->addWidget(size_.spin, 1, 1);
    infoGrid->addWidget(BuddyLabel(QStringLiteral("&Overhead:"), overhead_.spin, info), 2, 0);
    infoGrid->addWidget(overhead_.spin, 2, 1);
    infoGrid->addWidget(archive_, 3, 0, 1, 4);
    fileGrid->addWidget(info, 1, 0, 1, 2);

    component_ = MakeComponentList(fileGroup, kComponent, kAlwaysConsiderFile, project_);
    fileGrid->addWidget(BuddyLabel(QStringLiteral("Co&mponent:"), component_, fileGroup), 2, 0);
    fileGrid->addWidget(component_, 2, 1);

    auto* versionGroup = new QGroupBox(QStringLiteral("&Version Checking"), fileGroup);
    auto* versionColumn = new QVBoxLayout(versionGroup);
    copyRule_ = new QButtonGroup(this);
    // A button's id in the group is its rule number, which StoreFields reads back. Its control id
    // steps by 10 from kCopyRuleFirst, so rule 2 gets kCopyRuleFirst + 20.
    for (int rule = 0; rule < kCopyRuleCount; ++rule) {
        auto* button = new QRadioButton(QString::fromLatin1(CopyRuleLabel(rule)), versionGroup);
        SetControlId(button, kCopyRuleFirst + 10 * rule);
        copyRule_->addButton(button, rule);
        versionColumn->addWidget(button);
    }
    backup_ = new QCheckBox(QStringLiteral("Make backup"), versionGroup);
    SetControlId(backup_, kBackup);
    versionColumn->addWidget(backup_);

    auto* typeGroup = new QGroupBox(QStringLiteral("File &Type"), fileGroup);
    auto* typeColumn = new QVBoxLayout(typeGroup);
    fileType_ = new QButtonGroup(this);
    for (int type = 0; type < kFileTypeCount; ++type) {
        auto* button = new QRadioButton(
            QString::fromLatin1(FileTypeLabel(static_cast<FileType>(type))), typeGroup);
        // The file types are numbered the same way: the button id is the FileType value.
        SetControlId(button, kFileTypeFirst + 10 * type);
        fileType_->addButton(button, type);
        typeColumn->addWidget(button);
    }
    typeColumn->addStretch(1);
    KeepFocusOnCheckedRadio(versionGroup);
    KeepFocusOnCheckedRadio(typeGroup);
    fileGrid->addWidget(versionGroup, 3, 0);
    fileGrid->addWidget(typeGroup, 3, 1);
    SetFieldArea(fileGroup, FieldPlacement::BelowScrolling);

    Start(true);
}

bool FilesDialog::FieldsAcceptable() {
    // The fields are acceptable only if both spins pass CanClose; one failing is enough to refuse.
    return size_.spin->CanClose() && overhead_.spin->CanClose();
}

void FilesDialog::StoreFields(FileEntry& file) {
    file.Name = TextFromQt(NameEdit()->text());
    file.Size = size_.Take(file.Size);
    file.Overhead = overhead_.Take(file.Overhead);
    file.Archive = archive_->isChecked();
    file.Component = ChosenComponent(component_, project_);
    // checkedId is -1 while no button is checked, and the file then keeps its type; the version
    // check below is kept the same way.
    if (fileType_->checkedId() >= 0) {
        file.FileType = static_cast<FileType>(fileType_->checkedId());
    }
    if (copyRule_->checkedId() >= 0) {
        // MakeVersionCheck combines the rule and the backup box into one VersionCheck value.
        file.VersionCheck = MakeVersionCheck(copyRule_->checkedId(), backup_->isChecked());
    }
}

void FilesDialog::LoadFields(const FileEntry& file) {
    NameEdit()->setText(TextToQt(file.Name));
    // The path is measured in the label's own font and shortened to its inner width, so it fits
    // the fixed-width frame.
    const QFontMetrics metrics(source_->font());
    const std::string shown =
        ShortenPathToWidth(FileSourcePath(project_, file), source_->contentsRect().width(),
                           [&metrics](std::string_view text) {
                               return metrics.horizontalAdvance(TextToQt(std::string(text)));
                           });
    source_->setText(TextToQt(shown));
    // Disk is stored from 0 and shown from 1: Disk 0 shows as 1.
    disk_->setText(QString::number(file.Disk + 1));
    size_.Show(file.Size);
    overhead_.Show(file.Overhead);
    archive_->setChecked(file.Archive);
    ShowComponent(component_, project_, file.Component);
    // A type with no button leaves the previous check in place, and the same holds for the copy
    // rule below.
    if (QAbstractButton* type = fileType_->button(static_cast<int>(file.FileType))) {
        type->setChecked(true);
    }
    backup_->setChecked(HasBackup(file.VersionCheck));
    if (QAbstractButton* rule = copyRule_->button(CopyRule(file.VersionCheck))) {
        rule->setChecked(true);
    }
}

// ---------------------------------------------------------------------------------------------
// INI Items

IniItemsDialog::IniItemsDialog(QWidget* parent, InstallProject& project)
    : TypedListEditor(parent,
                      {DialogId::kIniItems, QStringLiteral("INI Items"),
                       QStringLiteral("INI I&tems:"), true, true, false},
                      project.IniItems),
      project_(project) {
    auto* group = new QGroupBox(QStringLiteral("I&NI Item"), this);
    auto* form = new QFormLayout(group);
    form->addRow(NameEdit());
    component_ = MakeComponentList(group, kComponent, kAlwaysCreateItem, project_);
    // The .INI file edit lowers typed letters.
    iniFile_ = MakeEdit(kIniFile, true);
    section_ = MakeEdit(kSection);
    keyword_ = MakeEdit(kKeyword);
    value_ = MakeEdit(kValue);
    form->addRow(BuddyLabel(QStringLiteral("C&omponent:"), component_, group), component_);
    form->addRow(BuddyLabel(QStringLiteral(".INI &File:"), iniFile_, group), iniFile_);
    form->addRow(BuddyLabel(QStringLiteral("&Section:"), section_, group), section_);
    form->addRow(BuddyLabel(QStringLiteral("&Keyword:"), keyword_, group), keyword_);
    form->addRow(BuddyLabel(QStringLiteral("&Value:"), value_, group), value_);
    SetFieldArea(group);
    Start(true);
}

void IniItemsDialog::StoreFields(IniItem& item) {
    // The item is reset first, so fields this dialog does not show go back to their defaults. The
    // name and the .INI file keep their spaces; the other texts are trimmed.
    item = IniItem{};
    item.Name = TextFromQt(NameEdit()->text());
    item.Component = ChosenComponent(component_, project_);
    item.IniFile = TextFromQt(iniFile_->text());
    item.Section = TrimSpaces(TextFromQt(section_->text()));
    item.Keyword = TrimSpaces(TextFromQt(keyword_->text()));
    item.Value = TrimSpaces(TextFromQt(value_->text()));
}

void IniItemsDialog::LoadFields(const IniItem& item) {
    NameEdit()->setText(TextToQt(item.Name));
    ShowComponent(component_, project_, item.Component);
    iniFile_->setText(TextToQt(item.IniFile));
    section_->setText(TextToQt(item.Section));
    keyword_->setText(TextToQt(item.Keyword));
    value_->setText(TextToQt(item.Value));
}

// ---------------------------------------------------------------------------------------------
// PM Items

PmItemsDialog::PmItemsDialog(QWidget* parent, InstallProject& project)
    : TypedListEditor(parent,
                      {DialogId::kPmItems, QStringLiteral("PM Group Items"),
                       QStringLiteral("PM I&tems:"), true, true, false},
                      project.PmItems),
      project_(project) {
    // PM items can be inserted and deleted; typed letters in the directory and icon file edits are
    // lowered.
    auto* group = new QGroupBox(QStringLiteral("&PM Item"), this);
    auto* form = new QFormLayout(group);
    form->addRow(NameEdit());
    component_ = MakeComponentList(group, kComponent, kAlwaysCreateItem, project_);
    command_ = MakeEdit(kCommand);
    directory_ = MakeEdit(kDirectory, true);
    iconFile_ = MakeEdit(kIconFile, true);
    iconIndex_.Attach(new IntSpin(group, kIconIndex, 0, kIconIndexMaximum, 1, 0));
    form->addRow(BuddyLabel(QStringLiteral("C&omponent:"), component_, group), component_);
    form->addRow(BuddyLabel(QStringLiteral("Comm&and:"), command_, group), command_);
    form->addRow(BuddyLabel(QStringLiteral("Di&rectory:"), directory_, group), directory_);
    form->addRow(BuddyLabel(QStringLiteral("Ico&n File:"), iconFile_, group), iconFile_);
    form->addRow(BuddyLabel(QStringLiteral("Inde&x:"), iconIndex_.spin, group), iconIndex_.spin);
    SetFieldArea(group);
    Start(true);
}

bool PmItemsDialog::FieldsAcceptable() {
    return iconIndex_.spin->CanClose();
}

void PmItemsDialog::StoreFields(PmItem& item) {
    // An existing item keeps its icon index unless the spin was edited.
    Store(item, iconIndex_.Take(item.IconIndex));
}

void PmItemsDialog::StoreNewFields(PmItem& item) {
    // A new item has no stored index to keep, so the spin's value is taken as it stands.
    Store(item, iconIndex_.spin->GetValue());
}

void PmItemsDialog::Store(PmItem& item, std::int32_t iconIndex) {
    // The item is reset first, as for INI items. PmItemDirectory derives the directory from the
    // typed directory and the trimmed command.
    item = PmItem{};
    item.Name = TextFromQt(NameEdit()->text());
    item.Component = ChosenComponent(component_, project_);
    item.Command = TrimSpaces(TextFromQt(command_->text()));
    item.Directory = PmItemDirectory(TextFromQt(directory_->text()), item.Command);
    item.IconFile = TrimSpaces(TextFromQt(iconFile_->text()));
    item.IconIndex = static_cast<std::int16_t>(iconIndex);
}

void PmItemsDialog::LoadFields(const PmItem& item) {
    NameEdit()->setText(TextToQt(item.Name));
    ShowComponent(component_, project_, item.Component);
    command_->setText(TextToQt(item.Command));
    directory_->setText(TextToQt(item.Directory));
    iconFile_->setText(TextToQt(item.IconFile));
    iconIndex_.Show(item.IconIndex);
}

bool PmItemsDialog::MayInsert() {
    // CanAddPmItem decides, and the message names the limit of 50.
    if (!CanAddPmItem(project_)) {
        ShowWarning(this, QStringLiteral("Maximum of 50 PM items allowed."));
        return false;
    }
    return true;
}

} // namespace qs
