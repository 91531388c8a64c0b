// Reading the mount table's text: fields separated by blanks, octal escapes for the blanks and
// backslashes inside a field.
#include "platform/mounts.h"

#include "platform/system.h"

#include <algorithm>
#include <cstdlib>

namespace qs::platform {

namespace {

// Undoes the octal escapes (\040 and the like) the kernel puts into mount table fields.
std::string Unescape(std::string_view field) {
    // Scans the field once. A backslash followed by three octal digits becomes one byte, for
    // example "\040" gives 4*8 = 32, a blank.
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // `i + 3 < size` makes sure all three digit positions exist before they are read.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '7'; })) {
                text += static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 +
                                          (digits[2] - '0'));
                // Together with the loop's ++i this steps past all four characters of the escape.
                i += 3;
                continue;
            }
        }
        // A backslash without three octal digits after it is kept as it is.
        text += field[i];
    }
    return text;
}

// Splits only on ' ', so runs of blanks and leading or trailing blanks give no empty fields. The
// views point into `line` and stay valid only while its text lives.
std::vector<std::string_view> SplitBlanks(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') {
            ++pos;
        }
        // find gives npos when no blank remains, and min clamps that to the line's end.
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        if (end > pos) {
            fields.push_back(line.substr(pos, end - pos));
        }
        pos = end;
    }
    return fields;
}

// Reads "8:1" as major 8 and minor 1. A missing colon or an empty side is refused, and `*end`
// refuses trailing non-digits, such as in "8x:1".
bool ParseDevice(std::string_view text, unsigned& major, unsigned& minor) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) {
        return false;
    }
    char* end = nullptr;
    const std::string majorText(text.substr(0, colon));
    const std::string minorText(text.substr(colon + 1));
    major = static_cast<unsigned>(std::strtoul(majorText.c_str(), &end, 10));
    if (*end != '\0') {
        return false;
    }
    minor = static_cast<unsigned>(std::strtoul(minorText.c_str(), &end, 10));
    return *end == '\0';
}

} // namespace

std::vector<HostMount> ParseMountInfo(std::string_view text, const RemovableProbe& removable) {
    std::vector<HostMount> mounts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // A last line without '\n' ends at the text's end; `pos = end + 1` then passes the size
        // and ends the loop.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::vector<std::string_view> fields = SplitBlanks(text.substr(pos, end - pos));
        pos = end + 1;
        // id parent major:minor root mount-point options [optional...] - type source super
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        // Needs six fields before the first "-" and two after it; the super-options field after
        // those is not required.
        if (fields.size() < 6 || dash == fields.end() || dash - fields.begin() < 6 ||
            fields.end() - dash < 3) {
            continue;
        }
        HostMount entry;
        if (!ParseDevice(fields[2], entry.major, entry.minor)) {
            continue;
        }
        entry.root = Unescape(fields[3]);
        entry.mountPoint = Unescape(fields[4]);
        entry.fsType = Unescape(dash[1]);
        entry.source = Unescape(dash[2]);
        // The probe is asked only when one was given and the major is nonzero; other entries keep
        // removable false.
        if (removable && entry.major != 0) {
            entry.removable = removable(entry.major, entry.minor);
        }
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

std::vector<HostMount> HostMounts() {
    const std::string text = HostMountTable();
    // Empty table text gives an empty list without parsing.
    return text.empty() ? std::vector<HostMount>() : ParseMountInfo(text, HostBlockDeviceRemovable);
}

} // namespace qs::platform
