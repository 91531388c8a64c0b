/*
 * Applies the list editors' storing rules to plain strings: trimming spaces, and choosing a PM
 * item's directory from the typed directory or from the command.
 */
#include "editor/lists/list_editor_rules.h"

#include "util/paths.h"
#include "util/text.h"

namespace qs {

std::string TrimSpaces(std::string_view text) {
    return std::string(TrimmedBlanks(text));
}

std::string PmItemDirectory(std::string_view typedDirectory, std::string_view command) {
    std::string directory = TrimSpaces(typedDirectory);
    if (!directory.empty()) {
        return directory;
    }
    const std::string trimmed = TrimSpaces(command);
    const std::string_view program = std::string_view(trimmed).substr(0, trimmed.find(' '));
    // With no backslash or colon the program is a bare name, so "notepad readme.txt" gives "%d".
    if (program.find_first_of("\\:") == std::string_view::npos) {
        return "%d";
    }
    // The command is a script's path: a '/' in it is no separator.
    directory = DirectoryPart(program, PathSeparators::DosOnly);
    StripTrailingBackslash(directory);
    return directory;
}

} // namespace qs
