// Every text routine takes arbitrary bytes (NULs, quotes, separators, percent signs, high
// characters) without crashing, and keeps its own promises on them.
#include "util/args.h"
#include "util/format.h"
#include "util/paths.h"
#include "util/text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace qs {
namespace {

// Each byte is a random byte 1 time in 4, otherwise one from kSpecial. The length is uniform from
// 0 to maxLength.
std::string RandomText(std::mt19937& random, std::size_t maxLength) {
    static const char kChars[] = "\"\\/:.*?% \t\r\n;=[]$-+0123456789ab\0"; // NUL included
    // sizeof counts the explicit \0 and the terminator, so subtracting 1 keeps the embedded NUL
    // and drops only the terminator.
    static const std::string kSpecial(kChars, sizeof kChars - 1);
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> special(0, kSpecial.size() - 1);
    std::string text(length(random), ' ');
    for (char& c : text) {
        c = pick(random) == 0 ? static_cast<char>(byte(random)) : kSpecial[special(random)];
    }
    return text;
}

TEST(Garbage, TextRoutinesKeepTheirPromises) {
    // A fixed seed makes every run produce the same texts, and SCOPED_TRACE names the failing
    // round.
    std::mt19937 random(20261217);
    for (int round = 0; round < 3000; ++round) {
        // Every tenth round uses texts of up to 2000 bytes, the rest up to 80.
        const std::string text = RandomText(random, round % 10 == 0 ? 2000 : 80);
        SCOPED_TRACE(round);

        // The tokenizer: counting and listing agree; arguments hold no separators.
        ArgList list;
        const bool any = MakeArgList(text, list);
        EXPECT_EQ(any, CountArgs(text) > 0);
        EXPECT_EQ(list.Count(), CountArgs(text));
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.Text(i).find('\0'), std::string_view::npos);
            EXPECT_EQ(list.HasText(i), !list.Text(i).empty());
        }
        std::size_t fields = 0;
        // n separators make at most n + 1 fields, so the count is bounded by size + 1.
        FieldWalker walker(text);
        while (walker.Next(';')) {
            ++fields;
        }
        EXPECT_LE(fields, text.size() + 1);

        // Paths: shortening never exceeds the maximum unless it returns the whole text.
        for (const int maximum : {-3, 0, 5, 20, 60}) {
            const std::string shortened = ShortenPath(text, maximum);
            EXPECT_TRUE(shortened.empty() || static_cast<int>(shortened.size()) <= maximum);
        }
        EXPECT_LE(GetDirectory(text).size(), 67U);
        EXPECT_LE(GetBaseName(text).size(), 8U);
        std::string changed = text;
        // ChangeExtension and JoinPath are only run for crashes, with no promise checked.
        ChangeExtension(changed, "INF");
        std::string joined = text;
        JoinPath(joined, text);

        // Numbers and formatting.
        const std::int32_t value = TextToInt(text);
        // Only nonzero results are checked to survive IntToText and back.
        if (value != 0) {
            EXPECT_EQ(TextToInt(IntToText(value)), value);
        }
        (void)ParseBool(text, true);
        const std::string formatted = FormatText(text, 1, "two", 'c', -4L);
        // Each format byte may start a conversion, and widths are capped at 4096, so 4100 per byte
        // plus room for the four arguments bounds the output.
        EXPECT_LE(formatted.size(), text.size() * 4100 + 64);
        std::string trimmed = text;
        TrimBlanks(trimmed);
        EXPECT_TRUE(trimmed.empty() || (trimmed.front() != ' ' && trimmed.back() != ' '));
    }
}

} // namespace
} // namespace qs
