/*
 * Turns a LoadProblem into one readable line: the section, the entry number and key when present,
 * the escaped detail, and a suffix saying what became of the entry. Visible escapes control bytes,
 * so a key or detail holding a line break or other control byte cannot split or garble the line.
 */
#include "project/observer.h"

namespace qs {

namespace {

// Control characters as C-style escapes; everything else as it is.
std::string Visible(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Only a guess: each escape adds one to three characters beyond the byte it replaces.
    out.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (code < 32 || code == 127) {
            out += "\\x";
            out += kHex[code >> 4];
            out += kHex[code & 15U];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string DescribeProblem(const LoadProblem& problem) {
    std::string text = "[" + problem.section + "]";
    // Entry 0 stands for the section as a whole, so the key then follows the bracket directly:
    // "[FILES] setup.exe: ...".
    if (problem.entry > 0) {
        text += " entry " + std::to_string(problem.entry);
        if (!problem.key.empty()) {
            text += " (" + Visible(problem.key) + ")";
        }
    } else if (!problem.key.empty()) {
        text += " " + Visible(problem.key);
    }
    text += ": ";
    text += Visible(problem.detail);
    switch (problem.kind) {
    case LoadProblemKind::WrongVersion:
        text += "; the script was not loaded";
        break;
    case LoadProblemKind::ComponentBeyondLimit:
    case LoadProblemKind::PmItemBeyondLimit:
        text += "; ignored";
        break;
    case LoadProblemKind::FileValueCount:
    case LoadProblemKind::IniItemSkipped:
    case LoadProblemKind::PmItemSkipped:
        text += "; skipped";
        break;
    case LoadProblemKind::UnknownComponent:
        text += "; read as no component";
        break;
    case LoadProblemKind::DiskOutOfRange:
    case LoadProblemKind::DirectoryOutOfRange:
    case LoadProblemKind::SourceNameNotDos:
    case LoadProblemKind::DuplicateFileKey:
        // These kinds add no suffix; the detail alone tells what was found.
        break;
    case LoadProblemKind::DirectoryTextChanges:
        text += "; the next save and load change it again";
        break;
    case LoadProblemKind::TextCut:
        text += "; cut to 255 characters";
        break;
    case LoadProblemKind::NumberChanged:
        // The detail already says how the number was read.
        break;
    case LoadProblemKind::KeyNotReadable:
    case LoadProblemKind::LineBreakingByte:
        text += "; the script cannot be saved";
        break;
    }
    return text;
}

} // namespace qs
