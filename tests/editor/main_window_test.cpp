// The main window: modified flag, menus, caption, the close query and the File commands'
// effect on the file name, caption and modified flag, with dialogs answered by a fake.
#include "editor/main_window.h"
#include "editor/section_commands.h"
#include "editor_helpers.h"
#include "project/script_io.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace qs;
using qs::test::FakeUi;
using qs::test::ReadBytes;
using qs::test::Std;

namespace {

constexpr const char* kSavePrompt = "The file has been modified. Would you like to save it?";

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

// A project with a disk and a file, as Scan Disks leaves it.
void AddDiskAndFile(InstallProject& project) {
    project.Disks.Append(DiskLabel{"Disk 1"});
    FileEntry file;
    file.Name = "setup.exe";
    file.SourceName = "setup.exe";
    project.Files.Append(std::move(file));
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startsUntitledAndUnmodified();
    void objectNameAndFields();
    void menuTexts();
    void typingSetsModified_data();
    void typingSetsModified();
    void directoryFieldLowersTypedLetters();
    void transferFillsFieldsAndCountsAsChange();
    void settingsCommands_data();
    void settingsCommands();
    void listCommands_data();
    void listCommands();
    void menuEnabling();
    void saveAcceleratorIgnoredWhenUntitled();
    void helpCommands();
    void accelerators();
    void closeQuery_data();
    void closeQuery();
    void enterAndEscapeInTheWindow_data();
    void enterAndEscapeInTheWindow();
    void exitRunsCloseQueryOnce();
    void sessionEnd();
    void newPrompt_data();
    void newPrompt();
    void importThenExport();
    void importFailureLeavesModifiedUntitled();
    void openPlainTextFailsAsInf();
    void wrongVersionShowsBothMessages();
    void exportAppendsTxtAndChangesNothing();
    void exportFailureShowsMessage();
    void saveAsRoundTrip();
    void saveAsKeepsGivenExtension();
    void saveOnReadOnlyFileFails();
    void saveAsFailureKeepsTitle();
    void saveAsCancelledDoesNothing();
    void openPromptYesOnUntitledCancelledAbortsOpen();
    void fileDialogsTitlesAndFilters();
    void fileDialogShowsTheFiltersInOrder();
    void commandLineScript();
    void saveKeepsTheFormTheFileWasLoadedIn();
    void replaceQuestion();
    void oversizeScriptRefusedWithReason();
    void unwritableEntriesRefusedWithTheirNames();
    void commandLineMissingOrDamaged();
    void commandLineCompressedScript();
    void captionWhileLoading();
    void entryCaptionsAreThinnedOut();

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

void MainWindowTest::init() {
    QVERIFY(dir_.isValid());
}

void MainWindowTest::startsUntitledAndUnmodified() {
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
    QVERIFY(window.CurrentFileName().empty());
    QVERIFY(!window.IsModified());
    QVERIFY(!window.ScanPath().empty());
}

void MainWindowTest::objectNameAndFields() {
    MainWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("Quillset_Main"));
    for (int id : {100, 110, 120, 130}) {
        QLineEdit* edit = window.Field(id);
        QVERIFY(edit != nullptr);
        QCOMPARE(edit->property("controlId").toInt(), id);
        QCOMPARE(edit->maxLength(), 255);
    }
    QCOMPARE(window.RunPmBox()->text(), QStringLiteral("R&un PM"));
    QCOMPARE(window.RunPmBox()->property("controlId").toInt(), 140);
}

void MainWindowTest::menuTexts() {
    MainWindow window;
    const auto menus =
        window.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList titles;
    for (QMenu* menu : menus) {
        titles.append(menu->title());
    }
    QCOMPARE(titles, (QStringList{"&File", "&Section", "&Help"}));
    QCOMPARE(
        MenuTexts(menus.at(0)),
        (QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &as...", "-",
                     "Scan &Disks...", "-", "&Import...", "&Export...", "-", "E&xit\tAlt+F4"}));
    QCOMPARE(MenuTexts(menus.at(1)),
             (QStringList{"&Background...", "&ReadMe Viewer...", "-", "&Disk Labels...",
                          "&Components...", "&Files...", "-", "&INI Items...", "&PM Items...", "-",
                          "Bra&nding...", "-", "C&ustom Processing..."}));
    QCOMPARE(MenuTexts(menus.at(2)), (QStringList{"&Help\tF1", "&Contents\tShift+F1", "&Using help",
                                                  "-", "&About Quillset..."}));
    QCOMPARE(window.MenuAction(Command::kExit)->property("commandId").toInt(), 24340);
}

void MainWindowTest::typingSetsModified_data() {
    QTest::addColumn<int>("controlId");
    for (int id : {100, 110, 120, 130, 140}) {
        QTest::newRow(QByteArray::number(id).constData()) << id;
    }
}

void MainWindowTest::typingSetsModified() {
    QFETCH(int, controlId);
    MainWindow window;
    window.show();
    QVERIFY(!window.IsModified());
    if (controlId == 140) {
        window.RunPmBox()->setFocus();
        QTest::keyClick(window.RunPmBox(), Qt::Key_Space);
        QVERIFY(window.RunPmBox()->isChecked());
    } else {
        QTest::keyClick(window.Field(controlId), Qt::Key_A);
    }
    QVERIFY(window.IsModified());
}

