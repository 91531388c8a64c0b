// Shared pieces of the list editor tests: a message-box recorder and small drivers for the
// dialogs' controls.
#pragma once

#include "controls/ui_services.h"
#include "editor/list_editor_dialog.h"

#include <QStringList>

class QLineEdit;

namespace qs::test {

// Answers every message box with OK and remembers its text and icon.
class RecordingUi final : public UiServices {
public:
    RecordingUi() { SetUiServices(this); }
    ~RecordingUi() override { SetUiServices(nullptr); }
    RecordingUi(const RecordingUi&) = delete;
    RecordingUi& operator=(const RecordingUi&) = delete;

    MsgAnswer ShowMessage(QWidget* parent, const MessageRequest& request) override;
    QString GetOpenFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    QString GetSaveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    void Beep() override { ++beeps; }

    QStringList texts;
    QList<MsgIcon> icons;
    QStringList captions;
    int beeps = 0;
};

// Shows the dialog (not modally) and waits until it is on the screen.
void ShowDialog(QWidget& dialog);
// Clicks line `line` of the dialog's list, as the user does.
void ClickLine(ListEditorDialog& dialog, int line);
// Replaces the text of an edit by typing, as the user does.
void TypeInto(QLineEdit* edit, const QString& text);
// The texts of the list's lines, the blank line as "_", joined with "|".
QString LineTexts(const ListEditorDialog& dialog);

} // namespace qs::test
