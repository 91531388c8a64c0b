// A distribution disk in a scratch folder with a copy of the built hatchway on it, run as a
// program; its installer records how it was started (a sh script, started on POSIX hosts only).
#pragma once

#include "launcher/launch_helpers.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {

inline const std::string kHatchway =
    std::string(QUILLSET_BINARY_DIR) + "/launcher/hatchway" + test::kProgramSuffix;
inline const std::string kInstaller =
    test::ReadFile(std::string(QUILLSET_TEST_DATA) + "/launcher/record_installer.sh");

// A distribution disk with the launcher under a name of its own, and a private temporary
// directory for it to unpack into.
class HatchwayRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        ASSERT_TRUE(std::filesystem::create_directory(disk_));
        ASSERT_TRUE(std::filesystem::create_directory(temp_));
    }

    void PutLauncher(const std::string& name) {
        launcher_ = disk_ + "/" + name;
        test::CopyFile(kHatchway, launcher_);
        std::filesystem::permissions(launcher_, static_cast<std::filesystem::perms>(0755));
    }
    void PutInstaller(const std::string& contents = kInstaller,
                      const test::StoredArchive& options = {}) {
        test::WriteStoredArchive(disk_ + "/INSTALL.BIN", contents, options);
    }
    void PutLibrary() {
        test::WriteStoredArchive(disk_ + "/ORV3D.BIN", "3-D look",
                                 test::StoredArchive{"ORV3D.DLL", 0, false});
    }

    test::ProcessResult Run(const std::vector<std::string>& arguments = {},
                            const std::string& mode = "") {
        std::vector<std::string> argv{launcher_};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment = test::TemporaryPlaceSettings(temp_);
        environment.push_back("HATCHWAY_TEST_RECORD=" + record_);
        environment.push_back("HATCHWAY_TEST_MODE=" + mode);
        return test::RunProcess(argv, environment);
    }

    test::TempDir scratch_;
    std::string disk_ = scratch_ / "disk";
    std::string temp_ = scratch_ / "tmp";
    std::string record_ = scratch_ / "record";
    std::string launcher_;
};

} // namespace qs
