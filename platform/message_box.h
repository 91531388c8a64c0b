// The one message a launcher shows: a caption, a text and an icon with an OK button. Where the
// host has message boxes the user sees a box; elsewhere, and wherever standard error leads to a
// file or a pipe (an unattended run that nobody watches), the caption and the text go to standard
// error as one line "Caption: text".
#pragma once

#include <string_view>

namespace qs::platform {

enum class MessageIcon { kStop, kExclamation, kInformation };

void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon);

// The line ShowMessage writes to standard error: "Caption: text" and a line end.
void WriteMessageLine(std::string_view caption, std::string_view text);

} // namespace qs::platform
