// Scan Disks from the File menu: the options, the prompts, the progress window and what the
// project holds afterwards, with disks made on the host in a temporary directory.
#include "controls/dirchooser.h"
#include "editor/main_window.h"
#include "editor/scan/scan_dialogs.h"
#include "editor_helpers.h"
#include "scan_helpers.h"
#include "util/pump.h"
#include "util/restext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace qs;
using namespace qs::test;

namespace {

// Flattens one FileEntry into Qt types, so QCOMPARE can compare and print the fields these tests
// check.
struct EntryView {
    QString name;
    QString source;
    int size;
    int disk;
    int directory;
    bool archive;
};

// Copies every file of the project in its stored order, so tests can check entries by position as
// well as by value.
QList<EntryView> Entries(const InstallProject& project) {
    QList<EntryView> out;
    for (const FileEntry& file : project.Files) {
        out.append({QString::fromStdString(file.Name), QString::fromStdString(file.SourceName),
                    file.Size, file.Disk, file.Directory, file.Archive});
    }
    return out;
}

// Source names in project order. Comparing this list checks both which files the scan kept or
// added and the order it left them in.
QStringList SourceNames(const InstallProject& project) {
    QStringList out;
    for (const FileEntry& file : project.Files) {
        out.append(QString::fromStdString(file.SourceName));
    }
    return out;
}

// Directory names in stored order. In the checks below, FileEntry::Directory 0 is the disk root
// and n is the nth name of this list. For example, with {"fonts", "fonts\\old"}, "fonts" is 1 and
// "fonts\\old" is 2.
QStringList Directories(const InstallProject& project) {
    QStringList out;
    for (const std::string& dir : project.Directories) {
        out.append(QString::fromStdString(dir));
    }
    return out;
}

// Disk labels in project order. A file's Disk value is an index into this list, counted from 0.
QStringList Labels(const InstallProject& project) {
    QStringList out;
    for (const DiskLabel& disk : project.Disks) {
        out.append(QString::fromStdString(disk.Label));
    }
    return out;
}

// The old entries a rescan must keep, with settings a scan never sets itself.
FileEntry OldEntry(const char* source, std::uint16_t directory, ComponentEntry* component,
                   FileType type, VersionCheck check, std::int32_t overhead) {
    // The "installed_" prefix lets a test tell whether a rescan kept the old Name or replaced it
    // with the source name. Size 1 and Disk 5 are values the scan is expected to overwrite: the
    // rescan test expects Size 5 and Disk 0 for app.exe.
    FileEntry entry;
    entry.Name = std::string("installed_") + source;
    entry.SourceName = source;
    entry.Size = 1;
    entry.Overhead = overhead;
    entry.FileType = type;
    entry.Component = component;
    entry.Disk = 5;
    entry.Directory = directory;
    entry.VersionCheck = check;
    return entry;
}

// Message pump for the cancel test: on the given calls (counted from 1, once per file) it
// presses the progress window's Cancel button, then handles the events as the editor does.
class CancellingPump {
public:
    // Installs itself as the message pump for as long as it lives. The lambda captures this, so
    // copying is deleted and the object must outlive the scan it serves.
    explicit CancellingPump(QList<int> pressOnCalls) : pressOn_(std::move(pressOnCalls)) {
        SetMessagePump([this] { return Pump(); });
    }
    // Clears the pump again, so later tests do not run with this one's cancel presses.
    ~CancellingPump() { SetMessagePump({}); }
    CancellingPump(const CancellingPump&) = delete;
    CancellingPump& operator=(const CancellingPump&) = delete;

    // Number of pump calls so far. The cancel test reads it to see how many files were examined.
    int calls = 0;

private:
    // Each call first counts itself. On a listed call it clicks Cancel on every top-level
    // ProgressDialog. It then processes events so that the click, and whatever the editor shows in
    // reply, is handled before returning. Returning true lets the scan go on, unlike the false
    // that quitRequestStopsTheScan returns.
    bool Pump() {
        ++calls;
        if (pressOn_.contains(calls)) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* progress = qobject_cast<ProgressDialog*>(window)) {
                    progress->CancelButton()->click();
                }
            }
        }
        QCoreApplication::processEvents();
        return true;
    }
    // Call numbers, counted from 1, on which Cancel is pressed. A number that is never reached
    // presses nothing.
    QList<int> pressOn_;
};

} // namespace

