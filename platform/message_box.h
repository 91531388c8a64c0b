// The one message a launcher shows: a caption, a text and an icon with an OK button. Where the
// host has message boxes the user sees a box; elsewhere, and wherever standard error leads to a
// file or a pipe (an unattended run that nobody watches), the caption and the text go to standard
// error as one line "Caption: text".
#pragma once

#include <string_view>

namespace qs::platform {

enum class MessageIcon { kStop, kExclamation, kInformation };

void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon);

// Text the user asked for (a usage): on standard output, or in an information box captioned
// `caption` where the program has no standard output (a Windows program without a console).
void ShowText(std::string_view caption, std::string_view text);

// The line ShowMessage writes to standard error: "Caption: text" and a line end.
void WriteMessageLine(std::string_view caption, std::string_view text);
// `text` on standard output as it is.
void WriteText(std::string_view text);

} // namespace qs::platform
