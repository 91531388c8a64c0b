/*
 * Skips the program's token and the blanks after it in a one-text command line, leaving the
 * arguments as written.
 */
#include "platform/command_line.h"

namespace qs::platform {
namespace {

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string_view CommandTail(std::string_view line) {
    std::size_t pos = 0;
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        // An unclosed quote makes the whole line the token, so the tail is empty.
        pos = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        while (pos < line.size() && !IsBlankOrControl(line[pos])) {
            ++pos;
        }
    }
    while (pos < line.size() && IsBlankOrControl(line[pos])) {
        ++pos;
    }
    return line.substr(pos);
}

} // namespace qs::platform
