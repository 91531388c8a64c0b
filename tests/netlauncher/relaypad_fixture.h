// A copy of the built relaypad in a scratch folder, run as a program, and the sh script it is
// given to store (started only on POSIX hosts).
#pragma once

#include "launcher/launch_helpers.h"
#include "netlauncher/relaypad_store.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

inline const std::string kRelaypad =
    std::string(QUILLSET_BINARY_DIR) + "/netlauncher/relaypad" + test::kProgramSuffix;

// What the program's file holds at the command block, found the way the program finds it.
inline std::string BlockBytes(const std::string& program, std::string_view marker) {
    const std::string text = test::ReadFile(program);
    const std::int64_t offset = relaypad::FindCommandOffset(text, marker);
    if (offset < 0) {
        return "(no block)";
    }
    return text.substr(static_cast<std::size_t>(offset), relaypad::kCommandSize);
}

inline constexpr const char* kMarker = "QS-RELAYPAD-COMMAND-5e1d0b7a93c";

class RelaypadRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        test::CopyFile(kRelaypad, program_);
        std::filesystem::permissions(program_, static_cast<std::filesystem::perms>(0755));
        // The command to store: records its arguments, one per line.
        test::WriteText(starter_,
                        "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.out.tmp\"\n"
                        "mv \"$0.out.tmp\" \"$0.out\"\n",
                        0755);
    }
    test::ProcessResult Run(const std::vector<std::string>& arguments = {}) {
        std::vector<std::string> argv{program_};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return test::RunProcess(argv);
    }
    std::string Shown(const std::string& command) {
        return "Relaypad: Current path = \"" + command + "\"" + test::kLineEnd;
    }
    std::string ExecuteError(const std::string& command) {
        return "Relaypad - Error: Unable to execute \"" + command + "\"" + test::kLineEnd;
    }

    test::TempDir scratch_;
    std::string program_ = scratch_ / ("relaypad" + test::kProgramSuffix);
    std::string starter_ = scratch_ / "my setup.sh";
    std::string output_ = starter_ + ".out";
};

} // namespace qs
