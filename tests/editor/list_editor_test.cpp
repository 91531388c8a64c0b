// The five list editors driven offscreen with real keys and clicks: what they do to the
// project's lists, their fields and their messages.
#include "controls/intspin.h"
#include "editor/lists/list_dialogs.h"
#include "editor/lists/list_editor_command.h"
#include "editor_helpers.h"
#include "list_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace qs;
using qs::test::ClickLine;
using qs::test::FakeUi;
using qs::test::LineTexts;
using qs::test::ShowDialog;
using qs::test::TypeInto;

namespace {

// Looks a control up by its numeric id in the dialog; when none has that id it logs the id and
// returns null.
template <class T>
T* Find(const QWidget& dialog, int id) {
    T* control = EditorDialog::Control<T>(&dialog, id);
    if (control == nullptr) {
        qWarning("control %d missing", id);
    }
    return control;
}

// Each name becomes one component with its other two fields 0 and false.
void AddComponents(InstallProject& project, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        project.Components.Append(ComponentEntry{name, 0, false});
    }
}

// Items are named "Item 1" to "Item N", each with the command "app.exe" and the directory "%d",
// which the dialog's directory rule also gives for a bare program.
void AddPmItems(InstallProject& project, int count) {
    for (int i = 0; i < count; ++i) {
        PmItem item;
        item.Name = "Item " + std::to_string(i + 1);
        item.Command = "app.exe";
        item.Directory = "%d";
        project.PmItems.Append(std::move(item));
    }
}

QStringList Names(const OwningList<ComponentEntry>& list) {
    QStringList names;
    for (const ComponentEntry& entry : list) {
        names << QString::fromStdString(entry.Name);
    }
    return names;
}

// Clicks a check box or radio button on its indicator, which any style counts as a hit.
void ClickButton(QAbstractButton* button) {
    // The point is 6 pixels in and halfway down the button's height.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

// Every file starts at 1500 bytes; ComponentSizeInKb and FilesDragThenClose rely on that.
FileEntry MakeFile(const char* name, const char* source, std::uint16_t directory) {
    FileEntry file;
    file.Name = name;
    file.SourceName = source;
    file.Directory = directory;
    file.Size = 1500;
    return file;
}

} // namespace

class ListEditorTest : public QObject {
    Q_OBJECT

private slots:
    void FramesCarryTheirCaptionsAndNumbers_data();
    void FramesCarryTheirCaptionsAndNumbers();
    void RenameShowsInPlace();
    void EscapeKeepsTheChange();
    void AnsiTextsPassThrough();
    void ClearedNameKeepsTheEntry();
    void InsertAtBlankLineTwice();
    void InsertAtThirdLine();
    void DeleteLastEntrySelectsBlankLine();
    void ComponentLimit();
    void PmItemLimit();
    void ComponentInUseCannotBeDeleted();
    void ComponentOfIniItemsOnlyIsDeleted();
    void ComponentSizeInKb();
    void CloseKeepsLineOrder();
    void FilesShowVersionCheckAndKeepIt();
    void FilesStoreTheirFields();
    void FilesSourceText();
    void FilesKeepSizeTheSpinCannotShow();
    void FilesInvalidSpinKeepsDialogOpen();
    void FilesDragThenClose();
    void PmItemInvalidIndexInsertsNothing();
    void PmItemInsertTakesTheShownIndex();
    void DiskLabelsEnterDoesNothingAndNoReorder();
    void IniItemTexts();
    void PmItemDirectory_data();
    void PmItemDirectory();
    void RunListEditorComputesUsage();
};

// The command number doubles as the dialog's HelpID; insert tells whether button 11 exists, and
// noneChoice is the first item of the component box, empty for dialogs without one.
void ListEditorTest::FramesCarryTheirCaptionsAndNumbers_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QString>("noneChoice");

    QTest::newRow("disk labels") << 220 << "Disk Labels" << false << QString();
    QTest::newRow("components") << 230 << "Components" << true << QString();
    QTest::newRow("files") << 240 << "Files" << false
                           << QString::fromUtf8("«« Always consider file »»");
    QTest::newRow("ini items") << 250 << "INI Items" << true
                               << QString::fromUtf8("«« Always create item »»");
    QTest::newRow("pm items") << 260 << "PM Group Items" << true
                              << QString::fromUtf8("«« Always create item »»");
}

