/*
 * Backs the UiServices interface with Qt's own dialogs: message boxes, open and save file dialogs,
 * and the application beep. Ui() answers the object last passed to SetUiServices, or a
 * function-static Qt implementation while none is set. The override pointer is only stored, and
 * passing nullptr returns to the Qt implementation.
 */
#include "controls/ui_services.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace qs {

namespace {

QMessageBox::StandardButton ToStandard(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Ok:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    }
    // Reached only for a value outside the four answers; it falls back to Ok.
    return QMessageBox::Ok;
}

class QtUiServices final : public UiServices {
public:
    MsgAnswer ShowMessage(QWidget* parent, const MessageRequest& request) override {
        QMessageBox box(parent);
        box.setWindowTitle(request.caption);
        box.setText(request.text);
        switch (request.icon) {
        case MsgIcon::None:
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        switch (request.buttons) {
        case MsgButtons::Ok:
            buttons = QMessageBox::Ok;
            break;
        case MsgButtons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case MsgButtons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            break;
        case MsgButtons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        }
        box.setStandardButtons(buttons);
        box.setDefaultButton(ToStandard(request.defaultButton));
        switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        // Any other result, Ok among them, answers No for a Yes/No box and Ok for the rest.
        default:
            return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
        }
    }

    QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) override {
        return Run(parent, request, QFileDialog::AcceptOpen);
    }

    QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) override {
        return Run(parent, request, QFileDialog::AcceptSave);
    }

    void Beep() override { QApplication::beep(); }

private:
    static QString Run(QWidget* parent, const FileDialogRequest& request,
                       QFileDialog::AcceptMode mode) {
        QFileDialog dialog(parent, request.title, request.directory);
        dialog.setAcceptMode(mode);
        // Opening requires an existing file; saving accepts any name.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        dialog.setNameFilters(request.filters);
        // An index outside the filter list leaves the filter choice to the dialog.
        if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size()) {
            dialog.selectNameFilter(request.filters.at(request.selectedFilter));
        }
        // Overwrite confirmation stays on unless the request turns it off.
        if (!request.confirmOverwrite) {
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        }
        if (!request.defaultSuffix.isEmpty()) {
            dialog.setDefaultSuffix(request.defaultSuffix);
        }
        if (!request.fileName.isEmpty()) {
            dialog.selectFile(request.fileName);
        }
        // Cancelling, or accepting with nothing selected, answers an empty string; otherwise the
        // answer is the first selected path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return dialog.selectedFiles().constFirst();
    }
};

UiServices* g_override = nullptr;

} // namespace

UiServices& Ui() {
    static QtUiServices real;
    // An installed override takes precedence, though the Qt implementation is still constructed on
    // the first call.
    return g_override != nullptr ? *g_override : real;
}

void SetUiServices(UiServices* services) {
    g_override = services;
}

} // namespace qs