void MainWindowTest::directoryFieldLowersTypedLetters() {
    MainWindow window;
    window.show();
    QTest::keyClicks(window.Field(120), "C:\\MyApp");
    QCOMPARE(window.Field(120)->text(), QStringLiteral("c:\\myapp"));
    QTest::keyClicks(window.Field(100), "MyApp");
    QCOMPARE(window.Field(100)->text(), QStringLiteral("MyApp"));
}

void MainWindowTest::transferFillsFieldsAndCountsAsChange() {
    FakeUi ui;
    const QString script = Path("sample.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    MainWindow window;
    ui.paths = {script};
    window.RunCommand(Command::kImport);
    // Loading fills the fields but leaves the flag clear.
    QVERIFY(!window.IsModified());
    QCOMPARE(window.Field(100)->text(), QStringLiteral("Sample App"));
    QCOMPARE(window.Field(120)->text(), QStringLiteral("c:\\sample"));
    QCOMPARE(window.Field(130)->text(), QStringLiteral("Sample"));
    QVERIFY(window.RunPmBox()->isChecked());
}

void MainWindowTest::settingsCommands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("modified");
    for (int command : {200, 210, 270, 290}) {
        QTest::addRow("%d OK", command) << command << true << true;
        QTest::addRow("%d Cancel", command) << command << false << false;
    }
}

void MainWindowTest::settingsCommands() {
    QFETCH(int, command);
    QFETCH(bool, ok);
    QFETCH(bool, modified);
    MainWindow window;
    window.show();
    const ApplicationSettings before = window.Project().Settings;
    QString title;
    test::AnswerNextDialog(ok, [&title](QDialog* dialog) {
        title = dialog->windowTitle();
        if (auto* bitmap = dialog->findChild<QRadioButton*>()) {
            bitmap->setChecked(false); // leaves the record's radio group untouched on its own
        }
    });
    window.RunCommand(command);
    QVERIFY(!title.isEmpty());
    QCOMPARE(window.IsModified(), modified);
    if (!ok) {
        QVERIFY(window.Project().Settings == before);
    }
}

void MainWindowTest::listCommands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("modified");
    // A list editor changes its list in place, so closing it marks the project changed however
    // it was closed. Scan Disks marks it only when a scan was confirmed.
    for (int command : {220, 230, 240, 250, 260}) {
        QTest::addRow("%d closed", command) << command << true << true;
        QTest::addRow("%d cancelled", command) << command << false << true;
    }
    QTest::newRow("140 cancelled") << 140 << false << false;
}

void MainWindowTest::listCommands() {
    QFETCH(int, command);
    QFETCH(bool, ok);
    QFETCH(bool, modified);
    MainWindow window;
    window.show();
    AddDiskAndFile(window.Project());
    bool shown = false;
    test::AnswerNextDialog(ok, [&shown](QDialog*) { shown = true; });
    window.RunCommand(command);
    test::StopAnsweringDialogs();
    QVERIFY(shown);
    QCOMPARE(window.IsModified(), modified);
}

void MainWindowTest::menuEnabling() {
    MainWindow window;
    window.UpdateMenus();
    QVERIFY(!window.MenuAction(Command::kDiskLabels)->isEnabled());
    QVERIFY(!window.MenuAction(Command::kFiles)->isEnabled());
    QVERIFY(!window.MenuAction(Command::kSave)->isEnabled());
    QVERIFY(window.MenuAction(Command::kComponents)->isEnabled());
    QVERIFY(window.MenuAction(Command::kSaveAs)->isEnabled());

    window.Project().Disks.Append(DiskLabel{"Disk 1"});
    window.UpdateMenus();
    QVERIFY(window.MenuAction(Command::kDiskLabels)->isEnabled());
    QVERIFY(!window.MenuAction(Command::kFiles)->isEnabled());

    AddDiskAndFile(window.Project());
    window.SetTitle("/tmp/setup.inf");
    // Opening a menu is what updates the items.
    const auto menus =
        window.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    emit menus.at(0)->aboutToShow();
    QVERIFY(window.MenuAction(Command::kFiles)->isEnabled());
    QVERIFY(window.MenuAction(Command::kSave)->isEnabled());
}

void MainWindowTest::saveAcceleratorIgnoredWhenUntitled() {
    FakeUi ui;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.MarkModified(true);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ui.fileDialogs.isEmpty());
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(window.IsModified());
}

void MainWindowTest::helpCommands() {
    test::HelpRecorder help;
    MainWindow window;
    window.RunCommand(Command::kHelp);
    window.RunCommand(Command::kHelpContents);
    window.RunCommand(Command::kHelpOnHelp);
    QCOMPARE(help.requests.size(), 3);
    QCOMPARE(help.requests.at(0).command, HelpCommand::Context);
    QCOMPARE(help.requests.at(0).context, 18);
    QCOMPARE(help.requests.at(1).command, HelpCommand::Contents);
    QCOMPARE(help.requests.at(2).command, HelpCommand::HelpOnHelp);
}