// QtTest runs every private slot below as a test, calling init before each one and cleanup after
// it.
class ScanDisksTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void optionsCancelledChangesNothing();
    void closingFirstPromptEmptiesListsAndMarksModified();
    // QtTest runs rootWithInstallerAndArchive once per row that this slot adds, and QFETCH reads
    // that row's columns.
    void rootWithInstallerAndArchive_data();
    void rootWithInstallerAndArchive();
    void subdirectoryNumbersAndTexts();
    void rescanKeepsSettingsAndDropsMissing();
    void rebuildForgetsSettings();
    void updateOnlyAddsNothing();
    void splitArchiveOverTwoDisks_data();
    void splitArchiveOverTwoDisks();
    void thirdDiskProposesEmptyLabel();
    void pathIsExpandedAndKeptForNextPrompt();
    void missingPathReportsErrorAndPromptsAgain();
    void placeGivenAgainIsScannedAsTheNextDisk();
    void cancelAnsweredNoThenYes();
    void freshOptionsEveryRun();
    void mainWindowFieldsTakenIntoSettings();
    void quitRequestStopsTheScan();

private:
    // Every disk a test writes lies inside the per-test temporary directory, so its paths are
    // absolute and unique to the run.
    QString DiskPath(const QString& name) const { return root_->filePath(name); }
    // Runs File > Scan Disks on the window with the script's answers.
    void RunScan(MainWindow& window) { window.RunCommand(Command::kScanDisks); }

    // Recreated in init for every test, so disks written by one test are never seen by another.
    std::unique_ptr<QTemporaryDir> root_;
    // The tests read the messages recorded here and set the answers it gives to message boxes.
    std::unique_ptr<FakeUi> ui_;
};

// QVERIFY returns from init on failure, so a test never runs without a usable temporary directory.
void ScanDisksTest::init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    ui_ = std::make_unique<FakeUi>();
    ClearResTexts();
}

// Drops both objects; init builds them again for the next test.
void ScanDisksTest::cleanup() {
    ui_.reset();
    root_.reset();
}

// Options left empty stand for cancelling the options dialog. Nothing after it may run: no disk
// prompt, no change to the existing label or directory, and the window stays unmodified.
void ScanDisksTest::optionsCancelledChangesNothing() {
    MainWindow window;
    window.Project().Disks.Append(DiskLabel{"Disk 1"});
    window.Project().Directories = {"fonts"};
    ScanScript script;
    script.options.reset();
    RunScan(window);
    QCOMPARE(script.optionsShown, 1);
    QVERIFY(script.seen.isEmpty());
    QVERIFY(!window.IsModified());
    QCOMPARE(Labels(window.Project()), QStringList{"Disk 1"});
    QCOMPARE(Directories(window.Project()), QStringList{"fonts"});
}

void ScanDisksTest::closingFirstPromptEmptiesListsAndMarksModified() {
    MainWindow window;
    InstallProject& project = window.Project();
    project.Disks.Append(DiskLabel{"Old Disk"});
    project.Directories = {"system"};
    project.Files.Append(OldEntry("a.dll", 1, nullptr, FileType::System, VersionCheck::Always, 0));
    // A path that does not exist is still proposed unchanged in the first prompt, because nothing
    // is checked until a scan is asked for.
    window.SetScanPath(QFile::encodeName(DiskPath("nowhere")).toStdString());
    ScanScript script;
    script.answers = {DiskAnswer::Close()};
    // Modified as soon as the options are confirmed, before any disk.
    bool modifiedAtPrompt = false;
    // Runs while the first prompt is open, so it observes the state between confirming the options
    // and scanning any disk.
    script.onPrompt = [&](QDialog*) { modifiedAtPrompt = window.IsModified(); };
    RunScan(window);

    QVERIFY(modifiedAtPrompt);
    QCOMPARE(script.seen.size(), 1);
    const SeenPrompt& prompt = script.seen.at(0);
    // The first prompt proposes the first existing label, offers the old labels, and selects index
    // 0.
    QCOMPARE(prompt.label, QStringLiteral("Old Disk"));
    QCOMPARE(prompt.offered, QStringList{"Old Disk"});
    QCOMPARE(prompt.selectedLabel, 0);
    QCOMPARE(prompt.path, DiskPath("nowhere"));
    QVERIFY(prompt.scanEnabled);
    QVERIFY(prompt.progressShown);
    QVERIFY(prompt.mainDisabled);

    QVERIFY(window.IsModified());
    QVERIFY(window.isEnabled());
    // Closing before any disk is scanned still leaves disks, directories and files emptied. No
    // message is shown.
    QVERIFY(project.Disks.empty());
    QVERIFY(project.Directories.empty());
    QVERIFY(project.Files.empty());
    QVERIFY(ui_->messages.isEmpty());
    // The progress window is gone with the command.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY(qobject_cast<ProgressDialog*>(widget) == nullptr);
    }
}

