// The bundled example: scanning its two disks (assembled in the build tree) with the labels the
// script proposes finds every file the script lists, where it lists it, with its size, and keeps
// the settings the script gives them.
#include "editor/main_window.h"
#include "editor_helpers.h"
#include "scan_helpers.h"

#include <QDir>
#include <QtTest>
#include <map>

using namespace qs;
using namespace qs::test;

namespace {

struct Placed {
    std::string name;
    std::int32_t size;
    std::int32_t overhead;
    std::uint16_t disk;
    std::string directory;
    bool archive;
    std::string component;
    VersionCheck check;
    FileType type;

    bool operator==(const Placed&) const = default;
};

// Entries by source name, with their directory as text, so that the two lists compare whatever
// numbers and order the scan gives the directories.
std::map<std::string, Placed> ByPlace(const InstallProject& project) {
    std::map<std::string, Placed> out;
    for (const FileEntry& file : project.Files) {
        const std::string dir =
            file.Directory == 0 ? std::string() : project.Directories.at(file.Directory - 1U);
        out[dir + "\\" + file.SourceName] =
            Placed{file.Name,
                   file.Size,
                   file.Overhead,
                   file.Disk,
                   dir,
                   file.Archive,
                   file.Component != nullptr ? file.Component->Name : std::string(),
                   file.VersionCheck,
                   file.FileType};
    }
    return out;
}

// QTest finds the printer of a failed comparison by this name.
char* toString(const Placed& placed) { // NOLINT(readability-identifier-naming)
    return QTest::toString(QString::asprintf("%s size %d disk %d dir '%s' archive %d",
                                             placed.name.c_str(), placed.size, placed.disk,
                                             placed.directory.c_str(), int(placed.archive)));
}

} // namespace

class ScanExampleTest : public QObject {
    Q_OBJECT

private slots:
    void scanFindsWhatTheScriptLists();
};

void ScanExampleTest::scanFindsWhatTheScriptLists() {
    const QString examples = QStringLiteral(QUILLSET_BINARY_DIR "/examples");
    const QString script = QStringLiteral(QUILLSET_TEST_DATA "/../../examples/example.txt");
    QVERIFY2(QDir(examples + "/disk1").exists(), "build the example_disks target first");
    FakeUi ui;
    MainWindow window;
    QVERIFY(
        window.Session().Read(QFile::encodeName(script).toStdString(), ScriptForm::PlainText).ok());
    const std::map<std::string, Placed> listed = ByPlace(window.Project());
    QCOMPARE(listed.size(), std::size_t{8});

    ScanScript prompts;
    prompts.answers = {DiskAnswer{false, {}, examples + "/disk1"},
                       DiskAnswer{false, {}, examples + "/disk2"}};
    window.RunCommand(Command::kScanDisks);

    QCOMPARE(prompts.seen.size(), 3);
    QCOMPARE(prompts.seen.at(0).label, QStringLiteral("DISK1"));
    QCOMPARE(prompts.seen.at(1).label, QStringLiteral("DISK2"));
    QVERIFY(ui.messages.isEmpty());
    const std::map<std::string, Placed> scanned = ByPlace(window.Project());
    for (const auto& [place, entry] : listed) {
        const auto found = scanned.find(place);
        QVERIFY2(found != scanned.end(), place.c_str());
        QCOMPARE(found->second, entry);
    }
    // Nothing more: install.inf is the installer's own and the second volume adds nothing.
    QCOMPARE(scanned.size(), listed.size());
    QCOMPARE(window.Project().Disks.Count(), 2U);
}

QTEST_MAIN(ScanExampleTest)
#include "scan_example_test.moc"