void MainWindowTest::accelerators() {
    FakeUi ui;
    test::HelpRecorder help;
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QLineEdit* field = window.Field(100);
    field->setFocus();

    QTest::keyClick(field, Qt::Key_F1);
    QTest::keyClick(field, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(help.requests.size(), 2);
    QCOMPARE(help.requests.at(0).context, 18);
    QCOMPARE(help.requests.at(1).command, HelpCommand::Contents);

    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ui.fileDialogs.size(), 1);
    QCOMPARE(ui.fileDialogs.first().request.title, QStringLiteral("Open INF File"));

    QTest::keyClicks(field, "x");
    ui.answers = {MsgAnswer::Cancel};
    QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(ui.MessageTexts(), QStringList{kSavePrompt});
    QCOMPARE(field->text(), QStringLiteral("x"));

    const QString target = Path("accelerator.inf");
    window.SetTitle(Std(target));
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(target));
    QVERIFY(!window.IsModified());
}

void MainWindowTest::closeQuery_data() {
    QTest::addColumn<bool>("titled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAsPath"); // for the untitled Yes case; empty cancels
    QTest::addColumn<bool>("mayClose");
    QTest::addColumn<bool>("fileWritten");
    QTest::newRow("titled Yes saves") << true << int(MsgAnswer::Yes) << QString() << true << true;
    QTest::newRow("titled No") << true << int(MsgAnswer::No) << QString() << true << false;
    QTest::newRow("titled Cancel") << true << int(MsgAnswer::Cancel) << QString() << false << false;
    QTest::newRow("untitled Yes, Save As chosen")
        << false << int(MsgAnswer::Yes) << "chosen.txt" << true << true;
    QTest::newRow("untitled Yes, Save As cancelled")
        << false << int(MsgAnswer::Yes) << QString() << false << false;
    QTest::newRow("untitled No") << false << int(MsgAnswer::No) << QString() << true << false;
    QTest::newRow("untitled Cancel")
        << false << int(MsgAnswer::Cancel) << QString() << false << false;
}

void MainWindowTest::closeQuery() {
    QFETCH(bool, titled);
    QFETCH(int, answer);
    QFETCH(QString, saveAsPath);
    QFETCH(bool, mayClose);
    QFETCH(bool, fileWritten);
    FakeUi ui;
    MainWindow window;
    // Plain text keeps this test independent of the compressed form.
    const QString row =
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString target =
        titled ? Path(row + ".inf") : (saveAsPath.isEmpty() ? QString() : Path(row + saveAsPath));
    if (titled) {
        window.SetTitle(Std(target));
    }
    QTest::keyClicks(window.Field(100), "Changed");
    QVERIFY(window.IsModified());
    ui.answers = {static_cast<MsgAnswer>(answer)};
    if (!titled && answer == int(MsgAnswer::Yes)) {
        ui.paths = {target};
    }
    QCOMPARE(window.CloseQuery(), mayClose);
    QCOMPARE(ui.messages.size(), 1);
    const test::ShownMessage& prompt = ui.messages.first();
    QCOMPARE(prompt.text, QString::fromLatin1(kSavePrompt));
    QCOMPARE(prompt.caption, QStringLiteral("Quillset"));
    QCOMPARE(prompt.icon, MsgIcon::Question);
    QCOMPARE(prompt.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(prompt.defaultButton, MsgAnswer::Cancel);
    QCOMPARE(ui.fileDialogs.size(), (!titled && answer == int(MsgAnswer::Yes)) ? 1 : 0);
    if (!target.isEmpty()) {
        QCOMPARE(QFile::exists(target), fileWritten);
    }
    if (answer == int(MsgAnswer::Cancel) || !mayClose) {
        QVERIFY(window.IsModified());
        QCOMPARE(window.Field(100)->text(), QStringLiteral("Changed"));
    }
}

// Enter in a field or on the check box never closes the window; Escape closes it as File >
// Exit does, through the close query.
void MainWindowTest::enterAndEscapeInTheWindow_data() {
    QTest::addColumn<int>("control"); // a field's identifier, or 140 for the check box
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("closes");
    const QStringList none;
    for (int control : {100, 130, 140}) {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            for (bool modified : {false, true}) {
                QTest::addRow("%d key %x %s", control, key, modified ? "modified" : "saved")
                    << control << key << modified << none << false;
            }
        }
        QTest::addRow("%d Escape, saved", control)
            << control << int(Qt::Key_Escape) << false << none << true;
        QTest::addRow("%d Escape, modified, Cancel", control)
            << control << int(Qt::Key_Escape) << true << QStringList{"Cancel"} << false;
        QTest::addRow("%d Escape, modified, No", control)
            << control << int(Qt::Key_Escape) << true << QStringList{"No"} << true;
    }
}

