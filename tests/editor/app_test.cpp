// Start-up of the editor program: version check, fatal-error texts, the command-line script,
// default extensions and the single running copy.
#include "editor/editor_app.h"
#include "editor/file_commands.h"
#include "editor/main_window.h"
#include "editor_helpers.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace qs;

// Slots are declared here and defined below. The process-based ones start the built program at
// QUILLSET_BINARY_DIR/editor/quillset and check its exit code and its output streams.
class AppTest : public QObject {
    Q_OBJECT
private slots:
    void versionCheck_data();
    void versionCheck();
    void fatalErrorTexts_data();
    void fatalErrorTexts();
    void commandLineTail_data();
    void commandLineTail();
    void defaultExtension_data();
    void defaultExtension();
    void secondCopyBringsFirstForward();
    void secondCopyHandsItsScriptOver_data();
    void secondCopyHandsItsScriptOver();
    void helpAndVersionWithoutAWindow_data();
    void helpAndVersionWithoutAWindow();
    void noDisplayIsOneLine();
    void staleChannelIsTakenOver();
    void oneCopyPerDisplay_data();
    void oneCopyPerDisplay();
    void secondCopySaysItHandedOver();
};

// WindowsVersionSupported takes a 16-bit value. The rows put the cut-off between 0x0309 (refused)
// and 0x030A (accepted), with 0x0400 also accepted.
void AppTest::versionCheck_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("supported");
    QTest::newRow("3.0") << 0x0300 << false;
    QTest::newRow("3.0 with minor 9") << 0x0309 << false;
    QTest::newRow("3.10") << 0x030A << true;
    QTest::newRow("3.11") << 0x030B << true;
    QTest::newRow("4.0") << 0x0400 << true;
}

void AppTest::versionCheck() {
    QFETCH(int, version);
    QFETCH(bool, supported);
    QCOMPARE(WindowsVersionSupported(static_cast<std::uint16_t>(version)), supported);
}

// The rows give code -1 and -3 the same text, while -2 and -4 have their own. Each message ends
// with the shared tail. Codes -5 and 0 give no message, which the row marks with an empty string.
void AppTest::fatalErrorTexts_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text"); // empty: no message
    const QString tail = QStringLiteral("\n\nTerminating application.");
    QTest::newRow("-1") << -1 << "Unable to create window or access resource." + tail;
    QTest::newRow("-2") << -2 << "Insufficient memory." + tail;
    QTest::newRow("-3") << -3 << "Unable to create window or access resource." + tail;
    QTest::newRow("-4") << -4 << "Internal data corruption." + tail;
    QTest::newRow("-5") << -5 << QString();
    QTest::newRow("0") << 0 << QString();
}

void AppTest::fatalErrorTexts() {
    QFETCH(int, code);
    QFETCH(QString, text);
    const std::optional<QString> message = FatalErrorText(code);
    QCOMPARE(message.has_value(), !text.isEmpty());
    if (message) {
        QCOMPARE(*message, text);
    }
}

// All arguments after the program name are joined with single blanks into one path, so "my" and
// "setup.txt" become "my setup.txt". A leading --open is dropped and sets eitherForm, but only
// when something follows it; alone, it is taken as the script name.
void AppTest::commandLineTail_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("eitherForm");
    QTest::newRow("none") << QStringList{"quillset"} << "" << false;
    QTest::newRow("one") << QStringList{"quillset", "setup.txt"} << "setup.txt" << false;
    QTest::newRow("blanks kept") << QStringList{"quillset", "my", "setup.txt"} << "my setup.txt"
                                 << false;
    QTest::newRow("desktop entry")
        << QStringList{"quillset", "--open", "my", "setup.inf"} << "my setup.inf" << true;
    QTest::newRow("a script named --open")
        << QStringList{"quillset", "--open"} << "--open" << false;
}

void AppTest::commandLineTail() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, script);
    QFETCH(bool, eitherForm);
    const StartScript start = CommandLineScript(arguments);
    QCOMPARE(start.path, script);
    QCOMPARE(start.eitherForm, eitherForm);
}

// The extension is added only when the last path component has no dot. "setup." counts as having
// one, a dot in a directory name does not count, a name starting with a dot is left as it is, and
// a path ending in '/' is unchanged.
void AppTest::defaultExtension_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "setup"
                                  << ".INF"
                                  << "setup.INF";
    QTest::newRow("has extension") << "setup.txt"
                                   << ".INF"
                                   << "setup.txt";
    QTest::newRow("bare dot counts") << "setup."
                                     << ".TXT"
                                     << "setup.";
    QTest::newRow("dot in directory only") << "/home/v1.0/setup"
                                           << ".TXT"
                                           << "/home/v1.0/setup.TXT";
    QTest::newRow("hidden-style name") << "/home/.setup"
                                       << ".INF"
                                       << "/home/.setup";
    QTest::newRow("directory only") << "/home/"
                                    << ".INF"
                                    << "/home/";
}