// With the exclude option set, INSTALL.EXE is left out and only the archive is recorded. Without
// it both appear, the plain file first.
void ScanDisksTest::rootWithInstallerAndArchive_data() {
    QTest::addColumn<bool>("exclude");
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("excluded") << true << QStringList{"setup.ex_"};
    QTest::newRow("included") << false << QStringList{"install.exe", "setup.ex_"};
}

void ScanDisksTest::rootWithInstallerAndArchive() {
    QFETCH(bool, exclude);
    QFETCH(QStringList, sources);
    const QString disk = DiskPath("disk1");
    // Written in upper case on the disk; the recorded source name is expected in lower case as
    // "install.exe".
    QVERIFY(WriteDiskFile(disk + "/INSTALL.EXE", QByteArray(700, 'i')));
    const QByteArray setup = QByteArray("MZ") + QByteArray(5000, 'x');
    QVERIFY(WriteArchive(disk + "/setup.ex_", setup, "SETUP.EXE", true));

    MainWindow window;
    ScanScript script;
    script.options->ExcludeOwnFiles = exclude;
    script.answers = {DiskAnswer::Scan("Setup Disk", disk)};
    RunScan(window);

    QCOMPARE(SourceNames(window.Project()), sources);
    const QList<EntryView> entries = Entries(window.Project());
    // The archive entry is last in both rows. Its Name is the name stored inside the archive,
    // while source is the compressed file's own name.
    const EntryView& archived = entries.last();
    QCOMPARE(archived.name, QStringLiteral("SETUP.EXE"));
    QCOMPARE(archived.source, QStringLiteral("setup.ex_"));
    // The size is the uncompressed length, 2 + 5000 = 5002 bytes, not the size of the .ex_ file on
    // disk.
    QCOMPARE(archived.size, setup.size());
    QVERIFY(archived.archive);
    // Disk 0 is the first scanned disk and directory 0 its root, so a root-only disk adds no
    // directory.
    QCOMPARE(archived.disk, 0);
    QCOMPARE(archived.directory, 0);
    if (!exclude) {
        const EntryView& plain = entries.first();
        QCOMPARE(plain.name, QStringLiteral("install.exe"));
        QCOMPARE(plain.size, 700);
        QVERIFY(!plain.archive);
    }
    QCOMPARE(Labels(window.Project()), QStringList{"Setup Disk"});
    QVERIFY(window.Project().Directories.empty());
    QVERIFY(ui_->messages.isEmpty());
    QVERIFY(window.IsModified());
}