// One entry of every kind, so each editor counts "(1 Items)" in label 920; the disk labels editor
// (220) has no Delete button 12, no blank line and no reordering.
void ListEditorTest::FramesCarryTheirCaptionsAndNumbers() {
    QFETCH(int, command);
    QFETCH(QString, caption);
    QFETCH(bool, insert);
    QFETCH(QString, noneChoice);

    InstallProject project;
    project.Disks.Append(DiskLabel{"Disk 1"});
    AddComponents(project, {"Main"});
    project.Files.Append(MakeFile("a.exe", "a.exe", 0));
    project.IniItems.Append(IniItem{"Ini", nullptr, "win.ini", "s", "k", "v"});
    AddPmItems(project, 1);

    const std::unique_ptr<ListEditorDialog> dialog = MakeListEditor(command, nullptr, project);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->property("HelpID").toInt(), command);
    QCOMPARE(Find<QLabel>(*dialog, 920)->text(), QStringLiteral("(1 Items)"));
    QVERIFY(Find<QLineEdit>(*dialog, 900) != nullptr);
    QCOMPARE(Find<QPushButton>(*dialog, 1)->text(), QStringLiteral("&Close"));
    QCOMPARE(EditorDialog::Control<QPushButton>(dialog.get(), 11) != nullptr, insert);
    QCOMPARE(EditorDialog::Control<QPushButton>(dialog.get(), 12) != nullptr, command != 220);
    // Every list but the disk labels ends in the blank line and may be reordered.
    QCOMPARE(dialog->List()->Count(), command == 220 ? 1 : 2);
    QCOMPARE(dialog->List()->ReorderEnabled(), command != 220);
    if (!noneChoice.isEmpty()) {
        // The Files dialog's component box has id 130, the others 100.
        auto* components = Find<QComboBox>(*dialog, command == 240 ? 130 : 100);
        QCOMPARE(components->itemText(0), noneChoice);
        QCOMPARE(components->itemText(1), QStringLiteral("Main"));
    }
}

void ListEditorTest::RenameShowsInPlace() {
    InstallProject project;
    AddComponents(project, {"One", "Two", "Three"});
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ClickLine(dialog, 1);
    TypeInto(dialog.NameEdit(), QStringLiteral("Second"));
    QCOMPARE(LineTexts(dialog), QStringLiteral("One|Two|Three|_")); // not stored yet
    ClickLine(dialog, 2);
    QCOMPARE(LineTexts(dialog), QStringLiteral("One|Second|Three|_"));
    QCOMPARE(dialog.List()->Selection(), 2);
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Three"));
    QCOMPARE(project.Components[1].Name, std::string("Second"));
}

// Escape closes the dialog, yet the name typed into the first entry is still stored.
void ListEditorTest::EscapeKeepsTheChange() {
    InstallProject project;
    AddComponents(project, {"One", "Two"});
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    TypeInto(dialog.NameEdit(), QStringLiteral("First"));
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(Names(project.Components), QStringList({"First", "Two"}));
}

// Script texts are 8-bit ANSI: a name with accented letters shows as such and is stored back
// byte for byte.
void ListEditorTest::AnsiTextsPassThrough() {
    // The literal is split because 'e' is a hex digit and would otherwise extend the \xDF escape.
    InstallProject project;
    AddComponents(project, {"Gr\xFC\xDF"
                            "e",
                            "Other"});
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    // The bytes are read as Latin-1, so 0xFC and 0xDF show as ü and ß.
    QCOMPARE(dialog.List()->Text(0), QString::fromUtf8("Grüße"));
    QCOMPARE(dialog.NameEdit()->text(), QString::fromUtf8("Grüße"));
    ClickLine(dialog, 1);
    QCOMPARE(project.Components[0].Name, std::string("Gr\xFC\xDF"
                                                     "e"));
}

