// quill's messages: one style for every failure, escaped texts.
#include "tools/report.h"

#include "archive/arcv.h"
#include "util/fileio.h"
#include "util/status.h"

#include <cstdio>

namespace quill {

std::string Printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
            break;
        }
    }
    return out;
}

std::string Named(std::string_view path, bool output) {
    if (path == "-") {
        return output ? "standard output" : "standard input";
    }
    return std::string(path);
}

int Fail(std::string_view command, std::string_view path, std::string_view reason,
         std::string_view hint) {
    std::string line = "quill";
    if (!command.empty()) {
        line += ' ';
        line += command;
    }
    line += ": ";
    if (!path.empty()) {
        line += path;
        line += ": ";
    }
    line += reason;
    if (!hint.empty()) {
        line += " (";
        line += hint;
        line += ")";
    }
    std::fprintf(stderr, "%s\n", Printable(line).c_str());
    return kExitFailed;
}

int WrongCall(const CommandSpec& spec, std::string_view message) {
    std::string help = "see quill help ";
    help += spec.name;
    if (spec.sub != nullptr) {
        help += ' ';
        help += spec.sub;
    }
    Fail(spec.name, {}, message, help);
    return kExitUsage;
}

void PrintLine(std::string_view text) {
    std::printf("%s\n", Printable(text).c_str());
}

std::string DosReason(int code) {
    return qs::DescribeDosError(code);
}

std::string ArcvReason(int code) {
    if (code > 0 && code < 500 && code != qs::kArcvSizeMismatch) {
        return DosReason(code);
    }
    return qs::DescribeArcvResult(code);
}

} // namespace quill
