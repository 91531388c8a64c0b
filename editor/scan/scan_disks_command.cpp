// File menu 140, Scan Disks: the options, then one prompt and one walk per disk with the
// progress window up, then the disk, directory and file lists replaced.
#include "editor/scan/scan_disks_command.h"

#include "controls/ui_services.h"
#include "editor/caption.h"
#include "editor/editor_session.h"
#include "editor/scan/scan_dialogs.h"
#include "editor/widgets/field_edit.h"
#include "util/pump.h"

#include <QLabel>
#include <optional>
#include <string>
#include <vector>

namespace qs {

namespace {

// The message, with the files a disk left out listed below it.
void ShowScanError(QWidget* owner, const std::vector<std::string>& refused = {}) {
    MessageRequest request;
    request.text = QString::fromLatin1(kScanErrorText);
    for (const std::string& line : refused) {
        request.text += QLatin1Char('\n') + QString::fromLocal8Bit(line.c_str());
    }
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

bool RunScanDisks(EditorSession& session, SectionHost& host) {
    if (g_scanRunning) {
        return false;
    }
    const RunningGuard running;
    RegisterScanTexts();
    QWidget* parent = host.DialogParent();

    // Choices are not remembered from one run to the next.
    ScanOptions options;
    {
        ScanOptionsDialog dialog(parent, options);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
    }

    // Modified from here on, whether or not any disk gets scanned.
    session.SetModified(true);
    host.TakeFieldsIntoSettings();
    // The progress window is up from the first prompt to the last walk; it goes (and the main
    // window is enabled again) before the lists are replaced.
    std::optional<ProgressDialog> progress;
    std::vector<std::string> refused;
    ScanCallbacks callbacks;
    callbacks.begin = [&] {
        progress.emplace(parent);
        progress->show();
        progress->SetLines(QString::fromLatin1(kScanningText), QString());
    };
    callbacks.nextDisk = [&](DiskPrompt& prompt) {
        if (progress->CancelRequested()) {
            return false;
        }
        {
            InsertDiskDialog dialog(parent, prompt);
            if (dialog.exec() != QDialog::Accepted) {
                return false;
            }
        }
        // Escape during the walk goes to the progress window's Cancel.
        progress->TakeKeyboard();
        refused.clear();
        return true;
    };
    callbacks.refused = [&refused](const std::string& path, const std::string& reason) {
        std::string line;
        for (const char c : path) {
            // A control character in a name is shown as "?", so the list stays readable.
            const auto code = static_cast<unsigned char>(c);
            line += code < 32 || code == 127 ? '?' : c;
        }
        refused.push_back(line + ": " + reason);
    };
    callbacks.progress = [&progress](std::string_view text, int percent) {
        const QString shown = ShortenPathForWindow(progress->SecondLine(), std::string(text));
        progress->SetProgressText(nullptr, &shown, nullptr, nullptr, percent);
        return true;
    };
    callbacks.fileDone = [&progress] {
        // A quit request met while pumping stops the scan like Cancel does.
        const bool going = PumpMessages();
        return going && !progress->CancelRequested();
    };
    callbacks.diskError = [&](int, int) { ShowScanError(parent, refused); };
    callbacks.end = [&progress] { progress.reset(); };
    const ScanResult result =
        qs::RunScanDisks(session.Project(), options, callbacks, session.ScanPath());
    session.SetScanPath(result.scanPath);
    return true;
}

} // namespace qs
