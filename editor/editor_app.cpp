#include "editor/editor_app.h"

#include "archive/arcv.h"
#include "controls/focus_style.h"
#include "controls/look3d.h"
#include "controls/ui_services.h"
#include "editor/caption.h"
#include "editor/help/help_window.h"
#include "editor/main_window.h"
#include "editor/message_pump.h"
#include "editor/program_icon.h"
#include "platform/system.h"
#include "script/lzhuf.h"
#include "util/fileio.h"
#include "util/winver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace qs {

namespace {
// The requests of a later copy: "forward", or "open", the form ("1" either form, "0" plain
// text) and the script's absolute path, each on a line of its own.
constexpr const char* kForwardMessage = "forward\n";
constexpr const char* kOpenMessage = "open\n";
constexpr int kConnectTimeoutMs = 1000;
// How often a handed-over script waits for the open dialog to close.
constexpr int kRetryOpenMs = 300;

// A path that still names the file from the first copy's working directory.
QString AbsolutePath(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// Qt's start-up messages are held back while the application object is made: when no display
// can be opened only one line of our own is printed, otherwise they are passed on.
QtMessageHandler g_previousHandler = nullptr;
QList<std::pair<QtMsgType, QString>>& HeldMessages() {
    static QList<std::pair<QtMsgType, QString>> held;
    return held;
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", kNoDisplayText);
        std::fflush(stderr);
        std::_Exit(1);
    }
    (void)context;
    HeldMessages().append({type, text});
}

// True when the arguments ask for the usage or the version (printed on standard output).
bool AnswerInformationRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--help" || argument == "-h") {
            std::fputs(UsageText().toLocal8Bit().constData(), stdout);
            return true;
        }
        if (argument == "--version") {
            std::fputs(VersionText().toLocal8Bit().constData(), stdout);
            return true;
        }
        if (!argument.startsWith('-')) {
            return false; // the rest is the script's path
        }
    }
    return false;
}
} // namespace

QString UsageText() {
    return QStringLiteral(
        "usage: quillset [SCRIPT.TXT]\n"
        "       quillset --open SCRIPT\n"
        "       quillset --help | --version\n"
        "\n"
        "Edits installation scripts for the Tarnwell installer.\n"
        "\n"
        "  SCRIPT.TXT     a script kept as plain text, opened at start; the whole command line\n"
        "                 is its path, blanks included\n"
        "  --open SCRIPT  a script in either form, compressed (.INF, as File > Save writes it)\n"
        "                 or plain text; it is saved back in the form it came in\n"
        "  --help         this text\n"
        "  --version      the version\n"
        "\n"
        "Quillset needs a display: start it in a desktop session, or under a virtual display\n"
        "with \"xvfb-run -a quillset\". When Quillset already runs on the display, a second\n"
        "start brings its window forward and opens the script named there.\n");
}

QString VersionText() {
#ifdef QUILLSET_VERSION_TEXT
    return QStringLiteral("quillset " QUILLSET_VERSION_TEXT "\n");
#else
    return QStringLiteral("quillset\n");
#endif
}

bool WindowsVersionSupported(std::uint16_t version) {
    return version >= kMinimumWindowsVersion;
}

std::optional<QString> FatalErrorText(int code) {
    const char* text = nullptr;
    switch (code) {
    case -1:
    case -3:
        text = "Unable to create window or access resource.";
        break;
    case -2:
        text = "Insufficient memory.";
        break;
    case -4:
        text = "Internal data corruption.";
        break;
    default:
        return std::nullopt;
    }
    return QString::fromLatin1(text) + QStringLiteral("\n\nTerminating application.");
}

void ShowFatalError(int code, QWidget* owner) {
    const std::optional<QString> text = FatalErrorText(code);
    if (!text) {
        return;
    }
    MessageRequest request;
    request.text = *text;
    request.caption = QString::fromLatin1(kFatalCaption);
    request.icon = MsgIcon::Error;
    request.buttons = MsgButtons::Ok;
    Ui().ShowMessage(owner, request);
}

