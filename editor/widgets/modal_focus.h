// Keeping the keyboard with the dialog that is modal: a window under it takes no keys, yet the
// window manager (a click, a late activation) can still make it the active one.
#pragma once

class QWidget;

namespace qs {

// Call when `window` has become active: while a modal dialog other than `window` is up, that
// dialog is raised and activated, so the next keys reach it.
void PassActivationToModal(QWidget* window);

} // namespace qs
