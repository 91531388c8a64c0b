// quill's messages: one style for every failure, escaped texts.
#include "tools/report.h"

#include "archive/arcv.h"
#include "platform/file.h"
#include "platform/path.h"
#include "util/fileio.h"
#include "util/status.h"

#include <cstdio>

namespace quill {

// Bytes from 0x20 up, except DEL, pass through unchanged, including bytes above 0x7F. For example,
// ESC (0x1B) becomes "\x1B" and a tab becomes "\t".
std::string Printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Reserving the input length covers text without escapes; each escape only grows the result.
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
            // High nibble then low nibble, upper-case: byte 0x7F gives "\x7F".
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0x0F];
            break;
        }
    }
    return out;
}

std::string Named(std::string_view path, bool output) {
    // "-" is named by direction; the default `output` of false makes it standard input.
    if (path == "-") {
        return output ? "standard output" : "standard input";
    }
    return std::string(path);
}

int Fail(std::string_view command, std::string_view path, std::string_view reason,
         std::string_view hint) {
    // The line is built whole and escaped as a whole, so a control character in the command, path,
    // reason or hint cannot start a line of its own.
    std::string line = "quill";
    if (!command.empty()) {
        line += ' ';
        line += command;
    }
    line += ": ";
    if (!path.empty()) {
        line += qs::platform::HostSpelling(path);
        line += ": ";
    }
    line += reason;
    if (!hint.empty()) {
        line += " (";
        line += hint;
        line += ")";
    }
    std::fprintf(stderr, "%s\n", Printable(line).c_str());
    // Returning kExitFailed lets callers write `return Fail(...)`.
    return kExitFailed;
}

int Fail(const CommandCall& call, std::string_view path, std::string_view reason,
         std::string_view hint) {
    return Fail(call.FullName(), path, reason, hint);
}

int WrongCall(const CommandSpec& spec, std::string_view message) {
    const std::string name = CommandName(spec);
    // Fail's own kExitFailed is discarded, because a wrong call exits with kExitUsage.
    Fail(name, {}, message, "see quill help " + name);
    return kExitUsage;
}

void PrintLine(std::string_view text) {
    std::printf("%s\n", Printable(text).c_str());
}

std::string DosReason(int code) {
    return qs::DescribeDosError(code);
}

std::string PathReason(std::string_view path, int code) {
    // Only access-denied and path-not-found are reworded, and only for a real path (not empty and
    // not "-"), by looking at what exists there.
    if ((code == qs::DosError::kAccessDenied || code == qs::DosError::kPathNotFound) &&
        !path.empty() && path != "-") {
        qs::platform::HostFileInfo info;
        // If the stat fails or nothing exists at the path, the plain DOS reason stands.
        if (qs::platform::HostStat(std::string(path).c_str(), info).ok() && info.exists) {
            if (code == qs::DosError::kAccessDenied && info.isDirectory) {
                return "is a directory";
            }
            if (code == qs::DosError::kPathNotFound && !info.isDirectory) {
                return "not a directory";
            }
        }
    }
    return DosReason(code);
}

std::string ArcvReason(int code, std::string_view path) {
    // Codes 1 to 499, except the size mismatch, are read as DOS codes about `path`. Every other
    // code, 902 for example, gets the archive's own description.
    if (code > 0 && code < 500 && code != qs::kArcvSizeMismatch) {
        return PathReason(path, code);
    }
    return qs::DescribeArcvResult(code);
}

} // namespace quill
