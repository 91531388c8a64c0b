#include "editor/message_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (!EditorPumpMessages()) {
            return false;
        }
        if (static_cast<std::uint32_t>(timer.elapsed()) >= milliseconds) {
            return true;
        }
    }
}

void InstallEditorMessagePump() {
    // The utility library's hook interface is connected here once it is available.
}

} // namespace qs
