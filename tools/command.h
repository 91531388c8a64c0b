// The commands of quill as one table (command_table.cpp) that drives the parsing of a call and
// the help texts (a test holds the manual page to them), and the parsed call a command's
// function receives.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

// Exit status of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the operation failed or found problems
inline constexpr int kExitUsage = 2;  // a wrong call

struct OptionSpec {
    const char* name;            // long form without dashes: "output"
    char shortName = 0;          // 'o' for -o, or 0
    const char* value = nullptr; // what the value stands for ("FILE"); null for a flag
    const char* help = "";       // one line
    bool required = false;       // the call must give it
    bool repeatable = false;     // may be given more than once, in order
};

class Call;
using CommandFn = int (*)(const Call& call);

struct CommandSpec {
    const char* name;     // "arcv"
    const char* sub;      // "extract", or null for a command without subcommands
    const char* operands; // the words after the options: "ARCHIVE OUT", "[IN [OUT]]"
    std::size_t minOperands;
    std::size_t maxOperands;
    const char* description; // sentences; each line of it is one line of help
    std::vector<OptionSpec> options;
    CommandFn run;
};

// Every command in the order help lists them.
const std::vector<CommandSpec>& Commands();

// The words that name the command in messages: "check", "arcv info".
std::string CommandName(const CommandSpec& spec);

// The command name closest to a mistyped `word` ("chek": "check"), or empty when none is near.
std::string ClosestCommand(std::string_view word);

// "quill arcv extract [--next VOLUME]... ARCHIVE OUT": the synopsis built from the table.
std::string UsageLine(const CommandSpec& spec);

// A call as parsed against its command's table entry.
class Call {
public:
    Call(const CommandSpec& spec, std::vector<std::string> operands,
         std::vector<std::pair<std::string, std::string>> options)
        : spec_(spec), operands_(std::move(operands)), options_(std::move(options)) {}

    const CommandSpec& Spec() const { return spec_; }
    const char* Name() const { return spec_.name; }
    // With the subcommand: "arcv info".
    std::string FullName() const { return CommandName(spec_); }
    const std::vector<std::string>& Operands() const { return operands_; }
    // The operand at `index`, or `fallback` when the call has fewer.
    std::string Operand(std::size_t index, std::string_view fallback = {}) const {
        return index < operands_.size() ? operands_[index] : std::string(fallback);
    }
    bool Has(std::string_view option) const;
    // The value of an option given once, or empty.
    std::string Value(std::string_view option) const;
    // Every value of a repeatable option, in order.
    std::vector<std::string> Values(std::string_view option) const;

private:
    const CommandSpec& spec_;
    std::vector<std::string> operands_;
    std::vector<std::pair<std::string, std::string>> options_; // long name, value ("" for flags)
};

// Parses the words after the command (and subcommand) name. On a wrong call: false, with the
// reason in `error`. `help` is set when --help or -h was given (the rest is then not checked).
bool ParseCall(const CommandSpec& spec, const std::vector<std::string>& words,
               std::vector<std::string>& operands,
               std::vector<std::pair<std::string, std::string>>& options, bool& help,
               std::string& error);

// The list of every command, and the usage, description and options of the given ones.
void PrintOverview(std::FILE* out);
void PrintCommandHelp(std::FILE* out, const std::vector<const CommandSpec*>& specs);

} // namespace quill
