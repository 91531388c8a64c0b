// Every test of a Qt test folder fails within seconds, instead of hanging, on a modal dialog that
// nothing answers: each folder's helper library carries this file.
#include "common/modal_watchdog.h"

namespace {

void StartModalDialogWatchdog() {
    qs::test::WatchModalDialogs();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartModalDialogWatchdog)
