// The editor's message pump: lets the event loop run inside a long command.
#pragma once

#include <cstdint>

namespace qs {

// Handles every pending event; false when the application is quitting.
bool EditorPumpMessages();
// Keeps handling events for `milliseconds` (unsigned, so a wrapped clock does no harm); false
// when the application started quitting first.
bool EditorDelayWithMessages(std::uint32_t milliseconds);
// Connects the utility library's pump hooks to the two functions above.
void InstallEditorMessagePump();

} // namespace qs
