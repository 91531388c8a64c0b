// The File commands through their host seam, with a small fake host and no window: where the
// file dialogs start, the question before a save replaces a file, the reasons of a failed save
// and the modified flag after each command.
#include "editor/file_commands.h"
#include "editor_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <string>
#include <vector>

using namespace qs;
using qs::test::Std;

namespace {

// Answers the commands from queues and records what they asked. An empty path, or none left,
// cancels a file dialog; a replace question without a queued answer says No.
class FakeHost : public FileCommandHost {
public:
    SavePromptAnswer AskToSave() override {
        ++savePrompts;
        return SavePromptAnswer::No;
    }
    std::optional<std::string> ChooseFile(const FileChoice& choice) override {
        choices.push_back(choice);
        if (paths.empty() || paths.front().empty()) {
            if (!paths.empty()) {
                paths.pop_front();
            }
            return std::nullopt;
        }
        std::string path = paths.front();
        paths.pop_front();
        return path;
    }
    bool MayReplace(const std::string& path) override {
        if (!QFile::exists(QFile::decodeName(QByteArray::fromStdString(path)))) {
            return true;
        }
        replaceQuestions.push_back(path);
        const bool yes = !replaceAnswers.empty() && replaceAnswers.front();
        if (!replaceAnswers.empty()) {
            replaceAnswers.pop_front();
        }
        return yes;
    }
    void ShowFileMessage(const std::string& text) override { messages.push_back(text); }
    void TransferToControls() override { ++transfers; }
    void TransferFromControls() override {}
    void ShowTitle() override {}
    void FocusFirstField() override {}
    void BeginBusy() override {}
    void EndBusy() override {}

    std::deque<std::string> paths;
    std::deque<bool> replaceAnswers;
    std::vector<FileChoice> choices;
    std::vector<std::string> replaceQuestions;
    std::vector<std::string> messages;
    int savePrompts = 0;
    int transfers = 0;
};

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void dialogsStartWhereTheLastOneWasLeft();
    void replaceQuestionGoesBackToTheDialog_data();
    void replaceQuestionGoesBackToTheDialog();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();
    void fillingTheFieldsLeavesTheFlagToTheCommands();

private:
    QString Folder(const QString& name) const {
        QDir(dir_.path()).mkpath(name);
        return dir_.filePath(name);
    }
    QTemporaryDir dir_;
};

// The first dialog starts in the current directory (no folder given), or in the folder of a
// file opened without a dialog; every later one where the last file was chosen.
void FileCommandsTest::dialogsStartWhereTheLastOneWasLeft() {
    const QString work = Folder(QStringLiteral("wf"));
    const QString other = Folder(QStringLiteral("other"));
    const QString script = work + QStringLiteral("/demo.INF");
    {
        EditorSession seed;
        QVERIFY(seed.Write(Std(script), ScriptForm::Compressed));
    }

    EditorSession session;
    FakeHost host;
    FileCommands commands(session, host);
    host.paths = {Std(script), Std(other + QStringLiteral("/copy.TXT")), std::string()};
    commands.Open();
    commands.Export();
    commands.SaveAs();
    QCOMPARE(host.choices.size(), std::size_t{3});
    QCOMPARE(host.choices[0].folder, std::string());
    QCOMPARE(host.choices[1].kind, FileDialogKind::ExportText);
    QCOMPARE(host.choices[1].folder, Std(work));
    QCOMPARE(host.choices[2].folder, Std(other));

    // A script opened from the command line: its folder, before any dialog.
    EditorSession started;
    FakeHost startedHost;
    FileCommands startedCommands(started, startedHost);
    startedCommands.OpenCommandLine(Std(script), true);
    QCOMPARE(startedHost.messages, std::vector<std::string>());
    startedCommands.Import();
    QCOMPARE(startedHost.choices.size(), std::size_t{1});
    QCOMPARE(startedHost.choices[0].folder, Std(work));
}

