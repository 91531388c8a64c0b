// Loads random text as a plain script, saves the project, loads that and saves again: the two
// saved texts must be the same bytes, so a script the kit wrote reads back to itself.
#include "project/script_io.h"
#include "script/document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    qs::InstallProject first;
    if (!qs::ReadProject(first, Load(input))) {
        return 0; // another version: nothing to save
    }
    const std::string firstText = qs::WriteProject(first).Serialise();

    qs::InstallProject second;
    if (!qs::ReadProject(second, Load(firstText))) {
        std::abort(); // a saved script must load
    }
    const std::string secondText = qs::WriteProject(second).Serialise();
    if (firstText != secondText) {
        std::fprintf(stderr, "--- first save ---\n%s\n--- second save ---\n%s\n", firstText.c_str(),
                     secondText.c_str());
        std::abort();
    }
    return 0;
}
