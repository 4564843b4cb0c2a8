/*
 * Tests the wall clock, time zone conversion and Stopwatch functions, mostly against two fake
 * clocks that advance only when a test changes a global. The fixture installs the fakes through
 * SetClockSource, which lets time jump backwards or by hours without waiting. Two further tests
 * use the system clocks and compare with std::chrono readings taken around the calls.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// Shared by the tests of the fixture, whose SetUp gives both a fresh value. Plain functions read
// them because ClockSource holds function pointers, which cannot carry state.
int64_t g_fakeUtc = 0;
int64_t g_fakeMono = 0;
int64_t FakeUtc() { return g_fakeUtc; }
int64_t FakeMono() { return g_fakeMono; }
const ClockSource kFakeClocks = {&FakeUtc, &FakeMono};

// Runs each test with the fake clocks and restores the system clocks and TZ afterwards.
class FakeClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        // Copied now, because later setenv calls may invalidate the pointer that getenv returned.
        if (hadTz_) savedTz_ = tz;
        g_fakeUtc = 1700000000000;  // 2023-11-14 22:13:20 UTC
        g_fakeMono = 5000;
        SetClockSource(&kFakeClocks);
    }
    void TearDown() override {
        SetClockSource(nullptr);
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }
    bool hadTz_ = false;
    std::string savedTz_;
};

// Elapsed time follows the monotonic clock alone: 40, then 40 + 110 = 150, whatever the wall clock
// does. Remaining time is unsigned and must stop at 0, since 100 - 150 would wrap to a huge value;
// a limit of 151 leaves exactly 1.
TEST_F(FakeClockTest, StopwatchKeepsCountingAcrossWallClockSteps) {
    Stopwatch sw;
    sw.Start();
    g_fakeMono += 40;
    g_fakeUtc -= 3600 * 1000;  // the wall clock falls back an hour
    EXPECT_EQ(40u, sw.ElapsedMs());
    EXPECT_EQ(60u, sw.RemainingMs(100));
    g_fakeMono += 110;
    g_fakeUtc += 2 * 3600 * 1000;  // and jumps forward two
    EXPECT_EQ(150u, sw.ElapsedMs());
    EXPECT_EQ(0u, sw.RemainingMs(100));
    EXPECT_EQ(0u, sw.RemainingMs(150));
    EXPECT_EQ(1u, sw.RemainingMs(151));
}

TEST_F(FakeClockTest, StopwatchStateTable) {
    Stopwatch sw;
    EXPECT_EQ(0, sw.StartTime());
    EXPECT_EQ(0u, sw.ElapsedMs());
    EXPECT_EQ(0u, sw.Update());

    sw.Start();
    EXPECT_EQ(5000, sw.StartTime());
    g_fakeMono += 25;
    // Update reports the time since Start without moving the start, so Stop gives 25 + 5 = 30 and
    // not 5. Once stopped, Update answers 0 while ElapsedMs keeps the 30.
    EXPECT_EQ(25u, sw.Update());
    g_fakeMono += 5;
    EXPECT_EQ(30u, sw.Stop());

    g_fakeMono += 100;
    EXPECT_EQ(0u, sw.Update()) << "a stopped stopwatch does not update";
    EXPECT_EQ(30u, sw.ElapsedMs()) << "the value measured at Stop";

    sw.Restart();  // stopped: everything zero, still stopped
    EXPECT_EQ(0, sw.StartTime());
    EXPECT_EQ(0u, sw.ElapsedMs());
    g_fakeMono += 10;
    EXPECT_EQ(0u, sw.ElapsedMs());

    sw.Start();
    g_fakeMono += 70;
    sw.Restart();  // running: starts again from now
    EXPECT_EQ(g_fakeMono, sw.StartTime());
    g_fakeMono += 3;
    EXPECT_EQ(3u, sw.ElapsedMs());
}

// POSIX zone strings count hours west of Greenwich as positive, so "EST5" means an offset of -5 h
// and "CET-1" one of +1 h. The M rules give the daylight saving dates, which is why January and
// July differ.
TEST_F(FakeClockTest, LocalMinusUtcIsTheZoneOffset) {
    struct Case {
        const char* tz;
        int64_t utcMs;
        int64_t offsetMs;
    };
    const int64_t kJanuary = 1705320000000;  // 2024-01-15 12:00 UTC
    const int64_t kJuly = 1721044800000;     // 2024-07-15 12:00 UTC
    const int64_t h = 3600 * 1000;
    const Case cases[] = {
        {"UTC0", kJuly, 0},
        {"EST5EDT,M3.2.0,M11.1.0", kJanuary, -5 * h},
        {"EST5EDT,M3.2.0,M11.1.0", kJuly, -4 * h},
        {"CET-1CEST,M3.5.0,M10.5.0/3", kJanuary, 1 * h},
        {"CET-1CEST,M3.5.0,M10.5.0/3", kJuly, 2 * h},
        {"<+0530>-5:30", kJuly, 5 * h + 30 * 60 * 1000},
        {"<-0330>3:30", kJanuary, -(3 * h + 30 * 60 * 1000)},
        // 2024-03-31 00:59:59.999 UTC is the last CET instant, 01:00 the first CEST one.
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1711846799999, 1 * h},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1711846800000, 2 * h},
    };
    for (const Case& c : cases) {
        // No tzset call follows, so the clock code has to notice the new TZ by itself.
        setenv("TZ", c.tz, 1);
        g_fakeUtc = c.utcMs;
        SCOPED_TRACE(std::string(c.tz) + " at " + std::to_string(c.utcMs));
        EXPECT_EQ(c.utcMs, CurrentUtcTimeMs());
        EXPECT_EQ(c.offsetMs, CurrentTimeMs() - CurrentUtcTimeMs());
        EXPECT_EQ(c.utcMs + c.offsetMs, UtcMsToLocalMs(c.utcMs));
        EXPECT_EQ(c.utcMs, LocalMsToUtcMs(c.utcMs + c.offsetMs));
        // The offset is that of the current clock, not of the moment converted. In the New York
        // July row, 12345 becomes 12345 + 4 h = 14412345, although that instant lies in January
        // 1970.
        EXPECT_EQ(12345 - c.offsetMs, LocalMsToUtcMs(12345));
    }
}

TEST(SystemClock, UtcIsMillisecondsSince1970AndLocalDiffersByTheOffset) {
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "<+03>-3", 1);
    int64_t before = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    int64_t utc = CurrentUtcTimeMs();
    int64_t local = CurrentTimeMs();
    int64_t after = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    EXPECT_LE(before, utc);
    EXPECT_LE(utc, after);
    // The zone is fixed at three hours ahead. The two readings are taken one after the other, so
    // they may differ further by at most the measured span, plus 1 ms for rounding.
    EXPECT_NEAR(3 * 3600 * 1000, local - utc, after - before + 1);
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
}

TEST(SystemClock, StopwatchAndSleepsFollowTheMonotonicClock) {
    auto t0 = std::chrono::steady_clock::now();
    Stopwatch sw;
    sw.Start();
    SleepMs(30);
    uint32_t e = sw.ElapsedMs();
    auto total =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    EXPECT_GE(e, 30u);
    // The stopwatch ran inside the span measured around it: an order of two clocks, not a
    // bound on how long the sleep took.
    EXPECT_LE(e, static_cast<uint32_t>(total) + 1);
    // Stop measures later than the reading above, so on a monotonic clock it cannot be smaller.
    EXPECT_GE(sw.Stop(), e);
}

}  // namespace
