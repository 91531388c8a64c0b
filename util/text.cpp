/*
 * Blank trimming, ASCII-only case folding and lenient parsing of integers and booleans, where
 * parsing stops at the first NUL and bad input gives a default rather than an error.
 */
#include "util/text.h"

#include <limits>

namespace qs {

bool ReplaceFirst(std::string& text, std::string_view pattern, std::string_view replacement) {
    const auto at = text.find(pattern);
    if (at == std::string::npos) {
        return false;
    }
    text.replace(at, pattern.size(), replacement);
    return true;
}

std::string& ReplaceChar(std::string& text, char from, char to) {
    for (char& c : text) {
        if (c == from) {
            c = to;
        }
    }
    return text;
}

// The result views the caller's text and lives only as long as it; an empty or all-blank text
// gives an empty view.
std::string_view TrimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string& TrimBlanks(std::string& text) {
    // Trailing blanks go first; for an all-blank text last is npos and everything is erased, after
    // which erase(0, npos) on the empty text does nothing.
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

char FoldCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowerCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths must match first; since only a to z fold, bytes above 127 must be equal exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::string IntToText(std::int32_t value) {
    return std::to_string(value);
}

std::int32_t TextToInt(std::string_view text) {
    // Anything after a NUL is ignored, so "12\0x" reads as 12.
    text = UpToNul(text);
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    // The "$" comes after the sign: "-$1F" gives -31, while "$-1F" gives 0 because '-' is not a
    // digit.
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    // A sign or "$" with nothing after it also gives 0.
    if (i == text.size()) {
        return 0; // no digits at all
    }
    // The magnitude may reach 2^31 only for a negative value.
    const std::uint64_t limit =
        negative ? std::uint64_t{1} << 31 : std::uint64_t{std::numeric_limits<std::int32_t>::max()};
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return 0;
        }
        magnitude = magnitude * base + digit;
        // Checked after every digit, so the magnitude never grows far enough to overflow 64 bits;
        // "-2147483648" reaches exactly 2^31 and is allowed, "2147483648" exceeds the positive
        // limit and gives 0.
        if (magnitude > limit) {
            return 0;
        }
    }
    if (negative) {
        // Negating in 64 bits turns a magnitude of 2^31 into the lowest int32 without a signed
        // overflow.
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    return static_cast<std::int32_t>(magnitude);
}

bool ParseBool(std::string_view text, bool fallback) {
    text = UpToNul(text);
    // Words must match whole after the NUL cut: " yes" with a blank gives the fallback.
    if (text == "1" || EqualsIgnoreCase(text, "TRUE") || EqualsIgnoreCase(text, "YES")) {
        return true;
    }
    if (text == "0" || EqualsIgnoreCase(text, "FALSE") || EqualsIgnoreCase(text, "NO")) {
        return false;
    }
    return fallback;
}

} // namespace qs