void MainWindowTest::enterAndEscapeInTheWindow() {
    QFETCH(int, control);
    QFETCH(int, key);
    QFETCH(bool, modified);
    QFETCH(QStringList, answers);
    QFETCH(bool, closes);
    FakeUi ui;
    for (const QString& answer : answers) {
        ui.answers.append(answer == QLatin1String("No") ? MsgAnswer::No : MsgAnswer::Cancel);
    }
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget* target = control == 140 ? static_cast<QWidget*>(window.RunPmBox())
                                     : static_cast<QWidget*>(window.Field(control));
    target->setFocus();
    if (modified) {
        window.MarkModified(true);
    }
    QTest::keyClick(target, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(ui.MessageTexts(), answers.isEmpty() ? QStringList() : QStringList{kSavePrompt});
    QCOMPARE(window.IsModified(), modified); // the keys themselves change nothing
}

void MainWindowTest::exitRunsCloseQueryOnce() {
    FakeUi ui;
    MainWindow window;
    window.show();
    window.MarkModified(true);
    ui.answers = {MsgAnswer::No};
    window.RunCommand(Command::kExit);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(!window.isVisible());
    // Unmodified: no question at all.
    MainWindow clean;
    clean.show();
    QVERIFY(clean.close());
    QCOMPARE(ui.messages.size(), 1);
}

void MainWindowTest::sessionEnd() {
    FakeUi ui;
    {
        // Unsaved changes and no leave to ask: the shutdown is refused, nothing is lost.
        MainWindow window;
        window.MarkModified(true);
        QVERIFY(!window.SessionMayEnd(false));
        QVERIFY(ui.messages.isEmpty());
    }
    {
        // Asked once; the close that follows does not ask again.
        MainWindow window;
        window.show();
        window.MarkModified(true);
        ui.answers = {MsgAnswer::No};
        QVERIFY(window.SessionMayEnd(true));
        QCOMPARE(ui.messages.size(), 1);
        QVERIFY(window.close());
        QCOMPARE(ui.messages.size(), 1);
    }
    {
        // Cancel keeps the session going and the window open.
        MainWindow window;
        window.show();
        window.MarkModified(true);
        ui.messages.clear();
        ui.answers = {MsgAnswer::Cancel};
        QVERIFY(!window.SessionMayEnd(true));
        QVERIFY(window.IsModified());
    }
    {
        // A shutdown that was approved and then called off: later changes are asked about.
        MainWindow window;
        window.show();
        QVERIFY(window.SessionMayEnd(true));
        QTest::keyClicks(window.Field(100), "late change");
        ui.messages.clear();
        ui.answers = {MsgAnswer::Cancel};
        QVERIFY(!window.close());
        QCOMPARE(ui.MessageTexts(), QStringList{kSavePrompt});
    }
}

void MainWindowTest::newPrompt_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no: cleared unsaved") << int(MsgAnswer::No) << true << false;
    QTest::newRow("yes: saved, then cleared") << int(MsgAnswer::Yes) << true << true;
    QTest::newRow("cancel: everything kept") << int(MsgAnswer::Cancel) << false << false;
}

void MainWindowTest::newPrompt() {
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    QFETCH(bool, saved);
    FakeUi ui;
    MainWindow window;
    AddDiskAndFile(window.Project());
    const QString file = Path(QStringLiteral("new-%1.inf").arg(answer));
    window.SetTitle(Std(file));
    QTest::keyClicks(window.Field(100), "Name");
    ui.answers = {static_cast<MsgAnswer>(answer)};
    window.RunCommand(Command::kNew);
    QCOMPARE(ui.MessageTexts(), QStringList{kSavePrompt});
    QCOMPARE(QFile::exists(file), saved);
    if (cleared) {
        QVERIFY(window.Project().Disks.empty());
        QVERIFY(window.Project().Files.empty());
        QCOMPARE(window.Field(100)->text(), QString());
        QVERIFY(window.CurrentFileName().empty());
        QVERIFY(!window.IsModified());
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
    } else {
        QCOMPARE(window.Project().Files.Count(), 1);
        QCOMPARE(window.Field(100)->text(), QStringLiteral("Name"));
        QCOMPARE(window.CurrentFileName(), Std(file));
        QVERIFY(window.IsModified());
    }
}

