// The three Scan Disks windows on their own: controls, transfer of their records, the enabling
// of "&Scan", and the progress window's Cancel question.
#include "controls/dirchooser.h"
#include "controls/meterbar.h"
#include "editor/scan/scan_dialogs.h"
#include "editor_helpers.h"
#include "util/restext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace qs;
using namespace qs::test;

// Checks the three scan windows on their own: the options dialog and the insert-disk dialog are
// built over a ScanOptions or DiskPrompt record and are expected to write back into it only when
// accepted, while the progress window is checked for its controls, its texts and the Cancel
// question. Before each test row, init gives a fresh FakeUi, a new temporary directory and an
// empty resource-text table, and cleanup drops them afterwards. The Cancel tests queue replies in
// ui_->answers and read the questions asked back from ui_->messages. These two metatype
// declarations let ScanOptions and MsgAnswer be data-table columns.
Q_DECLARE_METATYPE(qs::ScanOptions)
Q_DECLARE_METATYPE(qs::MsgAnswer)

namespace {

// Searches labels at every depth, since findChildren is recursive by default, so a test can check
// that a text is present without knowing which label holds it; empty labels are left out of the
// result.
QStringList ChildTexts(const QWidget* dialog) {
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    return texts;
}

// Every widget that a user can reach carries its control identifier.
void VerifyControlIds(const QWidget* dialog) {
    // Only direct children are checked for labels, combo boxes, group boxes and check boxes; a
    // failing QVERIFY2 returns from this helper alone but still marks the running test failed, and
    // its message names the offending class.
    for (const QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<const QLabel*>(child) || qobject_cast<const QComboBox*>(child) ||
            qobject_cast<const QGroupBox*>(child) || qobject_cast<const QCheckBox*>(child)) {
            QVERIFY2(child->property("controlId").isValid(),
                     qPrintable(child->metaObject()->className()));
        }
    }
    // Push buttons are searched at every depth, so buttons placed inside a container widget must
    // also carry an identifier; the failure message names the button by its text.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        QVERIFY2(button->property("controlId").isValid(), qPrintable(button->text()));
    }
}

// Converts the Qt strings to UTF-8 std::string, keeping the order of the offered labels, which the
// combo box is later expected to repeat item for item.
DiskPrompt Prompt(const QStringList& offered, const QString& label, const QString& path) {
    DiskPrompt prompt;
    for (const QString& text : offered) {
        prompt.offeredLabels.push_back(text.toStdString());
    }
    prompt.label = label.toStdString();
    prompt.path = path.toStdString();
    return prompt;
}

} // namespace

class ScanDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void optionsDialogControls();
    void optionsDialogWritesOnlyOnOk_data();
    void optionsDialogWritesOnlyOnOk();
    void optionsDialogKeysStartOnTheMethod_data();
    void optionsDialogKeysStartOnTheMethod();

    void labelPrefix_data();
    void labelPrefix();
    void insertDiskControls();
    void insertDiskProposal_data();
    void insertDiskProposal();
    void scanEnabledOnlyWithBothTexts_data();
    void scanEnabledOnlyWithBothTexts();
    void listSelectionDecidedAfterItReachesEdit();
    void insertDiskAnswers();

    void progressControlsAndFonts();
    void progressDisablesParentWhileItExists();
    void progressTexts();
    void cancelQuestion_data();
    void cancelQuestion();
    void cancelTextFromStringTable();

private:
    // Rebuilt by init for every row, so recorded messages and queued answers never carry over from
    // one row to the next.
    std::unique_ptr<FakeUi> ui_;
    // Supplies a directory that exists on disk, for use as the chooser's path; it is removed when
    // reset in cleanup.
    std::unique_ptr<QTemporaryDir> dir_;
};

void ScanDialogsTest::init() {
    ui_ = std::make_unique<FakeUi>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Empties the text table so that a text registered by one test, such as the one in
    // cancelTextFromStringTable, cannot change what another test sees.
    ClearResTexts();
}

void ScanDialogsTest::cleanup() {
    dir_.reset();
    ui_.reset();
}

