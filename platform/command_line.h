// Command lines in the two forms hosts hand to programs: separate arguments, or one text that
// the started program splits itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qs::platform {

// A program's command line in both forms: the arguments one by one (arguments[0] names the
// program) and the whole line as one text, the program's token first. A host whose programs
// receive separate arguments starts `arguments`; a host whose programs receive one line
// (Windows) starts arguments[0] with `line` exactly as written, every blank and quote kept.
// An empty `line` is built from `arguments`, each quoted so that it splits back the same.
struct CommandLine {
    std::vector<std::string> arguments;
    std::string line;
};

// What follows the program's token in a one-text command line, the blanks after the token
// skipped: a token that begins with a double quote ends at the next one (a name has no quotes
// of its own to escape), any other at the first blank or control character.
std::string_view CommandTail(std::string_view line);

// This program's own command line after its name, exactly as it was received, on a host that
// hands programs one line. A host that hands them separate arguments keeps no such text:
// `arguments` (those after the program's name) joined by single blanks stand in.
std::string OwnCommandTail(const std::vector<std::string>& arguments);

// This program's arguments, its own name first, in UTF-8. `argc` and `argv` are main's; a host
// that hands programs one UTF-16 line (Windows) splits that line itself, so that names outside
// the local code page arrive whole.
std::vector<std::string> OwnArguments(int argc, char** argv);

// True on a host that hands programs one command line and lets each split it (Windows).
bool ProgramsReceiveOneLine();

// True where the host matches command names without regard to case (Windows).
bool CommandNamesIgnoreCase();

} // namespace qs::platform
