// Help for the editor: the context numbers of its windows and dialogs, and the one place that
// opens the help window, so tests can see which topic was asked for.
#pragma once

#include <functional>

class QWidget;

namespace qs {

namespace HelpContext {
inline constexpr int kMainWindow = 18;
inline constexpr int kBackground = 57;
inline constexpr int kReadMe = 29;
inline constexpr int kDiskLabels = 58;
inline constexpr int kComponents = 60;
inline constexpr int kFiles = 59;
inline constexpr int kIniItems = 61;
inline constexpr int kPmItems = 62;
inline constexpr int kBranding = 63;
inline constexpr int kCustomProcessing = 138;
inline constexpr int kScanDisks = 65;
inline constexpr int kInsertDisk = 56;
} // namespace HelpContext

enum class HelpCommand { Context, Contents, HelpOnHelp };

// The help context of a dialog's "HelpID" (its resource number); 0 when it has none.
int HelpContextForDialog(int helpId);

// Opens the help window on a topic (the context is used only with HelpCommand::Context).
using HelpOpener = std::function<void(QWidget* parent, HelpCommand command, int context)>;
void ShowHelp(QWidget* parent, HelpCommand command, int context = 0);
// Replaces the help window for tests; an empty function goes back to the real one.
void SetHelpOpener(HelpOpener opener);

class HelpWindow;
// The help window when one is open, else nullptr.
HelpWindow* CurrentHelpWindow();
// Closes and frees the help window; the main window does this when it goes, and so must any
// other code that opened help before the application object ends.
void CloseHelpWindow();

// F1 in a dialog: looks up the dialog's "HelpID" and, when it names a topic, opens it and then
// keeps handling events for 300 ms so a held key does not open it again and again. Returns
// true when a topic was opened.
bool ShowDialogHelp(QWidget* dialog);

} // namespace qs
