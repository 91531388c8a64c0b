#include "platform/message_box.h"

#include "platform/win32/wide.h"

#include <string>
#include <windows.h>

namespace qs::platform {
namespace {

// A standard stream that leads somewhere a person will read: a file or a pipe. A GUI program
// started by double-click, or from a console without redirection, has none.
bool Redirected(DWORD stream) {
    const HANDLE handle = ::GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const DWORD type = ::GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void Box(std::string_view caption, std::string_view text, UINT icon) {
    // No owner: the launchers have no window of their own. The box comes to the front even
    // when the launcher was started from another program's window.
    ::MessageBoxW(nullptr, Widen(std::string(text)).c_str(), Widen(std::string(caption)).c_str(),
                  MB_OK | icon | MB_SETFOREGROUND | MB_TASKMODAL);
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
    if (Redirected(STD_ERROR_HANDLE)) {
        WriteMessageLine(caption, text);
        return;
    }
    Box(caption, text, IconStyle(icon));
}

void ShowText(std::string_view caption, std::string_view text) {
    if (Redirected(STD_OUTPUT_HANDLE)) {
        WriteText(text);
        return;
    }
    Box(caption, text, MB_ICONINFORMATION);
}

} // namespace qs::platform