// Directories are stored in lower case and nested with a backslash, as "fonts\\old".
void ScanDisksTest::subdirectoryNumbersAndTexts() {
    const QString disk = DiskPath("disk1");
    QVERIFY(WriteDiskFile(disk + "/FONTS/HAND.TTF", "one"));
    QVERIFY(WriteDiskFile(disk + "/FONTS/PRINT.TTF", "two!"));
    QVERIFY(WriteDiskFile(disk + "/FONTS/OLD/ROMAN.FON", "three"));
    MainWindow window;
    ScanScript script;
    script.answers = {DiskAnswer::Scan("Fonts", disk)};
    RunScan(window);

    QCOMPARE(Directories(window.Project()), (QStringList{"fonts", "fonts\\old"}));
    const QList<EntryView> entries = Entries(window.Project());
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).source, QStringLiteral("hand.ttf"));
    // The expected order hand, roman, print matches the name order HAND.TTF, OLD, PRINT.TTF inside
    // FONTS.
    QCOMPARE(entries.at(0).directory, 1);
    // A subdirectory is walked where its name comes up among the files.
    QCOMPARE(entries.at(1).source, QStringLiteral("roman.fon"));
    QCOMPARE(entries.at(1).directory, 2);
    QCOMPARE(entries.at(2).source, QStringLiteral("print.ttf"));
    QCOMPARE(entries.at(2).directory, 1);
    // "two!" is 4 bytes, so Size is the byte length of the host file.
    QCOMPARE(entries.at(2).size, 4);
}

// Runs with the script's default options. Old entries are matched by source name: their settings
// survive, removed.txt and the unused "gone" directory are dropped, and new.txt is added.
void ScanDisksTest::rescanKeepsSettingsAndDropsMissing() {
    const QString disk = DiskPath("disk1");
    QVERIFY(WriteDiskFile(disk + "/app.exe", "12345"));
    QVERIFY(WriteDiskFile(disk + "/system/ctl.dll", "123"));
    QVERIFY(WriteDiskFile(disk + "/new.txt", "n"));

    MainWindow window;
    InstallProject& project = window.Project();
    project.Components.Append(ComponentEntry{"Program"});
    project.Components.Append(ComponentEntry{"System"});
    ComponentEntry* program = &project.Components[0];
    ComponentEntry* system = &project.Components[1];
    project.Disks.Append(DiskLabel{"Disk A"});
    // "system" is directory 2 here. Once "gone" is dropped it becomes 1, which the DLL's check
    // below relies on.
    project.Directories = {"gone", "system"};
    // Old order: the DLL first; the scan finds app.exe first and keeps that order.
    project.Files.Append(
        OldEntry("ctl.dll", 2, system, FileType::System, VersionCheck::IfNewerBackup, 300));
    project.Files.Append(
        OldEntry("removed.txt", 0, program, FileType::Application, VersionCheck::Always, 0));
    project.Files.Append(
        OldEntry("app.exe", 0, program, FileType::Windows, VersionCheck::Confirm, 4096));

    ScanScript script;
    script.answers = {DiskAnswer::Scan("Disk A", disk)};
    RunScan(window);

    // The result follows the scan's order: root files app.exe and new.txt first, then
    // system/ctl.dll, even though the DLL was first before.
    QCOMPARE(SourceNames(project), (QStringList{"app.exe", "new.txt", "ctl.dll"}));
    QCOMPARE(Directories(project), QStringList{"system"});
    const FileEntry& app = project.Files[0];
    QCOMPARE(app.Name, std::string("installed_app.exe"));
    // Size and Disk are refreshed from the disk (5 bytes, disk 0), while Name, Overhead, FileType,
    // VersionCheck and Component are kept.
    QCOMPARE(app.Size, 5);
    QCOMPARE(app.Overhead, 4096);
    QCOMPARE(app.FileType, FileType::Windows);
    QCOMPARE(app.VersionCheck, VersionCheck::Confirm);
    QVERIFY(app.Component == program);
    QCOMPARE(app.Disk, 0);
    const FileEntry& added = project.Files[1];
    QCOMPARE(added.Name, std::string("new.txt"));
    // A file new to the project gets no component and VersionCheck::Always.
    QVERIFY(added.Component == nullptr);
    QCOMPARE(added.VersionCheck, VersionCheck::Always);
    const FileEntry& dll = project.Files[2];
    QCOMPARE(dll.Directory, 1);
    QCOMPARE(dll.Overhead, 300);
    QCOMPARE(dll.VersionCheck, VersionCheck::IfNewerBackup);
    QVERIFY(dll.Component == system);
}

