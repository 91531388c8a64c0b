/*
 * Sends every help request to one place. When a test has installed a HelpOpener, it receives the
 * request. Otherwise one help window, made on first use and kept until CloseHelpWindow resets it,
 * shows the topic's anchor beside the window that asked. A dialog's "HelpID" property, read from
 * its top-level window, is mapped through the DialogId constants to a help context, and 0 means
 * the dialog has no topic.
 */
#include "editor/help/help.h"

#include "editor/command_ids.h"
#include "editor/help/help_window.h"
#include "editor/message_pump.h"

#include <QVariant>
#include <QWidget>
#include <memory>
#include <utility>

namespace qs {

namespace {

// Held in a function-local static, so it exists at the first call and starts empty, which selects
// the real help window.
HelpOpener& Override() {
    static HelpOpener opener;
    return opener;
}

// The help window is a top-level window of its own, like the help program it replaces, so a
// dialog that is open (modal to the main window) does not block it.
std::unique_ptr<HelpWindow>& TheHelpWindow() {
    static std::unique_ptr<HelpWindow> window;
    return window;
}

// Later calls reuse the same window. `parent` goes to ShowTopic, which places the help beside that
// window's top level and gives activation back to it when Escape closes help.
void OpenHelpWindow(QWidget* parent, HelpCommand command, int context) {
    std::unique_ptr<HelpWindow>& window = TheHelpWindow();
    if (!window) {
        window = std::make_unique<HelpWindow>();
    }
    switch (command) {
    case HelpCommand::Context:
        window->ShowTopic(HelpWindow::AnchorForContext(context), parent);
        break;
    case HelpCommand::Contents:
        window->ShowTopic(QStringLiteral("contents"), parent);
        break;
    case HelpCommand::HelpOnHelp:
        window->ShowTopic(QStringLiteral("using-help"), parent);
        break;
    }
}

} // namespace

int HelpContextForDialog(int helpId) {
    switch (helpId) {
    case DialogId::kMainWindow:
        return HelpContext::kMainWindow;
    case DialogId::kBackground:
        return HelpContext::kBackground;
    case DialogId::kReadMe:
        return HelpContext::kReadMe;
    case DialogId::kDiskLabels:
        return HelpContext::kDiskLabels;
    case DialogId::kComponents:
        return HelpContext::kComponents;
    case DialogId::kFiles:
        return HelpContext::kFiles;
    case DialogId::kIniItems:
        return HelpContext::kIniItems;
    case DialogId::kPmItems:
        return HelpContext::kPmItems;
    case DialogId::kBranding:
        return HelpContext::kBranding;
    case DialogId::kCustomProcessing:
        return HelpContext::kCustomProcessing;
    // Both Scan Disks dialogs, the options and the progress one, share one topic.
    case DialogId::kScanOptions:
    case DialogId::kScanProgress:
        return HelpContext::kScanDisks;
    case DialogId::kInsertDisk:
        return HelpContext::kInsertDisk;
    default:
        return 0;
    }
}

void ShowHelp(QWidget* parent, HelpCommand command, int context) {
    if (Override()) {
        Override()(parent, command, context);
        return;
    }
    OpenHelpWindow(parent, command, context);
}

void SetHelpOpener(HelpOpener opener) {
    Override() = std::move(opener);
}

HelpWindow* CurrentHelpWindow() {
    return TheHelpWindow().get();
}

void CloseHelpWindow() {
    TheHelpWindow().reset();
}

bool ShowDialogHelp(QWidget* dialog) {
    if (dialog == nullptr) {
        return false;
    }
    // window() climbs to the top-level widget, so F1 handled in a child control still reads the
    // dialog's own number.
    const QVariant helpId = dialog->window()->property("HelpID");
    if (!helpId.isValid()) {
        return false;
    }
    const int context = HelpContextForDialog(helpId.toInt());
    if (context == 0) {
        return false;
    }
    // The dialog itself is passed, not its top-level window; ShowTopic climbs to the window on its
    // own.
    ShowHelp(dialog, HelpCommand::Context, context);
    EditorDelayWithMessages(300);
    return true;
}

} // namespace qs
