#include "editor/scan/scan_dialogs.h"

#include "controls/dirchooser.h"
#include "controls/meterbar.h"
#include "controls/ui_services.h"
#include "editor/caption.h"
#include "editor/widgets/field_edit.h"
#include "util/restext.h"
#include "util/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qs {

namespace {

constexpr int kOkId = 1;
constexpr int kCancelId = 2;
// Texts, group boxes and icons that no code addresses.
constexpr int kStaticId = -1;
constexpr int kIconSize = 32;
// Width of the progress lines, so a long path is shortened instead of widening the window.
constexpr int kProgressLineWidth = 300;
constexpr int kChooserWidth = 320;

QLabel* MakeIcon(QWidget* parent, QStyle::StandardPixmap which) {
    auto* icon = new QLabel(parent); // parent-owned
    icon->setPixmap(parent->style()->standardIcon(which).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    EditorDialog::SetControlId(icon, kStaticId);
    return icon;
}

QLabel* MakeText(QWidget* parent, const char* text, int id = kStaticId) {
    auto* label = new QLabel(QString::fromLatin1(text), parent); // parent-owned
    EditorDialog::SetControlId(label, id);
    return label;
}

QPushButton* AddButton(QDialogButtonBox* box, const char* text, QDialogButtonBox::ButtonRole role,
                       int id) {
    QPushButton* button = box->addButton(QString::fromLatin1(text), role);
    EditorDialog::SetControlId(button, id);
    return button;
}

QString HostPathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string HostPathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void RegisterScanTexts() {
    if (LoadResText(kCancelScanTextId).empty()) {
        RegisterResText(kCancelScanTextId, kCancelScanText);
    }
}

int FindLabelPrefix(const std::vector<std::string>& labels, const std::string& text) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string& label = labels[i];
        if (label.size() >= text.size() &&
            EqualsIgnoreCase(std::string_view(label).substr(0, text.size()), text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------

ScanOptionsDialog::ScanOptionsDialog(QWidget* parent, ScanOptions& record)
    : EditorDialog(parent, DialogId::kScanOptions, QStringLiteral("Scan Disks")), record_(record),
      updateAndAdd_(new QRadioButton(QStringLiteral("Update file list and scan for &new files"))),
      rebuild_(new QRadioButton(QStringLiteral("&Delete file list and scan for files"))),
      updateOnly_(new QRadioButton(QStringLiteral("&Update file list only"))),
      exclude_(new QCheckBox(QStringLiteral("E&xclude Tarnwell files"), this)) {
    auto* group = new QGroupBox(QStringLiteral("Scan Method"), this); // parent-owned
    SetControlId(group, kStaticId);
    auto* groupLayout = new QVBoxLayout(group);
    const std::pair<QRadioButton*, int> radios[] = {
        {updateAndAdd_, 100}, {rebuild_, 110}, {updateOnly_, 120}};
    for (const auto& [radio, id] : radios) {
        radio->setParent(group); // group-owned from here on
        SetControlId(radio, id);
        groupLayout->addWidget(radio);
    }
    SetControlId(exclude_, 200);

    // The record's flags into the controls; the engine gives UpdateOnly precedence over Rebuild
    // when a caller sets more than one, and so does the dialog.
    updateOnly_->setChecked(record_.UpdateOnly);
    rebuild_->setChecked(!record_.UpdateOnly && record_.Rebuild);
    updateAndAdd_->setChecked(!record_.UpdateOnly && !record_.Rebuild);
    exclude_->setChecked(record_.ExcludeOwnFiles);

    auto* buttons = new QDialogButtonBox(this); // parent-owned
    QPushButton* ok = AddButton(buttons, "OK", QDialogButtonBox::AcceptRole, kOkId);
    AddButton(buttons, "Cancel", QDialogButtonBox::RejectRole, kCancelId);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(exclude_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The keyboard starts on the scan method, where a stray Space changes nothing, and Tab goes
    // on to the check box and the buttons in the order they are shown.
    QWidget::setTabOrder(updateOnly_, exclude_);
    QWidget::setTabOrder(exclude_, ok);
    for (QRadioButton* radio : {updateAndAdd_, rebuild_, updateOnly_}) {
        if (radio->isChecked()) {
            radio->setFocus(Qt::OtherFocusReason);
        }
    }
}

void ScanOptionsDialog::accept() {
    record_.UpdateAndAdd = updateAndAdd_->isChecked();
    record_.Rebuild = rebuild_->isChecked();
    record_.UpdateOnly = updateOnly_->isChecked();
    record_.ExcludeOwnFiles = exclude_->isChecked();
    EditorDialog::accept();
}

// ---------------------------------------------------------------------------------------------

ProgressDialog::ProgressDialog(QWidget* parent)
    : EditorDialog(parent, DialogId::kScanProgress, QStringLiteral("Scan Disks")),
      first_(MakeText(this, "", 100)), second_(MakeText(this, "", 110)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)), meter_(new MeterBar(this, 140)) {
    // Modeless: the scan runs in the command and pumps the events itself.
    setWindowModality(Qt::NonModal);
    setModal(false);
    // Shown just before the first Insert Disk prompt: taking the keyboard then would race the
    // prompt for it, and some window managers leave the prompt deaf to keys. It takes the
    // keyboard only once a prompt has closed and its disk is walked (TakeKeyboard).
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetControlId(cancel_, kCancelId);
    cancel_->setDefault(true);
    cancel_->setAutoDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &ProgressDialog::AskToCancel);

    // Only the first line is bold; the path being examined is in the light font.
    QFont bold = font();
    bold.setBold(true);
    first_->setFont(bold);
    second_->setFont(LightFont());
    meter_->setFont(LightFont());
    for (QLabel* line : {first_, second_}) {
        line->setFixedWidth(kProgressLineWidth);
        line->setTextFormat(Qt::PlainText);
    }

    auto* lines = new QVBoxLayout;
    lines->addWidget(first_);
    lines->addWidget(second_);
    lines->addStretch(1);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(cancel_);
    buttonColumn->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MakeIcon(this, QStyle::SP_DriveFDIcon));
    layout->addLayout(lines);
    layout->addLayout(buttonColumn);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The meter stays out of the layout, below the visible area: a scan never knows how many
    // files follow, so a bar would only ever stand at 0 %.
    PlaceMeter();

    if (parent != nullptr) {
        disabledParent_ = parent->window();
        disabledParent_->setEnabled(false);
        // Disabling the parent disables its child windows too; this one must stay usable.
        setEnabled(true);
    }
    const QString empty;
    SetProgressText(&empty, &empty, &empty, &empty, 0);
}

ProgressDialog::~ProgressDialog() {
    if (QWidget* parent = disabledParent_.data()) {
        parent->setEnabled(true);
    }
}

void ProgressDialog::SetProgressText(const QString* firstText, const QString* secondText,
                                     const QString* /*third*/, const QString* /*fourth*/,
                                     int percent) {
    if (firstText != nullptr) {
        first_->setText(*firstText);
    }
    if (secondText != nullptr) {
        second_->setText(*secondText);
    }
    if (percent >= 0 && percent != meter_->GetPercent()) {
        meter_->SetPercent(percent);
    }
    if (isVisible()) {
        repaint();
    }
}

void ProgressDialog::SetLines(const QString& firstText, const QString& secondText, int percent) {
    SetProgressText(&firstText, &secondText, nullptr, nullptr, percent);
}

void ProgressDialog::TakeKeyboard() {
    raise();
    activateWindow();
    cancel_->setFocus(Qt::ActiveWindowFocusReason);
}

void ProgressDialog::AskToCancel() {
    if (asking_) {
        return;
    }
    asking_ = true;
    MessageRequest request;
    request.text = QString::fromLatin1(LoadResText(kCancelScanTextId));
    if (request.text.isEmpty()) {
        request.text = QString::fromLatin1(kCancelScanText);
    }
    request.caption = QString::fromLatin1(kAppName);
    request.icon = MsgIcon::Warning;
    request.buttons = MsgButtons::YesNo;
    request.defaultButton = MsgAnswer::No;
    if (Ui().ShowMessage(this, request) == MsgAnswer::Yes) {
        cancelRequested_ = true;
    }
    asking_ = false;
}

void ProgressDialog::reject() {
    // Escape is the Cancel button here; the window closes only when the scan ends.
    AskToCancel();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    AskToCancel();
}

void ProgressDialog::resizeEvent(QResizeEvent* event) {
    EditorDialog::resizeEvent(event);
    PlaceMeter();
}

void ProgressDialog::PlaceMeter() {
    const QSize hint = meter_->sizeHint();
    meter_->setGeometry(0, height() + hint.height(), qMax(width(), hint.width()), hint.height());
}

// ---------------------------------------------------------------------------------------------

InsertDiskDialog::InsertDiskDialog(QWidget* parent, DiskPrompt& record)
    : EditorDialog(parent, DialogId::kInsertDisk, QStringLiteral("Insert Disk")), record_(record),
      labels_(new QComboBox(this)), chooser_(new DirChooser(this, 110, 256)), scan_(nullptr),
      close_(nullptr) {
    SetControlId(labels_, 100);
    labels_->setEditable(true);
    labels_->setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: no completion from the offered labels.
    labels_->setCompleter(nullptr);
    labels_->lineEdit()->setMaxLength(kFieldMaxChars);
    chooser_->setMinimumWidth(kChooserWidth);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this); // parent-owned
    scan_ = AddButton(buttons, "&Scan", QDialogButtonBox::AcceptRole, kOkId);
    close_ = AddButton(buttons, "&Close", QDialogButtonBox::RejectRole, kCancelId);
    scan_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QLabel* labelCaption = MakeText(this, "Disk &Label:");
    labelCaption->setBuddy(labels_);
    QLabel* other =
        MakeText(this, "If the installation files can be found at a different location, for "
                       "example, on another drive, type or select the path below.");
    other->setWordWrap(true);

    auto* fields = new QGridLayout;
    fields->addWidget(MakeText(this, "Insert and label the next installation disk."), 0, 0, 1, 2);
    fields->addWidget(labelCaption, 1, 0);
    fields->addWidget(labels_, 1, 1);
    fields->addWidget(other, 2, 0, 1, 2);
    fields->addWidget(chooser_, 3, 0, 1, 2);
    fields->setColumnStretch(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(MakeIcon(this, QStyle::SP_DriveFDIcon));
    layout->addLayout(fields, 1);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The record into the controls: the offered labels in order, the first one that begins
    // with the proposed label selected, and the proposed label itself in the edit field.
    for (const std::string& label : record_.offeredLabels) {
        labels_->addItem(TextToQt(label));
    }
    labels_->setCurrentIndex(FindLabelPrefix(record_.offeredLabels, record_.label));
    labels_->setEditText(TextToQt(record_.label));
    chooser_->SetTransferText(HostPathToQt(record_.path));

    connect(labels_, &QComboBox::editTextChanged, this, &InsertDiskDialog::UpdateScanButton);
    connect(labels_, &QComboBox::currentIndexChanged, this, &InsertDiskDialog::QueueUpdate);
    connect(chooser_, &QComboBox::editTextChanged, this, &InsertDiskDialog::UpdateScanButton);
    connect(chooser_, &DirChooser::notification, this, [this](int code) {
        if (code == DirChooser::kSelectionChange) {
            QueueUpdate();
        } else {
            UpdateScanButton();
        }
    });
    UpdateScanButton();
}

void InsertDiskDialog::showEvent(QShowEvent* event) {
    EditorDialog::showEvent(event);
    // Every prompt starts in the label field with the proposed label selected and the caret
    // after it, so the user can type a new one at once or press Enter to take it.
    QLineEdit* label = labels_->lineEdit();
    label->setFocus(Qt::ActiveWindowFocusReason);
    label->selectAll();
}

void InsertDiskDialog::UpdateScanButton() {
    scan_->setEnabled(!labels_->currentText().isEmpty() && !chooser_->currentText().isEmpty());
}

void InsertDiskDialog::QueueUpdate() {
    QMetaObject::invokeMethod(this, &InsertDiskDialog::UpdateScanButton, Qt::QueuedConnection);
}

void InsertDiskDialog::accept() {
    UpdateScanButton();
    if (!scan_->isEnabled()) {
        return; // a disk needs both a label and a place
    }
    record_.label = TextFromQt(labels_->currentText());
    record_.path = HostPathFromQt(chooser_->TransferText());
    EditorDialog::accept();
}

} // namespace qs