void MainWindowTest::importThenExport() {
    FakeUi ui;
    const QString script = Path("in.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    MainWindow window;
    ui.paths = {script};
    window.RunCommand(Command::kImport);
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(window.CurrentFileName().empty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
    QVERIFY(!window.IsModified());
    QCOMPARE(window.Project().Files.Count(), 1);
    window.UpdateMenus();
    QVERIFY(!window.MenuAction(Command::kSave)->isEnabled());
    QVERIFY(window.MenuAction(Command::kFiles)->isEnabled());

    // Typed changes go out with the export.
    QTest::keyClicks(window.Field(110), " 2");
    ui.paths = {Path("out.txt")};
    window.RunCommand(Command::kExport);
    QVERIFY(ui.messages.isEmpty());
    InstallProject reread;
    QVERIFY(qs::LoadProject(reread, Std(Path("out.txt")), false));
    QCOMPARE(reread.Settings.General.Title, std::string("Sample Setup 2"));
    QCOMPARE(reread.Files.Count(), 1);
    QVERIFY(window.IsModified()); // an export is a copy, not a save
}

void MainWindowTest::importFailureLeavesModifiedUntitled() {
    FakeUi ui;
    MainWindow window;
    window.SetTitle("/old/name.inf");
    ui.paths = {Path("missing.txt")};
    window.RunCommand(Command::kImport);
    QCOMPARE(ui.MessageTexts(), QStringList{"Unable to import text file."});
    QCOMPARE(ui.messages.first().caption, QStringLiteral("Quillset"));
    QCOMPARE(ui.messages.first().icon, MsgIcon::Information);
    QVERIFY(window.CurrentFileName().empty());
    QVERIFY(window.IsModified());
    QVERIFY(QApplication::overrideCursor() == nullptr); // the busy cursor is gone after a failure

    // A text the loader refuses for its content: the command's message says why.
    const QString zero = Path("zero.txt");
    QVERIFY(test::WriteTextFile(
        zero, QByteArray("[APPLICATION]\r\nVERSION=2.8\r\nNAME=Ink\0well\r\n", 43)));
    ui.messages.clear();
    ui.paths = {zero};
    ui.answers = {MsgAnswer::No};
    window.RunCommand(Command::kImport);
    QCOMPARE(ui.MessageTexts().last(),
             QStringLiteral("Unable to import text file.\n\nHolds a zero byte at offset 36; a "
                            "plain-text script holds none."));
    QVERIFY(window.Project().Settings.General.Name.empty());
}

void MainWindowTest::openPlainTextFailsAsInf() {
    FakeUi ui;
    const QString script = Path("plain.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    MainWindow window;
    ui.paths = {script};
    window.RunCommand(Command::kOpen);
    QCOMPARE(ui.MessageTexts(), QStringList{"Unable to open INF file."});
    QVERIFY(window.CurrentFileName().empty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
    QVERIFY(window.IsModified());
    QVERIFY(window.Project().Files.empty());
    // The same file imports.
    ui.paths = {script};
    ui.answers = {MsgAnswer::No};
    window.RunCommand(Command::kImport);
    QCOMPARE(ui.messages.size(), 2); // the save prompt, nothing else
    QCOMPARE(window.Project().Files.Count(), 1);
}

void MainWindowTest::wrongVersionShowsBothMessages() {
    FakeUi ui;
    const QString script = Path("old.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript("Old", "2.7")));
    MainWindow window;
    ui.paths = {script};
    window.RunCommand(Command::kImport);
    QCOMPARE(ui.MessageTexts(), (QStringList{"Unable to load file - incorrect version number.",
                                             "Unable to import text file."}));
    QCOMPARE(ui.messages.first().icon, MsgIcon::Error);
    QCOMPARE(window.Field(100)->text(), QString());
}

void MainWindowTest::exportAppendsTxtAndChangesNothing() {
    FakeUi ui;
    MainWindow window;
    window.SetTitle("/projects/setup.inf");
    window.MarkModified(false);
    const QString caption = window.windowTitle();
    ui.paths = {Path("setup")};
    window.RunCommand(Command::kExport);
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(QFile::exists(Path("setup.TXT")));
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.CurrentFileName(), std::string("/projects/setup.inf"));
    QVERIFY(!window.IsModified());
}

void MainWindowTest::exportFailureShowsMessage() {
    FakeUi ui;
    MainWindow window;
    ui.paths = {Path("no/such/dir/out.txt")};
    window.RunCommand(Command::kExport);
    QCOMPARE(ui.MessageTexts(), QStringList{"Unable to export text file.\n\nPath not found."});
    QVERIFY(!window.IsModified());
}

void MainWindowTest::saveAsRoundTrip() {
    FakeUi ui;
    MainWindow window;
    QTest::keyClicks(window.Field(100), "Round Trip");
    ui.paths = {Path("Setup")};
    window.RunCommand(Command::kSaveAs);
    QCOMPARE(ui.MessageTexts(), QStringList());
    const std::string saved = Std(Path("Setup.INF"));
    QCOMPARE(ReadBytes(Path("Setup.INF")).left(4), QByteArray("INF2"));
    InstallProject written;
    QVERIFY(qs::LoadProject(written, saved, true));
    QVERIFY(written.Settings == window.Project().Settings);
    QCOMPARE(written.Settings.General.Name, std::string("Round Trip"));
    QCOMPARE(window.CurrentFileName(), saved);
    QVERIFY(!window.IsModified());
    window.UpdateMenus();
    QVERIFY(window.MenuAction(Command::kSave)->isEnabled());

    QTest::keyClicks(window.Field(110), "Title");
    window.RunCommand(Command::kSave);
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(!window.IsModified());
    // Save keeps the compressed form of the file it saves over.
    QCOMPARE(ReadBytes(Path("Setup.INF")).left(4), QByteArray("INF2"));

    ui.answers = {MsgAnswer::No};
    ui.paths = {QString::fromStdString(saved)};
    window.RunCommand(Command::kNew);
    window.RunCommand(Command::kOpen);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(window.Field(100)->text(), QStringLiteral("Round Trip"));
    QCOMPARE(window.Field(110)->text(), QStringLiteral("Title"));
    QCOMPARE(window.CurrentFileName(), saved);
    QVERIFY(!window.IsModified());
}

void MainWindowTest::saveAsKeepsGivenExtension() {
    FakeUi ui;
    MainWindow window;
    QTest::keyClicks(window.Field(100), "Given Extension");
    ui.paths = {Path("setup.txt")};
    window.RunCommand(Command::kSaveAs);
    QCOMPARE(ui.MessageTexts(), QStringList());
    QVERIFY(!QFile::exists(Path("setup.txt.INF")));
    // Whatever the extension says, Save As writes the compressed form.
    QCOMPARE(ReadBytes(Path("setup.txt")).left(4), QByteArray("INF2"));
    InstallProject written;
    QVERIFY(qs::LoadProject(written, Std(Path("setup.txt")), true));
    QCOMPARE(written.Settings.General.Name, std::string("Given Extension"));
    // A directory with a dot does not count as the name's extension.
    QVERIFY(QDir(dir_.path()).mkdir("v1.0"));
    ui.paths = {Path("v1.0/setup")};
    window.RunCommand(Command::kSaveAs);
    QVERIFY(QFile::exists(Path("v1.0/setup.INF")));
}

void MainWindowTest::saveOnReadOnlyFileFails() {
    FakeUi ui;
    const QString target = Path("locked.inf");
    QVERIFY(test::WriteTextFile(target, "old contents"));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    MainWindow window;
    window.SetTitle(Std(target));
    QTest::keyClicks(window.Field(100), "x");
    window.RunCommand(Command::kSave);
    // The reason in the same form as every other failed save's.
    QCOMPARE(ui.MessageTexts(), QStringList{"Unable to save INF file.\n\nAccess denied."});
    QVERIFY(window.IsModified());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old contents"));
}

void MainWindowTest::saveAsFailureKeepsTitle() {
    FakeUi ui;
    MainWindow window;
    window.SetTitle("/projects/setup.inf");
    const QString caption = window.windowTitle();
    window.MarkModified(true);
    ui.paths = {Path("missing/dir/new.inf")};
    window.RunCommand(Command::kSaveAs);
    QCOMPARE(ui.MessageTexts(), QStringList{"Unable to save INF file.\n\nPath not found."});
    QCOMPARE(window.CurrentFileName(), std::string("/projects/setup.inf"));
    QCOMPARE(window.windowTitle(), caption);
    QVERIFY(window.IsModified());
}

void MainWindowTest::saveAsCancelledDoesNothing() {
    FakeUi ui;
    MainWindow window;
    window.MarkModified(true);
    window.RunCommand(Command::kSaveAs);
    QCOMPARE(ui.fileDialogs.size(), 1);
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(window.IsModified());
    QVERIFY(window.CurrentFileName().empty());
}

void MainWindowTest::openPromptYesOnUntitledCancelledAbortsOpen() {
    FakeUi ui;
    MainWindow window;
    QTest::keyClicks(window.Field(100), "Keep me");
    ui.answers = {MsgAnswer::Yes};
    ui.paths = {QString()}; // Save As cancelled
    window.RunCommand(Command::kOpen);
    QCOMPARE(ui.fileDialogs.size(), 1); // only Save As; Open never asked
    QCOMPARE(ui.fileDialogs.first().request.title, QStringLiteral("Save INF File"));
    QCOMPARE(window.Field(100)->text(), QStringLiteral("Keep me"));
    QVERIFY(window.IsModified());
}

void MainWindowTest::fileDialogsTitlesAndFilters() {
    FakeUi ui;
    MainWindow window;
    const std::pair<int, const char*> rows[] = {
        {Command::kOpen, "Open INF File"},
        {Command::kSaveAs, "Save INF File"},
        {Command::kImport, "Import Text File"},
        {Command::kExport, "Export Text File"},
    };
    for (const auto& [command, title] : rows) {
        window.RunCommand(command);
    }
    QCOMPARE(ui.fileDialogs.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const FileDialogRequest& request = ui.fileDialogs.at(i).request;
        QCOMPARE(request.title, QString::fromLatin1(rows[i].second));
        QCOMPARE(request.fileName, QString()); // never the current name
        // INF, TXT, All for every command; Import and Export start on TXT.
        QCOMPARE(request.filters.size(), 3);
        QVERIFY(request.filters.at(0).startsWith(QStringLiteral("INF Files (*.INF")));
        QVERIFY(request.filters.at(1).startsWith(QStringLiteral("Text Files (*.TXT")));
        QCOMPARE(request.filters.at(2), QStringLiteral("All Files (*)"));
        const bool text = rows[i].first == Command::kImport || rows[i].first == Command::kExport;
        QCOMPARE(request.selectedFilter, text ? 1 : 0);
    }
    QVERIFY(ui.fileDialogs.at(0).open);
    QVERIFY(!ui.fileDialogs.at(1).open);
    QVERIFY(ui.fileDialogs.at(2).open);
    QVERIFY(!ui.fileDialogs.at(3).open);
}

void MainWindowTest::fileDialogShowsTheFiltersInOrder() {
    // The real file dialog: the list as given, the command's filter chosen.
    for (const bool text : {false, true}) {
        QStringList shown;
        QString chosen;
        test::AnswerNextDialog(false, [&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files != nullptr);
            shown = files->nameFilters();
            chosen = files->selectedNameFilter();
        });
        MainWindow window;
        window.RunCommand(text ? Command::kImport : Command::kOpen);
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown.at(0).startsWith(QStringLiteral("INF Files")));
        QVERIFY(shown.at(1).startsWith(QStringLiteral("Text Files")));
        QCOMPARE(chosen, shown.at(text ? 1 : 0));
    }
}

void MainWindowTest::commandLineScript() {
    FakeUi ui;
    const QString script =
        Path("Start Script.txt"); // a blank in the name: the whole tail is the path
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    MainWindow window;
    window.OpenCommandLineScript(Std(script));
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(window.CurrentFileName(), Std(script));
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("Start Script.txt]")));
    QCOMPARE(window.Field(100)->text(), QStringLiteral("Sample App"));
    QVERIFY(!window.IsModified());
}

