/*
 * Hands activation back to the application's visible modal dialog whenever some other window
 * becomes active.
 */
#include "editor/widgets/modal_focus.h"

#include <QApplication>
#include <QWidget>

namespace qs {

void PassActivationToModal(QWidget* window) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == window || !modal->isVisible()) {
        return;
    }
    modal->raise();
    modal->activateWindow();
}

} // namespace qs
