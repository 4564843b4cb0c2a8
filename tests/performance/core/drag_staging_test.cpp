// The drag-strip tab's rules on a fake host and clock: the staging tree through countdown,
// ambers and green tick by tick with the lamp stamps, nothing outside a drag strip session,
// the status texts in both unit systems and the unit switch inside and outside a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/obdii_worker.h"
#include "performance/core/drag_staging.h"

namespace {

class StagingHost : public DragRunHost {
public:
    uint32_t GetLoggingSessionType() override { return sessionType; }
    uint32_t GetRunClockMs() override { return clock; }
    uint32_t GetUtcSeconds() override { return 1700000000; }
    int GetLightState() override { return lightState; }
    void SetLightState(int state) override {
        lightState = state;
        ++lightChanges;
    }
    void SetRedLight(bool on) override { redLight = on; }
    void UpdateDragStatus() override { ++statusUpdates; }
    void RefreshTimeSlip() override { ++slipRefreshes; }
    void OnStopRun() override {}
    void ShowRunFinished(const wxString&) override {}

    uint32_t sessionType = kLogSessionNone;
    uint32_t clock = 0;
    int lightState = 0;
    bool redLight = false;
    int lightChanges = 0;
    int statusUpdates = 0;
    int slipRefreshes = 0;
};

ObdiiPidValue StagingSpeed(double mph, double kmh, uint32_t stamp) {
    ObdiiPidValue value;
    value.UniqueId = "SAE.VSS";
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = mph;
    value.MetricValue = kmh;
    value.TimeStamp = stamp;
    return value;
}

std::string StagingUtf8(const wxString& text) { return std::string(text.utf8_str()); }

class DragStagingTest : public ::testing::Test {
protected:
    DragStagingTest() : run_(&host_) { run_.ResetDragRun(); }
    // Start Run's part: the countdown number, then the ticks; the session starts before the
    // first. The light state after each tick, the clock 500 ms on at each.
    std::vector<int> Ticks(int stagingTime, int count, uint32_t session) {
        host_.lightState = -stagingTime;
        host_.sessionType = session;
        std::vector<int> states;
        for (int i = 0; i < count; ++i) {
            host_.clock += 500;
            DragStagingTick(run_, host_);
            states.push_back(host_.lightState);
        }
        return states;
    }