void MainWindowTest::saveKeepsTheFormTheFileWasLoadedIn() {
    // The run command's way: a plain-text script on the command line, a change, Ctrl+S.
    FakeUi ui;
    const QString script = Path("example.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.OpenCommandLineScript(Std(script));
        QTest::keyClicks(window.Field(110), " Changed");
        QTest::keyClick(window.Field(110), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ui.MessageTexts(), QStringList());
        QVERIFY(!window.IsModified());
    }
    const QByteArray plain = ReadBytes(script);
    QVERIFY2(plain.startsWith("[APPLICATION]\r\n"), plain.left(16).constData());
    QVERIFY(plain.contains("TITLE=Sample Setup Changed\r\n"));

    // The same command line opens it again; Save As makes it a compressed script, and from
    // then on Save keeps that form.
    MainWindow window;
    window.OpenCommandLineScript(Std(script));
    QCOMPARE(ui.MessageTexts(), QStringList());
    QCOMPARE(window.Field(110)->text(), QStringLiteral("Sample Setup Changed"));
    ui.paths = {Path("packed")};
    window.RunCommand(Command::kSaveAs);
    QTest::keyClicks(window.Field(100), "!");
    window.RunCommand(Command::kSave);
    QCOMPARE(ui.MessageTexts(), QStringList());
    QCOMPARE(ReadBytes(Path("packed.INF")).left(4), QByteArray("INF2"));
    QCOMPARE(ReadBytes(script), plain);
    InstallProject packed;
    QVERIFY(qs::LoadProject(packed, Std(Path("packed.INF")), true));
    QCOMPARE(packed.Settings.General.Name, std::string("Sample App!"));
}

