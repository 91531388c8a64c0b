#include "editor/help.h"

#include "editor/help_window.h"
#include "editor/message_pump.h"

#include <QVariant>
#include <QWidget>
#include <utility>

namespace qs {

namespace {

HelpOpener& Override() {
    static HelpOpener opener;
    return opener;
}

QWidget* TopAncestor(QWidget* widget) {
    QWidget* top = widget;
    while (top != nullptr && top->parentWidget() != nullptr) {
        top = top->parentWidget();
    }
    return top;
}

void OpenHelpWindow(QWidget* parent, HelpCommand command, int context) {
    // One help window per main window, owned by it so it goes when the main window goes.
    QWidget* owner = TopAncestor(parent);
    HelpWindow* window = owner != nullptr
                             ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)
                             : nullptr;
    if (window == nullptr) {
        window = new HelpWindow(owner); // parent-owned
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

bool ShowDialogHelp(QWidget* dialog) {
    if (dialog == nullptr) {
        return false;
    }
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
