// Shared pieces of the Scan Disks tests: disk trees on the host, archives made with the ARCV
// writer, and a script that answers the options dialog and every Insert Disk prompt as they
// come up, recording what each prompt proposed.
#pragma once

#include "scan/scan.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QDialog;

namespace qs::test {

// Writes `bytes` to `path`, making the directories above it; true on success.
bool WriteDiskFile(const QString& path, const QByteArray& bytes);
// Packs `contents` into the archive `path` with `storedName` in its header (and its further
// volumes `path`.2, ... when volumeSize is not 0); true on success.
bool WriteArchive(const QString& path, const QByteArray& contents, const QString& storedName,
                  bool compress = false, std::uint64_t volumeSize = 0);

// The answer to one Insert Disk prompt.
struct DiskAnswer {
    // Close the prompt instead of scanning.
    bool close = false;
    // Typed into the label field / the chooser; nullopt keeps what the prompt proposed.
    std::optional<QString> label;
    std::optional<QString> path;
    static DiskAnswer Scan(const QString& diskLabel, const QString& diskPath) {
        return DiskAnswer{false, diskLabel, diskPath};
    }
    static DiskAnswer Close() { return DiskAnswer{true, {}, {}}; }
};

// What one Insert Disk prompt showed when it came up.
struct SeenPrompt {
    QString label;       // the label field
    int selectedLabel;   // the list's current index
    QStringList offered; // the list
    QString path;        // the chooser's field
    bool scanEnabled;    // "&Scan"
    bool mainDisabled;   // the progress window's parent was disabled meanwhile
    bool progressShown;  // a progress window was up
};

// Answers modal dialogs of Scan Disks while it lives: the options dialog with `options` (or
// Cancel when not set), then each Insert Disk prompt with the next answer (Close when none is
// left).
class ScanScript {
public:
    ScanScript();
    ~ScanScript();
    ScanScript(const ScanScript&) = delete;
    ScanScript& operator=(const ScanScript&) = delete;

    std::optional<ScanOptions> options = ScanOptions{};
    QList<DiskAnswer> answers;
    // Runs on each prompt before it is answered (after it was recorded).
    std::function<void(QDialog*)> onPrompt;

    QList<SeenPrompt> seen;
    int optionsShown = 0;

private:
    void Poll();
    QTimer timer_;
    QList<QPointer<QDialog>> handled_;
};

} // namespace qs::test
