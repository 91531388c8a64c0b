// printf-style formatting with the grammar of the Windows wvsprintf routine, type-safe:
// arguments are collected as numbers or texts instead of being pushed into a raw area.
//
//   %[-][0][#][width][.precision][l|h]type   type: d i u x X c s, anything else is copied
//
// "%d" and "%i" take the argument's signed 32-bit value, "%u", "%x", "%X" its unsigned 32-bit
// value ("l" changes nothing, as Windows longs are 32 bits; "h" cuts to 16 bits); "%c" one
// character; "%s" a text up to its first NUL (a null pointer reads as the empty text). A
// number conversion given a text formats 0, "%s" given a number formats it in decimal, and a
// missing argument is 0 or the empty text, so a wrong call never reads beyond its arguments.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qs {

class FormatArg {
public:
    template <std::integral T>
    FormatArg(T value) : number_(static_cast<std::int64_t>(value)) {} // NOLINT: implicit
    FormatArg(const char* text)                                       // NOLINT: implicit on purpose
        : text_(text == nullptr ? std::string_view{} : std::string_view(text)), isText_(true) {}
    FormatArg(std::string_view text) : text_(text), isText_(true) {}   // NOLINT
    FormatArg(const std::string& text) : text_(text), isText_(true) {} // NOLINT

    bool IsText() const { return isText_; }
    std::int64_t Number() const { return number_; }
    std::string_view Text() const { return text_; }

private:
    std::int64_t number_ = 0;
    std::string_view text_;
    bool isText_ = false;
};

std::string FormatTextArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string FormatText(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatTextArgs(format, list);
}

} // namespace qs
