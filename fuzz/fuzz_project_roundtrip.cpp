// Loads random text as a plain script, saves the project, loads that and saves again: the saved
// texts must be the same bytes, so a script the kit wrote reads back to itself. The one change
// a save and load may make is the loader's own: a directory text that still ends in "\" after
// loading loses that backslash at the next load (and then blanks before it when its line is
// written), one step per round; the rounds go on until nothing changes.
#include "project/script_io.h"
#include "project/script_values.h"
#include "script/document.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The document a plain script file with this text loads into: the text ends at its first NUL;
// CR LF, a lone CR and a lone LF end lines; lines are trimmed of blanks; empty lines and ';'
// comments are dropped. Done in memory so the fuzzer spends its time in the project code.
qs::ScriptDocument Load(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    qs::ScriptDocument document;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        const auto first = line.find_first_not_of(' ');
        line = first == std::string_view::npos
                   ? std::string_view{}
                   : line.substr(first, line.find_last_not_of(' ') - first + 1);
        if (!line.empty() && line.front() != ';') {
            document.AppendLine(std::string(line));
        }
        if (end == text.size()) {
            break;
        }
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    return document;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Whether `after` is `before` with only the one step a load takes a directory text further.
bool OneLoadApart(std::string_view before, std::string_view after) {
    const auto a = SplitLines(before);
    const auto b = SplitLines(after);
    if (a.size() != b.size()) {
        return false;
    }
    bool directories = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].empty() && a[i].front() == '[') {
            directories = a[i] == "[DIRECTORIES]";
        }
        if (a[i] == b[i]) {
            continue;
        }
        const std::size_t equals = a[i].find('=');
        if (!directories || equals == std::string_view::npos ||
            a[i].substr(0, equals + 1) != b[i].substr(0, std::min(b[i].size(), equals + 1))) {
            return false;
        }
        std::string stepped = qs::script_values::StripTrailingBackslash(a[i].substr(equals + 1));
        while (!stepped.empty() && stepped.back() == ' ') {
            stepped.pop_back();
        }
        if (b[i].substr(equals + 1) != stepped) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    qs::InstallProject first;
    if (!qs::ReadProject(first, Load(input))) {
        return 0; // another version: nothing to save
    }
    std::string previous = qs::WriteProject(first).Serialise();

    // Every round shortens a directory text or ends the loop.
    for (std::size_t round = 0; round <= previous.size(); ++round) {
        qs::InstallProject next;
        if (!qs::ReadProject(next, Load(previous))) {
            std::abort(); // a saved script must load
        }
        const std::string text = qs::WriteProject(next).Serialise();
        if (text == previous) {
            return 0;
        }
        if (!OneLoadApart(previous, text)) {
            std::fprintf(stderr, "--- save ---\n%s\n--- after loading it ---\n%s\n",
                         previous.c_str(), text.c_str());
            std::abort();
        }
        previous = text;
    }
    std::abort(); // never settles
}