void AppTest::defaultExtension() {
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    // The Latin-1 bytes are held in ext so that constData stays valid for the whole call.
    const QByteArray ext = extension.toLatin1();
    QCOMPARE(QString::fromStdString(DefaultHostExtension(path.toStdString(), ext.constData())),
             expected);
}

// The first EditorApp claims the channel path. A second claim on the same path fails, leaves the
// second app without a window and makes the first emit ForwardRequested, which must restore the
// minimized window.
void AppTest::secondCopyBringsFirstForward() {
    QTemporaryDir dir;
    const QString channel = dir.filePath(QStringLiteral("instance"));
    EditorApp first;
    QVERIFY(first.ClaimSingleInstance(channel));
    MainWindow& window = first.CreateMainWindow({});
    window.showMinimized();
    QSignalSpy forward(&first, &EditorApp::ForwardRequested);

    EditorApp second;
    QVERIFY(!second.ClaimSingleInstance(channel));
    QVERIFY(second.Window() == nullptr); // its command line is never opened
    // wait runs the event loop for up to 2 s, so the first app can accept the second's connection
    // and react to it.
    QVERIFY(forward.wait(2000));
    QVERIFY(!window.isMinimized());
    first.DestroyMainWindow();
}

// A script named at a second start is opened by the first copy: after its question whether to
// save the changes, and once no dialog is up.
void AppTest::secondCopyHandsItsScriptOver_data() {
    // The columns are: whether the window holds unsaved typing, whether a modal dialog is open,
    // the scripted answer to the save question, and whether the handed-over script should end up
    // open.
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("dialogUp");
    QTest::addColumn<int>("answer"); // to the save question
    QTest::addColumn<bool>("opened");
    QTest::newRow("nothing to save") << false << false << int(MsgAnswer::Ok) << true;
    QTest::newRow("changes discarded") << true << false << int(MsgAnswer::No) << true;
    QTest::newRow("changes kept: Cancel") << true << false << int(MsgAnswer::Cancel) << false;
    QTest::newRow("after the open dialog") << false << true << int(MsgAnswer::Ok) << true;
}

void AppTest::secondCopyHandsItsScriptOver() {
    QFETCH(bool, modified);
    QFETCH(bool, dialogUp);
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString channel = dir.filePath(QStringLiteral("instance"));
    const QString script = dir.filePath(QStringLiteral("Handed Over.txt"));
    QVERIFY(test::WriteTextFile(script, test::SampleScript("Handed App")));
    // FakeUi answers message boxes from its answers list and records each message. Exactly one
    // message, the save question, is expected when the window is modified, and none otherwise.
    test::FakeUi ui;
    ui.answers = {static_cast<MsgAnswer>(answer)};
    EditorApp first;
    QVERIFY(first.ClaimSingleInstance(channel));
    MainWindow& window = first.CreateMainWindow({});
    if (modified) {
        // Typing into field 100 makes the document modified. The text "Unsaved" later shows
        // whether the handed script replaced it.
        QTest::keyClicks(window.Field(100), "Unsaved");
    }
    std::unique_ptr<QDialog> dialog;
    if (dialogUp) {
        dialog = std::make_unique<QDialog>(&window);
        dialog->setModal(true);
        dialog->show();
    }
    QSignalSpy forward(&first, &EditorApp::ForwardRequested);

    EditorApp second;
    QVERIFY(!second.ClaimSingleInstance(channel, {script, false}));
    QVERIFY(forward.wait(2000));
    if (dialogUp) {
        // Half a second with the modal dialog up must not open the script. Closing the dialog lets
        // the pending open go ahead, and QTRY then waits up to 3 s for it.
        QTest::qWait(500);
        QVERIFY(window.CurrentFileName().empty()); // not while the dialog is up
        dialog->close();
    }
    if (opened) {
        QTRY_COMPARE_WITH_TIMEOUT(window.CurrentFileName(), test::Std(script), 3000);
        QCOMPARE(window.Field(100)->text(), QStringLiteral("Handed App"));
    } else {
        // For Cancel, 300 ms give a wrongful open time to happen before the test checks that no
        // file name is set and the typed text is still there.
        QTest::qWait(300);
        QVERIFY(window.CurrentFileName().empty());
        QCOMPARE(window.Field(100)->text(), QStringLiteral("Unsaved"));
    }
    QCOMPARE(ui.messages.size(), modified ? 1 : 0);
    // The dialog has the window as its Qt parent, so destroying the window first would delete it
    // there, and the unique_ptr would then delete it a second time.
    dialog.reset(); // before the window that owns it
    first.DestroyMainWindow();
}

// The first app is destroyed inside its own scope. An ordinary empty file is then written at the
// channel path, and a new app must still claim it, treating a file that nobody listens on as free.
void AppTest::staleChannelIsTakenOver() {
    QTemporaryDir dir;
    const QString channel = dir.filePath(QStringLiteral("instance"));
    {
        EditorApp crashed;
        QVERIFY(crashed.ClaimSingleInstance(channel));
    }
    // A leftover socket file where nobody listens.
    QFile leftover(channel);
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    EditorApp next;
    QVERIFY(next.ClaimSingleInstance(channel));
}