// With only the second of the first three option flags set, the same app.exe comes back as a fresh
// entry: Name is its source name, Overhead is 0, and the component is gone.
void ScanDisksTest::rebuildForgetsSettings() {
    const QString disk = DiskPath("disk1");
    QVERIFY(WriteDiskFile(disk + "/app.exe", "12345"));
    MainWindow window;
    InstallProject& project = window.Project();
    project.Components.Append(ComponentEntry{"Program"});
    project.Files.Append(OldEntry("app.exe", 0, &project.Components[0], FileType::Windows,
                                  VersionCheck::Confirm, 4096));
    ScanScript script;
    script.options = ScanOptions{false, true, false, true};
    script.answers = {DiskAnswer::Scan("Disk A", disk)};
    RunScan(window);

    QCOMPARE(SourceNames(project), QStringList{"app.exe"});
    QCOMPARE(project.Files[0].Name, std::string("app.exe"));
    QCOMPARE(project.Files[0].Overhead, 0);
    QVERIFY(project.Files[0].Component == nullptr);
}

// With only the third of the first three flags set, new.txt and extra/more.txt are not added and
// "extra" gets no directory. The missing lost.txt is dropped, and the kept app.exe keeps Overhead
// 10.
void ScanDisksTest::updateOnlyAddsNothing() {
    const QString disk = DiskPath("disk1");
    QVERIFY(WriteDiskFile(disk + "/app.exe", "12345"));
    QVERIFY(WriteDiskFile(disk + "/new.txt", "n"));
    QVERIFY(WriteDiskFile(disk + "/extra/more.txt", "m"));
    MainWindow window;
    InstallProject& project = window.Project();
    project.Files.Append(
        OldEntry("app.exe", 0, nullptr, FileType::Windows, VersionCheck::Confirm, 10));
    project.Files.Append(
        OldEntry("lost.txt", 0, nullptr, FileType::Windows, VersionCheck::Confirm, 10));
    ScanScript script;
    script.options = ScanOptions{false, false, true, true};
    script.answers = {DiskAnswer::Scan("Disk A", disk)};
    RunScan(window);

    QCOMPARE(SourceNames(project), QStringList{"app.exe"});
    QCOMPARE(project.Files[0].Overhead, 10);
    QVERIFY(project.Directories.empty());
}

void ScanDisksTest::splitArchiveOverTwoDisks_data() {
    QTest::addColumn<bool>("updateOnly");
    QTest::addColumn<QStringList>("directories");
    QTest::newRow("adding new files") << false << QStringList{"part2"};
    QTest::newRow("update only") << true << QStringList{};
}

// Each row scans one archive split into two volumes over two disks, checking that the volumes make
// a single entry either way.
void ScanDisksTest::splitArchiveOverTwoDisks() {
    QFETCH(bool, updateOnly);
    QFETCH(QStringList, directories);
    QByteArray contents;
    // Builds varied text of a few kilobytes, so the archive is not trivially small.
    for (int i = 0; i < 400; ++i) {
        contents += QByteArray::number(i * 7919) + ' ';
    }
    const QString staging = DiskPath("staging/big.ex_");
    // Two volumes: the first holds somewhat more than half of the contents.
    const auto volumeSize = static_cast<std::uint64_t>(contents.size() / 2 + 100);
    QVERIFY(WriteArchive(staging, contents, "BIG.EXE", false, volumeSize));
    QVERIFY(QFile::exists(staging + ".2"));
    QVERIFY(!QFile::exists(staging + ".3"));
    const QString disk1 = DiskPath("disk1");
    const QString disk2 = DiskPath("disk2");
    QVERIFY(QDir().mkpath(disk1));
    QVERIFY(QDir().mkpath(disk2 + "/part2"));
    // Volume 1 goes at disk1's root and volume 2 under disk2/part2, both under the same name
    // big.ex_.
    QVERIFY(QFile::copy(staging, disk1 + "/big.ex_"));
    QVERIFY(QFile::copy(staging + ".2", disk2 + "/part2/big.ex_"));
    QVERIFY(WriteDiskFile(disk2 + "/readme.txt", "read me"));

    MainWindow window;
    InstallProject& project = window.Project();
    // Known before, so an update-only scan has something to find.
    project.Files.Append(
        OldEntry("big.ex_", 0, nullptr, FileType::Application, VersionCheck::Always, 0));
    project.Files.Append(
        OldEntry("readme.txt", 0, nullptr, FileType::Application, VersionCheck::Always, 0));
    ScanScript script;
    script.options = ScanOptions{!updateOnly, false, updateOnly, true};
    script.answers = {DiskAnswer::Scan("One", disk1), DiskAnswer::Scan("Two", disk2)};
    RunScan(window);

    // Three prompts are seen for the two given answers.
    QCOMPARE(script.seen.size(), 3);
    QCOMPARE(Labels(project), (QStringList{"One", "Two"}));
    // big.ex_ is listed once, with disk 0 and directory 0 from its first volume, and Size equal to
    // the full contents rather than one volume. readme.txt lies on disk 1.
    QCOMPARE(SourceNames(project), (QStringList{"big.ex_", "readme.txt"}));
    const FileEntry& big = project.Files[0];
    QVERIFY(big.Archive);
    QCOMPARE(big.Disk, 0);
    QCOMPARE(big.Directory, 0);
    QCOMPARE(big.Size, contents.size());
    QCOMPARE(project.Files[1].Disk, 1);
    // Only when new files may be added does part2, which holds volume 2, enter the directory list.
    QCOMPARE(Directories(project), directories);
    QVERIFY(ui_->messages.isEmpty());
}

