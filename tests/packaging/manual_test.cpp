// The manual page of quill against the program's own help: every command, subcommand and option
// that `quill help` (and `quill help CMD`, where the program has it) lists has its section in
// packaging/man/quill.1, and the page documents nothing the program no longer has.
#include "tools/quill_runner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quilltest {
namespace {

struct CommandDoc {
    std::set<std::string> subcommands;
    std::set<std::string> options;
    bool operator==(const CommandDoc&) const = default;
};

struct Documented {
    std::map<std::string, CommandDoc> commands;
    std::set<std::string> globalOptions; // options named outside every command's part
};

// Options that every command has through the help system itself.
bool IsHelpOption(const std::string& option) {
    return option == "--help" || option == "-h";
}

void CollectOptions(const std::string& text, std::set<std::string>& into) {
    static const std::regex option(R"((?:^|[\s\[|(,"])(--?[A-Za-z][A-Za-z0-9-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        into.insert((*it)[1]);
    }
}

// The options a line names are those of `current`, or the program's outside every command; the
// help options are always the program's.
void AddOptions(const std::string& line, CommandDoc* current, Documented& doc) {
    std::set<std::string> options;
    CollectOptions(line, options);
    for (const std::string& option : options) {
        if (current == nullptr || IsHelpOption(option)) {
            doc.globalOptions.insert(option);
        } else {
            current->options.insert(option);
        }
    }
}

bool IsWord(const std::string& token) {
    static const std::regex word("[a-z][a-z0-9-]*");
    return std::regex_match(token, word);
}

// "encode|decode" or "info": subcommand names; anything else (an argument) names none.
std::set<std::string> Subcommands(const std::string& token) {
    static const std::regex alternatives("[a-z][a-z0-9-]*(\\|[a-z][a-z0-9-]*)*");
    std::set<std::string> names;
    if (!std::regex_match(token, alternatives)) {
        return names;
    }
    std::stringstream in(token);
    for (std::string name; std::getline(in, name, '|');) {
        names.insert(name);
    }
    return names;
}

std::vector<std::string> Words(const std::string& text) {
    std::stringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// A usage line of one command, as help text writes it: "  arcv info ARCHIVE   description",
// "quill arcv info ARCHIVE" or "Usage: quill arcv info ARCHIVE". Returns the words of its
// usage column (up to the first run of two blanks) without "Usage:" and "quill".
struct UsageLine {
    std::vector<std::string> words;
    std::size_t indent = 0;
    bool named = false; // began with "quill"
};

UsageLine ReadUsageLine(const std::string& line) {
    UsageLine usage;
    usage.indent = line.find_first_not_of(' ');
    if (usage.indent == std::string::npos) {
        return usage;
    }
    std::string column = line.substr(usage.indent);
    const std::size_t gap = column.find("  ");
    if (gap != std::string::npos) {
        column.resize(gap);
    }
    std::vector<std::string> words = Words(column);
    std::size_t first = 0;
    if (first < words.size() && (words[first] == "Usage:" || words[first] == "usage:")) {
        ++first;
    }
    if (first < words.size() && words[first] == "quill") {
        usage.named = true;
        ++first;
    }
    if (first < words.size() && IsWord(words[first])) {
        usage.words.assign(words.begin() + static_cast<std::ptrdiff_t>(first), words.end());
    }
    return usage;
}

// The list of commands (`quill help`): a command's line is a usage line that names quill, or an
// indented one at the smallest indentation of such lines. Lines indented deeper continue it, and
// their options are the command's; any other line ends it, and options there are the program's.
Documented ParseHelp(const std::string& text) {
    const std::vector<std::string> lines = Lines(text);
    std::size_t commandIndent = std::string::npos;
    for (const std::string& line : lines) {
        const UsageLine usage = ReadUsageLine(line);
        if (!usage.words.empty() && !usage.named && usage.indent > 0) {
            commandIndent = std::min(commandIndent, usage.indent);
        }
    }
    Documented doc;
    CommandDoc* current = nullptr;
    std::size_t currentIndent = 0;
    for (const std::string& line : lines) {
        const UsageLine usage = ReadUsageLine(line);
        const bool commandLine =
            !usage.words.empty() && (usage.named || usage.indent == commandIndent);
        if (commandLine) {
            current = &doc.commands[usage.words[0]];
            currentIndent = usage.indent;
            if (usage.words.size() > 1) {
                current->subcommands.merge(Subcommands(usage.words[1]));
            }
        } else if (usage.indent == std::string::npos || usage.indent <= currentIndent) {
            current = nullptr;
        }
        AddOptions(line, current, doc);
    }
    return doc;
}

// The help of one command (`quill help CMD`): all of it is about that command, so every option it
// names is the command's, and its usage lines give the subcommands.
CommandDoc ParseCommandHelp(const std::string& text, const std::string& name) {
    CommandDoc doc;
    for (const std::string& line : Lines(text)) {
        const UsageLine usage = ReadUsageLine(line);
        if (usage.named && usage.words.size() > 1 && usage.words[0] == name) {
            doc.subcommands.merge(Subcommands(usage.words[1]));
        }
    }
    CollectOptions(text, doc.options);
    std::erase_if(doc.options, IsHelpOption);
    return doc;
}

// Roff source to plain text, as far as the page's own markup goes.
std::string Unroff(std::string text) {
    static const std::regex font(R"(\\f[BIRP])");
    static const std::regex special(R"(\\\(..)");
    text = std::regex_replace(text, font, "");
    text = std::regex_replace(text, special, " ");
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            if (next == '-' || next == 'e') {
                plain += next == '-' ? '-' : '\\';
            } else if (next == ' ') {
                plain += ' ';
            }
            // \& and other zero-width escapes vanish.
            continue;
        }
        plain += text[i] == '"' ? ' ' : text[i];
    }
    return plain;
}

