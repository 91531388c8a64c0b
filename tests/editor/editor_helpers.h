// Shared pieces of the editor tests: the fake message boxes and file dialogs (common/fake_ui.h), a
// recorder for help requests, and a way to answer a modal dialog that a command opens.
#pragma once

#include "common/fake_ui.h"
#include "controls/ui_services.h"
#include "editor/help/help.h"
#include "project/project.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>

namespace qs::test {

struct HelpRequest {
    HelpCommand command = HelpCommand::Context;
    int context = 0;
};

// Records help requests instead of opening the help window, for its lifetime.
class HelpRecorder {
public:
    HelpRecorder();
    ~HelpRecorder();
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    QList<HelpRequest> requests;
};

// Once the next modal dialog is up, calls `act` on it and then accepts or rejects it. Call
// before running the command that opens the dialog. Gives up after a few seconds, or when a
// later request is made.
void AnswerNextDialog(bool accept, std::function<void(QDialog*)> act = {});

// Withdraws a pending AnswerNextDialog that has not found its dialog.
void StopAnsweringDialogs();

// Plays the steps of a user at the keyboard, one per window: each step is offered the active
// window every 10 ms until it acts (a modal dialog runs its own loop, so every step returns
// before the next window can come up). A step that waits 3 s in vain is recorded in
// `failures`, and then every modal dialog is closed so the command under test ends.
class KeyboardUser : public QObject {
public:
    using Step = std::function<bool(QWidget* active)>; // true once it acted

    explicit KeyboardUser(QList<std::pair<QString, Step>> steps);
    bool Done() const { return steps_.isEmpty(); }

    QStringList failures;

private:
    void Tick();

    QList<std::pair<QString, Step>> steps_;
    QTimer timer_;
    int waited_ = 0;
    bool giveUp_ = false;
};

// For the pictures of the documentation: loads the 3-D look library named by
// QUILLSET_SCREENSHOT_LOOK, when set, so the pictures show the look users get.
void UseScreenshotLook();

// Writes `text` to `path`; true on success.
bool WriteTextFile(const QString& path, const QByteArray& text);
// The whole file at `path`; empty when it cannot be read.
QByteArray ReadBytes(const QString& path);
// `path` as the editor's code takes it: in the host's encoding.
std::string Std(const QString& path);

// A plain-text script with the given general settings and one disk and one file.
QByteArray SampleScript(const QByteArray& name = "Sample App", const QByteArray& version = "2.8");

// `count` files named stem0.dat, stem1.dat, ... (each its own source), as a scan of a large tree
// leaves them.
void AddNumberedFiles(InstallProject& project, int count, const std::string& stem);

} // namespace qs::test