// The whole tail is the path of a plain-text script. The desktop entry starts the editor as
// "quillset --open FILE" instead, so that a file manager can hand over a script in either form.
StartScript CommandLineScript(const QStringList& arguments) {
    StartScript start;
    QStringList tail = arguments.mid(1);
    if (tail.size() > 1 && tail.front() == QStringLiteral("--open")) {
        tail.removeFirst();
        start.eitherForm = true;
    }
    start.path = tail.join(QLatin1Char(' '));
    return start;
}

QString StartupReport(const QWidget* window) {
    const auto orNone = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("none") : text;
    };
    return QStringLiteral("look: %1\nhelp: %2\nwindow: %3\n")
        .arg(orNone(Loaded3dLookLibrary()), orNone(HelpWindow::FindHelpDocument()),
             window != nullptr && window->isVisible() ? window->windowTitle()
                                                      : QStringLiteral("none"));
}

void RunStartupSteps() {
    ClearErrorTexts();
    RegisterArcvErrorTexts();
    RecordWindowsVersion();
    ProgramCodec().ResetCodec();
    InstallEditorMessagePump();
}

QString DisplayIdentity(const QString& platform, const QString& x11Display,
                        const QString& waylandDisplay) {
    QString identity;
    if (platform.startsWith(QStringLiteral("wayland"))) {
        identity = QStringLiteral("wayland-") +
                   (waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : waylandDisplay);
    } else if (platform == QStringLiteral("xcb") || (platform.isEmpty() && !x11Display.isEmpty())) {
        // host:display.screen; the screens of one display are one desktop, and a local
        // display is the same whether it is named with "unix" or with nothing.
        QString host = x11Display.section(QLatin1Char(':'), 0, -2);
        QString number = x11Display.section(QLatin1Char(':'), -1);
        number = number.section(QLatin1Char('.'), 0, 0);
        if (host == QStringLiteral("unix")) {
            host.clear();
        }
        identity = QStringLiteral("x11-") + (host.isEmpty() ? QString() : host + QLatin1Char('-')) +
                   (number.isEmpty() ? QStringLiteral("0") : number);
    } else {
        identity = platform.isEmpty() ? QStringLiteral("none") : platform;
    }
    // Only characters that are safe in a file name.
    for (QChar& c : identity) {
        const bool safe = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('_');
        if (!safe) {
            c = QLatin1Char('_');
        }
    }
    return identity;
}

QString InstanceChannelName() {
    const QString display =
        DisplayIdentity(QGuiApplication::platformName(), qEnvironmentVariable("DISPLAY"),
                        qEnvironmentVariable("WAYLAND_DISPLAY"));
    // A private run-time directory keeps other users from taking the name first; without one
    // the name still carries the user id.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        return QDir(runtime).filePath(QStringLiteral("quillset.%1.instance").arg(display));
    }
    return QStringLiteral("quillset-%1-%2")
        .arg(static_cast<qulonglong>(platform::HostUserId()))
        .arg(display);
}

EditorApp::EditorApp() = default;

EditorApp::~EditorApp() {
    // The window goes before the channel, so a late request finds nothing half destroyed.
    window_.reset();
    server_.reset();
}

void EditorApp::DestroyMainWindow() {
    window_.reset();
}

bool EditorApp::ClaimSingleInstance(const QString& channel, const StartScript& script) {
    {
        QLocalSocket probe;
        probe.connectToServer(channel);
        if (probe.waitForConnected(kConnectTimeoutMs)) {
            QByteArray request = kForwardMessage;
            if (!script.path.isEmpty()) {
                request = QByteArray(kOpenMessage) + (script.eitherForm ? "1\n" : "0\n") +
                          QFile::encodeName(AbsolutePath(script.path)) + '\n';
            }
            probe.write(request);
            probe.waitForBytesWritten(kConnectTimeoutMs);
            probe.disconnectFromServer();
            return false;
        }
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(channel)) {
        // A channel left behind by a copy that crashed: nobody answered, so take it over.
        QLocalServer::removeServer(channel);
        if (!server_->listen(channel)) {
            // Runs without the single-copy guard rather than not at all.
            server_.reset();
            return true;
        }
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &EditorApp::OnNewConnection);
    return true;
}

