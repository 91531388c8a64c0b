// Every message box, file dialog and beep of the editor goes through this one interface, so
// tests can answer them without a person.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qs {

enum class MsgIcon { None, Information, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultButton = MsgAnswer::Ok;
};

struct FileDialogRequest {
    QString title;
    QStringList filters;    // "INF Files (*.inf)" style
    int selectedFilter = 0; // the filter the dialog starts with, an index into filters
    QString directory;
    QString fileName; // proposed name
    QString defaultSuffix;
    // A save dialog asks before it returns the name of a file that exists; off when the caller
    // asks itself.
    bool confirmOverwrite = true;
};

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual MsgAnswer ShowMessage(QWidget* parent, const MessageRequest& request) = 0;
    // The chosen path, or an empty text when cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual void Beep() = 0;
    // True when the user has swapped the mouse buttons, so that the right button is the primary
    // one. Qt already delivers mapped buttons on the usual hosts, hence false by default.
    virtual bool MouseButtonsSwapped() { return false; }
};

// The services in use: the real Qt ones unless a test installed its own.
UiServices& Ui();
// Installs `services` (not owned) for the rest of the run or until the next call; nullptr
// goes back to the real ones.
void SetUiServices(UiServices* services);

} // namespace qs
