/*
 * Derives DOS names from file names: the archive name of a compressed file, and an 8.3 name that
 * avoids names already taken. Both work on the text alone. MakeDosName keeps only the letters a
 * DOS name accepts, lower-cased. It falls back to a numbered "~N" tail whenever the plain form is
 * taken, invalid or differs from the name it came from.
 */
#include "layout/dos_names.h"

#include "project/script_values.h"

namespace qs::layout {

namespace {

// Keeps at most `most` characters a DOS name may hold, skipping the others rather than replacing
// them, then lower-cases the result: "My File" with most 8 gives "myfile".
std::string DosLetters(std::string_view text, std::size_t most) {
    std::string out;
    for (const char c : text) {
        if (out.size() == most) {
            break;
        }
        if (script_values::IsDosNameChar(c)) {
            out += c;
        }
    }
    return script_values::ToLowerAscii(out);
}

} // namespace

std::string ArchiveNameFor(std::string_view name) {
    std::string out(name);
    const auto dot = out.rfind('.');
    if (dot == std::string::npos) {
        return out + "._";
    }
    // A name ending in a dot, such as "readme.", becomes "readme._".
    if (dot + 1 == out.size()) {
        return out + "_";
    }
    out.back() = '_';
    return out;
}

std::string MakeDosName(std::string_view name, const std::set<std::string>& taken) {
    const auto dot = name.rfind('.');
    // A leading dot, as in ".profile", does not start an extension, so the whole name becomes the
    // base.
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    std::string base = DosLetters(hasExtension ? name.substr(0, dot) : name, 8);
    const std::string extension = hasExtension ? DosLetters(name.substr(dot + 1), 3) : "";
    if (base.empty()) {
        base = "file";
    }
    const auto join = [&](const std::string& b) {
        return extension.empty() ? b : b + "." + extension;
    };
    std::string plain = join(base);
    // The plain form is used only when it equals the lower-cased original, so any name that lost
    // letters or was cut gets a tail; "Readme.TXT" stays "readme.txt".
    if (script_values::IsDosName(plain) && taken.count(plain) == 0 &&
        plain == script_values::ToLowerAscii(name)) {
        return plain;
    }
    for (int n = 1;; ++n) {
        const std::string suffix = "~" + std::to_string(n);
        // The base is cut to make room for the tail: "longfilename.txt" tries "longfi~1.txt", then
        // "longfi~2.txt", and from n = 10 keeps five letters; a shorter base is kept whole.
        std::string candidate = join(base.substr(0, 8 - suffix.size()) + suffix);
        if (taken.count(candidate) == 0) {
            return candidate;
        }
    }
}

} // namespace qs::layout
