/*
 * Formats by walking the format text once, copying plain characters and turning each '%' into a
 * Spec (flags, width, precision, size) that one of three formatters applies to the next argument.
 * Arguments are consumed in order by take, which yields nullptr once they run out, and each
 * formatter reads nullptr as 0, the empty text or NUL. All three end in Pad, which fills the field
 * with spaces before the body or, with '-', after it.
 */
#include "util/format.h"

namespace qs {

namespace {

// hasPrecision is kept apart from precision because "%.0d" of 0 prints nothing while "%d" of 0
// prints "0".
struct Spec {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    std::size_t width = 0;
    bool hasPrecision = false;
    std::size_t precision = 0;
    bool shortSize = false;
};

// Digit counts and widths beyond this are not formats anyone writes; the cap keeps a hostile
// format from asking for gigabytes.
constexpr std::size_t kMaxField = 4096;

// Consumes every digit at i and leaves i after them; with no digit it returns 0 and i stays put.
// Clamping at each step keeps the value from overflowing, so "%99999999d" gets width 4096 and
// still skips all eight digits.
std::size_t ReadCount(std::string_view format, std::size_t& i) {
    std::size_t value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + static_cast<std::size_t>(format[i] - '0');
        if (value > kMaxField) {
            value = kMaxField;
        }
        ++i;
    }
    return value;
}

// Never truncates: a body longer than the width is written whole.
void Pad(std::string& out, std::string_view body, const Spec& spec) {
    const std::size_t fill = spec.width > body.size() ? spec.width - body.size() : 0;
    if (spec.left) {
        out += body;
        out.append(fill, ' ');
    } else {
        out.append(fill, ' ');
        out += body;
    }
}

void FormatNumber(std::string& out, const FormatArg* arg, char type, const Spec& spec) {
    // The 64-bit argument is narrowed by conversion: "%hd" of 0xFFFF gives -1, of 65536 gives 0.
    const std::int64_t raw = (arg != nullptr && !arg->IsText()) ? arg->Number() : 0;
    bool negative = false;
    std::uint32_t magnitude = 0;
    if (type == 'd' || type == 'i') {
        const std::int32_t value =
            spec.shortSize ? static_cast<std::int16_t>(raw) : static_cast<std::int32_t>(raw);
        negative = value < 0;
        // Negated in unsigned arithmetic, so INT32_MIN gives 2147483648 without signed overflow.
        magnitude =
            negative ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    } else {
        magnitude =
            spec.shortSize ? static_cast<std::uint16_t>(raw) : static_cast<std::uint32_t>(raw);
    }

    std::string digits;
    const bool hex = type == 'x' || type == 'X';
    const char* alphabet = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    const std::uint32_t base = hex ? 16 : 10;
    // Digits are produced least significant first and inserted at the front; a magnitude of 0
    // yields none.
    for (std::uint32_t v = magnitude; v != 0; v /= base) {
        digits.insert(digits.begin(), alphabet[v % base]);
    }
    // Precision is a minimum digit count: "%.3x" of 10 gives "00a"; with precision 0 a zero value
    // stays empty.
    if (spec.hasPrecision) {
        if (digits.size() < spec.precision) {
            digits.insert(0, spec.precision - digits.size(), '0');
        }
    } else if (digits.empty()) {
        digits = "0";
    }

    std::string prefix;
    if (negative) {
        prefix = "-";
    } else if (hex && spec.alternate && magnitude != 0) {
        prefix = type == 'X' ? "0X" : "0x";
    }
    // Zero fill goes between prefix and digits: "%06d" of -42 uses 3 of 6 places, inserts 3 zeros
    // and gives "-00042". It is ignored with '-' or a precision.
    if (spec.zero && !spec.left && !spec.hasPrecision) {
        const std::size_t used = prefix.size() + digits.size();
        if (spec.width > used) {
            digits.insert(0, spec.width - used, '0');
        }
    }
    Pad(out, prefix + digits, spec);
}

void FormatString(std::string& out, const FormatArg* arg, const Spec& spec) {
    std::string number;
    std::string_view text;
    if (arg != nullptr && arg->IsText()) {
        text = arg->Text();
        // Cut at the first NUL because a view taken from a std::string may hold one. A number
        // given to %s keeps its full 64-bit value, unlike %d.
        text = text.substr(0, text.find('\0'));
    } else if (arg != nullptr) {
        number = std::to_string(arg->Number());
        text = number;
    }
    // "%.3s" of "abcdef" gives "abc".
    if (spec.hasPrecision && text.size() > spec.precision) {
        text = text.substr(0, spec.precision);
    }
    Pad(out, text, spec);
}

void FormatChar(std::string& out, const FormatArg* arg, const Spec& spec) {
    char c = '\0';
    if (arg != nullptr && arg->IsText()) {
        // An empty text gives NUL, which is still written as one character; a number keeps its low
        // 8 bits, so 321 gives 'A'.
        c = arg->Text().empty() ? '\0' : arg->Text().front();
    } else if (arg != nullptr) {
        c = static_cast<char>(static_cast<unsigned char>(arg->Number()));
    }
    Pad(out, std::string_view(&c, 1), spec);
}

} // namespace

std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t next = 0;
    // Only d, i, u, x, X, s, S, c and C consume an argument; "%%" does not, and arguments left
    // over are ignored.
    const auto take = [&]() -> const FormatArg* {
        return next < args.size() ? &args[next++] : nullptr;
    };
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        Spec spec;
        // Flags may come in any order and repeat; the loop stops at the first other character, so
        // a '0' after a width digit belongs to the width.
        for (; i < format.size(); ++i) {
            if (format[i] == '-') {
                spec.left = true;
            } else if (format[i] == '0') {
                spec.zero = true;
            } else if (format[i] == '#') {
                spec.alternate = true;
            } else {
                break;
            }
        }
        spec.width = ReadCount(format, i);
        if (i < format.size() && format[i] == '.') {
            ++i;
            spec.hasPrecision = true;
            spec.precision = ReadCount(format, i);
        }
        // 'l' is consumed and has no effect; only 'h' changes the conversion.
        if (i < format.size() && (format[i] == 'l' || format[i] == 'L')) {
            ++i;
        } else if (i < format.size() && (format[i] == 'h' || format[i] == 'H')) {
            spec.shortSize = true;
            ++i;
        }
        // "abc%5" gives "abc".
        if (i >= format.size()) {
            break; // a format that ends inside a conversion formats nothing more
        }
        const char type = format[i++];
        switch (type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            FormatNumber(out, take(), type, spec);
            break;
        case 's':
        case 'S':
            FormatString(out, take(), spec);
            break;
        case 'c':
        case 'C':
            FormatChar(out, take(), spec);
            break;
        default:
            out += type; // "%%" and unknown types copy the character
            break;
        }
    }
    return out;
}

} // namespace qs
