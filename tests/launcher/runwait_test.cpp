// Splitting a command line into a program's arguments.
#include "util/runwait.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {
namespace {

TEST(SplitCommandLine, BlanksAndQuotes) {
    using Args = std::vector<std::string>;
    const struct {
        const char* text;
        Args arguments;
    } cases[] = {
        {"", {}},
        {" \t\r\n ", {}},
        {"prog /a  /b", {"prog", "/a", "/b"}},
        {"\"/my dir/prog\" /N", {"/my dir/prog", "/N"}},
        {"\"\" x", {"", "x"}},
        {"\"two words", {"two words"}},
        {"\"a b\"c d", {"a b", "c", "d"}},
        {"\"a\"\"b\"", {"a", "b"}},
        {"ab\"cd\"", {"b", "d"}}, // a quote inside an argument quotes from its first character
        {"x \"", {"x", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommandLine(c.text), c.arguments) << c.text;
    }
}

} // namespace
} // namespace qs
