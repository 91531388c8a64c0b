// The editor session without any window: the form a file is saved back in, the change count,
// a script too long for the container refused before anything is written, and a save that
// walks the project once.
#include "editor/editor_session.h"
#include "editor_helpers.h"
#include "project/script_io.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qs;
using test::ReadBytes;
using test::Std;

class EditorSessionTest : public QObject {
    Q_OBJECT
private slots:
    void startsEmptyWithTheScanPath();
    void writesInTheFormAsked_data();
    void writesInTheFormAsked();
    void everyChangeIsCounted();
    void sessionEndDecidesTheClose_data();
    void sessionEndDecidesTheClose();
    void oversizeIsRefusedBeforeWriting();
    void aSaveWalksTheProjectOnce_data();
    void aSaveWalksTheProjectOnce();
};

void EditorSessionTest::startsEmptyWithTheScanPath() {
    const EditorSession session("/media/Disks");
    QVERIFY(session.FileName().empty());
    QVERIFY(!session.Modified());
    QCOMPARE(session.ScanPath(), std::string("/media/Disks"));
    QVERIFY(session.Project().Files.empty());
}

void EditorSessionTest::writesInTheFormAsked_data() {
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("plain") << false << QByteArray("[APPLICATION]\r\n");
    QTest::newRow("compressed") << true << QByteArray("INF2");
}

void EditorSessionTest::writesInTheFormAsked() {
    QFETCH(bool, compressed);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString source = dir.filePath("in.txt");
    QVERIFY(test::WriteTextFile(source, test::SampleScript()));
    EditorSession session;
    QVERIFY(session.Read(Std(source), ScriptForm::PlainText).ok());
    const ScriptForm form = compressed ? ScriptForm::Compressed : ScriptForm::PlainText;
    session.SetFile(Std(dir.filePath("out")), form);
    QCOMPARE(session.FileForm(), form);
    const Status written = session.Write(session.FileName(), session.FileForm());
    QVERIFY(written.ok());
    QVERIFY(written.reason.empty());
    QVERIFY(ReadBytes(dir.filePath("out")).startsWith(start));
    InstallProject reread;
    QVERIFY(LoadProject(reread, session.FileName(), compressed).ok());
    QVERIFY(reread.Settings == session.Project().Settings);
    QCOMPARE(reread.Files.Count(), 1);
}

void EditorSessionTest::everyChangeIsCounted() {
    EditorSession session;
    const unsigned before = session.ChangeCount();
    session.SetModified(true);
    session.SetModified(false);
    QCOMPARE(session.ChangeCount(), before + 2);
    QVERIFY(!session.Modified());
}

// The desktop session's shutdown: unsaved changes are asked about only when the session lets
// the program ask, and refused otherwise; the answer stands for the close that follows until
// something changes.
void EditorSessionTest::sessionEndDecidesTheClose_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<bool>("answer"); // what the question says, when asked
    QTest::addColumn<bool>("mayEnd");
    QTest::addColumn<int>("asked");
    QTest::newRow("saved: ends, no question") << false << true << false << true << 0;
    QTest::newRow("saved, no leave to ask") << false << false << false << true << 0;
    QTest::newRow("modified, no leave to ask: refused") << true << false << true << false << 0;
    QTest::newRow("modified, question says yes") << true << true << true << true << 1;
    QTest::newRow("modified, question says no") << true << true << false << false << 1;
}

void EditorSessionTest::sessionEndDecidesTheClose() {
    QFETCH(bool, modified);
    QFETCH(bool, interaction);
    QFETCH(bool, answer);
    QFETCH(bool, mayEnd);
    QFETCH(int, asked);
    EditorSession session;
    session.SetModified(modified);
    int questions = 0;
    const auto ask = [&questions, &answer] {
        ++questions;
        return answer;
    };
    QCOMPARE(session.MayEndSession(interaction, ask), mayEnd);
    QCOMPARE(questions, asked);
    QCOMPARE(session.Modified(), modified); // deciding changes nothing

    // The close that follows asks only when the shutdown was refused.
    const auto closeAsk = [&questions] {
        ++questions;
        return false;
    };
    QCOMPARE(session.MayClose(closeAsk), mayEnd);
    QCOMPARE(questions, asked + (mayEnd ? 0 : 1));
    // After a change, an approval no longer holds.
    session.SetModified(true);
    QVERIFY(!session.MayClose(closeAsk));
    QCOMPARE(questions, asked + (mayEnd ? 1 : 2));
}

void EditorSessionTest::oversizeIsRefusedBeforeWriting() {
    QTemporaryDir dir;
    EditorSession session;
    test::AddNumberedFiles(session.Project(), 3000, "file");
    const QString target = dir.filePath("big.inf");
    QVERIFY(test::WriteTextFile(target, "the previous script"));
    const Status refused = session.Write(Std(target), ScriptForm::Compressed);
    QVERIFY(!refused.ok());
    QVERIFY2(refused.Message().find("a compressed script holds at most 65250 bytes") !=
                 std::string::npos,
             refused.Message().c_str());
    QCOMPARE(ReadBytes(target), QByteArray("the previous script"));
    // The next write starts without the old reason.
    const Status plain = session.Write(Std(dir.filePath("big.txt")), ScriptForm::PlainText);
    QVERIFY(plain.ok());
    QVERIFY(plain.reason.empty());
}

void EditorSessionTest::aSaveWalksTheProjectOnce_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<QString>("unwritableName");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("why");
    QTest::addColumn<unsigned>("serialised");
    QTest::newRow("compressed") << 3 << true << QString() << true << QString() << 1U;
    QTest::newRow("plain") << 3 << false << QString() << true << QString() << 1U;
    QTest::newRow("too long for the container")
        << 3000 << true << QString() << false << QStringLiteral("holds at most 65250 bytes") << 1U;
    // Refused before anything is serialised: the check alone names the entry.
    QTest::newRow("an entry that cannot be written")
        << 3 << true << QStringLiteral("a=b") << false
        << QStringLiteral("these entries cannot be written to a script:\n[FILES] entry 4 (a=b)")
        << 0U;
}

// The reason of a failed save comes from the save itself, so the project is checked and
// serialised once, never a second time to find out why.
void EditorSessionTest::aSaveWalksTheProjectOnce() {
    QFETCH(int, files);
    QFETCH(bool, compressed);
    QFETCH(QString, unwritableName);
    QFETCH(bool, saved);
    QFETCH(QString, why);
    QFETCH(unsigned, serialised);
    QTemporaryDir dir;
    EditorSession session;
    test::AddNumberedFiles(session.Project(), files, "file");
    if (!unwritableName.isEmpty()) {
        session.Project().Files.Append(FileEntry{.Name = Std(unwritableName)});
    }
    ProjectWalks() = {};
    const Status written = session.Write(
        Std(dir.filePath("out")), compressed ? ScriptForm::Compressed : ScriptForm::PlainText);
    QCOMPARE(written.ok(), saved);
    QVERIFY2(written.Message().find(Std(why)) != std::string::npos, written.Message().c_str());
    QCOMPARE(ProjectWalks().checked, 1U);
    QCOMPARE(ProjectWalks().written, serialised);
}

QTEST_MAIN(EditorSessionTest)
#include "editor_session_test.moc"
