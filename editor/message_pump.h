// The editor's message pump: lets the event loop run inside a long command.
#pragma once

#include <cstdint>

namespace qs {

// Handles every pending event; false when the application is quitting.
bool EditorPumpMessages();
// The utility library's DelayWithMessages, pumping through the editor's event loop.
bool EditorDelayWithMessages(std::uint32_t milliseconds);
// Connects the utility library's pump hooks to the two functions above.
void InstallEditorMessagePump();

} // namespace qs
