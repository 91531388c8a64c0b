// hatchway's naming of the files beside it and of the installer's arguments.
#include "launcher/hatchway_steps.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

TEST(HatchwayPaths, ScriptIsNamedLikeTheLauncher) {
    const struct {
        const char* own;
        const char* script;
    } cases[] = {
        {"/disk/SETUP.EXE", "/disk/SETUP.INF"},    {"/disk/SETUP", "/disk/SETUP.INF"},
        {"/disk/setup.tar.gz", "/disk/setup.INF"}, // from the first dot on
        {"/disk.d/SETUP", "/disk.d/SETUP.INF"},    // dots in directories do not count
        {"/disk/.hidden", "/disk/.INF"},           {"SETUP.EXE", "SETUP.INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hatchway::ScriptPathFor(c.own), c.script) << c.own;
    }
    EXPECT_EQ(hatchway::ReplaceFileName("/a/b/SETUP", "INSTALL.BIN"), "/a/b/INSTALL.BIN");
    EXPECT_EQ(hatchway::ReplaceFileName("SETUP", "INSTALL.BIN"), "INSTALL.BIN");
    EXPECT_EQ(hatchway::InstallerArguments("/t/INS1", "/d/S.INF", {"/X", "a b"}),
              (std::vector<std::string>{"/t/INS1", "/I:/d/S.INF", "/X", "a b"}));
}

} // namespace
} // namespace qs
