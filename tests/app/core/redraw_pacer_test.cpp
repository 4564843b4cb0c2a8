#include "app/core/redraw_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Decision = RedrawPacer::Decision;
using LagChange = RedrawPacer::LagChange;

// Requests at the given times, each one that may run now run at once: the times that ran and
// the waits of those that had to wait.
TEST(RedrawPacerTest, RedrawsAtMostOncePerIntervalAndTheLaterOneWaitsForTheRest) {
    RedrawPacer pacer;
    EXPECT_EQ(Decision::kNow, pacer.Request(1000)) << "the first redraw at once";
    pacer.Ran(1000);
    EXPECT_FALSE(pacer.IsWanted());
    const struct {
        int64_t at;
        Decision decision;
        int64_t wait;
    } steps[] = {
        {1001, Decision::kLater, 32},
        {1020, Decision::kLater, 13},
        {1032, Decision::kLater, 1},
        {1033, Decision::kNow, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        EXPECT_EQ(step.decision, pacer.Request(step.at));
        EXPECT_EQ(step.wait, pacer.WaitMs(step.at));
        EXPECT_TRUE(pacer.IsWanted());
    }
    // The timer's tick before the interval is over runs nothing; the one at its end does.
    pacer.Ran(1033);
    pacer.Request(1040);
    EXPECT_FALSE(pacer.Tick(1050, nullptr));
    EXPECT_TRUE(pacer.Tick(1066, nullptr));
    pacer.Ran(1066);
    EXPECT_FALSE(pacer.Tick(1200, nullptr)) << "nothing wanted";
}

// A thousand frames a second for a second: the redraws that run, each run as soon as the
// pacer allows it, stay at about 30.
TEST(RedrawPacerTest, AThousandFramesASecondGiveAboutThirtyRedraws) {
    RedrawPacer pacer;
    int runs = 0;
    for (int64_t now = 0; now < 1000; ++now) {
        pacer.NoteNotification(now, now);
        if (pacer.Request(now) == Decision::kNow) {
            pacer.Ran(now);
            ++runs;
        }
    }
    EXPECT_GE(runs, 29);
    EXPECT_LE(runs, 31);
}

TEST(RedrawPacerTest, FallingBehindDropsRedrawsUntilANotificationIsTimelyAgain) {
    RedrawPacer pacer(3000);
    pacer.Request(0);
    pacer.Ran(0);
    const struct {
        int64_t posted;
        int64_t handled;
        LagChange change;
        bool behind;
    } steps[] = {
        {100, 3100, LagChange::kNone, false},        // at the bound: still in time
        {200, 3201, LagChange::kFellBehind, true},   // past it
        {300, 5000, LagChange::kNone, true},         // further behind
        {4000, 5501, LagChange::kNone, true},        // 1501: not yet half the bound
        {5000, 6500, LagChange::kCaughtUp, false},   // 1500: half the bound
        {6600, 9700, LagChange::kFellBehind, true},  // behind again
    };
    int64_t largest = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.posted);
        EXPECT_EQ(step.change, pacer.NoteNotification(step.posted, step.handled));
        EXPECT_EQ(step.behind, pacer.IsBehind());
        if (step.change == LagChange::kFellBehind) largest = 0;
        if (step.behind) {
            largest = std::max(largest, step.handled - step.posted);
            EXPECT_EQ(largest, pacer.LargestLagMs());
            EXPECT_EQ(Decision::kDropped, pacer.Request(step.handled));
            EXPECT_TRUE(pacer.IsWanted()) << "a dropped redraw stays wanted";
        }
    }
    EXPECT_EQ(1u, pacer.DroppedRedraws()) << "counted from the latest fall";
}

// Behind, a tick after notifications drops the redraw; a tick with none since the previous
// one finds the stream quiet: caught up, and the wanted redraw runs.
TEST(RedrawPacerTest, AQuietTickEndsTheFallAndRunsTheWantedRedraw) {
    RedrawPacer pacer(3000);
    ASSERT_EQ(LagChange::kFellBehind, pacer.NoteNotification(0, 5000));
    EXPECT_EQ(Decision::kDropped, pacer.Request(5000));
    LagChange change = LagChange::kCaughtUp;
    EXPECT_FALSE(pacer.Tick(5033, &change)) << "a notification came since the start";
    EXPECT_EQ(LagChange::kNone, change);
    pacer.NoteNotification(100, 5050);
    EXPECT_FALSE(pacer.Tick(5066, &change));
    EXPECT_EQ(3u, pacer.DroppedRedraws());
    EXPECT_TRUE(pacer.Tick(5100, &change));
    EXPECT_EQ(LagChange::kCaughtUp, change);
    EXPECT_FALSE(pacer.IsBehind());
    EXPECT_EQ(3u, pacer.DroppedRedraws()) << "kept for the caught-up line";
}

}  // namespace
