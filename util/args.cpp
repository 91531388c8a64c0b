/*
 * Splits text into delimited fields and blank-separated arguments, and looks up slash switches
 * among arguments. FieldWalker and ArgWalker are cursors over one text: each Next resumes one
 * character after the end of the previous piece, and each piece it returns is a view into that
 * text. MakeArgList, CommandLineArgs and CommandLineArgsFromTail turn walked or given arguments
 * into an ArgList in which an empty argument is stored as an absent entry. FindArg, FindArgPrefix,
 * HasSwitch and GetSwitchValue then search that list case-insensitively and return the first
 * matching index, or -1.
 */
#include "util/args.h"

#include "platform/system.h"
#include "util/text.h"

#include <cstdlib>
#include <system_error>

namespace qs {

namespace {

bool IsSpace(char c) {
    // Every byte up to 32 counts as a blank: space, tab, NUL and every other control character
    // alike.
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::optional<std::string_view> FieldWalker::Next(char delimiter) {
    if (!started_) {
        started_ = true;
        cursor_ = 0;
        // Empty text yields no field at all, while "a," yields "a" and then an empty field before
        // ending.
        if (text_.empty()) {
            fieldEnd_ = 0;
            return std::nullopt;
        }
    } else {
        cursor_ = fieldEnd_;
        // Once a field has ended at the text's end, there is nothing after it, so the walk stops.
        if (cursor_ >= text_.size()) {
            return std::nullopt;
        }
        ++cursor_; // over the delimiter that ended the last field
    }
    const auto found = text_.find(delimiter, cursor_);
    fieldEnd_ = found == std::string_view::npos ? text_.size() : found;
    return text_.substr(cursor_, fieldEnd_ - cursor_);
}

std::optional<std::string_view> ArgWalker::Next() {
    if (!started_) {
        started_ = true;
        cursor_ = 0;
    } else {
        cursor_ = argEnd_;
        if (cursor_ >= text_.size()) {
            return std::nullopt;
        }
        ++cursor_; // over the character that ended the last argument
    }
    while (cursor_ < text_.size() && IsSpace(text_[cursor_])) {
        ++cursor_;
    }
    // Trailing blanks yield no further argument.
    if (cursor_ >= text_.size()) {
        argEnd_ = text_.size();
        return std::nullopt;
    }
    for (std::size_t scan = cursor_; scan < text_.size(); ++scan) {
        const char c = text_[scan];
        if (IsSpace(c)) {
            argEnd_ = scan;
            return text_.substr(cursor_, argEnd_ - cursor_);
        }
        if (c == '"') {
            // Quoted from one character after the argument's start up to the next quote.
            ++cursor_;
            // With `"a b" c`, the first argument is "a b" and the closing quote ends it; the next
            // call starts after the quote and returns "c". `""` gives an empty argument, and an
            // unclosed quote runs to the text's end.
            const auto close = text_.find('"', cursor_);
            argEnd_ = close == std::string_view::npos ? text_.size() : close;
            return text_.substr(cursor_, argEnd_ - cursor_);
        }
    }
    argEnd_ = text_.size();
    return text_.substr(cursor_);
}

// Empty quoted arguments count too: `a "" b` counts 3.
int CountArgs(std::string_view text) {
    ArgWalker walker(text);
    int count = 0;
    while (walker.Next()) {
        ++count;
    }
    return count;
}

std::string_view ArgList::Text(int index) const {
    // An index out of range and an absent entry both give an empty view, so only HasText tells
    // them from a given empty text.
    if (!HasText(index)) {
        return {};
    }
    return *args_[static_cast<std::size_t>(index)];
}

bool ArgList::HasText(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < args_.size() &&
           args_[static_cast<std::size_t>(index)].has_value();
}

bool MakeArgList(std::string_view text, ArgList& list) {
    std::vector<std::optional<std::string>> args;
    ArgWalker walker(text);
    while (const auto arg = walker.Next()) {
        if (arg->empty()) {
            // Empty arguments are stored as absent entries, which HasText reports as false.
            args.emplace_back(std::nullopt);
        } else {
            args.emplace_back(std::string(*arg));
        }
    }
    list = ArgList(std::move(args));
    return !list.Empty();
}

int FindArg(const ArgList& list, std::string_view text) {
    for (int i = 0; i < list.Count(); ++i) {
        // The first match in list order wins.
        if (EqualsIgnoreCase(list.Text(i), text)) {
            return i;
        }
    }
    return -1;
}

// Compares only the first `length` characters, reading past either string's end as '\0'. Text
// "/f:" with length 3 matches "/F:x.txt" but not "/f", since '\0' differs from ':'.
int FindArgPrefix(const ArgList& list, std::string_view text, std::size_t length) {
    for (int i = 0; i < list.Count(); ++i) {
        const std::string_view arg = list.Text(i);
        bool same = true;
        for (std::size_t k = 0; k < length; ++k) {
            const char a = k < arg.size() ? arg[k] : '\0';
            const char b = k < text.size() ? text[k] : '\0';
            if (FoldCase(a) != FoldCase(b)) {
                same = false;
                break;
            }
            if (a == '\0') {
                // Both strings ended within `length` characters, so the rest of the comparison is
                // skipped and counts as equal.
                break; // both ended together
            }
        }
        if (same) {
            return i;
        }
    }
    return -1;
}

int HasSwitch(const ArgList& list, std::string_view name, bool prefix) {
    const std::string wanted = "/" + std::string(name);
    // The result is an index, not a bool. Name "q" searches for "/q", and with `prefix` set
    // "/quiet" matches too, since only "/q" is compared.
    return prefix ? FindArgPrefix(list, wanted, wanted.size()) : FindArg(list, wanted);
}

int GetSwitchValue(const ArgList& list, std::string_view name, std::string& value) {
    const std::string wanted = "/" + std::string(name) + ":";
    // "/OUT:a.inf" found for name "out" gives the value "a.inf". When no argument matches, `value`
    // keeps what it held.
    const int index = FindArgPrefix(list, wanted, wanted.size());
    if (index >= 0) {
        value = std::string(list.Text(index).substr(wanted.size()));
    }
    return index;
}

ArgList CommandLineArgs(std::string_view programPath, const std::vector<std::string>& tail) {
    std::vector<std::optional<std::string>> args;
    args.reserve(tail.size() + 1);
    // Index 0 is the program path, so the given arguments start at index 1.
    args.emplace_back(std::string(programPath));
    for (const auto& arg : tail) {
        if (arg.empty()) {
            args.emplace_back(std::nullopt);
        } else {
            args.emplace_back(arg);
        }
    }
    return ArgList(std::move(args));
}

ArgList CommandLineArgsFromTail(std::string_view programPath, std::string_view tail) {
    std::vector<std::optional<std::string>> args;
    args.emplace_back(std::string(programPath)); // whole, even with blanks in it
    // The tail is split by ArgWalker's blank and quote rules, whereas CommandLineArgs takes
    // arguments already split.
    ArgWalker walker(tail);
    while (const auto arg = walker.Next()) {
        if (arg->empty()) {
            args.emplace_back(std::nullopt);
        } else {
            args.emplace_back(std::string(*arg));
        }
    }
    return ArgList(std::move(args));
}

std::string ProgramPath(const char* argv0) {
    return platform::HostProgramPath(argv0);
}

} // namespace qs