void ScanDialogsTest::optionsDialogControls() {
    ScanOptions options;
    ScanOptionsDialog dialog(nullptr, options);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Scan Disks"));
    QCOMPARE(dialog.property("HelpID").toInt(), 300);
    // Each radio is checked for its identifier and its text, and also for sitting inside the group
    // box titled "Scan Method".
    const struct {
        int id;
        const char* text;
    } radios[] = {{100, "Update file list and scan for &new files"},
                  {110, "&Delete file list and scan for files"},
                  {120, "&Update file list only"}};
    for (const auto& radio : radios) {
        auto* button = EditorDialog::Control<QRadioButton>(&dialog, radio.id);
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QString::fromLatin1(radio.text));
        QCOMPARE(qobject_cast<QGroupBox*>(button->parentWidget())->title(),
                 QStringLiteral("Scan Method"));
    }
    auto* exclude = EditorDialog::Control<QCheckBox>(&dialog, 200);
    QCOMPARE(exclude->text(), QStringLiteral("E&xclude Tarnwell files"));
    // The fresh record: update and add, own files excluded.
    QVERIFY(EditorDialog::Control<QRadioButton>(&dialog, 100)->isChecked());
    QVERIFY(exclude->isChecked());
    auto* ok = EditorDialog::Control<QPushButton>(&dialog, 1);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(EditorDialog::Control<QPushButton>(&dialog, 2)->text(), QStringLiteral("Cancel"));
    VerifyControlIds(&dialog);
}

void ScanDialogsTest::optionsDialogWritesOnlyOnOk_data() {
    QTest::addColumn<int>("radio");
    QTest::addColumn<bool>("exclude");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<ScanOptions>("expected");
    const ScanOptions untouched{};
    // The braces follow the field order UpdateAndAdd, Rebuild, UpdateOnly, ExcludeOwnFiles, the
    // same order compared below; for example radio 100 with the box checked and OK clicked gives
    // {true, false, false, true}. The cancel row expects a default record, which shows that Cancel
    // writes nothing.
    QTest::newRow("update and add") << 100 << true << true << ScanOptions{true, false, false, true};
    QTest::newRow("rebuild") << 110 << true << true << ScanOptions{false, true, false, true};
    QTest::newRow("update only, own files")
        << 120 << false << true << ScanOptions{false, false, true, false};
    QTest::newRow("cancel") << 120 << false << false << untouched;
}

