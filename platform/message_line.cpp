#include "platform/message_box.h"

#include <cstdio>
#include <string>

namespace qs::platform {

void WriteMessageLine(std::string_view caption, std::string_view text) {
    std::string line(caption);
    line += ": ";
    line += text;
    line += '\n';
    // One write, so a message never interleaves with another program's output.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void WriteText(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

} // namespace qs::platform
