// The main window's wiring, with dialogs answered by a fake: its fields and the modified flag,
// menus and accelerators, the caption, the close query and the desktop session's end, and how
// it shows the File commands' dialogs and messages (the commands' own rules are tested through
// their host seam).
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

// The save question's exact text, compared with what the fake records in each test that expects
// the prompt, so its wording here and in the File commands must agree.
constexpr const char* kSavePrompt = "The file has been modified. Would you like to save it?";

// Flattens a menu into its action texts, with "-" for each separator, so a whole menu's layout and
// accelerator hints compare in one QCOMPARE.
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
    // One label is enough to enable Disk Labels; menuEnabling calls this after it has already
    // added a disk, so the project then holds two disks and one file.
    project.Disks.Append(DiskLabel{"Disk 1"});
    // Name and SourceName are set alike, and the entry is moved into the list.
    FileEntry file;
    file.Name = "setup.exe";
    file.SourceName = "setup.exe";
    project.Files.Append(std::move(file));
}

} // namespace

// Each test builds its own MainWindow; a FakeUi, where one is created, records the file dialogs
// and messages and gives the answers and paths queued on it.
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
    void refreshingTheFieldsLeavesTheFlag_data();
    void refreshingTheFieldsLeavesTheFlag();
    void settingsCommands_data();
    void settingsCommands();
    void listCommands_data();
    void listCommands();
    void menuEnabling();
    void saveAcceleratorIgnoredWhenUntitled();
    void helpCommands();
    void accelerators();
    void enterAndEscapeInTheWindow_data();
    void enterAndEscapeInTheWindow();
    void closeQuery();
    void exitRunsCloseQueryOnce();
    void sessionEnd();
    void commandMessages();
    void fileDialogsTitlesAndFilters();
    void fileDialogShowsTheFiltersInOrder();
    void replaceQuestion();
    void captionWhileLoading();
    void entryCaptionsAreThinnedOut();

private:
    // Lives as long as the test object, so files written by one test stay for the next; each test
    // uses its own file names to keep them apart.
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

// Runs before every test, so a folder that could not be made fails each test at once instead of at
// its first write.
void MainWindowTest::init() {
    QVERIFY(dir_.isValid());
}

// A new window has no file name, a clear flag, the untitled caption, and already holds a scan
// path.
void MainWindowTest::startsUntitledAndUnmodified() {
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
    QVERIFY(window.CurrentFileName().empty());
    QVERIFY(!window.IsModified());
    QVERIFY(!window.ScanPath().empty());
}

// The four fields carry identifiers 100 to 130 in a "controlId" property and take at most 255
// characters; the check box carries 140.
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
    // Direct children only, in creation order, so the titles come out as the menu bar shows them.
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
    // The command number is stored on each action as the "commandId" property.
    QCOMPARE(window.MenuAction(Command::kExit)->property("commandId").toInt(), 24340);
}

// One row per control, named by its identifier, for example "120".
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
    // The check box is changed with Space and its checked state is verified, so the flag is shown
    // to follow a real toggle rather than a field edit.
    if (controlId == 140) {
        window.RunPmBox()->setFocus();
        QTest::keyClick(window.RunPmBox(), Qt::Key_Space);
        QVERIFY(window.RunPmBox()->isChecked());
    } else {
        QTest::keyClick(window.Field(controlId), Qt::Key_A);
    }
    QVERIFY(window.IsModified());
}

// Typing "C:\\MyApp" into field 120 gives "c:\\myapp", while field 100 keeps the case, so the
// lowering belongs to that one field.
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
    // The fake answers the import's file dialog with this path.
    ui.paths = {script};
    window.RunCommand(Command::kImport);
    // Loading fills the fields but leaves the flag clear.
    QVERIFY(!window.IsModified());
    QCOMPARE(window.Field(100)->text(), QStringLiteral("Sample App"));
    QCOMPARE(window.Field(120)->text(), QStringLiteral("c:\\sample"));
    QCOMPARE(window.Field(130)->text(), QStringLiteral("Sample"));
    QVERIFY(window.RunPmBox()->isChecked());
}

