// File menu 140, Scan Disks: the options, then one prompt and one walk per disk with the
// progress window up, then the disk, directory and file lists replaced.
#include "controls/ui_services.h"
#include "editor/caption.h"
#include "editor/field_edit.h"
#include "editor/main_window.h"
#include "editor/scan_dialogs.h"
#include "editor/section_commands.h"
#include "util/pump.h"

#include <QDir>
#include <QFile>
#include <QLabel>

namespace qs {

namespace {

void ShowScanError(QWidget* owner) {
    MessageRequest request;
    request.text = QString::fromLatin1(kScanErrorText);
    request.caption = QString::fromLatin1(kAppName);
    request.icon = MsgIcon::Error;
    request.buttons = MsgButtons::Ok;
    request.defaultButton = MsgAnswer::Ok;
    Ui().ShowMessage(owner, request);
}

// A second Scan Disks must not start from inside the first one's event pumping.
bool g_scanRunning = false;

class RunningGuard {
public:
    RunningGuard() { g_scanRunning = true; }
    ~RunningGuard() { g_scanRunning = false; }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
};

} // namespace

bool RunScanDisks(QWidget* parent, InstallProject& project) {
    if (g_scanRunning) {
        return false;
    }
    const RunningGuard running;
    RegisterScanTexts();

    // Choices are not remembered from one run to the next.
    ScanOptions options;
    {
        ScanOptionsDialog dialog(parent, options);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
    }

    auto* mainWindow = qobject_cast<MainWindow*>(parent);
    std::string scanPath;
    if (mainWindow != nullptr) {
        // Modified from here on, whether or not any disk gets scanned.
        mainWindow->MarkModified(true);
        mainWindow->TakeFieldsIntoSettings();
        scanPath = mainWindow->ScanPath();
    } else {
        scanPath = QFile::encodeName(QDir::currentPath()).toStdString();
    }

    std::string nextScanPath;
    {
        // The session finishes (lists replaced) after the progress window is gone and the
        // main window is enabled again, so it is declared first.
        ScanCallbacks callbacks;
        ProgressDialog* progressWindow = nullptr;
        callbacks.progress = [&progressWindow](std::string_view text, int percent) {
            const QString shown =
                ShortenPathForWindow(progressWindow->SecondLine(), std::string(text));
            progressWindow->SetProgressText(nullptr, &shown, nullptr, nullptr, percent);
            return true;
        };
        callbacks.fileDone = [&progressWindow] {
            // A quit request met while pumping stops the scan like Cancel does.
            const bool going = PumpMessages();
            return going && !progressWindow->CancelRequested();
        };
        ScanSession session(project, options, std::move(callbacks), scanPath);

        ProgressDialog progress(parent);
        progressWindow = &progress;
        progress.show();
        progress.SetLines(QString::fromLatin1(kScanningText), QString());

        DiskPrompt prompt;
        prompt.offeredLabels = session.OfferedLabels();
        while (!progress.CancelRequested() && !session.Cancelled()) {
            prompt.label = session.ProposedLabel();
            prompt.path = session.NextPath();
            prompt.diskNumber = session.DiskNumber();
            {
                InsertDiskDialog dialog(parent, prompt);
                if (dialog.exec() != QDialog::Accepted) {
                    break;
                }
            }
            if (session.ScanDisk(prompt.label, prompt.path) != 0) {
                ShowScanError(parent);
            }
        }
        nextScanPath = session.NextPath();
        if (mainWindow != nullptr) {
            mainWindow->SetScanPath(nextScanPath);
        }
        progressWindow = nullptr;
        // `progress` goes first (the main window is enabled again), then `session` replaces
        // the lists.
    }
    return true;
}

} // namespace qs