void EditorApp::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // The request is whole once the peer has gone.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this,
                [socket, buffer] { buffer->append(socket->readAll()); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            socket->deleteLater();
            OnRequest(*buffer);
        });
    }
}

void EditorApp::OnRequest(const QByteArray& request) {
    BringForward();
    const QList<QByteArray> lines = request.split('\n');
    if (lines.size() >= 3 && lines[0] == QByteArray(kOpenMessage).trimmed() &&
        !lines[2].isEmpty()) {
        OpenHandedOver({QFile::decodeName(lines[2]), lines[1] == "1"});
    }
}

void EditorApp::OpenHandedOver(const StartScript& script) {
    if (!window_ || script.path.isEmpty()) {
        return;
    }
    // A dialog or message box is up: the script waits until the user has finished with it.
    if (QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr) {
        QTimer::singleShot(kRetryOpenMs, this, [this, script] { OpenHandedOver(script); });
        return;
    }
    window_->OpenHandedOverScript(QFile::encodeName(script.path).toStdString(), script.eitherForm);
}

void EditorApp::BringForward() {
    emit ForwardRequested();
    if (!window_) {
        return;
    }
    if (window_->isMinimized()) {
        window_->showNormal();
        return;
    }
    QWidget* target = QApplication::activeModalWidget();
    if (target == nullptr) {
        target = window_.get();
    }
    target->raise();
    target->activateWindow();
}

MainWindow& EditorApp::CreateMainWindow(const StartScript& script) {
    window_ = std::make_unique<MainWindow>();
    window_->show();
    if (!script.path.isEmpty()) {
        window_->OpenCommandLineScript(QFile::encodeName(script.path).toStdString(),
                                       script.eitherForm);
    }
    return *window_;
}

int RunEditor(int argc, char** argv) {
    if (AnswerInformationRequest(argc, argv)) {
        return 0;
    }
    RunStartupSteps();
    g_previousHandler = qInstallMessageHandler(HoldStartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    for (const auto& [type, text] : HeldMessages()) {
        qt_message_output(type, QMessageLogContext(), text);
    }
    HeldMessages().clear();
    QApplication::setApplicationName(QString::fromLatin1(kAppName));
    // Every window and dialog shows the program icon in its title bar.
    QApplication::setWindowIcon(ProgramIcon());
    if (!WindowsVersionSupported(WindowsVersion)) {
        MessageRequest request;
        request.text = QString::fromLatin1(kVersionTooOld);
        request.icon = MsgIcon::Information;
        Ui().ShowMessage(nullptr, request);
        return 0;
    }
    int result = 0;
    EditorApp editor;
    const StartScript script = CommandLineScript(QApplication::arguments());
    if (!editor.ClaimSingleInstance(InstanceChannelName(), script)) {
        const QString said =
            script.path.isEmpty()
                ? QString::fromLatin1(kHandedOverText)
                : QString::fromLatin1(kHandedOverScriptText).arg(AbsolutePath(script.path));
        std::fprintf(stderr, "%s\n", said.toLocal8Bit().constData());
        return 0;
    }
    if (!Load3dLook()) {
        UsePlainFocusStyle();
    }
    try {
        editor.CreateMainWindow(script);
        // The start-up benchmark times a whole run up to the first window with its script; the
        // package test also asks what the editor found of its install.
        const bool report = qEnvironmentVariableIsSet("QUILLSET_STARTUP_REPORT");
        if (report || qEnvironmentVariableIsSet("QUILLSET_QUIT_WHEN_SHOWN")) {
            QTimer::singleShot(0, &app, [report, &editor] {
                if (report) {
                    std::fputs(StartupReport(editor.Window()).toLocal8Bit().constData(), stdout);
                    std::fflush(stdout);
                }
                QCoreApplication::quit();
            });
        }
        result = QApplication::exec();
    } catch (const std::bad_alloc&) {
        ShowFatalError(-2, editor.Window());
        result = -2;
    }
    editor.DestroyMainWindow();
    Unload3dLook();
    return result;
}

} // namespace qs
