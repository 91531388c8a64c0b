/*
 * Provides test helpers for the editor: a help opener that records requests, timer-driven answers
 * to modal dialogs, a scripted keyboard user, and small file and project builders. Dialog
 * answering and the keyboard user both poll on Qt timers. They only make progress while an event
 * loop runs, such as the nested loop of a modal dialog that the command under test opens. A global
 * generation number lets a newer AnswerNextDialog or StopAnsweringDialogs cancel older pending
 * polls.
 */
#include "editor_helpers.h"

#include "controls/look3d.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace qs::test {

// Does nothing when the variable is unset or empty; otherwise the library is named first and then
// loaded.
void UseScreenshotLook() {
    const QByteArray look = qgetenv("QUILLSET_SCREENSHOT_LOOK");
    if (!look.isEmpty()) {
        Set3dLookLibrary(QString::fromLocal8Bit(look));
        Load3dLook();
    }
}

HelpRecorder::HelpRecorder() {
    SetHelpOpener([this](QWidget*, HelpCommand command, int context) {
        requests.append({command, context});
    });
}

// Installs an empty opener, not whatever opener was set before the recorder existed.
HelpRecorder::~HelpRecorder() {
    SetHelpOpener({});
}

namespace {

// Returns the first visible modal QDialog among the top-level widgets, in the order Qt lists them,
// or nullptr when there is none.
QDialog* OpenModalDialog() {
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget* widget : widgets) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible() && dialog->isModal()) {
            return dialog;
        }
    }
    return nullptr;
}

// Bumped by each answer request and by StopAnsweringDialogs. A poll carrying an older value stops
// at its next run.
int g_generation = 0;

// Polls every 10 ms. Starting from 500 tries left, a poll that never finds a dialog ends after
// about 5 s.
void Poll(bool accept, std::function<void(QDialog*)> act, int triesLeft, int generation) {
    if (generation != g_generation) {
        return; // a later request took over
    }
    if (QDialog* dialog = OpenModalDialog()) {
        if (act) {
            act(dialog);
        }
        if (accept) {
            dialog->accept();
        } else {
            dialog->reject();
        }
        return;
    }
    if (triesLeft > 0) {
        // The lambda is mutable so that act can be moved again into the following poll instead of
        // copied.
        QTimer::singleShot(10, [accept, act = std::move(act), triesLeft, generation]() mutable {
            Poll(accept, std::move(act), triesLeft - 1, generation);
        });
    }
}

} // namespace

void AnswerNextDialog(bool accept, std::function<void(QDialog*)> act) {
    const int generation = ++g_generation;
    // A zero timeout defers the first poll to the event loop, so it runs once the command has
    // entered the dialog's own loop.
    QTimer::singleShot(0, [accept, act = std::move(act), generation]() mutable {
        Poll(accept, std::move(act), 500, generation);
    });
}

void StopAnsweringDialogs() {
    ++g_generation;
}

KeyboardUser::KeyboardUser(QList<std::pair<QString, Step>> steps) : steps_(std::move(steps)) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
}

// 300 ticks of 10 ms make the 3 s wait. After giving up, the failed step stays queued, so the
// timer keeps ticking and rejects each active modal dialog until this object is destroyed.
void KeyboardUser::Tick() {
    constexpr int kPatience = 300; // ticks of 10 ms
    if (steps_.isEmpty()) {
        timer_.stop();
        return;
    }
    if (giveUp_) {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
        return;
    }
    // The step receives QApplication::activeWindow, which may be nullptr between windows. The step
    // must return true only once it has acted.
    if (steps_.first().second(QApplication::activeWindow())) {
        steps_.removeFirst();
        waited_ = 0;
    } else if (++waited_ > kPatience) {
        failures.append(steps_.first().first);
        giveUp_ = true;
    }
}

// Truncates any existing file, and returns true only when every byte was written.
bool WriteTextFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return file.write(text) == text.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // An unreadable file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string Std(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Every line ends in CR LF. The sections hold one disk and one file entry.
QByteArray SampleScript(const QByteArray& name, const QByteArray& version) {
    return "[APPLICATION]\r\n"
           "VERSION=" +
           version +
           "\r\n"
           "NAME=" +
           name +
           "\r\n"
           "TITLE=Sample Setup\r\n"
           "DIRECTORY=c:\\sample\r\n"
           "PM GROUP=Sample\r\n"
           "RUN PM=YES\r\n"
           "\r\n"
           "[DISKS]\r\n"
           "0=Disk 1\r\n"
           "\r\n"
           "[FILES]\r\n"
           "setup.exe=setup.exe       1000        0 A  0  0   0 N  A\r\n";
}

// Each entry uses its own name as its source. A count of zero or less adds nothing.
void AddNumberedFiles(InstallProject& project, int count, const std::string& stem) {
    for (int i = 0; i < count; ++i) {
        FileEntry file;
        file.Name = stem + std::to_string(i) + ".dat";
        file.SourceName = file.Name;
        project.Files.Append(std::move(file));
    }
}

} // namespace qs::test
