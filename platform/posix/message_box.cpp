/*
 * No dialog here: messages go out as text, and the icon (and, for ShowText, the caption) is
 * dropped.
 */
#include "platform/message_box.h"

namespace qs::platform {

void ShowMessage(std::string_view caption, std::string_view text, MessageIcon /*icon*/) {
    WriteMessageLine(caption, text);
}

void ShowText(std::string_view /*caption*/, std::string_view text) {
    WriteText(text);
}

} // namespace qs::platform
