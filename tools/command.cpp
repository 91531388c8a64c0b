// Parsing a call against the command table, and the help texts built from it.
#include "tools/command.h"

#include "tools/commands.h"
#include "tools/report.h"

#include <algorithm>
#include <cstdio>

namespace quill {

namespace {

// Only these two exact words count; "--help=x" is not one, and it goes on to be parsed as an
// ordinary long option.
bool IsHelpWord(std::string_view word) {
    return word == "--help" || word == "-h";
}

// The place of the option in the command's table, or npos.
std::size_t FindLong(const CommandSpec& spec, std::string_view name) {
    // The name must match whole, so a prefix such as "out" does not find "output"; with two equal
    // names the first in table order would win.
    for (std::size_t i = 0; i < spec.options.size(); ++i) {
        if (name == spec.options[i].name) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::size_t FindShort(const CommandSpec& spec, char letter) {
    for (std::size_t i = 0; i < spec.options.size(); ++i) {
        // Options without a short form have shortName 0, and the first test keeps them from
        // matching a zero letter.
        if (spec.options[i].shortName != 0 && spec.options[i].shortName == letter) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string OptionWord(const OptionSpec& option) {
    // "--output FILE" for an option that takes a value, just "--force" for a flag; the usage line,
    // the help rows and the required-option message all use it.
    std::string word = std::string("--") + option.name;
    if (option.value != nullptr) {
        word += ' ';
        word += option.value;
    }
    return word;
}

// The three numbers are those of kExitOk, kExitFailed and kExitUsage; this text ends both the
// overview and the command help.
constexpr const char* kExitText =
    "Exit status: 0 success, 1 the operation failed or found problems, 2 a wrong call.\n";

} // namespace

std::string CommandName(const CommandSpec& spec) {
    std::string name = spec.name;
    if (spec.sub != nullptr) {
        name += ' ';
        name += spec.sub;
    }
    return name;
}

namespace {

// Edits (insert, delete, replace, swap two neighbours) that turn `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of a and the first j letters of b, so
    // the answer is the last cell.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of two neighbours is one edit. For "chcek" against "check", at i = j = 4 the
            // pairs "ce" and "ec" cross, so d[4][4] = d[2][2] + 1 = 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::string ClosestCommand(std::string_view word) {
    // Two slips at most, and fewer than the word has letters: "x" is near nothing.
    std::size_t best = std::min<std::size_t>(3, word.size());
    std::string closest;
    // Only the command word is compared, not the subcommand. The strict less-than keeps the first
    // of equally close names in table order, and a word that is itself a command name returns that
    // name at distance 0.
    for (const CommandSpec* spec : Commands()) {
        const std::size_t distance = EditDistance(word, spec->name);
        if (distance < best) {
            best = distance;
            closest = spec->name;
        }
    }
    return closest;
}

std::string UsageLine(const CommandSpec& spec) {
    // Required options appear bare and optional ones in brackets, with "..." after a repeatable
    // one; they come in table order, before the operands.
    std::string line = "quill " + CommandName(spec);
    for (const OptionSpec& option : spec.options) {
        line += ' ';
        line += option.required ? OptionWord(option) : "[" + OptionWord(option) + "]";
        if (option.repeatable) {
            line += "...";
        }
    }
    // operands must not be null; an empty string adds no trailing blank.
    if (*spec.operands != '\0') {
        line += ' ';
        line += spec.operands;
    }
    return line;
}

ParsedCall ParseCall(const CommandSpec& spec, const std::vector<std::string>& words) {
    ParsedCall call;
    // Help is answered before anything else is checked, so a call with an unknown option, or with
    // "-h" standing as an option's value ("--output -h"), still gets help.
    for (const std::string& word : words) {
        if (word == "--") {
            break;
        }
        if (IsHelpWord(word)) {
            call.help = true;
            return call;
        }
    }
    call.given.resize(spec.options.size());
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // "-" alone, every word after "--" and every word not starting with a dash are operands.
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            call.operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::size_t index = std::string_view::npos;
        std::string inlineValue;
        bool hasInlineValue = false;
        // Without an equals sign, equals is npos and npos - 2 is huge, so substr takes the rest of
        // the word. With "--output=a.txt", equals is 8, so the name is substr(2, 6) = "output" and
        // the value is "a.txt".
        if (word.compare(0, 2, "--") == 0) {
            const std::size_t equals = word.find('=');
            index = FindLong(spec, std::string_view(word).substr(2, equals - 2));
            if (equals != std::string::npos) {
                inlineValue = word.substr(equals + 1);
                hasInlineValue = true;
            }
        } else if (word.size() == 2) {
            index = FindShort(spec, word[1]);
        }
        if (index == std::string_view::npos) {
            call.error = "unknown option '" + word + "'";
            return call;
        }
        const OptionSpec& option = spec.options[index];
        std::string value;
        if (option.value == nullptr) {
            if (hasInlineValue) {
                call.error = std::string("--") + option.name + " takes no value";
                return call;
            }
        } else if (hasInlineValue) {
            value = std::move(inlineValue);
        } else if (i + 1 < words.size()) {
            value = words[++i];
        }
        // A valued option that ends the words, or "--output=", is an error. A flag still pushes an
        // empty string below, so its list is non-empty and Has reports it.
        if (option.value != nullptr && value.empty()) {
            call.error = std::string("--") + option.name + " needs a value (" + option.value + ")";
            return call;
        }
        if (!option.repeatable && !call.given[index].empty()) {
            call.error = std::string("--") + option.name + " is given twice";
            return call;
        }
        call.given[index].push_back(std::move(value));
    }
    // No file has an empty name; an empty word is a slip of the caller (an unset variable).
    if (std::find(call.operands.begin(), call.operands.end(), std::string()) !=
        call.operands.end()) {
        call.error = "an argument is empty";
        return call;
    }
    // These checks run in order (empty operand, too many, too few, required options), so only the
    // first fault is reported. With maxOperands 2 and three operands, operands[2] is the word
    // named.
    if (call.operands.size() > spec.maxOperands) {
        call.error = "unexpected argument '" + call.operands[spec.maxOperands] + "'";
        return call;
    }
    if (call.operands.size() < spec.minOperands) {
        call.error = "missing argument; usage: " + UsageLine(spec);
        return call;
    }
    for (std::size_t i = 0; i < spec.options.size(); ++i) {
        if (spec.options[i].required && call.given[i].empty()) {
            call.error = OptionWord(spec.options[i]) + " is required";
            return call;
        }
    }
    return call;
}

void PrintOverview(std::FILE* out) {
    std::fputs(
        "Usage: quill COMMAND [SUB] [OPTION]... [ARGUMENT]...\n"
        "       quill --version\n\n"
        "An option's value follows it as the next word or after an equals sign. Run\n"
        "'quill help COMMAND [SUB]' or 'quill COMMAND [SUB] --help' for what a command does\n"
        "and its options.\n\nCommands:\n",
        out);
    // There is one usage line per table entry, so a command with subcommands shows one line for
    // each.
    for (const CommandSpec* spec : Commands()) {
        std::fprintf(out, "  %s\n", UsageLine(*spec).c_str());
    }
    std::fputs("\n", out);
    std::fputs(kExitText, out);
}

void PrintCommandHelp(std::FILE* out, const std::vector<const CommandSpec*>& specs) {
    for (const CommandSpec* spec : specs) {
        std::fprintf(out, "Usage: %s\n\n%s\n\nOptions:\n", UsageLine(*spec).c_str(),
                     spec->description);
        std::vector<std::pair<std::string, std::string>> rows;
        for (const OptionSpec& option : spec->options) {
            // Options without a short form get four blanks, the width of "-o, ", so the long forms
            // line up.
            std::string left = option.shortName != 0 ? std::string("-") + option.shortName + ", "
                                                     : std::string("    ");
            rows.emplace_back(left + OptionWord(option), option.help);
        }
        rows.emplace_back("-h, --help", "show this help and exit");
        // The width counts the "-h, --help" row added above; %-*s pads every left column to it.
        std::size_t width = 0;
        for (const auto& row : rows) {
            width = std::max(width, row.first.size());
        }
        for (const auto& row : rows) {
            std::fprintf(out, "  %-*s  %s\n", static_cast<int>(width), row.first.c_str(),
                         row.second.c_str());
        }
        std::fputs("\n", out);
    }
    std::fputs(kExitText, out);
}

namespace {

int RunHelp(const Call<NoOption>& call) {
    if (call.Operands().empty()) {
        PrintOverview(stdout);
        return kExitOk;
    }
    // Operand gives empty for a missing operand, so "help arcv" matches every entry named arcv. A
    // given SUB matches nothing when the command has no subcommands.
    const std::string name = call.Operand(0);
    const std::string sub = call.Operand(1);
    std::vector<const CommandSpec*> specs;
    for (const CommandSpec* spec : Commands()) {
        if (name == spec->name && (sub.empty() || (spec->sub != nullptr && sub == spec->sub))) {
            specs.push_back(spec);
        }
    }
    if (specs.empty()) {
        std::string message = "unknown command '" + name + (sub.empty() ? "" : " " + sub) + "'";
        // The closest != name test keeps "did you mean" out when the command word is right and
        // only the subcommand is unknown.
        if (const std::string closest = ClosestCommand(name); !closest.empty() && closest != name) {
            message += "; did you mean '" + closest + "'?";
        }
        Fail("help", {}, message, "see quill help");
        return kExitUsage;
    }
    PrintCommandHelp(stdout, specs);
    return kExitOk;
}

} // namespace

constinit const CommandSpec kHelpCommand = MakeCommand<RunHelp>(
    "help", nullptr, "[COMMAND [SUB]]", 0, 2,
    "Prints the usage and options of COMMAND (or SUB of it), or a list of every command.");

} // namespace quill
