// Layouts killed at any moment, the commit among them: OUTPUT always holds one whole release,
// the old one or the new one, and the next run cleans up after the killed one.
#include "common/temp_dir.h"
#include "launcher/launch_helpers.h"
#include "layout/noise.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <signal.h>
#include <thread>

namespace qs::layout {
namespace {

using Tree = std::map<std::string, std::string>;

// Every file below `root` with its bytes; the marker of a script not yet saved is not part of
// the release.
Tree ReadRelease(const std::string& root) {
    Tree tree;
    if (!std::filesystem::exists(root)) {
        return tree;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(entry.path(), root).string();
        if (rel == ".quill-script-pending") {
            continue;
        }
        tree[rel] = entry.is_directory() ? std::string("<dir>") : test::ReadFile(entry.path());
    }
    return tree;
}

void MakeProduct(const std::string& root, unsigned seed) {
    std::filesystem::create_directories(root + "/data");
    for (unsigned i = 0; i < 12; ++i) {
        std::string text;
        while (text.size() < 15000) {
            text += "line " + std::to_string(seed * 100 + i) + " of the product\r\n";
        }
        ASSERT_TRUE(test::WriteFile(root + "/data/t" + std::to_string(i) + ".txt", text));
    }
    ASSERT_TRUE(test::WriteFile(root + "/noise.bin", Noise(150000, seed)));
}

TEST(LayoutKill, OutputIsAlwaysOneWholeRelease) {
    const std::string quill = std::string(QUILLSET_BINARY_DIR) + "/tools/quill";
    if (!test::Exists(quill)) {
        GTEST_SKIP() << "quill is not built";
    }
    test::TempDir dir;
    const char* const script = "[APPLICATION]\r\nVERSION=2.8\r\nNAME=Kill\r\n";
    const std::string names[2] = {"a", "b"};
    Tree references[2];
    for (unsigned p = 0; p < 2; ++p) {
        MakeProduct(dir / ("product-" + names[p]), 11 + p);
        ASSERT_TRUE(test::WriteFile(dir / ("script-" + names[p] + ".txt"), script));
        const auto made = test::RunProcess({quill, "layout", dir / ("script-" + names[p] + ".txt"),
                                            dir / ("product-" + names[p]),
                                            dir / ("reference-" + names[p]), "--disk-size=360K"});
        ASSERT_EQ(made.exitCode, 0) << made.errors;
        references[p] = ReadRelease(dir / ("reference-" + names[p]));
    }
    ASSERT_NE(references[0], references[1]);

    const std::string output = dir / "out";
    const auto layout = [&](unsigned p) {
        return std::vector<std::string>{quill,
                                        "layout",
                                        dir / ("script-" + names[p] + ".txt"),
                                        dir / ("product-" + names[p]),
                                        output,
                                        "--disk-size=360K",
                                        "--force"};
    };
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(test::RunProcess(layout(0)).exitCode, 0);
    const auto whole = std::chrono::steady_clock::now() - started;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();

    // Kills spread over the whole run, and more of them late, where the commit is.
    std::mt19937 random(2026);
    for (int round = 0; round < 24; ++round) {
        const unsigned p = static_cast<unsigned>(round) % 2;
        const double at = round % 3 == 0 ? std::uniform_real_distribution<>(0.0, 1.0)(random)
                                         : std::uniform_real_distribution<>(0.6, 1.1)(random);
        const int pid = test::StartProcess(layout(p), {}, dir / "errors.txt");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(at * micros)));
        ::kill(pid, SIGKILL);
        (void)test::WaitProcess(pid);
        const Tree now = ReadRelease(output);
        EXPECT_TRUE(now == references[0] || now == references[1])
            << "round " << round << ": OUTPUT is not one whole release (" << now.size()
            << " entries)";
    }

    // The next run finishes, and nothing of the killed runs is left beside OUTPUT.
    const auto last = test::RunProcess(layout(1));
    EXPECT_EQ(last.exitCode, 0) << last.errors;
    EXPECT_EQ(ReadRelease(output), references[1]);
    for (const std::string& name : test::ListNames(dir.path())) {
        EXPECT_EQ(name.find(".quill-layout"), std::string::npos) << name;
    }
}

} // namespace
} // namespace qs::layout
