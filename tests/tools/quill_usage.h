// Every command and subcommand of quill with its usage line: what the list of commands and
// each command's own help must show.
#pragma once

#include <vector>

namespace quilltest {

struct CommandUsage {
    const char* command;
    const char* sub; // "" for none
    const char* usage;
};

// Every command and subcommand, with the usage line its help begins with.
inline const std::vector<CommandUsage>& CommandUsages() {
    static const std::vector<CommandUsage> entries = {
        {"lzhuf", "encode", "quill lzhuf encode [IN [OUT]]"},
        {"lzhuf", "decode", "quill lzhuf decode [--ignore-trailing] [IN [OUT]]"},
        {"inf2", "pack", "quill inf2 pack TEXT OUT.INF"},
        {"inf2", "unpack", "quill inf2 unpack IN.INF OUT.TXT"},
        {"export", "", "quill export IN.INF OUT.TXT"},
        {"import", "", "quill import IN.TXT OUT.INF"},
        {"check", "", "quill check [--text] SCRIPT"},
        {"arcv", "info", "quill arcv info ARCHIVE"},
        {"arcv", "extract", "quill arcv extract [--next VOLUME]... ARCHIVE OUT"},
        {"arcv", "pack",
         "quill arcv pack [--compress] [--chunk-size N] [--volume-size N] FILE ARCHIVE"},
        {"scan", "",
         "quill scan --disk LABEL=PATH... [--from SCRIPT] [--rebuild] [--update-only] "
         "[--include-own-files] --output OUT.INF [--text] [--keep-partial] "
         "[--skip-bad-names]"},
        {"layout", "",
         "quill layout [--disk-size SIZE] [--compress auto|always|never] [--launcher FILE] "
         "[--installer FILE] [--look FILE] [--script-name NAME] [--label-prefix TEXT] "
         "[--images] [--dry-run] [--rename] [--skip-links] [--jobs N] [--force] "
         "SCRIPT SOURCE OUTPUT"},
        {"help", "", "quill help [COMMAND [SUB]]"},
    };
    return entries;
}

} // namespace quilltest
