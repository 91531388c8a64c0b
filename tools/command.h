// Subcommands of quill register themselves here, one file each.
#pragma once

#include <string>
#include <vector>

namespace quill {

// Exit status of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the operation failed or found problems
inline constexpr int kExitUsage = 2;  // a wrong call

using Args = std::vector<std::string>; // the words after the subcommand's name
using CommandFn = int (*)(const Args& args);

struct Command {
    const char* name;
    const char* usage;   // one or more lines, shown by --help
    CommandFn run;
};

// Registers a command; used through a static Registration object in each command's file.
void RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

struct Registration {
    explicit Registration(const Command& command) { RegisterCommand(command); }
};

// Prints "quill <command>: <message>" on standard error and returns `status`.
int Fail(const std::string& command, const std::string& message, int status = kExitFailed);

} // namespace quill
