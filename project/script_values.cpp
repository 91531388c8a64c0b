/*
 * Splits and quotes script values, changes ASCII case, trims directory text, checks bytes and DOS
 * 8.3 names, and pads columns. SplitArgsInto and the quoting helpers work as a pair: NeedsQuotes
 * says when plain text would not split back as one argument, and Quoted doubles inner quotes,
 * which the splitter turns back into one. Every helper returns a new string and keeps no state
 * between calls.
 */
#include "project/script_values.h"

#include "util/text.h"

#include <algorithm>

namespace qs::script_values {

namespace {

// The cast makes bytes of 128 and above ordinary characters, so only blanks, TAB and other control
// codes separate arguments.
bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::vector<std::string> SplitArgs(std::string_view value) {
    std::vector<std::string> args;
    SplitArgsInto(value, args);
    return args;
}

// For example, `a "b ""c"" d"x` gives three arguments: "a", `b "c" d` and "x", because text right
// after the closing quote starts a new one.
void SplitArgsInto(std::string_view value, std::vector<std::string>& args) {
    std::size_t count = 0;
    std::size_t i = 0;
    const std::size_t end = value.size();
    while (true) {
        while (i < end && IsSeparator(value[i])) {
            ++i;
        }
        if (i >= end) {
            break;
        }
        // Strings left from an earlier call are reused, so a new one is added only when this value
        // has more arguments than any value before it.
        if (count == args.size()) {
            args.emplace_back();
        }
        std::string& arg = args[count++];
        arg.clear();
        if (value[i] == '"') {
            ++i;
            // A quote that is never closed makes the argument run to the end of the value.
            while (i < end) {
                if (value[i] == '"') {
                    if (i + 1 < end && value[i + 1] == '"') {
                        arg += '"';
                        i += 2;
                        continue;
                    }
                    ++i; // the closing quote
                    break;
                }
                arg += value[i++];
            }
        } else {
            const std::size_t start = i;
            while (i < end && !IsSeparator(value[i])) {
                ++i;
            }
            arg.assign(value.substr(start, i - start));
        }
    }
    // This drops the strings left over from a longer earlier value.
    args.resize(count);
}

bool NeedsQuotes(std::string_view text) {
    if (text.empty() || text.front() == '"') {
        return true;
    }
    for (const char c : text) {
        if (IsSeparator(c)) {
            return true;
        }
    }
    return false;
}

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

std::string ArgText(std::string_view text) {
    return NeedsQuotes(text) ? Quoted(text) : std::string(text);
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = LowerCase(c);
    }
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = FoldCase(c);
    }
    return out;
}

std::string StripTrailingBackslash(std::string_view path) {
    std::string text(path);
    // Only a three-character text with ":" second counts as a drive root, so "C:\\" stays as it is
    // while "C:\\DIR\\" loses its last backslash.
    const bool driveRoot = text.size() == 3 && text[1] == ':';
    if (text.size() > 1 && text.back() == '\\' && !driveRoot) {
        text.pop_back();
    }
    return text;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127;
    });
}

const char* LineBreakingByte(std::string_view text) {
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            return "a line end";
        }
        if (c == '\0') {
            return "a zero byte";
        }
    }
    return nullptr;
}

bool IsDosNameChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("$%'-_@{}~`!#()&^").find(c) != std::string_view::npos;
}

bool IsDosName(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) {
        return false;
    }
    // A name ending in a dot, such as "SETUP.", is refused. A second dot ends up in the extension,
    // where it fails the character test.
    if (dot != std::string_view::npos && extension.empty()) {
        return false;
    }
    for (const char c : base) {
        if (!IsDosNameChar(c)) {
            return false;
        }
    }
    for (const char c : extension) {
        if (!IsDosNameChar(c)) {
            return false;
        }
    }
    return true;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) {
        out.append(width - out.size(), ' ');
    }
    return out;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    std::string out;
    if (text.size() < width) {
        out.assign(width - text.size(), ' ');
    }
    out += text;
    return out;
}

} // namespace qs::script_values
