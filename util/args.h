// Splitting texts into fields and into blank-separated, quote-aware arguments, and the
// argument lists built from them (script list entries, command lines). The walkers read a
// text up to its first NUL and never change it; each walk keeps its own cursor.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Fields between single delimiter characters; empty fields count ("a,,b" gives a, "", b;
// "a," gives a, ""; "" gives nothing). The delimiter may change from call to call.
class FieldWalker {
public:
    explicit FieldWalker(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}
    std::optional<std::string_view> Next(char delimiter);
    std::optional<std::string_view> NextField(char delimiter) { return Next(delimiter); }

private:
    std::string_view text_;
    std::size_t cursor_ = 0;
    std::size_t fieldEnd_ = 0;
    bool started_ = false;
};

// Arguments separated by characters of code 32 or less. An argument that starts with (or
// contains) a double quote is quoted: it runs from the character after its first one to the
// next double quote, blanks included (to the end when there is none); "" is an empty
// argument; a doubled quote is no escape; text right after a closing quote starts the next
// argument.
class ArgWalker {
public:
    explicit ArgWalker(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}
    std::optional<std::string_view> Next();
    std::optional<std::string_view> NextArg() { return Next(); }

private:
    std::string_view text_;
    std::size_t cursor_ = 0;
    std::size_t argEnd_ = 0;
    bool started_ = false;
};

// Number of arguments ArgWalker finds.
int CountArgs(std::string_view text);

// The arguments of a text, each an owned copy; an empty argument holds no text and reads as
// the empty text.
class ArgList {
public:
    ArgList() = default;
    explicit ArgList(std::vector<std::optional<std::string>> args) : args_(std::move(args)) {}

    int Count() const { return static_cast<int>(args_.size()); }
    bool Empty() const { return args_.empty(); }
    // The text of argument i; empty for no text and for an index outside the list.
    std::string_view Text(int index) const;
    bool HasText(int index) const;
    void Clear() { args_.clear(); }

private:
    std::vector<std::optional<std::string>> args_;
};

// True and the arguments when the text has at least one; false and an empty list otherwise.
bool MakeArgList(std::string_view text, ArgList& list);
inline void FreeArgList(ArgList& list) {
    list.Clear();
}
// Index of the first argument equal to text ignoring case, or -1.
int FindArg(const ArgList& list, std::string_view text);
// Index of the first argument whose first `length` characters equal those of text ignoring
// case (the end of either text takes part, as with strnicmp), or -1.
int FindArgPrefix(const ArgList& list, std::string_view text, std::size_t length);
// "/" + name: exact, or as a prefix when `prefix` is set (/Q then also finds /QUIET).
// Index or -1.
int HasSwitch(const ArgList& list, std::string_view name, bool prefix);
// The first argument starting "/" + name + ":" (ignoring case): its text after that prefix
// goes to `value`; index, or -1 with `value` untouched.
int GetSwitchValue(const ArgList& list, std::string_view name, std::string& value);

// Argument 0 is the program's full path; the rest are the arguments the host passed, as they
// came (the host has split the command line already).
ArgList CommandLineArgs(std::string_view programPath, const std::vector<std::string>& tail);
// The same from an unsplit command-line tail, split like any other argument text.
ArgList CommandLineArgsFromTail(std::string_view programPath, std::string_view tail);
// The running program's full path (the host's record of it, else argv[0] made absolute).
std::string ProgramPath(const char* argv0);

} // namespace qs