void ScanDialogsTest::optionsDialogWritesOnlyOnOk() {
    QFETCH(int, radio);
    QFETCH(bool, exclude);
    QFETCH(bool, ok);
    QFETCH(ScanOptions, expected);
    ScanOptions options;
    ScanOptionsDialog dialog(nullptr, options);
    // click() is used instead of setChecked so the radio reacts as it would to a user, and the
    // radios' exclusivity unchecks the others.
    EditorDialog::Control<QRadioButton>(&dialog, radio)->click();
    EditorDialog::Control<QCheckBox>(&dialog, 200)->setChecked(exclude);
    EditorDialog::Control<QPushButton>(&dialog, ok ? 1 : 2)->click();
    QCOMPARE(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    QCOMPARE(options.UpdateAndAdd, expected.UpdateAndAdd);
    QCOMPARE(options.Rebuild, expected.Rebuild);
    QCOMPARE(options.UpdateOnly, expected.UpdateOnly);
    QCOMPARE(options.ExcludeOwnFiles, expected.ExcludeOwnFiles);
}

// The keyboard starts on the checked scan method: a Space there changes nothing, and Tab goes
// on to the check box and then OK.
void ScanDialogsTest::optionsDialogKeysStartOnTheMethod_data() {
    QTest::addColumn<bool>("rebuild");
    QTest::addColumn<bool>("updateOnly");
    QTest::addColumn<int>("focused");
    QTest::newRow("fresh record") << false << false << 100;
    QTest::newRow("rebuild") << true << false << 110;
    QTest::newRow("update only") << false << true << 120;
}

void ScanDialogsTest::optionsDialogKeysStartOnTheMethod() {
    QFETCH(bool, rebuild);
    QFETCH(bool, updateOnly);
    QFETCH(int, focused);
    ScanOptions options;
    // UpdateAndAdd is set only when neither of the other flags is, so each row sets exactly one
    // scan method.
    options.UpdateAndAdd = !rebuild && !updateOnly;
    options.Rebuild = rebuild;
    options.UpdateOnly = updateOnly;
    ScanOptionsDialog dialog(nullptr, options);
    dialog.show();
    // The window has to be active before focusWidget names the control the dialog chose for first
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget* first = QApplication::focusWidget();
    QVERIFY(first != nullptr);
    QCOMPARE(first->property("controlId").toInt(), focused);
    QTest::keyClick(first, Qt::Key_Space);
    QVERIFY(EditorDialog::Control<QCheckBox>(&dialog, 200)->isChecked());
    QVERIFY(EditorDialog::Control<QRadioButton>(&dialog, focused)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->property("controlId").toInt(), 200);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->property("controlId").toInt(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(dialog.result(), QDialog::Accepted);
    QVERIFY(options.ExcludeOwnFiles);
}

void ScanDialogsTest::labelPrefix_data() {
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    // Built so that "DISK 1" is a case-blind prefix of "Disk 10" at index 0 before it meets the
    // exact "disk 1" at index 1, giving 0; "Extras disk" gives -1 because the text has to be a
    // prefix of the label and not the other way round; empty text is a prefix of every label, so
    // 0.
    const QStringList labels{"Disk 10", "disk 1", "Extras"};
    QTest::newRow("first match wins") << labels << "DISK 1" << 0;
    QTest::newRow("whole label") << labels << "extras" << 2;
    QTest::newRow("longer than every label") << labels << "Extras disk" << -1;
    QTest::newRow("no match") << labels << "Fonts" << -1;
    QTest::newRow("empty text takes the first") << labels << "" << 0;
    QTest::newRow("no labels") << QStringList{} << "" << -1;
    // Only A to Z fold.
    QTest::newRow("other letters keep their case")
        << QStringList{"\xC9t\xE9"} << QString::fromLatin1("\xE9t\xE9") << -1;
}

void ScanDialogsTest::labelPrefix() {
    QFETCH(QStringList, labels);
    QFETCH(QString, text);
    QFETCH(int, index);
    std::vector<std::string> list;
    for (const QString& label : labels) {
        // Converted to Latin-1 so each character of these rows becomes a single byte in the
        // std::string passed to FindLabelPrefix.
        list.push_back(label.toLatin1().toStdString());
    }
    QCOMPARE(FindLabelPrefix(list, text.toLatin1().toStdString()), index);
}

void ScanDialogsTest::insertDiskControls() {
    DiskPrompt prompt = Prompt({"Disk 1"}, "Disk 1", dir_->path());
    InsertDiskDialog dialog(nullptr, prompt);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Disk"));
    QCOMPARE(dialog.property("HelpID").toInt(), 320);
    const QStringList texts = ChildTexts(&dialog);
    QVERIFY(texts.contains("Insert and label the next installation disk."));
    QVERIFY(texts.contains("Disk &Label:"));
    QVERIFY(texts.contains("If the installation files can be found at a different location, for "
                           "example, on another drive, type or select the path below."));
    QVERIFY(EditorDialog::Control<QComboBox>(&dialog, 100) == dialog.LabelBox());
    // The label's edit field accepts at most 255 characters.
    QCOMPARE(dialog.LabelBox()->lineEdit()->maxLength(), 255);
    QVERIFY(EditorDialog::Control<DirChooser>(&dialog, 110) == dialog.Chooser());
    QCOMPARE(dialog.ScanButton()->text(), QStringLiteral("&Scan"));
    QCOMPARE(dialog.ScanButton()->property("controlId").toInt(), 1);
    QVERIFY(dialog.ScanButton()->isDefault());
    QCOMPARE(dialog.CloseButton()->text(), QStringLiteral("&Close"));
    QCOMPARE(dialog.CloseButton()->property("controlId").toInt(), 2);
    VerifyControlIds(&dialog);
}

void ScanDialogsTest::insertDiskProposal_data() {
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("selected");
    QTest::newRow("second label") << QStringList{"Disk 1", "Disk 2"} << "Disk 2" << 1;
    QTest::newRow("prefix in other case") << QStringList{"Disk 1", "Disk 2"} << "disk" << 0;
    QTest::newRow("label not offered") << QStringList{"Disk 1"} << "Other" << -1;
}

void ScanDialogsTest::insertDiskProposal() {
    QFETCH(QStringList, offered);
    QFETCH(QString, label);
    QFETCH(int, selected);
    DiskPrompt prompt = Prompt(offered, label, dir_->path());
    InsertDiskDialog dialog(nullptr, prompt);
    QStringList items;
    for (int i = 0; i < dialog.LabelBox()->count(); ++i) {
        items.append(dialog.LabelBox()->itemText(i));
    }
    QCOMPARE(items, offered);
    QCOMPARE(dialog.LabelBox()->currentIndex(), selected);
    // The edit field holds the proposal itself, not the line selected for it.
    QCOMPARE(dialog.LabelBox()->currentText(), label);
    QCOMPARE(dialog.Chooser()->currentText(), dir_->path());
}

void ScanDialogsTest::scanEnabledOnlyWithBothTexts_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("both") << "Disk"
                          << "/tmp" << true;
    QTest::newRow("no label") << ""
                              << "/tmp" << false;
    QTest::newRow("no path") << "Disk"
                             << "" << false;
    QTest::newRow("neither") << ""
                             << "" << false;
}

void ScanDialogsTest::scanEnabledOnlyWithBothTexts() {
    QFETCH(QString, label);
    QFETCH(QString, path);
    QFETCH(bool, enabled);
    // The starting prompt has both a label and an existing path, so Scan begins enabled; each row
    // then overwrites both texts.
    DiskPrompt prompt = Prompt({}, "Start", dir_->path());
    InsertDiskDialog dialog(nullptr, prompt);
    QVERIFY(dialog.ScanButton()->isEnabled());
    dialog.LabelBox()->setEditText(label);
    dialog.Chooser()->SetEditText(path);
    QCOMPARE(dialog.ScanButton()->isEnabled(), enabled);
    // Accepting a prompt without both texts does nothing.
    dialog.accept();
    // result() stays 0, which is Rejected, unless accept() went through, and prompt.label keeps
    // "Start" when it did not; with both texts set, the typed label is written back.
    QCOMPARE(dialog.result() == QDialog::Accepted, enabled);
    QCOMPARE(QString::fromStdString(prompt.label), enabled ? label : QStringLiteral("Start"));
}

void ScanDialogsTest::listSelectionDecidedAfterItReachesEdit() {
    // An empty label leaves Scan disabled from the start, even though a path is given.
    DiskPrompt prompt = Prompt({"Disk 1", "Disk 2"}, "", dir_->path());
    InsertDiskDialog dialog(nullptr, prompt);
    QVERIFY(!dialog.ScanButton()->isEnabled());
    QCOMPARE(dialog.LabelBox()->currentText(), QString());
    // Choosing a line of the list puts its text into the edit field.
    dialog.LabelBox()->setCurrentIndex(1);
    // Lets any queued handling of the index change run before the edit field and the Scan button
    // are read.
    QCoreApplication::processEvents();
    QCOMPARE(dialog.LabelBox()->currentText(), QStringLiteral("Disk 2"));
    QVERIFY(dialog.ScanButton()->isEnabled());
    // Typing over it and emptying the field disables again.
    dialog.LabelBox()->lineEdit()->clear();
    QVERIFY(!dialog.ScanButton()->isEnabled());
    QTest::keyClicks(dialog.LabelBox()->lineEdit(), "Typed");
    QVERIFY(dialog.ScanButton()->isEnabled());
}

void ScanDialogsTest::insertDiskAnswers() {
    // A real subdirectory, so the path chosen later exists on disk.
    const QString other = dir_->filePath("other");
    QVERIFY(QDir().mkpath(other));
    {
        DiskPrompt prompt = Prompt({"Disk 1"}, "Disk 1", dir_->path());
        InsertDiskDialog dialog(nullptr, prompt);
        dialog.LabelBox()->setEditText("Second Disk");
        dialog.Chooser()->SetPath(other);
        dialog.ScanButton()->click();
        // result() returns an int, so the enum is cast to match it in QCOMPARE.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(prompt.label, std::string("Second Disk"));
        QCOMPARE(QString::fromStdString(prompt.path), other);
    }
    {
        DiskPrompt prompt = Prompt({"Disk 1"}, "Disk 1", dir_->path());
        InsertDiskDialog dialog(nullptr, prompt);
        dialog.LabelBox()->setEditText("Changed");
        dialog.Chooser()->SetPath(other);
        // Escape rejects, and both prompt fields keep their original values, so edits reach the
        // record only through Scan.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(prompt.label, std::string("Disk 1"));
        QCOMPARE(QString::fromStdString(prompt.path), dir_->path());
    }
}

void ScanDialogsTest::progressControlsAndFonts() {
    QMainWindow main;
    ProgressDialog progress(&main);
    QCOMPARE(progress.windowTitle(), QStringLiteral("Scan Disks"));
    QCOMPARE(progress.property("HelpID").toInt(), 310);
    QVERIFY(!progress.isModal());
    QCOMPARE(progress.windowModality(), Qt::NonModal);
    QVERIFY(EditorDialog::Control<QLabel>(&progress, 100) == progress.FirstLine());
    QVERIFY(EditorDialog::Control<QLabel>(&progress, 110) == progress.SecondLine());
    QVERIFY(EditorDialog::Control<MeterBar>(&progress, 140) == progress.Meter());
    QVERIFY(EditorDialog::Control<QPushButton>(&progress, 2) == progress.CancelButton());
    QCOMPARE(progress.CancelButton()->text(), QStringLiteral("Cancel"));
    QVERIFY(progress.CancelButton()->isDefault());
    QVERIFY(progress.FirstLine()->font().bold());
    QVERIFY(!progress.SecondLine()->font().bold());
    QVERIFY(!progress.Meter()->font().bold());
    VerifyControlIds(&progress);
    progress.show();
    // The meter lies below what the window shows.
    QVERIFY(progress.Meter()->geometry().top() >= progress.height());
}

void ScanDialogsTest::progressDisablesParentWhileItExists() {
    QMainWindow main;
    main.show();
    {
        ProgressDialog progress(&main);
        progress.show();
        QVERIFY(!main.isEnabled());
        QVERIFY(progress.isEnabled());
        QVERIFY(progress.CancelButton()->isEnabled());
    }
    QVERIFY(main.isEnabled());
}

void ScanDialogsTest::progressTexts() {
    ProgressDialog progress(nullptr);
    progress.show();
    QCOMPARE(progress.FirstLine()->text(), QString());
    QCOMPARE(progress.Meter()->GetPercent(), 0);
    progress.SetLines("Scanning...", "fonts\\hand.ttf");
    QCOMPARE(progress.FirstLine()->text(), QStringLiteral("Scanning..."));
    QCOMPARE(progress.SecondLine()->text(), QStringLiteral("fonts\\hand.ttf"));
    // A text given as none leaves its line; a negative percent leaves the meter.
    const QString next = QStringLiteral("readme.txt");
    progress.SetProgressText(nullptr, &next, &next, &next, 40);
    QCOMPARE(progress.FirstLine()->text(), QStringLiteral("Scanning..."));
    QCOMPARE(progress.SecondLine()->text(), next);
    QCOMPARE(progress.Meter()->GetPercent(), 40);
    progress.SetProgressText(nullptr, nullptr, nullptr, nullptr, -1);
    QCOMPARE(progress.Meter()->GetPercent(), 40);
}

void ScanDialogsTest::cancelQuestion_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("cancelled");
    // Three ways of asking, each paired with both answers, give six rows named like "escape, yes".
    for (const char* how : {"button", "escape", "close"}) {
        QTest::addRow("%s, no", how) << how << MsgAnswer::No << false;
        QTest::addRow("%s, yes", how) << how << MsgAnswer::Yes << true;
    }
}

