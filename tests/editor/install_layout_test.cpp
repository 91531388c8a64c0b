// The editor finds its look library and its help through paths relative to its own program: in
// the build folder (beside it) and in an install tree under any prefix, and finds nothing from a
// folder that holds neither, so no path of the build machine is kept in the program.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kBuiltEditor = QStringLiteral(QUILLSET_BINARY_DIR "/editor/quillset");
const QString kBuiltLook = QStringLiteral(QUILLSET_LOOK_LIBRARY);
const QString kHelpSource =
    QStringLiteral(QUILLSET_TEST_DATA "/../../docs/help/quillset-help.html");

struct Report {
    int status = -1;
    QString look;
    QString help;
    QString window;
};

// Runs the editor offscreen until its first window and reads the lines of its start-up report.
Report RunEditor(const QString& program, const QString& runtimeDir) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUILLSET_STARTUP_REPORT"), QStringLiteral("1"));
    // A runtime folder of its own, so no other copy answers the single-instance check.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.remove(QStringLiteral("LD_LIBRARY_PATH"));
    process.setProcessEnvironment(env);
    process.start(program, {});
    Report report;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return report;
    }
    report.status = process.exitCode();
    const QStringList lines = QString::fromLocal8Bit(process.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        const QString key = line.left(colon);
        const QString value = line.mid(colon + 2);
        if (key == QLatin1String("look")) {
            report.look = value;
        } else if (key == QLatin1String("help")) {
            report.help = value;
        } else if (key == QLatin1String("window")) {
            report.window = value;
        }
    }
    return report;
}

bool CopyInto(const QString& from, const QString& to, QFile::Permissions permissions) {
    return QDir().mkpath(QFileInfo(to).absolutePath()) && QFile::copy(from, to) &&
           QFile::setPermissions(to, permissions);
}

constexpr QFile::Permissions kExecutable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;

} // namespace

class InstallLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void buildFolder();
    void installTree_data();
    void installTree();
    void programAlone();
};

void InstallLayoutTest::buildFolder() {
    QTemporaryDir runtime;
    const Report report = RunEditor(kBuiltEditor, runtime.path());
    QCOMPARE(report.status, 0);
    QCOMPARE(QFileInfo(report.look).canonicalFilePath(), QFileInfo(kBuiltLook).canonicalFilePath());
    QCOMPARE(report.help, QStringLiteral(QUILLSET_BINARY_DIR "/editor/quillset-help.html"));
    QCOMPARE(report.window, QStringLiteral("Quillset - [Untitled]"));
}

void InstallLayoutTest::installTree_data() {
    QTest::addColumn<QString>("prefix");
    QTest::newRow("usr") << "usr";
    QTest::newRow("opt with a blank") << "opt/quill set";
}

// The program, the library and the help laid out as an install lays them out, under a prefix
// the build never knew.
void InstallLayoutTest::installTree() {
    QFETCH(QString, prefix);
    QTemporaryDir scratch;
    QTemporaryDir runtime;
    const QDir root(scratch.filePath(prefix));
    const QString program = root.filePath(QStringLiteral(QUILLSET_INSTALL_BINDIR "/quillset"));
    const QString look = root.filePath(QStringLiteral(QUILLSET_INSTALL_PKGLIBDIR "/libORV3D.so"));
    const QString help =
        root.filePath(QStringLiteral(QUILLSET_INSTALL_HELPDIR "/quillset-help.html"));
    QVERIFY(CopyInto(kBuiltEditor, program, kExecutable));
    QVERIFY(CopyInto(kBuiltLook, look, kReadable));
    QVERIFY(CopyInto(kHelpSource, help, kReadable));

    const Report report = RunEditor(program, runtime.path());
    QCOMPARE(report.status, 0);
    QCOMPARE(report.look, look);
    QCOMPARE(report.help, help);
    QCOMPARE(report.window, QStringLiteral("Quillset - [Untitled]"));
}

// Neither beside it nor in an install tree: the plain look and no help, never the build's files.
void InstallLayoutTest::programAlone() {
    QTemporaryDir scratch;
    QTemporaryDir runtime;
    const QString program = scratch.filePath(QStringLiteral("alone/quillset"));
    QVERIFY(CopyInto(kBuiltEditor, program, kExecutable));
    const Report report = RunEditor(program, runtime.path());
    QCOMPARE(report.status, 0);
    QCOMPARE(report.look, QStringLiteral("none"));
    QCOMPARE(report.help, QStringLiteral("none"));
    QCOMPARE(report.window, QStringLiteral("Quillset - [Untitled]"));
}

QTEST_GUILESS_MAIN(InstallLayoutTest)
#include "install_layout_test.moc"