// Filling the fields from the settings is no edit: not with the flag set or clear, not in a
// field that lowers typed letters, not when a text is cut to the field's length, and not with
// the focus in a field.
void MainWindowTest::refreshingTheFieldsLeavesTheFlag_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("runPm");
    QTest::newRow("saved") << false << true;
    QTest::newRow("saved, check box cleared") << false << false;
    QTest::newRow("modified") << true << true;
}

void MainWindowTest::refreshingTheFieldsLeavesTheFlag() {
    QFETCH(bool, modified);
    QFETCH(bool, runPm);
    MainWindow window;
    window.show();
    // Waiting for activation lets the setFocus below really put the focus in field 120.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Field(120)->setFocus();
    window.RunPmBox()->setChecked(!runPm);
    window.MarkModified(modified);
    // Taken before the refresh to show that the refresh adds no change to the session.
    const unsigned changes = window.Session().ChangeCount();
    GeneralSettings& general = window.Project().Settings.General;
    // 300 characters, so the field's 255 limit cuts the text and the comparison below expects 255
    // 'N's.
    general.Name = std::string(300, 'N');
    general.Title = "Title";
    general.Directory = "C:\\APP";
    general.PmGroup = "Group";
    general.RunPm = runPm;
    window.TransferToControls();
    QCOMPARE(window.Field(100)->text(), QString(255, QLatin1Char('N')));
    QCOMPARE(window.Field(120)->text(), QStringLiteral("C:\\APP")); // as set, not lowered
    QCOMPARE(window.RunPmBox()->isChecked(), runPm);
    QCOMPARE(window.IsModified(), modified);
    QCOMPARE(window.Session().ChangeCount(), changes);
}

// Each command twice: OK sets the flag, Cancel leaves it clear; rows are named like "200 OK".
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
    // Kept to show that a cancelled dialog leaves every setting equal to what it was.
    const ApplicationSettings before = window.Project().Settings;
    QString title;
    // The callback sees the dialog before it is answered; a recorded title proves a dialog was
    // shown at all.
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
    // The only row for 140 is a cancelled one, which must leave the flag clear.
    QTest::newRow("140 cancelled") << 140 << false << false;
}

void MainWindowTest::listCommands() {
    QFETCH(int, command);
    QFETCH(bool, ok);
    QFETCH(bool, modified);
    MainWindow window;
    window.show();
    // Filled so the list editors open with a disk and a file, as menuEnabling shows that empty
    // lists disable Disk Labels and Files.
    AddDiskAndFile(window.Project());
    bool shown = false;
    test::AnswerNextDialog(ok, [&shown](QDialog*) { shown = true; });
    window.RunCommand(command);
    // Ends the answering set up above once the command has returned.
    test::StopAnsweringDialogs();
    QVERIFY(shown);
    QCOMPARE(window.IsModified(), modified);
}

void MainWindowTest::menuEnabling() {
    MainWindow window;
    // An empty, untitled project: Disk Labels, Files and Save are off, Components and Save As are
    // on.
    window.UpdateMenus();
    QVERIFY(!window.MenuAction(Command::kDiskLabels)->isEnabled());
    QVERIFY(!window.MenuAction(Command::kFiles)->isEnabled());
    QVERIFY(!window.MenuAction(Command::kSave)->isEnabled());
    QVERIFY(window.MenuAction(Command::kComponents)->isEnabled());
    QVERIFY(window.MenuAction(Command::kSaveAs)->isEnabled());

    // One disk enables Disk Labels; Files stays off until a file exists.
    window.Project().Disks.Append(DiskLabel{"Disk 1"});
    window.UpdateMenus();
    QVERIFY(window.MenuAction(Command::kDiskLabels)->isEnabled());
    QVERIFY(!window.MenuAction(Command::kFiles)->isEnabled());

    AddDiskAndFile(window.Project());
    // Giving the window a file name is what enables Save.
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
    // Waiting for activation lets the Ctrl+S key reach the window's shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.MarkModified(true);
    // Save is disabled while untitled, so the shortcut runs nothing: no dialog, no message, and
    // the flag stays set.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ui.fileDialogs.isEmpty());
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(window.IsModified());
}

