/*
 * Tests Expected, which holds either a value or a Status. Halve builds both outcomes: on an odd
 * length it returns a FailedWith code and reason, otherwise a substring that converts implicitly.
 * The tests cover ok(), bool conversion, value access by value(), -> and *, and reading the status
 * on both paths. They also cover moving a move-only value or status out of an rvalue Expected.
 */
#include "util/expected.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace qs {
namespace {

Expected<std::string> Halve(const std::string& text) {
    if (text.size() % 2 != 0) {
        // With a reason given, Message returns that reason, so "abc" gives "an odd length: 3" with
        // code 13.
        return FailedWith(13, "an odd length: " + std::to_string(text.size()));
    }
    return text.substr(0, text.size() / 2);
}

TEST(Expected, CarriesTheValueOrTheFailureWithItsReason) {
    const Expected<std::string> half = Halve("abcd");
    ASSERT_TRUE(half.ok());
    EXPECT_TRUE(static_cast<bool>(half));
    EXPECT_EQ(half.value(), "ab");
    EXPECT_EQ(half->size(), 2U);
    EXPECT_TRUE(half.status().ok());

    const Expected<std::string> odd = Halve("abc");
    ASSERT_FALSE(odd.ok());
    EXPECT_FALSE(static_cast<bool>(odd));
    EXPECT_EQ(odd.status().code, 13);
    EXPECT_EQ(odd.status().Message(), "an odd length: 3");
}

TEST(Expected, AnOkStatusGivenAsAFailureStaysAFailure) {
    // A Status converts as a failure even with code 0, and Expected then holds a nonzero code
    // while keeping the reason "why".
    const Expected<int> made = Status{0, "why"};
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.status().code, 0);
    EXPECT_EQ(made.status().reason, "why");
    // A value that happens to be zero is a value, not a code.
    const Expected<int> zero = 0;
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(*zero, 0);
}

TEST(Expected, HandsOverMoveOnlyValuesAndStatuses) {
    Expected<std::unique_ptr<int>> owned = std::make_unique<int>(7);
    ASSERT_TRUE(owned.ok());
    const std::unique_ptr<int> taken = std::move(owned).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);

    // With no reason, Message falls back to a text for the code: code 5 gives "access denied".
    Expected<std::unique_ptr<int>> failed = FailedWith(5);
    // Calling status() on an rvalue lets the status be moved out, just as value() does for the
    // unique_ptr above.
    const Status status = std::move(failed).status();
    EXPECT_EQ(status.code, 5);
    EXPECT_EQ(status.Message(), "access denied");
}

} // namespace
} // namespace qs