// These answers give no label, so the labels come from what each prompt proposes or, on the third
// prompt, what onPrompt types.
void ScanDisksTest::thirdDiskProposesEmptyLabel() {
    QStringList disks;
    for (const char* name : {"d1", "d2", "d3"}) {
        disks.append(DiskPath(name));
        QVERIFY(WriteDiskFile(disks.last() + "/file.txt", name));
    }
    MainWindow window;
    window.Project().Disks.Append(DiskLabel{"Inkwell Disk 1"});
    window.Project().Disks.Append(DiskLabel{"Inkwell Disk 2"});
    ScanScript script;
    script.answers = {DiskAnswer{false, {}, disks.at(0)}, DiskAnswer{false, {}, disks.at(1)},
                      DiskAnswer{false, {}, disks.at(2)}};
    bool enabledAfterTyping = false;
    script.onPrompt = [&](QDialog* dialog) {
        // Every prompt here is an InsertDiskDialog. Only the prompt whose label box is empty gets
        // text typed into it.
        auto* prompt = qobject_cast<InsertDiskDialog*>(dialog);
        if (prompt->LabelBox()->currentText().isEmpty()) {
            // Typing a label is what enables "&Scan" on the third prompt.
            QTest::keyClicks(prompt->LabelBox()->lineEdit(), "Extras");
            enabledAfterTyping = prompt->ScanButton()->isEnabled();
        }
    };
    RunScan(window);

    // Three scans and a fourth prompt. The first two propose the existing labels at indexes 0 and
    // 1; the third proposes an empty label with Scan disabled, while still offering both labels.
    QCOMPARE(script.seen.size(), 4);
    QCOMPARE(script.seen.at(0).label, QStringLiteral("Inkwell Disk 1"));
    QCOMPARE(script.seen.at(0).selectedLabel, 0);
    QCOMPARE(script.seen.at(1).label, QStringLiteral("Inkwell Disk 2"));
    QCOMPARE(script.seen.at(1).selectedLabel, 1);
    QCOMPARE(script.seen.at(2).label, QString());
    QVERIFY(!script.seen.at(2).scanEnabled);
    QCOMPARE(script.seen.at(2).offered, (QStringList{"Inkwell Disk 1", "Inkwell Disk 2"}));
    QVERIFY(enabledAfterTyping);
    QCOMPARE(Labels(window.Project()), (QStringList{"Inkwell Disk 1", "Inkwell Disk 2", "Extras"}));
    QCOMPARE(window.Project().Files.Count(), 3U);
    // The file of the third disk gets Disk 2.
    QCOMPARE(window.Project().Files[2].Disk, 2);
}