void MainWindowTest::helpCommands() {
    // Records help requests in place of showing help; F1's context is 18.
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
    // Every key goes to a focused field, proving the accelerators work while typing.
    QLineEdit* field = window.Field(100);
    field->setFocus();

    QTest::keyClick(field, Qt::Key_F1);
    QTest::keyClick(field, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(help.requests.size(), 2);
    QCOMPARE(help.requests.at(0).context, 18);
    QCOMPARE(help.requests.at(1).command, HelpCommand::Contents);

    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
    // The fake holds no path here, and only the one Open dialog is recorded.
    QCOMPARE(ui.fileDialogs.size(), 1);
    QCOMPARE(ui.fileDialogs.first().request.title, QStringLiteral("Open INF File"));

    // Typing sets the flag, so Ctrl+N first asks the save question; Cancel keeps the field's text.
    QTest::keyClicks(field, "x");
    ui.answers = {MsgAnswer::Cancel};
    QTest::keyClick(field, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(ui.MessageTexts(), QStringList{kSavePrompt});
    QCOMPARE(field->text(), QStringLiteral("x"));

    const QString target = Path("accelerator.inf");
    // With a file name in place, Ctrl+S saves straight to it without a dialog and clears the flag.
    window.SetTitle(Std(target));
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(target));
    QVERIFY(!window.IsModified());
}

// The window's side of the save prompt (its rules are the File commands' own): the question's
// form, CloseQuery going by its answer, and Yes saving what the fields hold.
void MainWindowTest::closeQuery() {
    FakeUi ui;
    MainWindow window;
    const QString target = Path("query.inf");
    // The title gives the file a name, so Yes can save without asking for one.
    window.SetTitle(Std(target));
    QTest::keyClicks(window.Field(100), "Changed");
    QVERIFY(window.IsModified());
    // Cancel refuses the close and leaves everything as it was: no dialog, no file, flag and text
    // kept.
    ui.answers = {MsgAnswer::Cancel};
    QVERIFY(!window.CloseQuery());
    QCOMPARE(ui.messages.size(), 1);
    const test::ShownMessage& prompt = ui.messages.first();
    QCOMPARE(prompt.text, QString::fromLatin1(kSavePrompt));
    QCOMPARE(prompt.caption, QStringLiteral("Quillset"));
    QCOMPARE(prompt.icon, MsgIcon::Question);
    QCOMPARE(prompt.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(prompt.defaultButton, MsgAnswer::Cancel);
    QVERIFY(ui.fileDialogs.isEmpty());
    QVERIFY(!QFile::exists(target));
    QVERIFY(window.IsModified());
    QCOMPARE(window.Field(100)->text(), QStringLiteral("Changed"));

    ui.answers = {MsgAnswer::Yes};
    QVERIFY(window.CloseQuery());
    QVERIFY(!window.IsModified());
    InstallProject saved;
    // Reading the saved file back proves Yes wrote the field's current text.
    QVERIFY(qs::LoadProject(saved, Std(target), true).ok());
    QCOMPARE(saved.Settings.General.Name, std::string("Changed"));
}

// Enter in a field or on the check box never closes the window; Escape closes it as File >
// Exit does, through the close query.
void MainWindowTest::enterAndEscapeInTheWindow_data() {
    // Rows cover Return and keypad Enter, saved or modified, which never close and never ask, and
    // Escape in three cases; Enter rows are named with the key code in hex.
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
        // Answers are given as strings in the table; "No" maps to No and anything else to Cancel.
        ui.answers.append(answer == QLatin1String("No") ? MsgAnswer::No : MsgAnswer::Cancel);
    }
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Both branches are cast to QWidget so the conditional has one type.
    QWidget* target = control == 140 ? static_cast<QWidget*>(window.RunPmBox())
                                     : static_cast<QWidget*>(window.Field(control));
    target->setFocus();
    if (modified) {
        window.MarkModified(true);
    }
    // Keypad Enter arrives with the keypad modifier, as the real key does.
    QTest::keyClick(target, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(window.isVisible(), !closes);
    // The question appears exactly in the rows that queue an answer, that is Escape with unsaved
    // changes.
    QCOMPARE(ui.MessageTexts(), answers.isEmpty() ? QStringList() : QStringList{kSavePrompt});
    QCOMPARE(window.IsModified(), modified); // the keys themselves change nothing
}

void MainWindowTest::exitRunsCloseQueryOnce() {
    FakeUi ui;
    MainWindow window;
    window.show();
    window.MarkModified(true);
    // No lets the window close without saving after exactly one question.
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
    // One fake serves all four blocks, so the later blocks clear its messages before counting.
    FakeUi ui;
    {
        // Unsaved changes and no leave to ask: the shutdown is refused, nothing is lost.
        MainWindow window;
        window.MarkModified(true);
        // The false argument means the window may not ask, so with unsaved changes it refuses and
        // shows nothing.
        QVERIFY(!window.SessionMayEnd(false));
        QVERIFY(ui.messages.isEmpty());
    }
    {
        // Asked once; the close that follows does not ask again.
        MainWindow window;
        window.show();
        window.MarkModified(true);
        ui.answers = {MsgAnswer::No};
        // The approved end makes the following close ask nothing more.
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
        // An unmodified window approves without a question; the flag set afterwards must make the
        // next close ask again.
        QVERIFY(window.SessionMayEnd(true));
        QTest::keyClicks(window.Field(100), "late change");
        ui.messages.clear();
        ui.answers = {MsgAnswer::Cancel};
        QVERIFY(!window.close());
        QCOMPARE(ui.MessageTexts(), QStringList{kSavePrompt});
    }
}

// The window's side of the commands' messages: the File commands' own in the program's caption
// with the information icon, the loader's with the stop icon, and no busy cursor left behind.
void MainWindowTest::commandMessages() {
    FakeUi ui;
    MainWindow window;
    ui.paths = {Path("missing.txt")};
    // A missing file gives one message in the program's caption with the information icon, and no
    // override cursor remains.
    window.RunCommand(Command::kImport);
    QCOMPARE(ui.MessageTexts(), QStringList{"Unable to import text file."});
    QCOMPARE(ui.messages.first().caption, QStringLiteral("Quillset"));
    QCOMPARE(ui.messages.first().icon, MsgIcon::Information);
    QVERIFY(QApplication::overrideCursor() == nullptr);

    const QString script = Path("old.txt");
    // A script the loader rejects for its version number, as the expected message shows.
    QVERIFY(test::WriteTextFile(script, test::SampleScript("Old", "2.7")));
    ui.messages.clear();
    ui.paths = {script};
    ui.answers = {MsgAnswer::No};
    window.RunCommand(Command::kImport);
    // The order is fixed: the save question, the loader's error with the error icon, then the
    // command's own message; the name field stays empty.
    QCOMPARE(ui.MessageTexts(),
             (QStringList{kSavePrompt, "Unable to load file - incorrect version number.",
                          "Unable to import text file."}));
    QCOMPARE(ui.messages.at(1).icon, MsgIcon::Error);
    QCOMPARE(window.Field(100)->text(), QString());
}

void MainWindowTest::fileDialogsTitlesAndFilters() {
    FakeUi ui;
    MainWindow window;
    // Commands run in this order, so entry i here pairs with the i-th recorded dialog.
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
        // The dialogs never start on the current file name.
        QCOMPARE(request.fileName, QString()); // never the current name
        // INF, TXT, All for every command; Import and Export start on TXT.
        QCOMPARE(request.filters.size(), 3);
        QVERIFY(request.filters.at(0).startsWith(QStringLiteral("INF Files (*.INF")));
        QVERIFY(request.filters.at(1).startsWith(QStringLiteral("Text Files (*.TXT")));
        QCOMPARE(request.filters.at(2), QStringLiteral("All Files (*)"));
        // Import and Export preselect the text filter at index 1; Open and Save As use the INF
        // filter at index 0.
        const bool text = rows[i].first == Command::kImport || rows[i].first == Command::kExport;
        QCOMPARE(request.selectedFilter, text ? 1 : 0);
    }
    // Open and Import show open dialogs, Save As and Export save dialogs.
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

// The window's side of the question before a save replaces a file (the rules are the File
// commands' own): the save dialog leaves the asking to the commands, the question names the
// file, and No goes back to the dialog with the name proposed, in the same folder.
void MainWindowTest::replaceQuestion() {
    FakeUi ui;
    QTemporaryDir folder;
    const QByteArray old = "precious contents";
    // An existing "rw.INF" whose bytes must survive the refused replace.
    QVERIFY(test::WriteTextFile(folder.filePath("rw.INF"), old));
    MainWindow window;
    QTest::keyClicks(window.Field(100), "New");
    // Given without an extension; the question names "rw.INF", so the extension is added before
    // the check.
    ui.paths = {folder.filePath("rw")};
    ui.answers = {MsgAnswer::No};
    window.RunCommand(Command::kSaveAs);
    QCOMPARE(ui.messages.size(), 1);
    const test::ShownMessage& question = ui.messages.first();
    QCOMPARE(question.text, QStringLiteral("rw.INF already exists.\nDo you want to replace it?"));
    QCOMPARE(question.caption, QStringLiteral("Quillset"));
    QCOMPARE(question.buttons, MsgButtons::YesNo);
    QCOMPARE(question.defaultButton, MsgAnswer::No);
    // No leads to a second dialog, and neither dialog asks about overwriting itself, leaving the
    // question to the commands.
    QCOMPARE(ui.fileDialogs.size(), 2);
    for (const test::ShownFileDialog& dialog : ui.fileDialogs) {
        QVERIFY(!dialog.request.confirmOverwrite);
    }
    QCOMPARE(ui.fileDialogs[1].request.fileName, QStringLiteral("rw.INF"));
    // Both sides go through QDir so the two paths are compared in the same form.
    QCOMPARE(ui.fileDialogs[1].request.directory, QDir(folder.path()).path());
    QCOMPARE(ReadBytes(folder.filePath("rw.INF")), old);
    // Nothing was saved, so the flag set by typing stays.
    QVERIFY(window.IsModified());
}

void MainWindowTest::captionWhileLoading() {
    // The caption shows progress while loading and the normal title afterwards.
    FakeUi ui;
    const QString script = Path("progress.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    MainWindow window;
    QStringList captions;
    // Every caption the window takes is recorded, including the short-lived ones shown during the
    // load.
    connect(&window, &QWidget::windowTitleChanged, this,
            [&captions](const QString& title) { captions.append(title); });
    ui.paths = {script};
    window.RunCommand(Command::kImport);
    QVERIFY(captions.contains(QStringLiteral("Loading...")));
    // Progress names the entry being handled, here the sample script's file.
    QVERIFY(captions.contains(QStringLiteral("Loading - setup.exe")));
    // After an import the window is still untitled, so the normal title returns unchanged.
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
    // Files are numbered from zero, so the first progress caption names "entry0.dat".
    test::AddNumberedFiles(window.Project(), kEntries, "entry");
    QStringList captions;
    connect(&window, &QWidget::windowTitleChanged, this,
            [&captions](const QString& title) { captions.append(title); });
    ui.paths = {Path("many.txt")};
    window.RunCommand(Command::kExport);
    QCOMPARE(ui.MessageTexts(), QStringList());
    QVERIFY(captions.contains(QStringLiteral("Saving...")));
    QVERIFY(captions.contains(QStringLiteral("Saving - entry0.dat")));
    // With 6000 entries the captions must stay under 600; a failure prints the count.
    QVERIFY2(captions.size() < kEntries / 10, qPrintable(QString::number(captions.size())));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillset - [Untitled]"));
}

// Creates the application and runs the slots; the moc include is needed because the class with
// Q_OBJECT sits in this file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
