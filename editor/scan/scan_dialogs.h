// The three windows of Scan Disks: the options (300), the modeless progress window (310) and
// the prompt for each disk (320). The scan itself is the engine in scan/scan.h; these only ask
// and show.
#pragma once

#include "editor/command_ids.h"
#include "editor/widgets/editor_dialog.h"
#include "scan/scan.h"

#include <QPointer>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qs {

class DirChooser;
class MeterBar;

// String-table entry of the question asked when Cancel is pressed during a scan.
inline constexpr unsigned kCancelScanTextId = 80;
inline constexpr const char* kCancelScanText = "Do you want to stop scanning the disks?";
// Registers kCancelScanText under kCancelScanTextId unless the table already has a text there.
void RegisterScanTexts();

// Options of one run, written into the record only on OK.
class ScanOptionsDialog : public EditorDialog {
    Q_OBJECT
public:
    ScanOptionsDialog(QWidget* parent, ScanOptions& record);

    void accept() override;

private:
    ScanOptions& record_;
    QRadioButton* updateAndAdd_;
    QRadioButton* rebuild_;
    QRadioButton* updateOnly_;
    QCheckBox* exclude_;
};

// Modeless window shown while the disks are scanned: two lines (the first bold), a Cancel
// button and the meter. The parent (the main window) is disabled while it exists.
class ProgressDialog : public EditorDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent);
    ~ProgressDialog() override;

    // Texts given as null leave their line alone; a percent of 0 or more that differs from the
    // meter's is set. Texts 3 and 4 belong to lines this window does not have. Repaints at once.
    void SetProgressText(const QString* first, const QString* second, const QString* third,
                         const QString* fourth, int percent);
    // Convenience for the two lines this window has.
    void SetLines(const QString& first, const QString& second, int percent = 0);
    bool CancelRequested() const { return cancelRequested_; }
    // Brings the window forward with the keyboard on Cancel, for the walk of a disk: the prompt
    // that had the keyboard has closed and the main window under it is disabled, so Escape and
    // Enter would otherwise reach nothing.
    void TakeKeyboard();

    QLabel* FirstLine() const { return first_; }
    QLabel* SecondLine() const { return second_; }
    QPushButton* CancelButton() const { return cancel_; }
    MeterBar* Meter() const { return meter_; }

public slots:
    // Cancel, Escape and the close box: asks whether to stop; Yes sets the flag. The window
    // stays open either way; the scan ends after the file it is examining.
    void AskToCancel();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceMeter();

    QLabel* first_;
    QLabel* second_;
    QPushButton* cancel_;
    MeterBar* meter_;
    QPointer<QWidget> disabledParent_;
    bool cancelRequested_ = false;
    bool asking_ = false;
};

// Asks for the label and the place of the next disk. The record's offeredLabels fill the list;
// its label and path are the proposal and, after "&Scan", the answer.
class InsertDiskDialog : public EditorDialog {
    Q_OBJECT
public:
    InsertDiskDialog(QWidget* parent, DiskPrompt& record);

    QComboBox* LabelBox() const { return labels_; }
    DirChooser* Chooser() const { return chooser_; }
    QPushButton* ScanButton() const { return scan_; }
    QPushButton* CloseButton() const { return close_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    // "&Scan" is enabled exactly while the label and the path both hold text.
    void UpdateScanButton();
    // A selection is decided once its text has reached the edit field.
    void QueueUpdate();

private:
    DiskPrompt& record_;
    QComboBox* labels_;
    DirChooser* chooser_;
    QPushButton* scan_;
    QPushButton* close_;
};

// Index of the first of `labels` that begins with `text`, ignoring the case of A to Z; -1 when
// none does.
int FindLabelPrefix(const std::vector<std::string>& labels, const std::string& text);

} // namespace qs