// An emptied name disables Insert, and leaving the line then stores none of the entry's fields,
// not even the changed section.
void ListEditorTest::ClearedNameKeepsTheEntry() {
    InstallProject project;
    project.IniItems.Append(IniItem{"Ini", nullptr, "win.ini", "Section", "Key", "Value"});
    project.IniItems.Append(IniItem{"Other", nullptr, "", "", "", ""});
    IniItemsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    auto* section = Find<QLineEdit>(dialog, IniItemsDialog::kSection);
    TypeInto(section, QStringLiteral("Changed"));
    TypeInto(dialog.NameEdit(), QString());
    QVERIFY(!dialog.InsertButton()->isEnabled());
    ClickLine(dialog, 1);
    const IniItem& kept = project.IniItems[0];
    QCOMPARE(kept.Name, std::string("Ini"));
    QCOMPARE(kept.Section, std::string("Section"));
    QCOMPARE(LineTexts(dialog), QStringLiteral("Ini|Other|_"));
}

// Return, then a click, inserts twice at the blank line: both entries go above it, the blank line
// at 3 stays selected with Delete disabled, and the fields keep "Extra". FakeUi collects messages,
// and none is shown.
void ListEditorTest::InsertAtBlankLineTwice() {
    FakeUi ui;
    InstallProject project;
    AddComponents(project, {"One"});
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ClickLine(dialog, 1);
    TypeInto(dialog.NameEdit(), QStringLiteral("Extra"));
    // Enter presses the default button, Insert.
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(LineTexts(dialog), QStringLiteral("One|Extra|Extra|_"));
    QCOMPARE(dialog.List()->Selection(), 3);
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Extra"));
    QCOMPARE(dialog.Counter()->text(), QStringLiteral("(3 Items)"));
    QVERIFY(!dialog.DeleteButton()->isEnabled());
    dialog.done(QDialog::Accepted);
    QCOMPARE(Names(project.Components), QStringList({"One", "Extra", "Extra"}));
    QVERIFY(ui.messages.isEmpty());
}

void ListEditorTest::InsertAtThirdLine() {
    InstallProject project;
    AddComponents(project, {"A", "B", "C", "D"});
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ClickLine(dialog, 2);
    TypeInto(dialog.NameEdit(), QStringLiteral("New"));
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(LineTexts(dialog), QStringLiteral("A|B|New|C|D|_"));
    QCOMPARE(dialog.List()->Selection(), 3);
    // The selected entry shows its own values again; it did not take the typed name.
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("C"));
    QCOMPARE(project.Components.Count(), 5);
    dialog.done(QDialog::Accepted);
    QCOMPARE(Names(project.Components), QStringList({"A", "B", "New", "C", "D"}));
}

// After the last entry goes the blank line at 1 is selected, Delete turns off, and the project
// loses "B" before the dialog closes.
void ListEditorTest::DeleteLastEntrySelectsBlankLine() {
    InstallProject project;
    AddComponents(project, {"A", "B"});
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ClickLine(dialog, 1);
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    QCOMPARE(LineTexts(dialog), QStringLiteral("A|_"));
    QCOMPARE(dialog.List()->Selection(), 1);
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("B")); // the fields keep its values
    QVERIFY(!dialog.DeleteButton()->isEnabled());
    QCOMPARE(dialog.Counter()->text(), QStringLiteral("(1 Items)"));
    QCOMPARE(Names(project.Components), QStringList({"A"}));
    dialog.done(QDialog::Accepted);
    QCOMPARE(Names(project.Components), QStringList({"A"}));
}

// 29 components plus two inserts reach 31; the third insert is refused with a warning that has no
// caption, and the list still holds 31 lines plus the blank one, 32 in all.
void ListEditorTest::ComponentLimit() {
    FakeUi ui;
    InstallProject project;
    for (int i = 0; i < 29; ++i) {
        AddComponents(project, {"C"});
    }
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ClickLine(dialog, 29);
    TypeInto(dialog.NameEdit(), QStringLiteral("More"));
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.Components.Count(), 31);
    QVERIFY(ui.messages.isEmpty());
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.Components.Count(), 31);
    QCOMPARE(dialog.List()->Count(), 32);
    QCOMPARE(ui.MessageTexts(), QStringList({"Maximum of 31 components allowed."}));
    QCOMPARE(ui.messages.value(0).icon, MsgIcon::Warning);
    QCOMPARE(ui.messages.value(0).caption, QString());
}

