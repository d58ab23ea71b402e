/*
 * Checks timers against a fake tick counter that moves only when a test advances it, so results
 * are exact, then checks tick conversion and the real clock without the fake.
 */
#include "core/XTime.h"

#include "core/XPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

uint64_t gFakeTicks = 0;
uint64_t FakeTicks()
{
    return gFakeTicks;
}

class XTimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starts away from zero, so the timer can read 0 only if it subtracts a starting tick.
        gFakeTicks = 123456789;
        XTimeSetTickSource(FakeTicks);
    }
    // Takes the fake out again, so later tests do not read a clock that stands still.
    void TearDown() override { XTimeSetTickSource(nullptr); }
    static void AdvanceMs(uint64_t ms) { gFakeTicks += ms * (XGetTickFrequency() / 1000); }
};

TEST_F(XTimeTest, TimerStartsAtZeroAndCountsWholeMilliseconds)
{
    EXPECT_EQ(TimerGetTimeMs(), 0);
    AdvanceMs(25);
    gFakeTicks += XGetTickFrequency() / 1000 - 1;   // just short of one more
    EXPECT_EQ(TimerGetTimeMs(), 25);
}

TEST_F(XTimeTest, ElapsedAndLap)
{
    uint64_t stamp = TimerGetTicks();
    AdvanceMs(40);
    EXPECT_EQ(TimerGetElapsedMs(stamp), 40);
    // A lap also moves the stamp to now, so the next one reads 3 and not 43.
    EXPECT_EQ(TimerGetLapMs(&stamp), 40);
    AdvanceMs(3);
    EXPECT_EQ(TimerGetLapMs(&stamp), 3);
}

TEST(XTime, TicksToMsDoesNotOverflowOnLargeCounts)
{
    uint64_t frequency = XGetTickFrequency();
    struct Case
    {
        uint64_t mTicks;
    } cases[] = {{0}, {frequency - 1}, {frequency * 86400ULL * 30}, {UINT64_MAX / 3}, {UINT64_MAX}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTicks);
        // Ticks times 1000 can exceed 64 bits, so the reference value is worked out in 128. The
        // result keeps the low 32 bits: 30 days are 2592000000 ms, which reads as -1702967296.
        unsigned __int128 exact = (unsigned __int128)c.mTicks * 1000 / frequency;
        EXPECT_EQ(XTicksToMs(c.mTicks), (int)(uint32_t)(uint64_t)exact);
    }
}

TEST(XTime, RealClockMovesForward)
{
    uint64_t t0 = XGetTicks();
    XSleep(2);
    uint64_t t1 = XGetTicks();
    EXPECT_GT(t1, t0);
    EXPECT_GE(XTicksToMsFloat(t0, t1), 1.0f);
}

} // namespace
