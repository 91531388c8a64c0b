// Binding to the optional 3-D look library. Loaded once at start (Load3dLook), unloaded once at
// the end (Unload3dLook). A missing, unloadable or refusing library is not an error: the look
// simply stays off and nothing is shown.
#pragma once

#include <QString>

class QWidget;

namespace qs {

// Call once the QApplication exists (the library styles it) and before the first window is
// made; Unload3dLook before or after the QApplication goes away, both are safe.
//
// Finds the library (beside the program first, then in the kit's library folder relative to the
// program, then through the normal library search), looks up its six entries and calls
// LookRegister and LookEnable with the application object. The look is active when both answer
// non-zero; otherwise, or when an entry is missing, the library is freed again. Does nothing when
// already loaded. Returns Is3dLookActive().
bool Load3dLook();
// When active: LookUnregister, then the library is freed. Safe to call when not loaded.
void Unload3dLook();
// True exactly while the library is loaded and accepted.
bool Is3dLookActive();

// The library that the next Load3dLook loads instead of searching: a file path, or a name
// QLibrary resolves. An empty text goes back to the normal search. For tests.
void Set3dLookLibrary(const QString& pathOrName);
// The file that was loaded, empty when the look is off.
QString Loaded3dLookLibrary();

// The three requests other windows make while the look is active; no-ops otherwise.
// The main window at its set-up: LookWindow(window, 0, 0xFFFF).
void Look3dWindow(QWidget* window);
// The common file dialogs when they are initialised: LookDialog(dialog, 0xFFFF).
void Look3dDialog(QWidget* dialog);
// A single control (the spin control's edit): LookControl(control).
void Look3dControl(QWidget* control);

} // namespace qs