// 49 items plus one reach 50; the next insert is refused and the counter stays at 50.
void ListEditorTest::PmItemLimit() {
    FakeUi ui;
    InstallProject project;
    AddPmItems(project, 49);
    PmItemsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ClickLine(dialog, 49);
    TypeInto(dialog.NameEdit(), QStringLiteral("Fiftieth"));
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.PmItems.Count(), 50);
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.PmItems.Count(), 50);
    QCOMPARE(ui.MessageTexts(), QStringList({"Maximum of 50 PM items allowed."}));
    QCOMPARE(dialog.Counter()->text(), QStringLiteral("(50 Items)"));
}

// ComputeComponentUsage marks the first component as used by a file and the second by a Program
// Manager item; each delete is refused with the same message, so two are collected.
void ListEditorTest::ComponentInUseCannotBeDeleted() {
    FakeUi ui;
    InstallProject project;
    AddComponents(project, {"Files", "Icons"});
    FileEntry file = MakeFile("a.exe", "a.exe", 0);
    file.Component = &project.Components[0];
    project.Files.Append(std::move(file));
    AddPmItems(project, 1);
    project.PmItems[0].Component = &project.Components[1];
    ComputeComponentUsage(project);

    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    for (int line : {0, 1}) {
        ClickLine(dialog, line);
        QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    }
    QCOMPARE(Names(project.Components), QStringList({"Files", "Icons"}));
    QCOMPARE(LineTexts(dialog), QStringLiteral("Files|Icons|_"));
    const QString refused =
        QStringLiteral("Unable to delete selected component.\n\n"
                       "Component is in use by a file or Program Manager item.");
    QCOMPARE(ui.MessageTexts(), QStringList({refused, refused}));
}

// A component used only by an INI item is deleted, and the item's component pointer becomes null.
void ListEditorTest::ComponentOfIniItemsOnlyIsDeleted() {
    InstallProject project;
    AddComponents(project, {"Keep", "Settings"});
    project.IniItems.Append(IniItem{"Ini", &project.Components[1], "win.ini", "s", "k", "v"});
    ComputeComponentUsage(project);
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ClickLine(dialog, 1);
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    QCOMPARE(Names(project.Components), QStringList({"Keep"}));
    QCOMPARE(project.IniItems[0].Component, nullptr);
}

// Two files of 1500 and 100 bytes, 1600 together, show as "1"; a new component with no files shows
// "0".
void ListEditorTest::ComponentSizeInKb() {
    InstallProject project;
    AddComponents(project, {"Main"});
    for (std::int32_t size : {1500, 100}) {
        FileEntry file = MakeFile("f", "f", 0);
        file.Size = size;
        file.Component = &project.Components[0];
        project.Files.Append(std::move(file));
    }
    ComputeComponentUsage(project);
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    auto* size = Find<QLabel>(dialog, ComponentsDialog::kSize);
    QCOMPARE(size->text(), QStringLiteral("1"));
    ClickLine(dialog, 1);
    TypeInto(dialog.NameEdit(), QStringLiteral("Fresh"));
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    ClickLine(dialog, 1);
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Fresh"));
    QCOMPARE(size->text(), QStringLiteral("0"));
}