    StagingHost host_;
    DragRun run_;
};

TEST_F(DragStagingTest, TreeStepsOncePerTickUpToGreen) {
    const struct {
        int stagingTime;
        int ticks;
        std::vector<int> states;
    } cases[] = {
        // Dark at once, the first amber at the first tick, green at the fourth.
        {0, 6, {1, 2, 3, 4, 4, 4}},
        {1, 5, {0, 1, 2, 3, 4}},
        // 9 down to 1, dark, three ambers, green at the fourteenth.
        {10, 16, {-9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 4, 4}},
    };
    for (const auto& c : cases) {
        host_.clock = 10000;
        run_.ResetDragRun();
        EXPECT_EQ(c.states, Ticks(c.stagingTime, c.ticks, kLogSessionDragStripRun))
            << "staging time " << c.stagingTime;
        // The ambers' tick that lit the third and the next one stamp the run clock.
        const int third = c.stagingTime + 3;
        EXPECT_EQ(10000u + 500u * third, run_.GetThirdAmberTime()) << c.stagingTime;
        EXPECT_EQ(10000u + 500u * (third + 1), run_.GetRunStartTime()) << c.stagingTime;
        // Every tick updated the status, green ones too.
        EXPECT_EQ(c.ticks, host_.statusUpdates);
        host_.statusUpdates = 0;
    }
}

TEST_F(DragStagingTest, SixtySecondsOfCountdownBeforeTheTreeGoesDark) {
    const std::vector<int> states = Ticks(60, 64, kLogSessionDragStripRun);
    EXPECT_EQ(-1, states[58]);
    EXPECT_EQ(0, states[59]);
    EXPECT_EQ(4, states[63]);
}

TEST_F(DragStagingTest, NothingOutsideADragStripSession) {
    for (uint32_t session : {kLogSessionNone, kLogSessionRecording, kLogSessionDynoPull}) {
        host_.lightChanges = 0;
        EXPECT_EQ(std::vector<int>(8, -2), Ticks(2, 8, session)) << session;
        EXPECT_EQ(0, host_.lightChanges);
        EXPECT_EQ(0, host_.statusUpdates);
        EXPECT_EQ(0u, run_.GetThirdAmberTime());
        EXPECT_EQ(0u, run_.GetRunStartTime());
    }
}

TEST_F(DragStagingTest, GreenStaysAndIsNotStampedAgain) {
    Ticks(0, 4, kLogSessionDragStripRun);
    const uint32_t green = run_.GetRunStartTime();
    const int changes = host_.lightChanges;
    Ticks(-4, 3, kLogSessionDragStripRun);  // green already: -(-4)
    EXPECT_EQ(4, host_.lightState);
    EXPECT_EQ(changes, host_.lightChanges);
    EXPECT_EQ(green, run_.GetRunStartTime());
}

TEST_F(DragStagingTest, StatusTextsInBothUnitSystems) {
    const auto texts = [&](bool metric) {
        const DragStatusTexts t = BuildDragStatusTexts(run_, metric);
        return std::vector<std::string>{StagingUtf8(t.Time), StagingUtf8(t.Speed),
                                        StagingUtf8(t.Distance)};
    };
    // Before the run clock starts: zeros, whatever the samples.
    EXPECT_EQ((std::vector<std::string>{"0.000 sec", "0.000 mph", "0.000 miles"}), texts(false));
    EXPECT_EQ((std::vector<std::string>{"0.000 sec", "0.0 kmh", "0.0 meters"}), texts(true));

    // Green at 2000 ms; the vehicle stands at 2000 and moves at 2500 ms and at 4000 ms.
    host_.sessionType = kLogSessionDragStripRun;
    host_.lightState = kDragLightsGreen;
    host_.clock = 2000;
    run_.StampGreen();
    run_.OnPidValue(StagingSpeed(0.0, 0.0, 2000));
    run_.OnPidValue(StagingSpeed(20.0, 32.1869, 4000));
    // 2 s from 0 to 20 mph: 29.333 ft.
    ASSERT_NEAR(29.3333, run_.GetDistanceTravelledInFeet(), 1e-3);
    host_.clock = 5250;
    EXPECT_EQ((std::vector<std::string>{"3.250 sec", "20.000 mph", "0.006 miles"}), texts(false));
    EXPECT_EQ((std::vector<std::string>{"3.250 sec", "32.2 kmh", "8.9 meters"}), texts(true));
}

TEST_F(DragStagingTest, UnitSwitchOutsideARunShowsZerosDuringOneOnlyChangesUnits) {
    host_.sessionType = kLogSessionDragStripRun;
    host_.lightState = kDragLightsGreen;
    host_.clock = 2000;
    run_.StampGreen();
    run_.OnPidValue(StagingSpeed(0.0, 0.0, 2000));
    run_.OnPidValue(StagingSpeed(30.0, 48.28, 3000));
    host_.clock = 3500;
    host_.statusUpdates = host_.slipRefreshes = 0;

    DragUnitSystemChanged(run_, host_);
    EXPECT_EQ(2000u, run_.GetRunStartTime()) << "the measurement goes on";
    EXPECT_EQ("48.3 kmh", StagingUtf8(BuildDragStatusTexts(run_, true).Speed));
    EXPECT_EQ("1.500 sec", StagingUtf8(BuildDragStatusTexts(run_, true).Time));
    EXPECT_EQ(1, host_.statusUpdates);
    EXPECT_EQ(1, host_.slipRefreshes);

    const TimeSlip slip = run_.GetTimeSlip();
    host_.sessionType = kLogSessionNone;  // the run has ended
    DragUnitSystemChanged(run_, host_);
    EXPECT_EQ(0u, run_.GetRunStartTime());
    const DragStatusTexts metric = BuildDragStatusTexts(run_, true);
    EXPECT_EQ("0.000 sec", StagingUtf8(metric.Time));
    EXPECT_EQ("0.0 kmh", StagingUtf8(metric.Speed));
    EXPECT_EQ("0.0 meters", StagingUtf8(metric.Distance));
    EXPECT_EQ(2, host_.statusUpdates);
    EXPECT_EQ(2, host_.slipRefreshes);
    EXPECT_EQ(slip.ReactionTime, run_.GetTimeSlip().ReactionTime) << "the slip's values stay";
}

}  // namespace
