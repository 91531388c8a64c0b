// Joining and splitting host paths.
#include "platform/path.h"

#include <gtest/gtest.h>
#include <string>

namespace qs {
namespace {

// A separator is added only when the directory lacks one. An empty side returns the other part
// unchanged, and separators inside the name are kept.
TEST(PlatformPath, JoinsWithOneSeparator) {
    const struct {
        const char* directory;
        const char* name;
        const char* joined;
    } cases[] = {
        {"dir", "name", "dir/name"}, {"dir/", "name", "dir/name"}, {"/", "name", "/name"},
        {"", "name", "name"},        {"dir", "", "dir"},           {"a/b", "c/d", "a/b/c/d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::JoinPath(c.directory, c.name), c.joined)
            << c.directory << " + " << c.name;
    }
}

// A name with no separator has the parent ".", a root-level name keeps "/" as its parent, and a
// trailing slash gives an empty file name.
TEST(PlatformPath, SplitsIntoParentAndName) {
    const struct {
        const char* path;
        const char* parent;
        const char* name;
    } cases[] = {
        {"dir/name", "dir", "name"}, {"a/b/name.txt", "a/b", "name.txt"},
        {"name", ".", "name"},       {"/name", "/", "name"},
        {"dir/", "dir", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ParentPath(c.path), c.parent) << c.path;
        EXPECT_EQ(platform::FileName(c.path), c.name) << c.path;
    }
}

} // namespace
} // namespace qs