void ListEditorTest::CloseKeepsLineOrder() {
    InstallProject project;
    AddComponents(project, {"A", "B", "C"});
    ComponentsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ClickLine(dialog, 2);
    // Shift+Up moves the selected line up one, from 2 to 1, and the fields still show the moved
    // entry.
    QTest::keyClick(dialog.List(), Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(LineTexts(dialog), QStringLiteral("A|C|B|_"));
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("C"));
    // Button 1 is Close: it accepts, and the project takes the order of the lines.
    QTest::mouseClick(EditorDialog::Control<QPushButton>(&dialog, 1), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(Names(project.Components), QStringList({"A", "C", "B"}));
}

// IfNewerBackup shows as radio 420 with box 460 checked, FileType::Font as radio 230; IfExists
// shows as radio 440 with 460 clear. Escape after only looking changes neither file.
void ListEditorTest::FilesShowVersionCheckAndKeepIt() {
    InstallProject project;
    FileEntry file = MakeFile("a.exe", "a.exe", 0);
    file.VersionCheck = VersionCheck::IfNewerBackup;
    file.FileType = FileType::Font;
    project.Files.Append(std::move(file));
    FileEntry plain = MakeFile("b.dll", "b.dll", 0);
    plain.VersionCheck = VersionCheck::IfExists;
    project.Files.Append(std::move(plain));

    FilesDialog dialog(nullptr, project);
    ShowDialog(dialog);
    QVERIFY(Find<QRadioButton>(dialog, 420)->isChecked());
    QCOMPARE(Find<QRadioButton>(dialog, 420)->text(), QStringLiteral("Copy if newer"));
    QVERIFY(Find<QCheckBox>(dialog, 460)->isChecked());
    QVERIFY(Find<QRadioButton>(dialog, 230)->isChecked());
    ClickLine(dialog, 1);
    QVERIFY(Find<QRadioButton>(dialog, 440)->isChecked());
    QVERIFY(!Find<QCheckBox>(dialog, 460)->isChecked());
    ClickLine(dialog, 0);
    QTest::keyClick(dialog.List(), Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(project.Files[0].VersionCheck, VersionCheck::IfNewerBackup);
    QCOMPARE(project.Files[0].FileType, FileType::Font);
    QCOMPARE(project.Files[1].VersionCheck, VersionCheck::IfExists);
}

// Combo index 2 is the second component, because index 0 is the "none" choice; radio 210 with 450
// and box 460 store as Windows and IfNotExistsBackup when the line is left.
void ListEditorTest::FilesStoreTheirFields() {
    InstallProject project;
    AddComponents(project, {"Main", "Extra"});
    project.Files.Append(MakeFile("a.exe", "a.exe", 0));
    project.Files.Append(MakeFile("b.exe", "b.exe", 0));
    FilesDialog dialog(nullptr, project);
    ShowDialog(dialog);

    TypeInto(Find<IntSpin>(dialog, FilesDialog::kSize)->Edit(), QStringLiteral("2048"));
    TypeInto(Find<IntSpin>(dialog, FilesDialog::kOverhead)->Edit(), QStringLiteral("10"));
    ClickButton(Find<QCheckBox>(dialog, 300));
    Find<QComboBox>(dialog, 130)->setCurrentIndex(2);
    ClickButton(Find<QRadioButton>(dialog, 210));
    ClickButton(Find<QRadioButton>(dialog, 450));
    ClickButton(Find<QCheckBox>(dialog, 460));
    ClickLine(dialog, 1);

    const FileEntry& stored = project.Files[0];
    QCOMPARE(stored.Size, 2048);
    QCOMPARE(stored.Overhead, 10);
    QVERIFY(stored.Archive);
    QCOMPARE(stored.Component, &project.Components[1]);
    QCOMPARE(stored.FileType, FileType::Windows);
    QCOMPARE(stored.VersionCheck, VersionCheck::IfNotExistsBackup);
    // The second file shows its own values.
    QCOMPARE(Find<IntSpin>(dialog, FilesDialog::kSize)->GetValue(), 1500);
    QCOMPARE(Find<QComboBox>(dialog, 130)->currentIndex(), 0);
}

// A directory number n shows the project's directory n-1 before the name, so 2 shows "second"; 0
// and a number naming no directory show the bare name. Disk numbers show one higher, 0 as "1".
void ListEditorTest::FilesSourceText() {
    InstallProject project;
    project.Directories = {"first", "second"};
    project.Files.Append(MakeFile("root.exe", "root.exe", 0));
    project.Files.Append(MakeFile("sub.exe", "sub.exe", 2));
    FileEntry deep = MakeFile("deep.dll", "deep.dll", 3);
    deep.Disk = 1;
    project.Directories.push_back(
        "cd\\a-rather-long-directory\\with-several-levels\\that-never-fits\\in-the-box");
    project.Files.Append(std::move(deep));
    project.Files.Append(MakeFile("odd.exe", "odd.exe", 9)); // names no directory

    FilesDialog dialog(nullptr, project);
    ShowDialog(dialog);
    auto* source = Find<QLabel>(dialog, FilesDialog::kSource);
    auto* disk = Find<QLabel>(dialog, FilesDialog::kDisk);
    QCOMPARE(source->text(), QStringLiteral("root.exe"));
    QCOMPARE(disk->text(), QStringLiteral("1"));
    ClickLine(dialog, 1);
    QCOMPARE(source->text(), QStringLiteral("second\\sub.exe"));
    ClickLine(dialog, 2);
    // The first level stays, like a drive; "..." stands for the levels that do not fit.
    QVERIFY2(source->text().startsWith(QStringLiteral("cd\\...\\")), qPrintable(source->text()));
    QVERIFY(source->text().endsWith(QStringLiteral("\\deep.dll")));
    QVERIFY(source->fontMetrics().horizontalAdvance(source->text()) <=
            source->contentsRect().width());
    QCOMPARE(disk->text(), QStringLiteral("2"));
    ClickLine(dialog, 3);
    QCOMPARE(source->text(), QStringLiteral("odd.exe"));
}

// A size too large for the spin's range survives when the user leaves the field alone.
void ListEditorTest::FilesKeepSizeTheSpinCannotShow() {
    InstallProject project;
    FileEntry big = MakeFile("big.dat", "big.dat", 0);
    // Larger than 99999999, the top of the spin's range named in the range message.
    big.Size = 150'000'000;
    project.Files.Append(std::move(big));
    project.Files.Append(MakeFile("b", "b", 0));
    FilesDialog dialog(nullptr, project);
    ShowDialog(dialog);
    // The spin shows its top value, 99999999, instead of the stored size.
    QCOMPARE(Find<IntSpin>(dialog, FilesDialog::kSize)->Edit()->text(), QStringLiteral("99999999"));
    ClickLine(dialog, 1);
    QCOMPARE(project.Files[0].Size, 150'000'000);
    // Typed, even as the text it showed, the field's value counts.
    for (const char* typed : {"99999999", "5"}) {
        ClickLine(dialog, 0);
        TypeInto(Find<IntSpin>(dialog, FilesDialog::kSize)->Edit(), QString::fromLatin1(typed));
        ClickLine(dialog, 1);
        QCOMPARE(project.Files[0].Size, QByteArray(typed).toInt());
    }
}

// The emptied overhead spin fails the range check, so Close shows the range message and keeps the
// dialog open.
void ListEditorTest::FilesInvalidSpinKeepsDialogOpen() {
    FakeUi ui;
    InstallProject project;
    project.Files.Append(MakeFile("a.exe", "a.exe", 0));
    FilesDialog dialog(nullptr, project);
    ShowDialog(dialog);
    TypeInto(dialog.NameEdit(), QStringLiteral("renamed.exe"));
    TypeInto(Find<IntSpin>(dialog, FilesDialog::kOverhead)->Edit(), QString());
    QTest::mouseClick(EditorDialog::Control<QPushButton>(&dialog, 1), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(ui.MessageTexts(), QStringList({"Entry must be within the range of 0 to 99999999."}));
    // Escape closes without the question; the entry keeps its values.
    QTest::keyClick(dialog.List(), Qt::Key_Escape);
    // Escape does not store the typed rename into the entry.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(project.Files[0].Name, std::string("a.exe"));
}

// The Files list can be dragged although the dialog cannot insert: it ends in the blank line.
void ListEditorTest::FilesDragThenClose() {
    InstallProject project;
    for (const char* name : {"a.exe", "b.exe", "c.exe"}) {
        project.Files.Append(MakeFile(name, name, 0));
    }
    FilesDialog dialog(nullptr, project);
    ShowDialog(dialog);
    ReorderListBox* list = dialog.List();
    QWidget* viewport = list->viewport();
    // Points at the middle of a line in the viewport's coordinates, where the mouse events are
    // sent.
    const auto centre = [list](int line) { return list->LineRect(line).center(); };
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre(2));
    const QPoint target = centre(0);
    QMouseEvent move(QEvent::MouseMove, target, viewport->mapToGlobal(target), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, target);
    QCOMPARE(LineTexts(dialog), QStringLiteral("c.exe|a.exe|b.exe|_"));
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("c.exe"));
    QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(project.Files[0].Name, std::string("c.exe"));
    QCOMPARE(project.Files[2].Name, std::string("b.exe"));
}

// -1 is below the spin's 0..9999 range, so it shows 0, yet leaving the line keeps -1. Typing 10000
// makes both Insert and Close refuse; typing 7 then inserts.
void ListEditorTest::PmItemInvalidIndexInsertsNothing() {
    FakeUi ui;
    InstallProject project;
    AddPmItems(project, 1);
    project.PmItems[0].IconIndex = -1; // outside the field's range; kept while untouched
    PmItemsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    auto* index = Find<IntSpin>(dialog, PmItemsDialog::kIconIndex);
    QCOMPARE(index->Edit()->text(), QStringLiteral("0"));
    ClickLine(dialog, 1);
    QCOMPARE(project.PmItems[0].IconIndex, -1);
    TypeInto(dialog.NameEdit(), QStringLiteral("Second"));
    TypeInto(index->Edit(), QStringLiteral("10000"));
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.PmItems.Count(), 1);
    QCOMPARE(ui.MessageTexts(), QStringList({"Entry must be within the range of 0 to 9999."}));
    QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    TypeInto(index->Edit(), QStringLiteral("7"));
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.PmItems.Count(), 2);
    QCOMPARE(project.PmItems[1].IconIndex, 7);
}

