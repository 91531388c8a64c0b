// The commands of quill as one table (command_table.cpp) that drives the parsing of a call and
// the help texts (a test holds the manual page to them), and the parsed call a command's
// function receives. Each command's entry and options sit beside its function (quill_*.cpp);
// the function names its options by the enumerators of the command's own option type, so it
// cannot read an option its command does not declare.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <span>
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

// The words after the command name, parsed against its table entry.
struct ParsedCall {
    std::vector<std::string> operands;
    // For each option of the entry, in table order: the values given, in order (a flag's is
    // empty); no values when the option was not given.
    std::vector<std::vector<std::string>> given;
    bool help = false; // --help or -h was given (the rest is then not checked)
    std::string error; // why the words are a wrong call; empty when they are not
    bool ok() const { return error.empty(); }
};

struct CommandSpec;
using CommandFn = int (*)(const CommandSpec& spec, const ParsedCall& call);

struct CommandSpec {
    const char* name;     // "arcv"
    const char* sub;      // "extract", or null for a command without subcommands
    const char* operands; // the words after the options: "ARCHIVE OUT", "[IN [OUT]]"
    std::size_t minOperands;
    std::size_t maxOperands;
    const char* description; // sentences; each line of it is one line of help
    std::span<const OptionSpec> options;
    CommandFn run;
};

// Every command in the order help lists them.
std::span<const CommandSpec* const> Commands();

// The words that name the command in messages: "check", "arcv info".
std::string CommandName(const CommandSpec& spec);

// The command name closest to a mistyped `word` ("chek": "check"), or empty when none is near.
std::string ClosestCommand(std::string_view word);

// "quill arcv extract [--next VOLUME]... ARCHIVE OUT": the synopsis built from the table.
std::string UsageLine(const CommandSpec& spec);

// Parses the words after the command (and subcommand) name.
ParsedCall ParseCall(const CommandSpec& spec, const std::vector<std::string>& words);

// The list of every command, and the usage, description and options of the given ones.
void PrintOverview(std::FILE* out);
void PrintCommandHelp(std::FILE* out, const std::vector<const CommandSpec*>& specs);

// What every command's function may ask of its call, whatever its options.
class CommandCall {
public:
    CommandCall(const CommandSpec& spec, const ParsedCall& parsed) : spec_(spec), call_(parsed) {}

    const CommandSpec& Spec() const { return spec_; }
    const char* Name() const { return spec_.name; }
    // With the subcommand: "arcv info".
    std::string FullName() const { return CommandName(spec_); }
    const std::vector<std::string>& Operands() const { return call_.operands; }
    // The operand at `index`, or `fallback` when the call has fewer.
    std::string Operand(std::size_t index, std::string_view fallback = {}) const {
        return index < call_.operands.size() ? call_.operands[index] : std::string(fallback);
    }

protected:
    // The values of the option at `index` of the table (at: `Count` has no place).
    const std::vector<std::string>& Given(std::size_t index) const { return call_.given.at(index); }

private:
    const CommandSpec& spec_;
    const ParsedCall& call_;
};

// An option of a command whose options are named by the enumerators of `Id`.
template <typename Id>
struct Option {
    Id id;
    OptionSpec spec;
};

// A command's options, one for each enumerator of `Id` and in their order (0, 1, 2, ...), so
// that an enumerator is its option's place in the table. `Id` ends with `Count`, which names no
// option: a table that leaves an enumerator out or lists one out of order does not compile.
template <typename Id, std::size_t N>
struct OptionTable {
    std::array<OptionSpec, N> specs;
};

template <typename Id, std::size_t N>
consteval OptionTable<Id, N> Options(const Option<Id> (&options)[N]) {
    if (N != static_cast<std::size_t>(Id::Count)) {
        throw "the table must list an option for each enumerator";
    }
    OptionTable<Id, N> table{};
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(options[i].id) != i) {
            throw "the options must be listed in the order of their enumerators";
        }
        table.specs[i] = options[i].spec;
    }
    return table;
}

// The option type of a command without options.
enum class NoOption { Count };

// A call of the command whose options `Id` names.
template <typename Id>
class Call : public CommandCall {
public:
    using CommandCall::CommandCall;

    bool Has(Id option) const { return !Given(Index(option)).empty(); }
    // The value of an option given once, or empty.
    std::string Value(Id option) const {
        const std::vector<std::string>& values = Given(Index(option));
        return values.empty() ? std::string() : values.front();
    }
    // Every value of a repeatable option, in order.
    const std::vector<std::string>& Values(Id option) const { return Given(Index(option)); }
    // The long form of the option without dashes, for messages: "chunk-size".
    const char* OptionName(Id option) const { return Spec().options[Index(option)].name; }

private:
    static std::size_t Index(Id option) { return static_cast<std::size_t>(option); }
};

template <typename Id, int (*Run)(const Call<Id>&)>
int RunWithOptions(const CommandSpec& spec, const ParsedCall& parsed) {
    return Run(Call<Id>(spec, parsed));
}

// A table entry whose function takes a call of `Id`'s options, as `options` lists them.
template <typename Id, int (*Run)(const Call<Id>&), std::size_t N>
constexpr CommandSpec MakeCommand(const char* name, const char* sub, const char* operands,
                                  std::size_t minOperands, std::size_t maxOperands,
                                  const char* description, const OptionTable<Id, N>& options) {
    return {name,        sub,         operands,      minOperands,
            maxOperands, description, options.specs, &RunWithOptions<Id, Run>};
}
template <int (*Run)(const Call<NoOption>&)>
constexpr CommandSpec MakeCommand(const char* name, const char* sub, const char* operands,
                                  std::size_t minOperands, std::size_t maxOperands,
                                  const char* description) {
    return {name,        sub,         operands, minOperands,
            maxOperands, description, {},       &RunWithOptions<NoOption, Run>};
}

} // namespace quill