void ScanDialogsTest::cancelQuestion() {
    QFETCH(QString, how);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, cancelled);
    // Registers the string-table texts, including the question compared below.
    RegisterScanTexts();
    // One reply is queued for the single question each row expects.
    ui_->answers = {answer};
    QMainWindow main;
    main.show();
    ProgressDialog progress(&main);
    progress.show();
    if (how == "button") {
        progress.CancelButton()->click();
    } else if (how == "escape") {
        QTest::keyClick(&progress, Qt::Key_Escape);
    } else {
        progress.close();
    }
    // Whichever way cancelling was asked for, the question is shown exactly once.
    QCOMPARE(ui_->messages.size(), 1);
    const ShownMessage& question = ui_->messages.at(0);
    QCOMPARE(question.text, QStringLiteral("Do you want to stop scanning the disks?"));
    QCOMPARE(question.caption, QStringLiteral("Quillset"));
    QCOMPARE(question.icon, MsgIcon::Warning);
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    QCOMPARE(question.defaultButton, MsgAnswer::No);
    // Only Yes sets the request; even close() leaves the window visible and the parent disabled,
    // so the close is answered by the question alone.
    QCOMPARE(progress.CancelRequested(), cancelled);
    // The window stays until the scan ends, whatever the answer.
    QVERIFY(progress.isVisible());
    QVERIFY(!main.isEnabled());
}

void ScanDialogsTest::cancelTextFromStringTable() {
    RegisterResText(kCancelScanTextId, "Stop now?");
    RegisterScanTexts(); // keeps a text that is already there
    QCOMPARE(LoadResText(kCancelScanTextId), std::string("Stop now?"));
    ProgressDialog progress(nullptr);
    progress.CancelButton()->click();
    QCOMPARE(ui_->MessageTexts(), QStringList{"Stop now?"});
}

// QTEST_MAIN provides main with an application object; the moc include is needed because the
// Q_OBJECT test class is declared in this source file.
QTEST_MAIN(ScanDialogsTest)
#include "scan_dialogs_test.moc"
