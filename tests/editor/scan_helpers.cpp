/*
 * Builds the files the Scan Disks tests read and drives the scan's modal dialogs from outside.
 * WriteDiskFile and WriteArchive create the parent folders first and report success as a bool; the
 * archive goes through the ARCV writer with a fixed header. ScanScript polls the top-level widgets
 * on a 5 ms timer from the moment it is constructed, so it keeps answering while a modal dialog
 * runs its own event loop. Each tick answers at most one new visible dialog and records it in
 * handled_, so no dialog is answered twice.
 */
#include "scan_helpers.h"

#include "archive/arcv_writer.h"
#include "controls/dirchooser.h"
#include "editor/scan/scan_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace qs::test {

bool WriteDiskFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    // A short write counts as failure: true is returned only when the byte count written equals
    // the input size.
    return file.write(bytes) == bytes.size();
}

bool WriteArchive(const QString& path, const QByteArray& contents, const QString& storedName,
                  bool compress, std::uint64_t volumeSize) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    ArcvHeader header;
    header.StoredName = storedName.toStdString();
    header.Attributes = 0x20;
    // A fixed date and time in DOS packing. The date fills the upper 16 bits (years since 1980
    // from bit 9, month from bit 5, then day), and the hour sits at bit 11 of the lower half, so
    // every run writes the same header.
    header.DateTime = (((2026U - 1980U) << 9 | 12U << 5 | 17U) << 16) | (12U << 11);
    ArcvWriteOptions options;
    options.compress = compress;
    options.volumeSize = volumeSize;
    const std::vector<std::uint8_t> bytes(contents.begin(), contents.end());
    // Any nonzero code from the writer becomes false.
    return WriteArcvFromMemory(bytes, header, QFile::encodeName(path).toStdString(), options)
               .code == 0;
}

ScanScript::ScanScript() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

ScanScript::~ScanScript() = default;

void ScanScript::Poll() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* dialog = qobject_cast<QDialog*>(window);
        // A dialog that was already answered stays visible until its click is processed, so
        // handled_ keeps it from being answered again on a later tick. The QPointer entries turn
        // null once a dialog is destroyed.
        if (dialog == nullptr || !dialog->isVisible() || handled_.contains(dialog)) {
            continue;
        }
        if (auto* optionsDialog = qobject_cast<ScanOptionsDialog*>(dialog)) {
            handled_.append(dialog);
            ++optionsShown;
            // With no options set the dialog is cancelled, so the scan stops before any Insert
            // Disk prompt appears.
            if (!options) {
                optionsDialog->reject();
                return;
            }
            // Each flag that is set clicks its radio button by control id; when no flag is set,
            // the dialog keeps the choice it came up with.
            const std::pair<int, bool> radios[] = {
                {100, options->UpdateAndAdd}, {110, options->Rebuild}, {120, options->UpdateOnly}};
            for (const auto& [id, on] : radios) {
                if (on) {
                    EditorDialog::Control<QRadioButton>(dialog, id)->click();
                }
            }
            EditorDialog::Control<QCheckBox>(dialog, 200)->setChecked(options->ExcludeOwnFiles);
            EditorDialog::Control<QPushButton>(dialog, 1)->click();
            return;
        }
        if (auto* prompt = qobject_cast<InsertDiskDialog*>(dialog)) {
            handled_.append(dialog);
            SeenPrompt shown;
            shown.label = prompt->LabelBox()->currentText();
            shown.selectedLabel = prompt->LabelBox()->currentIndex();
            for (int i = 0; i < prompt->LabelBox()->count(); ++i) {
                shown.offered.append(prompt->LabelBox()->itemText(i));
            }
            shown.path = prompt->Chooser()->currentText();
            shown.scanEnabled = prompt->ScanButton()->isEnabled();
            shown.progressShown = false;
            shown.mainDisabled = false;
            // Searches all top-level windows for a visible progress window and notes whether its
            // parent was disabled while the prompt was up.
            for (QWidget* other : windows) {
                if (auto* progress = qobject_cast<ProgressDialog*>(other);
                    progress != nullptr && progress->isVisible()) {
                    shown.progressShown = true;
                    shown.mainDisabled = progress->parentWidget() != nullptr &&
                                         !progress->parentWidget()->isEnabled();
                }
            }
            seen.append(shown);
            if (onPrompt) {
                onPrompt(prompt);
            }
            // Running out of answers closes the prompt, so a scan that asks more often than the
            // test planned ends instead of waiting.
            const DiskAnswer answer = answers.isEmpty() ? DiskAnswer::Close() : answers.takeFirst();
            if (answer.close) {
                prompt->CloseButton()->click();
                return;
            }
            if (answer.label) {
                prompt->LabelBox()->setEditText(*answer.label);
            }
            if (answer.path) {
                prompt->Chooser()->SetEditText(*answer.path);
            }
            if (prompt->ScanButton()->isEnabled()) {
                prompt->ScanButton()->click();
            } else {
                // Never leave a test hanging on a prompt it cannot answer.
                prompt->CloseButton()->click();
            }
            return;
        }
    }
}

} // namespace qs::test
