#include "project/script_values.h"

#include <limits>

namespace qs::script_values {

namespace {

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::vector<std::string> SplitArgs(std::string_view value) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t end = value.size();
    while (true) {
        while (i < end && IsSeparator(value[i])) {
            ++i;
        }
        if (i >= end) {
            break;
        }
        std::string arg;
        if (value[i] == '"') {
            ++i;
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
        args.push_back(std::move(arg));
    }
    return args;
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

std::int32_t TextToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) {
        ++i;
    }
    if (i >= text.size()) {
        return 0;
    }
    const int base = hex ? 16 : 10;
    // Magnitude limit: 2^31 for negative values, 2^31 - 1 otherwise.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0 || digit >= base) {
            return 0;
        }
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit) {
            return 0;
        }
    }
    const auto signedValue =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(signedValue);
}

bool ParseBool(std::string_view text, bool fallback) {
    if (text == "1" || EqualsNoCase(text, "TRUE") || EqualsNoCase(text, "YES")) {
        return true;
    }
    if (text == "0" || EqualsNoCase(text, "FALSE") || EqualsNoCase(text, "NO")) {
        return false;
    }
    return fallback;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) {
            return false;
        }
    }
    return true;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Lower(c);
    }
    return out;
}

std::string ToUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = Upper(c);
    }
    return out;
}

std::string StripTrailingBackslash(std::string_view path) {
    if (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':')) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

bool IsDosName(std::string_view name) {
    const auto isNameChar = [](char c) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return true;
        }
        return std::string_view("$%'-_@{}~`!#()&^").find(c) != std::string_view::npos;
    };
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) {
        return false;
    }
    if (dot != std::string_view::npos && extension.empty()) {
        return false;
    }
    for (const char c : base) {
        if (!isNameChar(c)) {
            return false;
        }
    }
    for (const char c : extension) {
        if (!isNameChar(c)) {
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
