/*
 * Tests the message pump and delay helpers through replaceable hooks: SetMessagePump installs the
 * function that empties the queue, and SetTickSource installs the clock. The pump function returns
 * false once a quit request is seen, PumpMessages passes that on, and DelayWithMessages keeps
 * pumping until the ticks have passed or a quit stops it.
 */
#include "util/pump.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace qs {
namespace {

// Restores the real pump and clock after each case.
class Pump : public ::testing::Test {
protected:
    // The hooks are set through free functions, so they outlive one test. Resetting them here
    // keeps a fake clock from reaching later cases such as RealClockMoves.
    void TearDown() override {
        SetMessagePump(nullptr);
        SetTickSource(nullptr);
    }
};

TEST_F(Pump, WithoutAQueuePumpingSucceeds) {
    EXPECT_TRUE(PumpMessages());
    EXPECT_TRUE(DelayWithMessages(0));
    EXPECT_TRUE(DelayWithMessages(5));
}

TEST_F(Pump, PumpReportsTheQuitRequest) {
    int pumped = 0;
    SetMessagePump([&] { return ++pumped < 3; });
    EXPECT_TRUE(PumpMessages());
    EXPECT_TRUE(PumpMessages());
    EXPECT_FALSE(PumpMessages());
    EXPECT_EQ(pumped, 3);
}

// A duration of 300 takes 3 pumps with a step of 100 but only 2 with a step of 299, and 200 with a
// step of 100 takes exactly 2. So the delay ends once the elapsed ticks reach the duration. The
// wrap rows give the same counts as plain ones, so the unsigned elapsed value survives the counter
// passing 0xFFFFFFFF.
TEST_F(Pump, DelayEndsOnTimeAcrossTheTickWrap) {
    struct Case {
        const char* what;
        std::uint32_t start;
        std::uint32_t step;
        std::uint32_t duration;
        int pumps; // how often the queue is emptied before the time has passed
    };
    const Case cases[] = {
        {"zero duration pumps once", 100, 10, 0, 1},
        {"plain delay", 1000, 100, 300, 3},
        {"tick counter wraps", 0xFFFFFF00U, 100, 300, 3},
        {"exact end at the wrap", 0xFFFFFFFFU - 199, 100, 200, 2},
        {"one tick short", 0xFFFFFFF0U, 299, 300, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint32_t now = c.start;
        int pumps = 0;
        SetTickSource([&] {
            const std::uint32_t tick = now;
            now += c.step;
            return tick;
        });
        SetMessagePump([&] {
            ++pumps;
            return true;
        });
        EXPECT_TRUE(DelayWithMessages(c.duration));
        EXPECT_EQ(pumps, c.pumps);
    }
}

TEST_F(Pump, PendingQuitEndsTheDelayAtOnce) {
    int pumps = 0;
    bool quitSeen = false;
    SetMessagePump([&] {
        ++pumps;
        quitSeen = true; // the request stays queued for the main loop
        return false;
    });
    // Even a very long delay returns false after a single pump.
    EXPECT_FALSE(DelayWithMessages(1000000));
    EXPECT_EQ(pumps, 1);
    EXPECT_TRUE(quitSeen);
}

TEST_F(Pump, RealClockMoves) {
    const std::uint32_t before = TickCount();
    EXPECT_TRUE(DelayWithMessages(20));
    // The cast makes the difference wrap-safe if the real counter rolls over during the delay.
    EXPECT_GE(static_cast<std::uint32_t>(TickCount() - before), 20U);
}

} // namespace
} // namespace qs