// Two runs on one window check that the cleaned-up path is both shown and kept as the starting
// path for the next Scan Disks.
void ScanDisksTest::pathIsExpandedAndKeptForNextPrompt() {
    const QString disk = DiskPath("Dist");
    QVERIFY(WriteDiskFile(disk + "/App.Exe", "x"));
    MainWindow window;
    {
        ScanScript script;
        // Relative parts, a doubled separator and a trailing one; the case stays as it is.
        script.answers = {DiskAnswer::Scan("Disk", root_->path() + "/other/../Dist//")};
        RunScan(window);
        QCOMPARE(script.seen.size(), 2);
        // The prompt after the scan shows root/Dist: "other/.." and the doubled and trailing
        // separators are gone, and "Dist" keeps its case, while the source name below is lower
        // case.
        QCOMPARE(script.seen.at(1).path, disk);
    }
    QCOMPARE(QString::fromStdString(window.ScanPath()), disk);
    QCOMPARE(SourceNames(window.Project()), QStringList{"app.exe"});

    // The next Scan Disks starts there too.
    ScanScript again;
    again.answers = {DiskAnswer::Close()};
    RunScan(window);
    QCOMPARE(again.seen.size(), 1);
    QCOMPARE(again.seen.at(0).path, disk);
}

// A path that does not exist shows one error box and the prompt appears again. The failed place
// still takes disk 0, so the real disk becomes disk 1 and both labels are kept.
void ScanDisksTest::missingPathReportsErrorAndPromptsAgain() {
    const QString disk = DiskPath("disk1");
    QVERIFY(WriteDiskFile(disk + "/a.txt", "a"));
    MainWindow window;
    ScanScript script;
    script.answers = {DiskAnswer::Scan("Missing", DiskPath("No_Such_Disk")),
                      DiskAnswer::Scan("Real", disk)};
    RunScan(window);

    QCOMPARE(script.seen.size(), 3);
    QCOMPARE(ui_->messages.size(), 1);
    const ShownMessage& message = ui_->messages.at(0);
    QCOMPARE(message.text, QStringLiteral("Error scanning files."));
    QCOMPARE(message.icon, MsgIcon::Error);
    QCOMPARE(message.buttons, MsgButtons::Ok);
    QCOMPARE(message.caption, QStringLiteral("Quillset"));
    // The failed disk still counts: the next prompt asks for disk 2, and the real one is disk 1.
    QCOMPARE(script.seen.at(1).path, DiskPath("No_Such_Disk"));
    QCOMPARE(Labels(window.Project()), (QStringList{"Missing", "Real"}));
    QCOMPARE(window.Project().Files.Count(), 1U);
    QCOMPARE(window.Project().Files[0].Disk, 1);
}

// one + "/./" resolves to the same place as the first answer. It is scanned without any message as
// disk 1, so a.txt is recorded twice, on disks 0 and 1.
void ScanDisksTest::placeGivenAgainIsScannedAsTheNextDisk() {
    const QString one = DiskPath("disk1");
    QVERIFY(WriteDiskFile(one + "/a.txt", "a"));
    MainWindow window;
    ScanScript script;
    // The second answer gives disk 1's place again, written another way: no question, it is
    // simply the next disk, and its file is recorded there too.
    script.answers = {DiskAnswer::Scan("One", one), DiskAnswer::Scan("Again", one + "/./")};
    RunScan(window);

    QCOMPARE(ui_->messages.size(), 0);
    QCOMPARE(script.seen.size(), 3);
    QCOMPARE(Labels(window.Project()), (QStringList{"One", "Again"}));
    QCOMPARE(window.Project().Files.Count(), 2U);
    QCOMPARE(window.Project().Files[0].Disk, 0);
    QCOMPARE(window.Project().Files[1].Disk, 1);
}