// The window's side of the question before a save replaces a file (the rules are the File
// commands' own): the save dialog leaves the asking to the commands, the question names the
// file, and No goes back to the dialog with the name proposed, in the same folder.
void MainWindowTest::replaceQuestion() {
    FakeUi ui;
    QTemporaryDir folder;
    const QByteArray old = "precious contents";
    QVERIFY(test::WriteTextFile(folder.filePath("rw.INF"), old));
    MainWindow window;
    QTest::keyClicks(window.Field(100), "New");
    ui.paths = {folder.filePath("rw")};
    ui.answers = {MsgAnswer::No};
    window.RunCommand(Command::kSaveAs);
    QCOMPARE(ui.messages.size(), 1);
    const test::ShownMessage& question = ui.messages.first();
    QCOMPARE(question.text, QStringLiteral("rw.INF already exists.\nDo you want to replace it?"));
    QCOMPARE(question.caption, QStringLiteral("Quillset"));
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    QCOMPARE(question.defaultButton, MsgAnswer::No);
    QCOMPARE(ui.fileDialogs.size(), 2);
    for (const test::ShownFileDialog& dialog : ui.fileDialogs) {
        QVERIFY(!dialog.request.confirmOverwrite);
    }
    QCOMPARE(ui.fileDialogs[1].request.fileName, QStringLiteral("rw.INF"));
    QCOMPARE(ui.fileDialogs[1].request.directory, QDir(folder.path()).path());
    QCOMPARE(ReadBytes(folder.filePath("rw.INF")), old);
    QVERIFY(window.IsModified());
}

void MainWindowTest::oversizeScriptRefusedWithReason() {
    // Far more files than a compressed script holds, as a scan of a large tree leaves them.
    FakeUi ui;
    MainWindow window;
    test::AddNumberedFiles(window.Project(), 3000, "file");
    window.MarkModified(true);
    QStringList captions;
    connect(&window, &QWidget::windowTitleChanged, this,
            [&captions](const QString& title) { captions.append(title); });
    ui.paths = {Path("big")};
    window.RunCommand(Command::kSaveAs);
    QCOMPARE(ui.messages.size(), 1);
    const QString text = ui.messages.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Unable to save INF file.\n\nThe script text is ")),
             qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" bytes long; a compressed script holds at most 65250 "
                                          "bytes.")),
             qPrintable(text));
    QVERIFY(!QFile::exists(Path("big.INF")));
    // Refused before the entries were encoded or shown going by.
    QCOMPARE(captions, QStringList());
    QVERIFY(window.CurrentFileName().empty());
    QVERIFY(window.IsModified());
    // Plain text has no such limit.
    ui.paths = {Path("big")};
    window.RunCommand(Command::kExport);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(QFileInfo(Path("big.TXT")).size() > 65250);
}

void MainWindowTest::unwritableEntriesRefusedWithTheirNames() {
    FakeUi ui;
    MainWindow window;
    FileEntry file;
    file.Name = "[x].txt";
    file.SourceName = "x.txt";
    window.Project().Files.Append(std::move(file));
    window.MarkModified(true);
    ui.paths = {Path("hostile")};
    window.RunCommand(Command::kSaveAs);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().text,
             QStringLiteral("Unable to save INF file.\n\nThese entries cannot be written to a "
                            "script:\n[FILES] entry 1 ([x].txt): the name begins with \"[\", "
                            "which would end the section; the script cannot be saved."));
    QVERIFY(!QFile::exists(Path("hostile.INF")));
    QVERIFY(window.IsModified());
}