// DisplayIdentity builds a key from the platform and the display variables. For xcb, a screen
// suffix and a "unix" prefix are dropped, so ":0.1" and "unix:0" both give "x11-0", while a host
// name is kept before the display number. For wayland, '/' becomes '_'. Offscreen ignores both
// variables.
void AppTest::oneCopyPerDisplay_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("identity");
    QTest::newRow("local X") << "xcb"
                             << ":0"
                             << ""
                             << "x11-0";
    QTest::newRow("screen of it") << "xcb"
                                  << ":0.1"
                                  << ""
                                  << "x11-0";
    QTest::newRow("unix socket") << "xcb"
                                 << "unix:0"
                                 << ""
                                 << "x11-0";
    QTest::newRow("another display") << "xcb"
                                     << ":57"
                                     << ""
                                     << "x11-57";
    QTest::newRow("remote") << "xcb"
                            << "build.example:10.0"
                            << ""
                            << "x11-build.example-10";
    QTest::newRow("Wayland") << "wayland"
                             << ":0"
                             << "wayland-1"
                             << "wayland-wayland-1";
    QTest::newRow("Wayland path") << "wayland"
                                  << ""
                                  << "/run/w/s"
                                  << "wayland-_run_w_s";
    QTest::newRow("offscreen") << "offscreen"
                               << ":0"
                               << ""
                               << "offscreen";
}

void AppTest::oneCopyPerDisplay() {
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, identity);
    QCOMPARE(DisplayIdentity(platform, display, wayland), identity);
    // The channel name includes the current platform name, so runs on different platforms do not
    // share a channel.
    QVERIFY(InstanceChannelName().contains(QGuiApplication::platformName()));
}

void AppTest::secondCopySaysItHandedOver() {
    // Two runs of the program itself on one display, with a private run-time directory.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A private XDG_RUNTIME_DIR keeps these runs away from any other running editor and lets the
    // test watch the channel file appear. The offscreen platform needs no real display.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString program = QStringLiteral(QUILLSET_BINARY_DIR "/editor/quillset");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {});
    QVERIFY(first.waitForStarted());
    // The second copy starts only once a matching quillset.*.instance entry exists, which means
    // the first has claimed the channel. QDir::System is passed so that non-regular entries such
    // as sockets are listed. The wait is up to 10 s.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !QDir(runtime.path())
                        .entryList({QStringLiteral("quillset.*.instance")}, QDir::System)
                        .isEmpty();
        },
        10000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // A copy that hands over must still exit normally with code 0 and say so on standard error.
    QVERIFY2(second.readAllStandardError().contains(kHandedOverText),
             "the second copy did not say that it handed over");

    // With a script: the first copy opens it, and the second says so.
    QProcess third;
    third.setProcessEnvironment(environment);
    third.setWorkingDirectory(runtime.path());
    // The relative name is resolved against the third copy's working directory. The reported path
    // is therefore the runtime directory joined with "handed.txt", filled into
    // kHandedOverScriptText with arg.
    third.start(program, {QStringLiteral("handed.txt")});
    QVERIFY(third.waitForFinished(10000));
    QCOMPARE(third.exitCode(), 0);
    const QString expected = QString::fromLatin1(kHandedOverScriptText)
                                 .arg(QDir(runtime.path()).filePath(QStringLiteral("handed.txt")));
    QVERIFY2(QString::fromLocal8Bit(third.readAllStandardError()).contains(expected),
             qPrintable(expected));
    // The first copy must survive both hand-overs. It is killed here because nothing else would
    // end it.
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(5000));
}

// --help and --version answer on standard output and end with 0, without a display or a
// window; the usage names the command line, --open and the display.
void AppTest::helpAndVersionWithoutAWindow_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("help") << "--help"
                          << QStringList{"usage: quillset [SCRIPT.TXT]", "--open SCRIPT",
                                         "xvfb-run -a quillset"};
    QTest::newRow("version") << "--version" << QStringList{"quillset 3."};
}

void AppTest::helpAndVersionWithoutAWindow() {
    QFETCH(QString, argument);
    QFETCH(QStringList, said);
    // With all three variables removed, any attempt to open a window would fail. Output on
    // standard output, exit code 0 and an empty standard error show that these options need no
    // display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(QUILLSET_BINARY_DIR "/editor/quillset"), {argument});
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    for (const QString& text : said) {
        QVERIFY2(out.contains(text), qPrintable(out));
    }
    QCOMPARE(run.readAllStandardError(), QByteArray());
}

// Without a display the editor says so in one line and ends with 1, instead of Qt's abort.
void AppTest::noDisplayIsOneLine() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Forcing xcb with no DISPLAY makes the display connection fail. Standard error must then be
    // exactly kNoDisplayText followed by one newline, with exit code 1.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(QUILLSET_BINARY_DIR "/editor/quillset"), {});
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(run.readAllStandardError()),
             QString::fromLatin1(kNoDisplayText) + QLatin1Char('\n'));
}

QTEST_MAIN(AppTest)
#include "app_test.moc"