// Cancel is pressed during the pump calls for the first and third files. The first question is
// answered No and the second Yes.
void ScanDisksTest::cancelAnsweredNoThenYes() {
    const QString disk = DiskPath("disk1");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"}) {
        QVERIFY(WriteDiskFile(disk + "/" + name, name));
    }
    MainWindow window;
    ui_->answers = {MsgAnswer::No, MsgAnswer::Yes};
    CancellingPump pump({1, 3});
    ScanScript script;
    script.answers = {DiskAnswer::Scan("Disk", disk), DiskAnswer::Scan("Never", disk)};
    RunScan(window);

    // No goes on; Yes ends the walk after the file being examined, then no further prompt.
    QCOMPARE(pump.calls, 3);
    QCOMPARE(script.seen.size(), 1);
    QCOMPARE(SourceNames(window.Project()), (QStringList{"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(Labels(window.Project()), QStringList{"Disk"});
    QCOMPARE(ui_->messages.size(), 3);
    for (int i : {0, 1}) {
        const ShownMessage& question = ui_->messages.at(i);
        QCOMPARE(question.text, QStringLiteral("Do you want to stop scanning the disks?"));
        QCOMPARE(question.icon, MsgIcon::Warning);
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(question.defaultButton, MsgAnswer::No);
    }
    QCOMPARE(ui_->messages.at(2).text, QStringLiteral("Error scanning files."));
    QCOMPARE(ui_->messages.at(2).icon, MsgIcon::Error);
    QVERIFY(window.isEnabled());
}

// The first run sets options with only the third of the first three flags set. The second run must
// still start from the defaults, so choices are not carried between runs.
void ScanDisksTest::freshOptionsEveryRun() {
    MainWindow window;
    {
        ScanScript first;
        first.options = ScanOptions{false, false, true, false};
        RunScan(window);
        QCOMPARE(first.optionsShown, 1);
    }
    // The second run shows the defaults again, whatever the first one chose.
    bool checked[4] = {};
    // Reads the options dialog's controls by id while it is open: radio buttons 100, 110 and 120,
    // and check box 200.
    AnswerNextDialog(false, [&](QDialog* dialog) {
        checked[0] = EditorDialog::Control<QRadioButton>(dialog, 100)->isChecked();
        checked[1] = EditorDialog::Control<QRadioButton>(dialog, 110)->isChecked();
        checked[2] = EditorDialog::Control<QRadioButton>(dialog, 120)->isChecked();
        checked[3] = EditorDialog::Control<QCheckBox>(dialog, 200)->isChecked();
    });
    RunScan(window);
    // Defaults: radio 100 on, 110 and 120 off, check box 200 on.
    QVERIFY(checked[0]);
    QVERIFY(!checked[1]);
    QVERIFY(!checked[2]);
    QVERIFY(checked[3]);
}

// Main-window fields 100 and 120 and the RunPm box are copied into Settings.General even when the
// first prompt is only closed, so the copy happens before any disk is scanned.
void ScanDisksTest::mainWindowFieldsTakenIntoSettings() {
    MainWindow window;
    window.Field(100)->setText("Typed Name");
    window.Field(120)->setText("c:\\typed");
    window.RunPmBox()->setChecked(true);
    ScanScript script;
    script.answers = {DiskAnswer::Close()};
    RunScan(window);
    const GeneralSettings& general = window.Project().Settings.General;
    QCOMPARE(general.Name, std::string("Typed Name"));
    QCOMPARE(general.Directory, std::string("c:\\typed"));
    QVERIFY(general.RunPm);
}

void ScanDisksTest::quitRequestStopsTheScan() {
    const QString disk = DiskPath("disk1");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QVERIFY(WriteDiskFile(disk + "/" + name, name));
    }
    int calls = 0;
    // The pump meets a quit request after the second file.
    SetMessagePump([&calls] { return ++calls < 2; });
    MainWindow window;
    ScanScript script;
    script.answers = {DiskAnswer::Scan("Disk", disk), DiskAnswer::Scan("Never", disk)};
    RunScan(window);
    // Restored right after the scan, so later tests get the default pump back.
    SetMessagePump({});

    QCOMPARE(calls, 2);
    QCOMPARE(script.seen.size(), 1);
    // Only a.txt and b.txt are recorded. One error box is shown and no further prompt appears.
    QCOMPARE(SourceNames(window.Project()), (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(ui_->MessageTexts(), QStringList{"Error scanning files."});
}

// QTEST_MAIN creates the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ScanDisksTest)
#include "scan_disks_test.moc"
