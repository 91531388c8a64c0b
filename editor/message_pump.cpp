/*
 * Connects the utility library's pump hooks to Qt's event loop; pumping checks for a vanished or
 * closing application both before and after handling pending events.
 */
#include "editor/message_pump.h"

#include "util/pump.h"

#include <QCoreApplication>

namespace qs {

namespace {
bool Quitting() {
    return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
}
} // namespace

bool EditorPumpMessages() {
    if (Quitting()) {
        return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !Quitting();
}

bool EditorDelayWithMessages(std::uint32_t milliseconds) {
    return DelayWithMessages(milliseconds);
}

void InstallEditorMessagePump() {
    SetMessagePump(&EditorPumpMessages);
}

} // namespace qs
