// quill itself: help, version and calls that name no command it knows.
#include "tools/quill_runner.h"
#include "tools/quill_usage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quilltest {
namespace {

// The same fixture in every file whose cases are split by host.
using QuillMain = QuillTest;

// Every help switch a user of either kind of host may try lists the commands.
TEST_F(QuillMain, HelpListsEveryCommandOnStandardOutput) {
    for (const char* help : {"--help", "-h", "/?", "-?", "/help"}) {
        SCOPED_TRACE(help);
        const Outcome run = dir_.Quill({help});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        for (const CommandUsage& e : CommandUsages()) {
            const std::string line = std::string("  ") + e.usage + "\n";
            EXPECT_NE(run.out.find(line), std::string::npos) << line;
        }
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
