// A layout that cannot be made stops with one reason and leaves the output folder alone.
#include "common/temp_dir.h"
#include "launcher/launch_helpers.h"
#include "layout/disk_format.h"
#include "layout/layout.h"
#include "layout/layout_script.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace qs::layout {
namespace {

TEST(Layout, BadInputStopsWithOneReasonAndLeavesOutputAlone) {
    struct Row {
        const char* what;
        std::function<void(const test::TempDir&, LayoutOptions&, std::string& source)> setUp;
        const char* reasonPart;
    };
    const Row rows[] = {
        {"missing source",
         [](const test::TempDir& d, LayoutOptions&, std::string& source) {
             source = d / "nowhere";
         },
         "nowhere"},
        {"long name",
         [](const test::TempDir& d, LayoutOptions&, std::string& source) {
             ASSERT_TRUE(test::WriteFile(source + "/a long name.text", "x"));
             (void)d;
         },
         "not a DOS 8.3 name"},
        {"missing launcher",
         [](const test::TempDir& d, LayoutOptions& o, std::string&) {
             o.launcher = d / "no-launcher";
         },
         "launcher"},
        {"too many disks",
         [](const test::TempDir&, LayoutOptions& o, std::string& source) {
             o.format = *ParseDiskSize("4096");
             o.compress = CompressMode::Never;
             for (int i = 0; i < 120; ++i) {
                 ASSERT_TRUE(test::WriteFile(source + "/f" + std::to_string(i) + ".dat",
                                             std::string(3000, 'x')));
             }
         },
         "99 disks"},
        {"disk too small",
         [](const test::TempDir& d, LayoutOptions& o, std::string&) {
             o.format = *ParseDiskSize("1024");
             ASSERT_TRUE(test::WriteFile(d / "big-launcher", std::string(5000, 'L')));
             o.launcher = d / "big-launcher";
         },
         "disk 1"},
        {"output not empty",
         [](const test::TempDir& d, LayoutOptions&, std::string&) {
             ASSERT_TRUE(test::WriteFile(d / "out/keep.txt", "mine"));
         },
         "not empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::TempDir dir;
        std::filesystem::create_directory(dir / "out");
        std::filesystem::create_directory(dir / "product");
        ASSERT_TRUE(test::WriteFile(dir / "product/one.txt", "one"));
        ASSERT_TRUE(test::WriteFile(dir / "setup.txt", kScript));
        LayoutOptions options;
        options.format = *ParseDiskSize("1.44M");
        std::string source = dir / "product";
        row.setUp(dir, options, source);
        const auto before = test::ListNames(dir / "out");
        LayoutReport report;
        const Status status =
            RunLayout(dir / "setup.txt", source, dir / "out", options, report, nullptr);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.Message().find(row.reasonPart), std::string::npos) << status.Message();
        EXPECT_EQ(test::ListNames(dir / "out"), before);
        EXPECT_EQ(test::ReadFile(dir / "setup.txt"), kScript);
    }
}

} // namespace
} // namespace qs::layout
