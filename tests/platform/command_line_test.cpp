#include "platform/command_line.h"

#include <gtest/gtest.h>
#include <string>

namespace qs::platform {
namespace {

TEST(CommandTail, EverythingAfterTheProgramTokenAndTheBlanksAfterIt) {
    const struct {
        const char* line;
        const char* tail;
    } cases[] = {
        {"SETUP.EXE /X", "/X"},
        {"SETUP.EXE", ""},
        {"SETUP.EXE   ", ""},
        {"", ""},
        {"A:\\SETUP.EXE \t a  \"b  c\"  ", "a  \"b  c\"  "}, // the tail's own blanks stay
        {"\"Z:\\disk one\\SETUP.EXE\" /X", "/X"},
        {"\"Z:\\disk one\\SETUP.EXE\"/X y", "/X y"}, // text right after the closing quote
        {"\"C:\\a\\\" b\" c", "b\" c"},              // no escapes inside the name's quotes
        {"\"unclosed name /X", ""},
        {"SETUP.EXE\"x\" y", "y"}, // a quote inside an unquoted name belongs to it
        {"X.EXE\t/Y", "/Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CommandTail(c.line), c.tail);
    }
}

} // namespace
} // namespace qs::platform
