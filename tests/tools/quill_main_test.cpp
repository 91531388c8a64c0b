// quill itself: help, version and calls that name no command it knows.
#include "tools/quill_runner.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

// The same fixture in every file whose cases are split by host.
using QuillMain = QuillTest;

TEST_F(QuillMain, HelpListsEveryCommandOnStandardOutput) {
    const Outcome run = dir_.Quill({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* usage : {
             "  quill lzhuf encode [IN [OUT]]\n",
             "  quill lzhuf decode [--ignore-trailing] [IN [OUT]]\n",
             "  quill inf2 pack TEXT OUT.INF\n",
             "  quill inf2 unpack IN.INF OUT.TXT\n",
             "  quill export IN.INF OUT.TXT\n",
             "  quill import IN.TXT OUT.INF\n",
             "  quill check [--text] SCRIPT\n",
             "  quill arcv info ARCHIVE\n",
             "  quill arcv extract [--next VOLUME]... ARCHIVE OUT\n",
             "  quill arcv pack [--compress] [--chunk-size N] [--volume-size N] FILE ARCHIVE\n",
             "  quill scan --disk LABEL=PATH... [--from SCRIPT] [--rebuild] [--update-only] "
             "[--include-own-files] --output OUT.INF [--text] [--keep-partial] "
             "[--skip-bad-names]\n",
             "  quill layout [--disk-size SIZE] [--compress auto|always|never] [--launcher FILE] "
             "[--installer FILE] [--look FILE] [--script-name NAME] [--label-prefix TEXT] "
             "[--images] [--dry-run] [--rename] [--force] SCRIPT SOURCE OUTPUT\n",
             "  quill help [COMMAND [SUB]]\n",
         }) {
        EXPECT_NE(run.out.find(usage), std::string::npos) << usage;
    }
}

TEST_F(QuillMain, VersionIsOneLine) {
    const Outcome run = dir_.Quill({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "quill 3.0.0\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(QuillMain, CallsWithoutAKnownCommandExitWithTwo) {
    const std::vector<std::vector<std::string>> calls = {{}, {"bogus"}, {"--bogus"}, {"LZHUF"}};
    for (const auto& call : calls) {
        const Outcome run = dir_.Quill(call);
        EXPECT_EQ(run.status, 2) << (call.empty() ? "no words" : call[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
    }
    const Outcome run = dir_.Quill({"bogus"});
    EXPECT_EQ(Lines(run.err),
              std::vector<std::string>{"quill: unknown command 'bogus' (see quill help)"});
}

} // namespace
} // namespace quilltest
