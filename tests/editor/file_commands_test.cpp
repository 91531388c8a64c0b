// The File commands through their host seam, with a small fake host and no window: the save
// prompt, what each command does to the project, the file name, the caption and the modified
// flag, where the file dialogs start, the question before a save replaces a file, and the
// messages of a failure with their reasons.
#include "editor/caption.h"
#include "editor/file_commands.h"
#include "editor_helpers.h"
#include "project/script_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <string>
#include <vector>

using namespace qs;
using qs::test::ReadBytes;
using qs::test::Std;

namespace {

// Answers the commands from queues and records what they asked. An empty path, or none left,
// cancels a file dialog; a replace question without a queued answer says No, and so does the
// save prompt. With a session, the host's fields stand for the window's: they are filled from
// the session's settings and given back to them, and the caption follows its file name.
class FakeHost : public FileCommandHost {
public:
    SavePromptAnswer AskToSave() override {
        ++savePrompts;
        if (saveAnswers.empty()) {
            return SavePromptAnswer::No;
        }
        const SavePromptAnswer answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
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
    void TransferToControls() override {
        ++transfers;
        if (session != nullptr) {
            fields = session->Project().Settings.General;
        }
    }
    void TransferFromControls() override {
        if (session != nullptr) {
            GeneralSettings& general = session->Project().Settings.General;
            SetField(general.Name, fields.Name);
            SetField(general.Title, fields.Title);
            SetField(general.Directory, fields.Directory);
            SetField(general.PmGroup, fields.PmGroup);
            general.RunPm = fields.RunPm;
        }
    }
    void ShowTitle() override {
        if (session != nullptr) {
            title = MainCaption(session->FileName());
        }
    }
    void FocusFirstField() override {}
    void BeginBusy() override {
        ++busy;
        ++busyDepth;
    }
    void EndBusy() override { --busyDepth; }

    EditorSession* session = nullptr;
    std::deque<std::string> paths;
    std::deque<bool> replaceAnswers;
    std::deque<SavePromptAnswer> saveAnswers;
    std::vector<FileChoice> choices;
    std::vector<std::string> replaceQuestions;
    std::vector<std::string> messages;
    int savePrompts = 0;
    int transfers = 0;
    GeneralSettings fields;
    std::string title;
    int busy = 0;      // BeginBusy calls
    int busyDepth = 0; // BeginBusy calls not yet ended
};

// The loader's own messages and the captions it shows while reading and writing.
class LoaderRecorder : public ProgressObserver, public MessageSink {
public:
    void SetCaption(std::string_view text) override { captions.emplace_back(text); }
    void RestoreCaption() override { ++restored; }
    void ShowMessage(std::string_view text, MessageIcon icon) override {
        messages.emplace_back(text);
        icons.push_back(icon);
    }