void ListEditorTest::PmItemInsertTakesTheShownIndex() {
    InstallProject project;
    AddPmItems(project, 1);
    project.PmItems[0].IconIndex = 5;
    PmItemsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    // The blank line leaves the fields as they are: the untouched spin still shows 5, and a
    // new item takes what it shows, not the 0 a fresh item starts with.
    ClickLine(dialog, 1);
    TypeInto(dialog.NameEdit(), QStringLiteral("Copy"));
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.PmItems.Count(), 2);
    QCOMPARE(project.PmItems[1].Name, std::string("Copy"));
    // Both items carry 5: the untouched spin stored nothing new into the first.
    QCOMPARE(project.PmItems[1].IconIndex, std::int16_t{5});
    QCOMPARE(project.PmItems[0].IconIndex, std::int16_t{5});
}

// The default button, id -1, lies outside the dialog, so Return in the name field presses nothing
// and the dialog stays open.
void ListEditorTest::DiskLabelsEnterDoesNothingAndNoReorder() {
    InstallProject project;
    for (const char* label : {"Disk 1", "Disk 2", "Disk 3"}) {
        project.Disks.Append(DiskLabel{label});
    }
    DiskLabelsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    auto* dummy = Find<QPushButton>(dialog, -1);
    QVERIFY(dummy->isDefault());
    QVERIFY(!dialog.rect().intersects(dummy->geometry()));
    QTest::keyClick(dialog.NameEdit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());

    QTest::keyClick(dialog.List(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(LineTexts(dialog), QStringLiteral("Disk 1|Disk 2|Disk 3"));
    QCOMPARE(dialog.List()->Selection(), 1);
    QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Disk 2"));
    TypeInto(dialog.NameEdit(), QStringLiteral("Setup 2"));
    QVERIFY(EditorDialog::Control<QPushButton>(&dialog, 12) == nullptr);
    QTest::mouseClick(Find<QPushButton>(dialog, 1), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(project.Disks[1].Label, std::string("Setup 2"));
}

// An editor over an empty list shows just the blank line.
void ListEditorTest::IniItemTexts() {
    InstallProject project;
    AddComponents(project, {"Main"});
    IniItemsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    QCOMPARE(dialog.List()->Count(), 1);
    TypeInto(dialog.NameEdit(), QStringLiteral("Setting"));
    TypeInto(Find<QLineEdit>(dialog, IniItemsDialog::kIniFile), QStringLiteral(" My.INI"));
    TypeInto(Find<QLineEdit>(dialog, IniItemsDialog::kSection), QStringLiteral("   "));
    TypeInto(Find<QLineEdit>(dialog, IniItemsDialog::kKeyword), QStringLiteral("  Key "));
    TypeInto(Find<QLineEdit>(dialog, IniItemsDialog::kValue), QStringLiteral(" a b "));
    Find<QComboBox>(dialog, IniItemsDialog::kComponent)->setCurrentIndex(1);
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.IniItems.Count(), 1);
    const IniItem& item = project.IniItems[0];
    // The file name is lowered but not trimmed; a section of blanks stores empty, keyword and
    // value are trimmed, and combo index 1 is the first component.
    QCOMPARE(item.IniFile, std::string(" my.ini")); // lower case as typed, kept as it stands
    QCOMPARE(item.Section, std::string());
    QCOMPARE(item.Keyword, std::string("Key"));
    QCOMPARE(item.Value, std::string("a b"));
    QCOMPARE(item.Component, &project.Components[0]);
}

// The same directory rule as the core test, driven through the dialog's fields.
void ListEditorTest::PmItemDirectory_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("stored");

    QTest::newRow("program with arguments") << "c:\\app\\app.exe /x"
                                            << ""
                                            << "c:\\app";
    QTest::newRow("bare program") << "app.exe"
                                  << ""
                                  << "%d";
    QTest::newRow("empty command") << ""
                                   << ""
                                   << "%d";
    QTest::newRow("drive root") << "c:\\setup.exe"
                                << ""
                                << "c:\\";
    QTest::newRow("drive only") << "c:app.exe"
                                << ""
                                << "c:";
    QTest::newRow("typed directory wins") << "c:\\app\\app.exe"
                                          << "  d:\\work "
                                          << "d:\\work";
    QTest::newRow("blank directory") << "  c:\\x\\y.exe"
                                     << "   "
                                     << "c:\\x";
}

void ListEditorTest::PmItemDirectory() {
    QFETCH(QString, command);
    QFETCH(QString, directory);
    QFETCH(QString, stored);

    InstallProject project;
    PmItemsDialog dialog(nullptr, project);
    ShowDialog(dialog);
    TypeInto(dialog.NameEdit(), QStringLiteral("Item"));
    TypeInto(Find<QLineEdit>(dialog, PmItemsDialog::kCommand), command);
    TypeInto(Find<QLineEdit>(dialog, PmItemsDialog::kDirectory), directory);
    TypeInto(Find<QLineEdit>(dialog, PmItemsDialog::kIconFile), QStringLiteral(" Icons.DLL "));
    TypeInto(Find<IntSpin>(dialog, PmItemsDialog::kIconIndex)->Edit(), QStringLiteral("3"));
    QTest::mouseClick(dialog.InsertButton(), Qt::LeftButton);
    QCOMPARE(project.PmItems.Count(), 1);
    const PmItem& item = project.PmItems[0];
    QCOMPARE(QString::fromStdString(item.Directory), stored);
    // The command is stored trimmed, and the icon file trimmed and lowered.
    QCOMPARE(QString::fromStdString(item.Command), command.trimmed());
    QCOMPARE(item.IconFile, std::string("icons.dll"));
    QCOMPARE(item.IconIndex, 3);
}

void ListEditorTest::RunListEditorComputesUsage() {
    InstallProject project;
    AddComponents(project, {"Main"});
    FileEntry file = MakeFile("a", "a", 0);
    file.Size = 4096;
    file.Component = &project.Components[0];
    project.Files.Append(std::move(file));
    QString shownSize;
    // A zero-delay timer fires once RunListEditor's modal dialog is running; it reads the size
    // label and closes the dialog with Escape.
    QTimer::singleShot(0, [&shownSize] {
        auto* dialog = qobject_cast<ComponentsDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr) {
            shownSize = EditorDialog::Control<QLabel>(dialog, ComponentsDialog::kSize)->text();
            QTest::keyClick(dialog->List(), Qt::Key_Escape);
        }
    });
    // RunListEditor computes component usage itself: the 4096-byte file shows as "4" and marks the
    // component in use.
    QVERIFY(RunListEditor(Command::kComponents, nullptr, project));
    QCOMPARE(shownSize, QStringLiteral("4"));
    QVERIFY(project.Components[0].InUse);
    // A command number no list editor knows returns false.
    QVERIFY(!RunListEditor(999, nullptr, project));
}

QTEST_MAIN(ListEditorTest)
#include "list_editor_test.moc"
