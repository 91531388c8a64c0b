// Renders the five list editors over a small sample project. With QUILLSET_SCREENSHOT_DIR set
// the pictures are written there (docs/screenshots is where the user guide expects them);
// without it the test only checks that each dialog renders.
#include "editor/lists/list_dialogs.h"
#include "editor/lists/list_editor_command.h"
#include "editor_helpers.h"
#include "project/script_io.h"

#include <QDir>
#include <QPixmap>
#include <QtTest>
#include <functional>
#include <memory>

using namespace qs;

namespace {

// Builds a fixed project with two disks, three components, four files, two INI items and two
// PmItems, so every list editor has rows to show even without a script.
void FillSample(InstallProject& project) {
    for (const char* label : {"Sample Setup Disk 1", "Sample Setup Disk 2"}) {
        project.Disks.Append(DiskLabel{label});
    }
    for (const char* name : {"Program Files", "Help Files", "Sample Documents"}) {
        project.Components.Append(ComponentEntry{name, 0, false});
    }
    project.Directories = {"system", "samples"};
    // There is one row per sample file: component is 1-based with 0 meaning none, while disk and
    // directory are indexes.
    struct FileRow {
        const char* name;
        std::int32_t size;
        int component;
        std::uint16_t disk;
        std::uint16_t directory;
        bool archive;
        VersionCheck check;
    };
    const FileRow files[] = {
        {"sample.exe", 184320, 1, 0, 0, true, VersionCheck::IfNewerBackup},
        {"sample.hlp", 96256, 2, 0, 0, true, VersionCheck::Always},
        {"ctl3dv2.dll", 27200, 0, 0, 1, false, VersionCheck::NewerThanSystem},
        {"letter.doc", 10240, 3, 1, 2, false, VersionCheck::IfNotExists},
    };
    for (const FileRow& row : files) {
        FileEntry file;
        file.Name = row.name;
        file.SourceName = row.name;
        file.Size = row.size;
        // For example, sample.exe (component 1) points at Components[0], Program Files, and
        // ctl3dv2.dll (component 0) gets nullptr.
        file.Component = row.component > 0 ? &project.Components[row.component - 1] : nullptr;
        file.Disk = row.disk;
        file.Directory = row.directory;
        file.Archive = row.archive;
        file.VersionCheck = row.check;
        // Only ctl3dv2.dll, the one row with directory 1, becomes a System file.
        file.FileType = row.directory == 1 ? FileType::System : FileType::Application;
        project.Files.Append(std::move(file));
    }
    project.IniItems.Append(
        IniItem{"Sample Path", &project.Components[0], "sample.ini", "Settings", "Path", "%d"});
    project.IniItems.Append(
        IniItem{"Help Path", &project.Components[1], "sample.ini", "Settings", "Help", "%d"});
    PmItem program;
    program.Name = "Sample Program";
    program.Component = &project.Components[0];
    program.Command = "sample.exe";
    program.Directory = "%d";
    project.PmItems.Append(std::move(program));
    PmItem help;
    help.Name = "Sample Help";
    help.Component = &project.Components[1];
    help.Command = "winhelp.exe sample.hlp";
    help.Directory = "%d";
    project.PmItems.Append(std::move(help));
    ComputeComponentUsage(project);
}

} // namespace

// Render runs once per data row, and initTestCase sets the screenshot look before any row renders.
class ListScreenshotsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::UseScreenshotLook(); }
    void Render_data();
    void Render();
};

void ListScreenshotsTest::Render_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    // Each row pairs the command id handed to MakeListEditor with the picture's file name.
    QTest::newRow("disk labels") << 220 << "disk_labels.png";
    QTest::newRow("components") << 230 << "components.png";
    QTest::newRow("files") << 240 << "files.png";
    QTest::newRow("ini items") << 250 << "ini_items.png";
    QTest::newRow("pm items") << 260 << "pm_items.png";
}

void ListScreenshotsTest::Render() {
    QFETCH(int, command);
    QFETCH(QString, file);

    InstallProject project;
    // The documentation shows the example project; the test alone its own sample.
    const QByteArray script = qgetenv("QUILLSET_SCREENSHOT_SCRIPT");
    // The sample is used when no script is named or the script fails to load. Reassigning an empty
    // project first keeps the sample from being appended to whatever a failed load left behind.
    if (script.isEmpty() || !LoadProject(project, script.toStdString(), false).ok()) {
        project = InstallProject{};
        FillSample(project);
    }
    // This runs on both paths, so a loaded project also gets its component usage computed, even
    // though FillSample has already done it once.
    ComputeComponentUsage(project);
    const std::unique_ptr<ListEditorDialog> dialog = MakeListEditor(command, nullptr, project);
    QVERIFY(dialog);
    dialog->show();
    // Waiting for exposure before grab keeps the picture from being taken before the dialog
    // reaches the screen.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QPixmap picture = dialog->grab();
    QVERIFY(!picture.isNull());
    // The size floor catches a dialog that came up empty or collapsed.
    QVERIFY(picture.width() > 200 && picture.height() > 150);

    const QByteArray target = qgetenv("QUILLSET_SCREENSHOT_DIR");
    if (!target.isEmpty()) {
        const QDir directory(QString::fromLocal8Bit(target));
        // mkpath(".") creates the target directory with any missing parents, and it succeeds if
        // the directory already exists.
        QVERIFY(directory.mkpath(QStringLiteral(".")));
        QVERIFY(picture.save(directory.filePath(file)));
    }
}

QTEST_MAIN(ListScreenshotsTest)
#include "list_screenshots_test.moc"
