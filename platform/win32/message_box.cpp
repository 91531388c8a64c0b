#include "platform/message_box.h"

#include "platform/win32/wide.h"

#include <string>
#include <windows.h>

namespace qs::platform {
namespace {

// Standard error that leads somewhere a person will read later: a file or a pipe. A program
// started by double-click, or from a console without redirection, has none.
bool StandardErrorIsRedirected() {
    const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = ::GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

UINT IconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::kStop:
        return MB_ICONSTOP;
    case MessageIcon::kExclamation:
        return MB_ICONEXCLAMATION;
    case MessageIcon::kInformation:
        return MB_ICONINFORMATION;
    }
    return MB_ICONSTOP;
}

} // namespace

void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) {
    // A run whose errors are collected (a script, a build pipeline) must not stop at a box that
    // nobody sees.
    if (StandardErrorIsRedirected()) {
        WriteMessageLine(caption, text);
        return;
    }
    // No owner: the launchers have no window of their own. The box comes to the front even
    // when the launcher was started from another program's window.
    ::MessageBoxW(nullptr, Widen(std::string(text)).c_str(), Widen(std::string(caption)).c_str(),
                  MB_OK | IconStyle(icon) | MB_SETFOREGROUND | MB_TASKMODAL);
}

} // namespace qs::platform