// The page: each command has one or more ".SS quill COMMAND ..." sections; options inside a
// section (heading included) are that command's.
Documented ParseManual(const std::string& roff) {
    Documented doc;
    CommandDoc* current = nullptr;
    for (const std::string& raw : Lines(roff)) {
        if (raw.rfind(".\\\"", 0) == 0) {
            continue; // a comment
        }
        const std::string line = Unroff(raw);
        if (line.rfind(".SH", 0) == 0) {
            current = nullptr;
        } else if (line.rfind(".SS", 0) == 0) {
            current = nullptr;
            const std::vector<std::string> words = Words(line.substr(3));
            if (words.size() > 1 && words[0] == "quill" && IsWord(words[1])) {
                current = &doc.commands[words[1]];
                if (words.size() > 2) {
                    current->subcommands.merge(Subcommands(words[2]));
                }
            }
        }
        AddOptions(line, current, doc);
    }
    return doc;
}

std::string Join(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : " ") + name;
    }
    return text;
}

// What is in `wanted` and missing from `have`.
std::set<std::string> Missing(const std::set<std::string>& wanted,
                              const std::set<std::string>& have) {
    std::set<std::string> missing;
    for (const std::string& name : wanted) {
        if (!have.contains(name)) {
            missing.insert(name);
        }
    }
    return missing;
}

TEST(ManualParsers, ReadHelpInEitherLayout) {
    const struct {
        const char* name;
        const char* help;
    } cases[] = {
        {"indented table",
         "Usage: quill <command> [arguments]\n"
         "       quill --help | --version\n\nCommands:\n"
         "  lzhuf encode|decode [IN [OUT]]\n"
         "                                 raw stream; - or absent = standard input\n"
         "  arcv info ARCHIVE              header fields, one \"key: value\" line each\n"
         "  arcv pack [--compress] [--chunk-size N] FILE ARCHIVE\n"
         "                                 writes ARCHIVE, ARCHIVE.2, ... when split\n"
         "  scan --disk LABEL=PATH [--from SCRIPT]\n"
         "       [--include-own-files] -o OUT.INF [--text]\n"
         "                                 builds the lists (see quill --help)\n"
         "  help                           prints this\n"
         "\nExit status: 0 success, 1 failed, 2 a wrong call.\n"},
        {"usage lines naming the program",
         "Usage: quill COMMAND [SUB] [OPTION]... [ARGUMENT]...\n\nCommands:\n"
         "  quill lzhuf encode [IN [OUT]]\n"
         "  quill lzhuf decode [IN [OUT]]\n"
         "  quill arcv info ARCHIVE\n"
         "  quill arcv pack [--compress] [--chunk-size=N] FILE ARCHIVE\n"
         "  quill scan --disk LABEL=PATH... [--from SCRIPT] [--include-own-files]\n"
         "         -o OUT.INF [--text]\n"
         "  quill help [COMMAND [SUB]]\n"
         "  quill --version\n\n"
         "A value follows its option (--option=VALUE).\n"
         "quill help COMMAND or quill COMMAND --help shows one command.\n"},
    };
    std::map<std::string, CommandDoc> expected;
    expected["lzhuf"] = {{"encode", "decode"}, {}};
    expected["arcv"] = {{"info", "pack"}, {"--compress", "--chunk-size"}};
    expected["scan"] = {{}, {"--disk", "--from", "--include-own-files", "-o", "--text"}};
    expected["help"] = {};
    for (const auto& c : cases) {
        const Documented doc = ParseHelp(c.help);
        EXPECT_EQ(doc.commands, expected) << c.name;
        EXPECT_TRUE(doc.globalOptions.contains("--help")) << c.name;
        EXPECT_TRUE(doc.globalOptions.contains("--version")) << c.name;
    }
}

