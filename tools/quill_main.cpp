// quill: the command-line companion of the Quillset editor, for build pipelines.
#include "platform/command_line.h"
#include "platform/terminal.h"
#include "tools/command.h"
#include "tools/report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A command or subcommand name as the user typed it against one of the table's: exactly, or
// where the host's own commands ignore case (Windows), without regard to case.
bool SameName(const std::string& typed, const char* name) {
    // Copying the table's name into a std::string lets both branches compare two strings of known
    // length.
    const std::string wanted = name;
    if (!qs::platform::CommandNamesIgnoreCase()) {
        return typed == wanted;
    }
    // The length test must come first: std::equal with three iterators reads as many characters of
    // `wanted` as `typed` has. On a case-ignoring host "EXPORT" matches "export", but "EXP" never
    // does.
    return typed.size() == wanted.size() &&
           std::equal(typed.begin(), typed.end(), wanted.begin(), [](char a, char b) {
               // Each char is cast to unsigned char because std::tolower is undefined for negative
               // values, which bytes above 0x7F become in a signed char.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

int main(int argc, char** argv) {
    using namespace quill;
    qs::platform::UseBinaryStandardStreams();
    const std::vector<std::string> own = qs::platform::OwnArguments(argc, argv);
    // The first own argument is dropped as the program itself. For an empty list both ends are
    // own.end(), so `words` is empty rather than built from past the end.
    const std::vector<std::string> words(own.empty() ? own.end() : own.begin() + 1, own.end());
    if (words.empty()) {
        // With no words at all, the overview goes to standard error with the usage status, whereas
        // an explicit help request prints it to standard output with success.
        PrintOverview(stderr);
        return kExitUsage;
    }
    const std::string& first = words[0];
    // The help switches of both worlds: --help and -h, and /?, -? and /help.
    if (first == "--help" || first == "-h" || first == "/?" || first == "-?" ||
        SameName(first, "/help")) {
        PrintOverview(stdout);
        return kExitOk;
    }
    if (first == "--version") {
        std::printf("quill %s\n", QUILLSET_VERSION);
        return kExitOk;
    }

    // Every table entry with this name is gathered, in table order. A command with subcommands has
    // one entry per subcommand, all sharing the name.
    std::vector<const CommandSpec*> named;
    for (const CommandSpec* spec : Commands()) {
        if (SameName(first, spec->name)) {
            named.push_back(spec);
        }
    }
    if (named.empty()) {
        std::string message = "unknown command '" + first + "'";
        // An empty ClosestCommand result adds no suggestion to the message.
        if (const std::string closest = ClosestCommand(first); !closest.empty()) {
            message += "; did you mean '" + closest + "'?";
        }
        Fail("", {}, message, "see quill help");
        return kExitUsage;
    }
    const CommandSpec* spec = named.front();
    std::size_t rest = 1;
    // Only the first matching entry's `sub` decides whether a subcommand word is expected.
    if (spec->sub != nullptr) {
        std::string subs;
        for (const CommandSpec* candidate : named) {
            // Joins the subcommand names with ", ": entries with subs x and y give "x, y".
            subs += subs.empty() ? "" : ", ";
            subs += candidate->sub;
        }
        if (words.size() < 2) {
            Fail(first, {}, "needs a subcommand: " + subs, "see quill help " + first);
            return kExitUsage;
        }
        if (words[1] == "--help" || words[1] == "-h") {
            PrintCommandHelp(stdout, named);
            return kExitOk;
        }
        spec = nullptr;
        // The loop does not stop at a match, so if two entries shared a subcommand name the later
        // one would be chosen.
        for (const CommandSpec* candidate : named) {
            if (SameName(words[1], candidate->sub)) {
                spec = candidate;
            }
        }
        if (spec == nullptr) {
            Fail(first, {}, "unknown subcommand '" + words[1] + "'; it has " + subs,
                 "see quill help " + first);
            return kExitUsage;
        }
        // `rest` counts the words already consumed (the command, or the command and its
        // subcommand), so ParseCall sees only options and operands.
        rest = 2;
    }

    const ParsedCall call = ParseCall(
        *spec, std::vector<std::string>(words.begin() + static_cast<long>(rest), words.end()));
    if (!call.ok()) {
        // A call that does not parse exits through WrongCall with the usage status, naming the
        // command.
        return WrongCall(*spec, call.error);
    }
    // Help asked for among the options prints only this spec's help.
    if (call.help) {
        PrintCommandHelp(stdout, {spec});
        return kExitOk;
    }
    return spec->run(*spec, call);
}