// Every name that exists is asked about, with or without the extension added; No goes back to
// the dialog with the name, where another name or Cancel follows.
void FileCommandsTest::replaceQuestionGoesBackToTheDialog_data() {
    QTest::addColumn<bool>("exportText");
    QTest::addColumn<QStringList>("typed"); // one per dialog; empty cancels
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("written"); // the file written, empty for none
    QTest::newRow("typed whole, No, Cancel")
        << false << QStringList{"old.INF", ""} << QList<bool>{false} << 2 << 1 << "";
    QTest::newRow("extension added, No, another name")
        << false << QStringList{"old", "new"} << QList<bool>{false} << 2 << 1 << "new.INF";
    QTest::newRow("typed whole, Yes")
        << false << QStringList{"old.INF"} << QList<bool>{true} << 1 << 1 << "old.INF";
    QTest::newRow("new name, no question")
        << false << QStringList{"fresh"} << QList<bool>{} << 1 << 0 << "fresh.INF";
    QTest::newRow("export, No twice, Cancel")
        << true << QStringList{"old", "old.TXT", ""} << QList<bool>{false, false} << 3 << 2 << "";
}

void FileCommandsTest::replaceQuestionGoesBackToTheDialog() {
    QFETCH(bool, exportText);
    QFETCH(QStringList, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(int, dialogs);
    QFETCH(int, questions);
    QFETCH(QString, written);
    const QString folder = Folder(QStringLiteral("save"));
    const QByteArray old = "precious contents";
    for (const char* name : {"old.INF", "old.TXT"}) {
        QVERIFY(test::WriteTextFile(folder + QLatin1Char('/') + QLatin1String(name), old));
    }

    EditorSession session;
    session.SetModified(true);
    FakeHost host;
    for (const QString& name : typed) {
        host.paths.push_back(name.isEmpty() ? std::string() : Std(folder + '/' + name));
    }
    host.replaceAnswers.assign(answers.begin(), answers.end());
    FileCommands commands(session, host);
    if (exportText) {
        commands.Export();
    } else {
        commands.SaveAs();
    }
    QCOMPARE(static_cast<int>(host.choices.size()), dialogs);
    QCOMPARE(static_cast<int>(host.replaceQuestions.size()), questions);
    // Back in the dialog, the name asked about is proposed again.
    for (std::size_t i = 1; i < host.choices.size(); ++i) {
        QCOMPARE(QString::fromStdString(host.choices[i].proposedName),
                 QString::fromStdString(host.replaceQuestions[i - 1]).section('/', -1));
    }
    for (const char* name : {"old.INF", "old.TXT"}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        QCOMPARE(test::ReadBytes(path) == old, written != QLatin1String(name));
    }
    if (!written.isEmpty()) {
        QVERIFY(QFile::exists(folder + '/' + written));
    }
    const bool saved = !written.isEmpty() && !exportText;
    QCOMPARE(session.Modified(), !saved);
    QCOMPARE(session.FileName(), saved ? Std(folder + '/' + written) : std::string());
}

// A failed save names its reason after the command's own message, as a sentence of its own.
void FileCommandsTest::failedSaveSaysWhy_data() {
    QTest::addColumn<bool>("readOnly"); // else a folder that does not exist
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only file") << true << "Unable to save INF file.\n\nAccess denied.";
    QTest::newRow("missing folder") << false << "Unable to save INF file.\n\nPath not found.";
}

void FileCommandsTest::failedSaveSaysWhy() {
    QFETCH(bool, readOnly);
    QFETCH(QString, message);
    const QString target = dir_.filePath(readOnly ? "locked.INF" : "missing/dir/new.INF");
    if (readOnly) {
        QVERIFY(test::WriteTextFile(target, "old contents"));
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
    }
    EditorSession session;
    session.SetFile(Std(target), ScriptForm::Compressed);
    session.SetModified(true);
    FakeHost host;
    FileCommands commands(session, host);
    commands.Save();
    QCOMPARE(host.messages, std::vector<std::string>{message.toStdString()});
    QVERIFY(session.Modified());
}

// Filling the fields never marks the project: the commands decide. A failed Open leaves the
// emptied project marked modified, New and a successful Open leave it clean.
void FileCommandsTest::fillingTheFieldsLeavesTheFlagToTheCommands() {
    EditorSession session;
    FakeHost host;
    FileCommands commands(session, host);
    host.paths = {Std(dir_.filePath("nothing-here.INF"))};
    commands.Open();
    QCOMPARE(host.messages, std::vector<std::string>{FileMessage::kOpenFailed});
    QVERIFY(session.Modified());
    QVERIFY(session.FileName().empty());
    commands.New();
    QCOMPARE(host.savePrompts, 1);
    QVERIFY(!session.Modified());
    QVERIFY(host.transfers >= 2);
}

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
