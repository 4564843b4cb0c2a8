// The frame-timing arithmetic on a clock the test sets: the values a refresh and a timer tick
// give, refreshes within one millisecond, and periods without a refresh.
#include "settings/core/frame_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

class FrameTimingTest : public ::testing::Test {
protected:
    int64_t now_ = 5000000;
    FrameTiming timing_{[this] { return now_; }};
};

TEST_F(FrameTimingTest, ARefreshAfter250MsShowsAQuarterSecondAndFourFramesPerSecond) {
    now_ += 250;
    EXPECT_TRUE(timing_.OnFrame());
    EXPECT_EQ("0.250", FrameTiming::Format(timing_.TimePerFrame()));
    EXPECT_EQ("4.000", FrameTiming::Format(timing_.CalculatedFps()));
    EXPECT_EQ(1.0, timing_.FrameCount());

    // The interval runs from the last refresh, not from the start.
    struct Step {
        int advance;
        const char* time;
        const char* fps;
    } steps[] = {{40, "0.040", "25.000"},
                 {1, "0.001", "1000.000"},
                 {3, "0.003", "333.333"},
                 {16, "0.016", "62.500"},
                 {2000, "2.000", "0.500"}};
    for (const Step& s : steps) {
        now_ += s.advance;
        EXPECT_TRUE(timing_.OnFrame());
        EXPECT_EQ(s.time, FrameTiming::Format(timing_.TimePerFrame())) << s.advance;
        EXPECT_EQ(s.fps, FrameTiming::Format(timing_.CalculatedFps())) << s.advance;
    }
    EXPECT_EQ(6.0, timing_.FrameCount());
}

TEST_F(FrameTimingTest, RefreshesWithinOneMillisecondLeaveTheValuesButAreCounted) {
    now_ += 20;
    ASSERT_TRUE(timing_.OnFrame());
    EXPECT_FALSE(timing_.OnFrame());
    EXPECT_FALSE(timing_.OnFrame());
    EXPECT_EQ("0.020", FrameTiming::Format(timing_.TimePerFrame()));
    EXPECT_EQ("50.000", FrameTiming::Format(timing_.CalculatedFps()));
    EXPECT_TRUE(std::isfinite(timing_.CalculatedFps()));
    EXPECT_EQ(3.0, timing_.FrameCount());
    // The next interval runs from the last of them.
    now_ += 10;
    ASSERT_TRUE(timing_.OnFrame());
    EXPECT_EQ("100.000", FrameTiming::Format(timing_.CalculatedFps()));

    // A tick counts all of them over the seconds since the start.
    now_ = 5000000 + 1000;
    ASSERT_TRUE(timing_.OnTick());
    EXPECT_EQ("4.000", FrameTiming::Format(timing_.ActualFps()));
}

TEST_F(FrameTimingTest, TicksCountTheRefreshesOfTheirPeriodAndStartAgain) {
    for (int i = 0; i < 30; ++i) {
        now_ += 33;
        timing_.OnFrame();
    }
    now_ += 10;  // 1000 ms since construction
    ASSERT_TRUE(timing_.OnTick());
    EXPECT_EQ("30.000", FrameTiming::Format(timing_.ActualFps()));
    EXPECT_EQ(0.0, timing_.FrameCount());

    // A period without a refresh shows 0.000; the frame values stay.
    now_ += 1000;
    ASSERT_TRUE(timing_.OnTick());
    EXPECT_EQ("0.000", FrameTiming::Format(timing_.ActualFps()));
    EXPECT_EQ("0.033", FrameTiming::Format(timing_.TimePerFrame()));

    // A late tick divides by the time it really took.
    for (int i = 0; i < 3; ++i) timing_.OnFrame();
    now_ += 1500;
    ASSERT_TRUE(timing_.OnTick());
    EXPECT_EQ("2.000", FrameTiming::Format(timing_.ActualFps()));

    // A tick in the same millisecond keeps the value and the count for the next one.
    timing_.OnFrame();
    EXPECT_FALSE(timing_.OnTick());
    EXPECT_EQ("2.000", FrameTiming::Format(timing_.ActualFps()));
    EXPECT_EQ(1.0, timing_.FrameCount());
    now_ += 500;
    ASSERT_TRUE(timing_.OnTick());
    EXPECT_EQ("2.000", FrameTiming::Format(timing_.ActualFps()));
}

TEST(FrameTimingStartTest, EverythingStartsAtZeroFromTheTimeOfConstruction) {
    int64_t now = 77;
    FrameTiming timing([&now] { return now; });
    EXPECT_EQ("0.000", FrameTiming::Format(timing.TimePerFrame()));
    EXPECT_EQ("0.000", FrameTiming::Format(timing.CalculatedFps()));
    EXPECT_EQ("0.000", FrameTiming::Format(timing.ActualFps()));
    now = 77 + 125;
    timing.OnFrame();
    EXPECT_EQ("0.125", FrameTiming::Format(timing.TimePerFrame()));
    // The system clock by default: a refresh at once gives no value that is not finite.
    FrameTiming system;
    system.OnFrame();
    EXPECT_TRUE(std::isfinite(system.CalculatedFps()));
}

}  // namespace