TEST(ManualParsers, ReadTheHelpOfOneCommand) {
    const CommandDoc doc = ParseCommandHelp("Usage: quill lzhuf encode [IN [OUT]]\n\n"
                                            "Options:\n  -h, --help  show this help\n\n"
                                            "Usage: quill lzhuf decode [--ignore-trailing] [IN]\n\n"
                                            "Fails on bytes after the end unless --strict-end.\n"
                                            "Options:\n      --ignore-trailing  accept them\n"
                                            "  -o, --output FILE   where to\n",
                                            "lzhuf");
    EXPECT_EQ(doc.subcommands, (std::set<std::string>{"encode", "decode"}));
    EXPECT_EQ(doc.options,
              (std::set<std::string>{"--ignore-trailing", "--strict-end", "-o", "--output"}));
}

TEST(ManualParsers, ReadSectionsOfThePage) {
    const Documented doc = ParseManual(".TH QUILL 1\n"
                                       ".\\\" quill fake \\-\\-comment\n"
                                       ".SH SYNOPSIS\n"
                                       ".B quill \\-\\-version\n"
                                       ".SS \"quill lzhuf encode|decode [IN [OUT]]\"\n"
                                       "Raw stream; \\fB\\-\\fR is standard input.\n"
                                       ".SS \"quill arcv pack [\\-\\-compress] FILE ARCHIVE\"\n"
                                       ".TP\n"
                                       ".BI \\-\\-chunk\\-size \" N\"\n"
                                       ".SS \"quill arcv info ARCHIVE\"\n"
                                       ".SS Notes\n"
                                       "Mentions \\-\\-stray outside every command.\n"
                                       ".SH OPTIONS\n"
                                       ".BR \\-h \", \" \\-\\-help\n");
    std::map<std::string, CommandDoc> expected;
    expected["lzhuf"] = {{"encode", "decode"}, {}};
    expected["arcv"] = {{"info", "pack"}, {"--compress", "--chunk-size"}};
    EXPECT_EQ(doc.commands, expected);
    EXPECT_EQ(doc.globalOptions, (std::set<std::string>{"--version", "--stray", "-h", "--help"}));
}

class QuillManual : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Exists(kQuill)) {
            GTEST_SKIP() << "quill is not built";
        }
        ASSERT_TRUE(dir_.Ok());
        manual_ = ParseManual(ReadBytes(kSourceDir + "/packaging/man/quill.1"));
        const Outcome run = dir_.Quill({"help"});
        ASSERT_EQ(run.status, 0) << run.err;
        help_ = ParseHelp(run.out);
        // `quill help` answered, so help is a command whether or not it lists itself.
        help_.commands["help"];
        // Where the program explains one command on its own, that text counts too.
        for (auto& [name, command] : help_.commands) {
            const Outcome detail = dir_.Quill({"help", name});
            if (detail.status != 0 || detail.out == run.out) {
                continue;
            }
            CommandDoc one = ParseCommandHelp(detail.out, name);
            command.subcommands.merge(one.subcommands);
            command.options.merge(one.options);
        }
    }

    Scratch dir_;
    Documented manual_;
    Documented help_;
};

TEST_F(QuillManual, HelpListsCommands) {
    // A help layout the parser no longer reads must fail here, not pass with nothing compared.
    EXPECT_GE(help_.commands.size(), 5U);
    EXPECT_TRUE(help_.commands.contains("arcv"));
    EXPECT_FALSE(help_.commands["arcv"].subcommands.empty());
}

TEST_F(QuillManual, EveryCommandOfHelpHasItsSection) {
    for (const auto& [name, command] : help_.commands) {
        const auto page = manual_.commands.find(name);
        if (page == manual_.commands.end()) {
            ADD_FAILURE() << "quill help lists '" << name << "', but packaging/man/quill.1 has no "
                          << ".SS \"quill " << name << " ...\" section for it";
            continue;
        }
        EXPECT_EQ(Join(Missing(command.subcommands, page->second.subcommands)), "")
            << "subcommands of '" << name << "' missing from the manual page";
        EXPECT_EQ(Join(Missing(command.options, page->second.options)), "")
            << "options of '" << name << "' missing from its manual section";
    }
    EXPECT_EQ(Join(Missing(help_.globalOptions, manual_.globalOptions)), "")
        << "program options missing from the manual page";
}

TEST_F(QuillManual, PageDocumentsNothingTheProgramLacks) {
    for (const auto& [name, section] : manual_.commands) {
        const auto listed = help_.commands.find(name);
        if (listed == help_.commands.end()) {
            ADD_FAILURE() << "packaging/man/quill.1 documents 'quill " << name
                          << "', which quill help lacks";
            continue;
        }
        EXPECT_EQ(Join(Missing(section.subcommands, listed->second.subcommands)), "")
            << "subcommands of '" << name << "' in the manual page that quill help lacks";
        EXPECT_EQ(Join(Missing(section.options, listed->second.options)), "")
            << "options in the manual section of '" << name << "' that quill help lacks";
    }
}

} // namespace
} // namespace quilltest
