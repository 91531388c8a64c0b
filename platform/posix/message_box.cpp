#include "platform/message_box.h"

namespace qs::platform {

void ShowMessage(std::string_view caption, std::string_view text, MessageIcon /*icon*/) {
    WriteMessageLine(caption, text);
}

} // namespace qs::platform