void MainWindowTest::commandLineMissingOrDamaged() {
    FakeUi ui;
    // A compressed script named on the command line is refused like a damaged one: the tail
    // names a plain-text script.
    const QString compressed = Path("compressed.inf");
    {
        QVERIFY(test::WriteTextFile(Path("plain.txt"), test::SampleScript()));
        InstallProject project;
        QVERIFY(qs::LoadProject(project, Std(Path("plain.txt")), false));
        QVERIFY(qs::SaveProject(project, Std(compressed), true));
    }
    const QString binary = Path("binary.inf");
    QVERIFY(test::WriteTextFile(binary, QByteArray("INF2\x10\x00\x01\x02", 8)));
    const QString shortFile = Path("short.txt");
    QVERIFY(test::WriteTextFile(shortFile, QByteArray("IN")));
    QVERIFY(test::WriteTextFile(Path("zero-byte.txt"), QByteArray("AB\0CD", 5)));
    // A text holding a zero byte is refused for it, and the message says where; a file that
    // begins like a compressed script says how to open one instead.
    const QString open = QStringLiteral("Unable to open INF file.");
    const QString zero = open + QStringLiteral("\n\nHolds a zero byte at offset ");
    const QString hint = open + QStringLiteral("\n\nIt is a compressed script: start Quillset with "
                                               "--open and the file's name, or open it with File > "
                                               "Open.");
    const struct {
        QString path;
        QString message; // the whole message, or its beginning when it ends in "offset "
    } cases[] = {
        {Path("missing.txt"), open},
        {compressed, hint},
        {binary, hint},
        {Path("zero-byte.txt"), zero + QStringLiteral("2; a plain-text script holds none.")},
        {shortFile, open}};
    for (const auto& c : cases) {
        ui.messages.clear();
        MainWindow window;
        window.OpenCommandLineScript(Std(c.path));
        if (c.message.endsWith(QStringLiteral("offset "))) {
            QVERIFY2(ui.MessageTexts().last().startsWith(c.message),
                     qPrintable(ui.MessageTexts().last()));
        } else {
            QCOMPARE(ui.MessageTexts().last(), c.message);
        }
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
        QVERIFY(window.Project().Files.empty());
        QVERIFY(!window.IsModified());
    }
}

// A compressed script handed over with --open (a file manager opening an INF2 script through the
// desktop entry) opens, and Save keeps it compressed.
void MainWindowTest::commandLineCompressedScript() {
    FakeUi ui;
    const QString plain = Path("source.txt");
    const QString script = Path("Setup Script.INF");
    QVERIFY(test::WriteTextFile(plain, test::SampleScript()));
    {
        InstallProject project;
        QVERIFY(qs::LoadProject(project, Std(plain), false));
        QVERIFY(qs::SaveProject(project, Std(script), true));
    }
    MainWindow window;
    window.OpenCommandLineScript(Std(script), true);
    QCOMPARE(ui.MessageTexts(), QStringList());
    QCOMPARE(window.CurrentFileName(), Std(script));
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("Setup Script.INF]")));
    QCOMPARE(window.Field(100)->text(), QStringLiteral("Sample App"));
    QVERIFY(!window.IsModified());

    QTest::keyClicks(window.Field(100), "!");
    window.RunCommand(Command::kSave);
    QCOMPARE(ui.MessageTexts(), QStringList());
    QCOMPARE(ReadBytes(script).left(4), QByteArray("INF2"));
    InstallProject saved;
    QVERIFY(qs::LoadProject(saved, Std(script), true));
    QCOMPARE(saved.Settings.General.Name, std::string("Sample App!"));
}

void MainWindowTest::captionWhileLoading() {
    // The caption shows progress while loading and the normal title afterwards.
    FakeUi ui;
    const QString script = Path("progress.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    MainWindow window;
    QStringList captions;
    connect(&window, &QWidget::windowTitleChanged, this,
            [&captions](const QString& title) { captions.append(title); });
    ui.paths = {script};
    window.RunCommand(Command::kImport);
    QVERIFY(captions.contains(QStringLiteral("Loading...")));
    QVERIFY(captions.contains(QStringLiteral("Loading - setup.exe")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));

    captions.clear();
    ui.paths = {Path("progress-out.txt")};
    window.RunCommand(Command::kExport);
    QVERIFY(captions.contains(QStringLiteral("Saving...")));
    QVERIFY(captions.contains(QStringLiteral("Saving - setup.exe")));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
}

void MainWindowTest::entryCaptionsAreThinnedOut() {
    // One caption change per entry kept the window manager busy long after a large save; the
    // caption still shows progress, but not every entry.
    FakeUi ui;
    MainWindow window;
    constexpr int kEntries = 6000;
    test::AddNumberedFiles(window.Project(), kEntries, "entry");
    QStringList captions;
    connect(&window, &QWidget::windowTitleChanged, this,
            [&captions](const QString& title) { captions.append(title); });
    ui.paths = {Path("many.txt")};
    window.RunCommand(Command::kExport);
    QCOMPARE(ui.MessageTexts(), QStringList());
    QVERIFY(captions.contains(QStringLiteral("Saving...")));
    QVERIFY(captions.contains(QStringLiteral("Saving - entry0.dat")));
    QVERIFY2(captions.size() < kEntries / 10, qPrintable(QString::number(captions.size())));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
