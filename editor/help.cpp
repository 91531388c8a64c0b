/*
 * Sends every help request through ShowHelp. A hook installed with SetHelpOpener takes the request
 * when one is set. Otherwise one help window is created on first use, kept until CloseHelpWindow
 * frees it, and shown on the topic's anchor. A dialog finds its topic by mapping the "HelpID"
 * property of its top-level window to a help context.
 */
#include "editor/help.h"

#include "editor/help_window.h"
#include "editor/message_pump.h"

#include <QVariant>
#include <QWidget>
#include <memory>
#include <utility>

namespace qs {

namespace {

// Held in a function-local static, so it exists on the first call and starts as an empty function,
// which means no override.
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

// The parent argument is not passed on, and the one window is reused for every later topic.
void OpenHelpWindow(QWidget* /*parent*/, HelpCommand command, int context) {
    std::unique_ptr<HelpWindow>& window = TheHelpWindow();
    if (!window) {
        window = std::make_unique<HelpWindow>();
    }
    switch (command) {
    case HelpCommand::Context:
        window->ShowTopic(HelpWindow::AnchorForContext(context));
        break;
    case HelpCommand::Contents:
        window->ShowTopic(QStringLiteral("contents"));
        break;
    case HelpCommand::HelpOnHelp:
        window->ShowTopic(QStringLiteral("using-help"));
        break;
    }
}

} // namespace

int HelpContextForDialog(int helpId) {
    // Resource numbers 300 and 310 both lead to the Scan Disks topic. Any number not listed gives
    // 0, which ShowDialogHelp treats as having no topic.
    switch (helpId) {
    case 100:
        return HelpContext::kMainWindow;
    case 200:
        return HelpContext::kBackground;
    case 210:
        return HelpContext::kReadMe;
    case 220:
        return HelpContext::kDiskLabels;
    case 230:
        return HelpContext::kComponents;
    case 240:
        return HelpContext::kFiles;
    case 250:
        return HelpContext::kIniItems;
    case 260:
        return HelpContext::kPmItems;
    case 270:
        return HelpContext::kBranding;
    case 290:
        return HelpContext::kCustomProcessing;
    case 300:
    case 310:
        return HelpContext::kScanDisks;
    case 320:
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
    // The property is read from the top-level window, so F1 handled in any child control still
    // finds the dialog's number.
    const QVariant helpId = dialog->window()->property("HelpID");
    if (!helpId.isValid()) {
        return false;
    }
    const int context = HelpContextForDialog(helpId.toInt());
    if (context == 0) {
        return false;
    }
    ShowHelp(dialog, HelpCommand::Context, context);
    EditorDelayWithMessages(300);
    return true;
}

} // namespace qs