    std::vector<std::string> captions;
    int restored = 0;
    std::vector<std::string> messages;
    std::vector<MessageIcon> icons;
};

// A session, the fake host and the commands, wired as the window wires itself.
struct Editor {
    Editor() {
        host.session = &session;
        ProjectIoHooks hooks;
        hooks.progress = &loader;
        hooks.messages = &loader;
        session.SetHooks(hooks);
        host.TransferToControls();
        host.ShowTitle();
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Typing at the end of a field: the window marks the project changed.
    void Type(std::string GeneralSettings::*field, const std::string& text) {
        host.fields.*field += text;
        session.SetModified(true);
    }
    // Names the session's file as Open leaves it (a compressed script), caption included.
    void SetTitle(const std::string& path) {
        session.SetFile(path, ScriptForm::Compressed);
        host.ShowTitle();
    }

    EditorSession session;
    FakeHost host;
    LoaderRecorder loader;
    FileCommands commands{session, host};
};

QStringList Texts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) {
        list.append(QString::fromStdString(text));
    }
    return list;
}

const QString kUntitled = QStringLiteral("Quillset - [Untitled]");

QString Title(const Editor& editor) {
    return QString::fromStdString(editor.host.title);
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void savePrompt_data();
    void savePrompt();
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
    void saveAsFailureKeepsTitle();
    void saveAsCancelledDoesNothing();
    void openPromptYesOnUntitledCancelledAbortsOpen();
    void commandLineScript();
    void saveKeepsTheFormTheFileWasLoadedIn();
    void oversizeScriptRefusedWithReason();
    void unwritableEntriesRefusedWithTheirNames();
    void commandLineMissingOrDamaged();
    void commandLineCompressedScript();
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
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// The question before New, Open, Import and closing: Yes saves (through Save As when untitled),
// No goes on without saving, Cancel (or a cancelled Save As) stops the command.
void FileCommandsTest::savePrompt_data() {
    QTest::addColumn<bool>("titled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAsPath"); // for the untitled Yes case; empty cancels
    QTest::addColumn<bool>("mayClose");
    QTest::addColumn<bool>("fileWritten");
    const auto yes = int(SavePromptAnswer::Yes);
    const auto no = int(SavePromptAnswer::No);
    const auto cancel = int(SavePromptAnswer::Cancel);
    QTest::newRow("titled Yes saves") << true << yes << QString() << true << true;
    QTest::newRow("titled No") << true << no << QString() << true << false;
    QTest::newRow("titled Cancel") << true << cancel << QString() << false << false;
    QTest::newRow("untitled Yes, Save As chosen") << false << yes << "chosen.txt" << true << true;
    QTest::newRow("untitled Yes, Save As cancelled") << false << yes << QString() << false << false;
    QTest::newRow("untitled No") << false << no << QString() << true << false;
    QTest::newRow("untitled Cancel") << false << cancel << QString() << false << false;
}

void FileCommandsTest::savePrompt() {
    QFETCH(bool, titled);
    QFETCH(int, answer);
    QFETCH(QString, saveAsPath);
    QFETCH(bool, mayClose);
    QFETCH(bool, fileWritten);
    Editor editor;
    const QString row =
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString target =
        titled ? Path(row + ".inf") : (saveAsPath.isEmpty() ? QString() : Path(row + saveAsPath));
    if (titled) {
        editor.SetTitle(Std(target));
    }
    editor.Type(&GeneralSettings::Name, "Changed");
    const bool untitledYes = !titled && answer == int(SavePromptAnswer::Yes);
    editor.host.saveAnswers = {static_cast<SavePromptAnswer>(answer)};
    if (untitledYes) {
        editor.host.paths = {Std(target)};
    }
    QCOMPARE(editor.commands.SavePrompt(), mayClose);
    QCOMPARE(editor.host.savePrompts, 1);
    QCOMPARE(editor.host.choices.size(), std::size_t{untitledYes ? 1U : 0U});
    if (!target.isEmpty()) {
        QCOMPARE(QFile::exists(target), fileWritten);
    }
    if (answer == int(SavePromptAnswer::Cancel) || !mayClose) {
        QVERIFY(editor.session.Modified());
        QCOMPARE(editor.host.fields.Name, std::string("Changed"));
    }
}

void FileCommandsTest::newPrompt_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no: cleared unsaved") << int(SavePromptAnswer::No) << true << false;
    QTest::newRow("yes: saved, then cleared") << int(SavePromptAnswer::Yes) << true << true;
    QTest::newRow("cancel: everything kept") << int(SavePromptAnswer::Cancel) << false << false;
}

void FileCommandsTest::newPrompt() {
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    QFETCH(bool, saved);
    Editor editor;
    InstallProject& project = editor.session.Project();
    project.Disks.Append(DiskLabel{"Disk 1"});
    FileEntry file;
    file.Name = "setup.exe";
    file.SourceName = "setup.exe";
    project.Files.Append(std::move(file));
    const QString path = Path(QStringLiteral("new-%1.inf").arg(answer));
    editor.SetTitle(Std(path));
    editor.Type(&GeneralSettings::Name, "Name");
    editor.host.saveAnswers = {static_cast<SavePromptAnswer>(answer)};
    editor.commands.New();
    QCOMPARE(editor.host.savePrompts, 1);
    QCOMPARE(QFile::exists(path), saved);
    if (cleared) {
        QVERIFY(project.Disks.empty());
        QVERIFY(project.Files.empty());
        QCOMPARE(editor.host.fields.Name, std::string());
        QVERIFY(editor.session.FileName().empty());
        QVERIFY(!editor.session.Modified());
        QCOMPARE(Title(editor), kUntitled);
    } else {
        QCOMPARE(project.Files.Count(), 1);
        QCOMPARE(editor.host.fields.Name, std::string("Name"));
        QCOMPARE(editor.session.FileName(), Std(path));
        QVERIFY(editor.session.Modified());
    }
}

void FileCommandsTest::importThenExport() {
    const QString script = Path("in.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    Editor editor;
    editor.host.paths = {Std(script)};
    editor.commands.Import();
    QVERIFY(editor.host.messages.empty());
    // Untitled, so Save stays gray and the next save goes through Save As.
    QVERIFY(editor.session.FileName().empty());
    QCOMPARE(Title(editor), kUntitled);
    QVERIFY(!editor.session.Modified());
    QCOMPARE(editor.session.Project().Files.Count(), 1);

    // Typed changes go out with the export.
    editor.Type(&GeneralSettings::Title, " 2");
    editor.host.paths = {Std(Path("out.txt"))};
    editor.commands.Export();
    QVERIFY(editor.host.messages.empty());
    InstallProject reread;
    QVERIFY(qs::LoadProject(reread, Std(Path("out.txt")), false).ok());
    QCOMPARE(reread.Settings.General.Title, std::string("Sample Setup 2"));
    QCOMPARE(reread.Files.Count(), 1);
    QVERIFY(editor.session.Modified()); // an export is a copy, not a save
}

void FileCommandsTest::importFailureLeavesModifiedUntitled() {
    Editor editor;
    editor.SetTitle("/old/name.inf");
    editor.host.paths = {Std(Path("missing.txt"))};
    editor.commands.Import();
    QCOMPARE(Texts(editor.host.messages), QStringList{"Unable to import text file."});
    QVERIFY(editor.session.FileName().empty());
    QVERIFY(editor.session.Modified());
    // The busy cursor is gone after a failure.
    QVERIFY(editor.host.busy > 0);
    QCOMPARE(editor.host.busyDepth, 0);

    // A text the loader refuses for its content: the command's message says why.
    const QString zero = Path("zero.txt");
    QVERIFY(test::WriteTextFile(
        zero, QByteArray("[APPLICATION]\r\nVERSION=2.8\r\nNAME=Ink\0well\r\n", 43)));
    editor.host.messages.clear();
    editor.host.paths = {Std(zero)};
    editor.host.saveAnswers = {SavePromptAnswer::No};
    editor.commands.Import();
    QCOMPARE(Texts(editor.host.messages).last(),
             QStringLiteral("Unable to import text file.\n\nHolds a zero byte at offset 36; a "
                            "plain-text script holds none."));
    QVERIFY(editor.session.Project().Settings.General.Name.empty());
}

void FileCommandsTest::openPlainTextFailsAsInf() {
    const QString script = Path("plain.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    Editor editor;
    editor.host.paths = {Std(script)};
    editor.commands.Open();
    QCOMPARE(Texts(editor.host.messages), QStringList{"Unable to open INF file."});
    QVERIFY(editor.session.FileName().empty());
    QCOMPARE(Title(editor), kUntitled);
    QVERIFY(editor.session.Modified());
    QVERIFY(editor.session.Project().Files.empty());
    // The same file imports, after the save prompt and nothing else.
    editor.host.paths = {Std(script)};
    editor.host.saveAnswers = {SavePromptAnswer::No};
    editor.commands.Import();
    QCOMPARE(editor.host.savePrompts, 1);
    QCOMPARE(editor.host.messages.size(), std::size_t{1});
    QCOMPARE(editor.session.Project().Files.Count(), 1);
}

void FileCommandsTest::wrongVersionShowsBothMessages() {
    const QString script = Path("old.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript("Old", "2.7")));
    Editor editor;
    editor.host.paths = {Std(script)};
    editor.commands.Import();
    // The loader's own message first, then the command's.
    QCOMPARE(Texts(editor.loader.messages),
             QStringList{"Unable to load file - incorrect version number."});
    QCOMPARE(editor.loader.icons, std::vector<MessageIcon>{MessageIcon::Stop});
    QCOMPARE(Texts(editor.host.messages), QStringList{"Unable to import text file."});
    QCOMPARE(editor.host.fields.Name, std::string());
}

void FileCommandsTest::exportAppendsTxtAndChangesNothing() {
    Editor editor;
    editor.SetTitle("/projects/setup.inf");
    editor.session.SetModified(false);
    const QString caption = Title(editor);
    editor.host.paths = {Std(Path("setup"))};
    editor.commands.Export();
    QVERIFY(editor.host.messages.empty());
    QVERIFY(QFile::exists(Path("setup.TXT")));
    QCOMPARE(Title(editor), caption);
    QCOMPARE(editor.session.FileName(), std::string("/projects/setup.inf"));
    QVERIFY(!editor.session.Modified());
}

void FileCommandsTest::exportFailureShowsMessage() {
    Editor editor;
    editor.host.paths = {Std(Path("no/such/dir/out.txt"))};
    editor.commands.Export();
    QCOMPARE(Texts(editor.host.messages),
             QStringList{"Unable to export text file.\n\nPath not found."});
    QVERIFY(!editor.session.Modified());
}

void FileCommandsTest::saveAsRoundTrip() {
    Editor editor;
    editor.Type(&GeneralSettings::Name, "Round Trip");
    editor.host.paths = {Std(Path("Setup"))};
    editor.commands.SaveAs();
    QCOMPARE(Texts(editor.host.messages), QStringList());
    const std::string saved = Std(Path("Setup.INF"));
    QCOMPARE(ReadBytes(Path("Setup.INF")).left(4), QByteArray("INF2"));
    InstallProject written;
    QVERIFY(qs::LoadProject(written, saved, true).ok());
    QVERIFY(written.Settings == editor.session.Project().Settings);
    QCOMPARE(written.Settings.General.Name, std::string("Round Trip"));
    // Titled now, so Save is offered.
    QCOMPARE(editor.session.FileName(), saved);
    QVERIFY(!editor.session.Modified());

    editor.Type(&GeneralSettings::Title, "Title");
    editor.commands.Save();
    QVERIFY(editor.host.messages.empty());
    QVERIFY(!editor.session.Modified());
    // Save keeps the compressed form of the file it saves over.
    QCOMPARE(ReadBytes(Path("Setup.INF")).left(4), QByteArray("INF2"));

    editor.host.paths = {saved};
    editor.commands.New();
    editor.commands.Open();
    QVERIFY(editor.host.messages.empty());
    QCOMPARE(editor.host.fields.Name, std::string("Round Trip"));
    QCOMPARE(editor.host.fields.Title, std::string("Title"));
    QCOMPARE(editor.session.FileName(), saved);
    QVERIFY(!editor.session.Modified());
}

void FileCommandsTest::saveAsKeepsGivenExtension() {
    Editor editor;
    editor.Type(&GeneralSettings::Name, "Given Extension");
    editor.host.paths = {Std(Path("setup.txt"))};
    editor.commands.SaveAs();
    QCOMPARE(Texts(editor.host.messages), QStringList());
    QVERIFY(!QFile::exists(Path("setup.txt.INF")));
    // Whatever the extension says, Save As writes the compressed form.
    QCOMPARE(ReadBytes(Path("setup.txt")).left(4), QByteArray("INF2"));
    InstallProject written;
    QVERIFY(qs::LoadProject(written, Std(Path("setup.txt")), true).ok());
    QCOMPARE(written.Settings.General.Name, std::string("Given Extension"));
    // A directory with a dot does not count as the name's extension.
    QVERIFY(QDir(dir_.path()).mkdir("v1.0"));
    editor.host.paths = {Std(Path("v1.0/setup"))};
    editor.commands.SaveAs();
    QVERIFY(QFile::exists(Path("v1.0/setup.INF")));
}

void FileCommandsTest::saveAsFailureKeepsTitle() {
    Editor editor;
    editor.SetTitle("/projects/setup.inf");
    const QString caption = Title(editor);
    editor.session.SetModified(true);
    editor.host.paths = {Std(Path("missing/dir/new.inf"))};
    editor.commands.SaveAs();
    QCOMPARE(Texts(editor.host.messages),
             QStringList{"Unable to save INF file.\n\nPath not found."});
    QCOMPARE(editor.session.FileName(), std::string("/projects/setup.inf"));
    QCOMPARE(Title(editor), caption);
    QVERIFY(editor.session.Modified());
}

void FileCommandsTest::saveAsCancelledDoesNothing() {
    Editor editor;
    editor.session.SetModified(true);
    editor.commands.SaveAs();
    QCOMPARE(editor.host.choices.size(), std::size_t{1});
    QVERIFY(editor.host.messages.empty());
    QVERIFY(editor.session.Modified());
    QVERIFY(editor.session.FileName().empty());
}

void FileCommandsTest::openPromptYesOnUntitledCancelledAbortsOpen() {
    Editor editor;
    editor.Type(&GeneralSettings::Name, "Keep me");
    editor.host.saveAnswers = {SavePromptAnswer::Yes};
    editor.host.paths = {std::string()}; // Save As cancelled
    editor.commands.Open();
    // Only Save As; Open never asked.
    QCOMPARE(editor.host.choices.size(), std::size_t{1});
    QCOMPARE(editor.host.choices.front().kind, FileDialogKind::SaveInf);
    QCOMPARE(QString::fromLatin1(DialogInfo(editor.host.choices.front().kind).title),
             QStringLiteral("Save INF File"));
    QCOMPARE(editor.host.fields.Name, std::string("Keep me"));
    QVERIFY(editor.session.Modified());
}

void FileCommandsTest::commandLineScript() {
    const QString script =
        Path("Start Script.txt"); // a blank in the name: the whole tail is the path
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    Editor editor;
    editor.commands.OpenCommandLine(Std(script));
    QVERIFY(editor.host.messages.empty());
    QCOMPARE(editor.session.FileName(), Std(script));
    QVERIFY(Title(editor).endsWith(QStringLiteral("Start Script.txt]")));
    QCOMPARE(editor.host.fields.Name, std::string("Sample App"));
    QVERIFY(!editor.session.Modified());
}

void FileCommandsTest::saveKeepsTheFormTheFileWasLoadedIn() {
    // The run command's way: a plain-text script on the command line, a change, Save.
    const QString script = Path("example.txt");
    QVERIFY(test::WriteTextFile(script, test::SampleScript()));
    {
        Editor editor;
        editor.commands.OpenCommandLine(Std(script));
        editor.Type(&GeneralSettings::Title, " Changed");
        editor.commands.Save();
        QCOMPARE(Texts(editor.host.messages), QStringList());
        QVERIFY(!editor.session.Modified());
    }
    const QByteArray plain = ReadBytes(script);
    QVERIFY2(plain.startsWith("[APPLICATION]\r\n"), plain.left(16).constData());
    QVERIFY(plain.contains("TITLE=Sample Setup Changed\r\n"));

    // The same command line opens it again; Save As makes it a compressed script, and from
    // then on Save keeps that form.
    Editor editor;
    editor.commands.OpenCommandLine(Std(script));
    QCOMPARE(Texts(editor.host.messages), QStringList());
    QCOMPARE(editor.host.fields.Title, std::string("Sample Setup Changed"));
    editor.host.paths = {Std(Path("packed"))};
    editor.commands.SaveAs();
    editor.Type(&GeneralSettings::Name, "!");
    editor.commands.Save();
    QCOMPARE(Texts(editor.host.messages), QStringList());
    QCOMPARE(ReadBytes(Path("packed.INF")).left(4), QByteArray("INF2"));
    QCOMPARE(ReadBytes(script), plain);
    InstallProject packed;
    QVERIFY(qs::LoadProject(packed, Std(Path("packed.INF")), true).ok());
    QCOMPARE(packed.Settings.General.Name, std::string("Sample App!"));
}

void FileCommandsTest::oversizeScriptRefusedWithReason() {
    // Far more files than a compressed script holds, as a scan of a large tree leaves them.
    Editor editor;
    test::AddNumberedFiles(editor.session.Project(), 3000, "file");
    editor.session.SetModified(true);
    editor.host.paths = {Std(Path("big"))};
    editor.commands.SaveAs();
    QCOMPARE(editor.host.messages.size(), std::size_t{1});
    const QString text = QString::fromStdString(editor.host.messages.front());
    QVERIFY2(text.startsWith(QStringLiteral("Unable to save INF file.\n\nThe script text is ")),
             qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" bytes long; a compressed script holds at most 65250 "
                                          "bytes.")),
             qPrintable(text));
    QVERIFY(!QFile::exists(Path("big.INF")));
    // Refused before the entries were encoded or shown going by.
    QCOMPARE(Texts(editor.loader.captions), QStringList());
    QVERIFY(editor.session.FileName().empty());
    QVERIFY(editor.session.Modified());
    // Plain text has no such limit.
    editor.host.paths = {Std(Path("big"))};
    editor.commands.Export();
    QCOMPARE(editor.host.messages.size(), std::size_t{1});
    QVERIFY(QFileInfo(Path("big.TXT")).size() > 65250);
}

void FileCommandsTest::unwritableEntriesRefusedWithTheirNames() {
    Editor editor;
    FileEntry file;
    file.Name = "[x].txt";
    file.SourceName = "x.txt";
    editor.session.Project().Files.Append(std::move(file));
    editor.session.SetModified(true);
    editor.host.paths = {Std(Path("hostile"))};
    editor.commands.SaveAs();
    QCOMPARE(Texts(editor.host.messages),
             QStringList{
                 QStringLiteral("Unable to save INF file.\n\nThese entries cannot be written to a "
                                "script:\n[FILES] entry 1 ([x].txt): the name begins with \"[\", "
                                "which would end the section; the script cannot be saved.")});
    QVERIFY(!QFile::exists(Path("hostile.INF")));
    QVERIFY(editor.session.Modified());
}

void FileCommandsTest::commandLineMissingOrDamaged() {
    // A compressed script named on the command line is refused like a damaged one: the tail
    // names a plain-text script.
    const QString compressed = Path("compressed.inf");
    {
        QVERIFY(test::WriteTextFile(Path("plain.txt"), test::SampleScript()));
        InstallProject project;
        QVERIFY(qs::LoadProject(project, Std(Path("plain.txt")), false).ok());
        QVERIFY(qs::SaveProject(project, Std(compressed), true).ok());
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
        Editor editor;
        editor.commands.OpenCommandLine(Std(c.path));
        QVERIFY(!editor.host.messages.empty());
        const QString shown = QString::fromStdString(editor.host.messages.back());
        if (c.message.endsWith(QStringLiteral("offset "))) {
            QVERIFY2(shown.startsWith(c.message), qPrintable(shown));
        } else {
            QCOMPARE(shown, c.message);
        }
        QCOMPARE(Title(editor), kUntitled);
        QVERIFY(editor.session.Project().Files.empty());
        QVERIFY(!editor.session.Modified());
    }
}

// A compressed script handed over with --open (a file manager opening an INF2 script through the
// desktop entry) opens, and Save keeps it compressed.
void FileCommandsTest::commandLineCompressedScript() {
    const QString plain = Path("source.txt");
    const QString script = Path("Setup Script.INF");
    QVERIFY(test::WriteTextFile(plain, test::SampleScript()));
    {
        InstallProject project;
        QVERIFY(qs::LoadProject(project, Std(plain), false).ok());
        QVERIFY(qs::SaveProject(project, Std(script), true).ok());
    }
    Editor editor;
    editor.commands.OpenCommandLine(Std(script), true);
    QCOMPARE(Texts(editor.host.messages), QStringList());
    QCOMPARE(editor.session.FileName(), Std(script));
    QVERIFY(Title(editor).endsWith(QStringLiteral("Setup Script.INF]")));
    QCOMPARE(editor.host.fields.Name, std::string("Sample App"));
    QVERIFY(!editor.session.Modified());

    editor.Type(&GeneralSettings::Name, "!");
    editor.commands.Save();
    QCOMPARE(Texts(editor.host.messages), QStringList());
    QCOMPARE(ReadBytes(script).left(4), QByteArray("INF2"));
    InstallProject saved;
    QVERIFY(qs::LoadProject(saved, Std(script), true).ok());
    QCOMPARE(saved.Settings.General.Name, std::string("Sample App!"));
}

// The first dialog starts in the current directory (no folder given), or in the folder of a
// file opened without a dialog; every later one where the last file was chosen.
void FileCommandsTest::dialogsStartWhereTheLastOneWasLeft() {
    const QString work = Folder(QStringLiteral("wf"));
    const QString other = Folder(QStringLiteral("other"));
    const QString script = work + QStringLiteral("/demo.INF");
    {
        EditorSession seed;
        QVERIFY(seed.Write(Std(script), ScriptForm::Compressed).ok());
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
    // Nothing written: the old file as it was, no new one.
    if (readOnly) {
        QCOMPARE(ReadBytes(target), QByteArray("old contents"));
    } else {
        QVERIFY(!QFile::exists(target));
    }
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
