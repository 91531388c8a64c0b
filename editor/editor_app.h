// The editor program: start-up steps, the single running copy, the main window and the
// fatal-error messages.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QApplication;
class QLocalServer;
class QWidget;

namespace qs {

class MainWindow;

inline constexpr std::uint16_t kMinimumWindowsVersion = 0x030A; // 3.10
inline constexpr const char* kVersionTooOld = "This application requires Windows 3.1 or greater.";
inline constexpr const char* kFatalCaption = "Fatal Application Error";

// Version check of the start: major * 256 + minor at least 3.10.
bool WindowsVersionSupported(std::uint16_t version);

// The fatal-error message for a platform error code (-1 and -3 a window or resource that
// cannot be made, -2 memory exhausted, -4 internal data corruption), followed by the
// terminating line; nothing for any other code, which ends the program without a message.
std::optional<QString> FatalErrorText(int code);
// Shows the fatal-error message (owned by `owner` when there is one) for codes that have one.
void ShowFatalError(int code, QWidget* owner);

// The script named on the command line: the whole tail after the program, unchanged, as a
// plain-text script; after "--open" (the desktop entry's form) a script of either form.
struct StartScript {
    QString path;
    bool eitherForm = false;
};
StartScript CommandLineScript(const QStringList& arguments);

// What the editor found at its start, one "key: value" line each: the look library loaded
// ("look"), the help document ("help") and the caption of the shown main window ("window"); each
// "none" when absent. Printed when QUILLSET_STARTUP_REPORT is set, which also ends the run as
// soon as the first window is up.
QString StartupReport(const QWidget* window);

// Start-up steps of the shared libraries: error texts emptied and the archive texts
// registered, the codec reset, the message pump connected.
void RunStartupSteps();

// The display a copy runs on, as a part of a file name: one X display (its screens count as
// one), one Wayland session, or the Qt platform where there is neither. `platform` is Qt's
// platform name ("xcb", "wayland", "offscreen", ...), the others are DISPLAY and
// WAYLAND_DISPLAY.
QString DisplayIdentity(const QString& platform, const QString& x11Display,
                        const QString& waylandDisplay);

// Name of the channel through which a second copy reaches the first: one per user and per
// display, so a copy on another display (or another desktop session) runs on its own.
QString InstanceChannelName();

// What a second copy says on standard error when it hands over to the first and ends: without
// a script, and with one (%1 its path), which the first copy then opens.
inline constexpr const char* kHandedOverText =
    "quillset: Quillset is already running on this display; its window was brought forward.";
inline constexpr const char* kHandedOverScriptText =
    "quillset: Quillset is already running on this display; its window opens %1.";

// What `quillset --help` prints, and the version line of `quillset --version`.
QString UsageText();
QString VersionText();
// The one line the editor prints, instead of starting, when there is no display to show it on.
inline constexpr const char* kNoDisplayText =
    "quillset: no display to show the editor on; run it in a desktop session, or under a "
    "virtual display: xvfb-run -a quillset";

class EditorApp : public QObject {
    Q_OBJECT
public:
    EditorApp();
    ~EditorApp() override;

    // True when this is the only copy (it now listens for later ones); false when another copy
    // was found and asked to come forward (and to open `script`, when one is named), so this one
    // must end with 0.
    bool ClaimSingleInstance(const QString& channel = InstanceChannelName(),
                             const StartScript& script = {});

    // Creates and shows the main window and loads the command-line script, if any.
    MainWindow& CreateMainWindow(const StartScript& script);
    MainWindow* Window() const { return window_.get(); }
    // Destroys the main window (and with it the project).
    void DestroyMainWindow();

    // Brings the main window forward: restored when minimized, else its active dialog or
    // itself raised.
    void BringForward();

    // A script handed over by a later copy: opened once no dialog is up, after the question
    // whether to save the changes of the script being edited.
    void OpenHandedOver(const StartScript& script);

signals:
    void ForwardRequested();

private:
    void OnNewConnection();
    void OnRequest(const QByteArray& request);

    std::unique_ptr<QLocalServer> server_;
    std::unique_ptr<MainWindow> window_;
};

// The whole program; returns its exit code.
int RunEditor(int argc, char** argv);

} // namespace qs
