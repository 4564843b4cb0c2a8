// The drag-strip run on a fake host: the splits and trap speeds of a run in both unit systems,
// the finish, the false starts, the standing start after green, the samples that are ignored,
// stamps that lie before their lamp, and the reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/obdii_worker.h"
#include "performance/core/drag_run.h"

namespace {

const double kDragTestKmhPerMph = 1.609344;

// The tab, its lights and the shell as the run sees them: what it was told, and the clock
// the test sets.
class DragTestHost : public DragRunHost {
public:
    uint32_t GetLoggingSessionType() override { return sessionType; }
    uint32_t GetRunClockMs() override { return clock; }
    uint32_t GetUtcSeconds() override { return utcSeconds; }
    int GetLightState() override { return lightState; }
    void SetLightState(int state) override { lightState = state; }
    void SetRedLight(bool on) override { redLight = on; }
    void UpdateDragStatus() override { ++statusUpdates; }
    void RefreshTimeSlip() override { ++slipRefreshes; }
    void OnStopRun() override {
        ++stops;
        stopSlips.push_back(run->GetTimeSlip());
    }
    void ShowRunFinished(const wxString& message) override {
        messages.push_back(std::string(message.utf8_str()));
    }

    DragRun* run = nullptr;
    uint32_t sessionType = kLogSessionDragStripRun;
    uint32_t clock = 0;
    uint32_t utcSeconds = 1700000000;
    int lightState = -10;
    bool redLight = false;
    int statusUpdates = 0;
    int slipRefreshes = 0;
    int stops = 0;
    std::vector<TimeSlip> stopSlips;  // the slip at each stop
    std::vector<std::string> messages;
};

ObdiiPidValue DragTestSample(double mph, uint32_t stamp, const char* id = "SAE.VSS") {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = mph;
    value.MetricValue = mph * kDragTestKmhPerMph;
    value.TimeStamp = stamp;
    return value;
}

// A run on its host, armed.
struct DragTestRig {
    DragTestRig() : run(&host) {
        host.run = &run;
        run.ResetDragRun();
    }
    DragTestHost host;
    DragRun run;
};

class DragRunTest : public ::testing::Test {
protected:
    // The staging tick's lamps: the third amber at the clock's time, green 500 ms later.
    void Stage(uint32_t thirdAmber) {
        host_.clock = thirdAmber;
        host_.lightState = kDragLightsThirdAmber;
        run_.StampThirdAmber();
        host_.clock = thirdAmber + 500;
        host_.lightState = kDragLightsGreen;
        run_.StampGreen();
    }
    void Feed(double mph, uint32_t stamp) { run_.OnPidValue(DragTestSample(mph, stamp)); }

    DragTestRig rig_;
    DragTestHost& host_ = rig_.host;
    DragRun& run_ = rig_.run;
};

const uint32_t kDragTestGreen = 20000;

TEST_F(DragRunTest, ARunAtTenMphPerSecondTakesEverySplitInBothUnits) {
    Stage(kDragTestGreen - 500);
    // k mph at k × 100 ms from green.
    for (uint32_t k = 0; k <= 135; ++k) Feed(k, kDragTestGreen + 100 * k);
    const TimeSlip slip = run_.GetTimeSlip();
    const struct {
        const char* name;
        double value, expected;
    } fields[] = {
        {"reaction", slip.ReactionTime, 0.600},
        {"60 ft", slip.SixtyFootTime, 2.900},
        {"0-60 mph", slip.ZeroToSixtyTime, 6.000},
        {"330 ft", slip.ThreeThirtyFootTime, 6.800},
        {"1/8 mile", slip.EighthMileTime, 9.500},
        {"1/8 mile speed", slip.EighthMileSpeed, 95.0},
        {"1000 ft", slip.ThousandFootTime, 11.700},
        {"1/4 mile", slip.QuarterMileTime, 13.500},
        {"1/4 mile speed", slip.QuarterMileSpeed, 135.0},
        {"20 m", slip.TwentyMeterTime, 3.000},
        {"0-100 km/h", slip.ZeroToOneHundredTime, 6.300},
        {"100 m", slip.OneHundredMeterTime, 6.700},
        {"200 m", slip.TwoHundredMeterTime, 9.500},
        {"200 m speed", slip.TwoHundredMeterSpeed, 152.888},
        {"300 m", slip.ThreeHundredMeterTime, 11.600},
        {"400 m", slip.FourHundredMeterTime, 13.400},
        {"400 m speed", slip.FourHundredMeterSpeed, 215.652},
    };
    for (const auto& field : fields) EXPECT_NEAR(field.expected, field.value, 5e-4) << field.name;
    for (int i = 0; i < DragRun::kMeasuredFields; ++i) EXPECT_TRUE(run_.IsTaken(i)) << i;
    EXPECT_EQ(1700000000u, slip.TimeSlipTime);
    EXPECT_EQ(kDragTestGreen, run_.GetRunStartTime());
    EXPECT_NEAR(7.3333333 * 13.5 * 13.5, run_.GetDistanceTravelledInFeet(), 1e-3);

    // The quarter mile stops the session at once, before the status and the slip are shown,
    // and the finish is told once.
    ASSERT_EQ(1, host_.stops);
    EXPECT_EQ(135.0, host_.stopSlips[0].QuarterMileSpeed);
    EXPECT_EQ(std::vector<std::string>{"Drag strip run finished!\n\nYour time was 13.500 sec @ "
                                       "135.000 mph!"},
              host_.messages);
    EXPECT_EQ(136, host_.statusUpdates);  // every step, the standing one too
    EXPECT_FALSE(host_.redLight);
    EXPECT_EQ(kDragLightsGreen, host_.lightState);

    // Samples that still arrive go on counting; taken fields keep their values.
    const int refreshes = host_.slipRefreshes;
    for (uint32_t k = 136; k <= 150; ++k) Feed(k, kDragTestGreen + 100 * k);
    EXPECT_EQ(13.5, run_.GetTimeSlip().QuarterMileTime);
    EXPECT_EQ(135.0, run_.GetTimeSlip().QuarterMileSpeed);
    EXPECT_GT(run_.GetDistanceTravelledInFeet(), 7.3333 * 15 * 15);
    EXPECT_EQ(refreshes, host_.slipRefreshes);
    EXPECT_EQ(1, host_.stops);
    EXPECT_EQ(1u, host_.messages.size());
}

TEST_F(DragRunTest, FieldsLeftAtTheFinishAreTakenByLaterSamples) {
    Stage(kDragTestGreen - 500);
    // 0 to 50 mph in 5 s, then 50 mph on: the quarter mile comes before 60 mph.
    uint32_t stamp = kDragTestGreen;
    for (int k = 0; k <= 50; ++k, stamp += 100) Feed(k, stamp);
    while (host_.stops == 0) {
        Feed(50, stamp);
        stamp += 100;
        ASSERT_LT(stamp, kDragTestGreen + 60000u);
    }
    EXPECT_EQ(0.0, run_.GetTimeSlip().ZeroToSixtyTime);
    EXPECT_FALSE(run_.IsTaken(2));
    EXPECT_EQ(50.0, run_.GetTimeSlip().QuarterMileSpeed);
    const uint32_t finish = stamp - 100;
    const int refreshes = host_.slipRefreshes;
    Feed(55, stamp);
    Feed(60, stamp + 100);
    EXPECT_NEAR((stamp + 100 - kDragTestGreen) * 0.001, run_.GetTimeSlip().ZeroToSixtyTime, 1e-9);
    EXPECT_NEAR((finish - kDragTestGreen) * 0.001, run_.GetTimeSlip().QuarterMileTime, 1e-9);
    EXPECT_EQ(refreshes + 1, host_.slipRefreshes);
    EXPECT_EQ(1, host_.stops);
    EXPECT_EQ(1u, host_.messages.size());
}

TEST_F(DragRunTest, AFalseStartLightsRedAndTimesTheRunFromTheMovingSample) {
    const uint32_t amber = 5000;  // the third amber's stamp when it lit
    const struct {
        const char* name;
        int state;       // when the vehicle moves
        uint32_t moves;  // the moving sample's stamp
        double reaction;
    } cases[] = {
        {"first amber", 1, 4100, 0.000},
        {"second amber", 2, 4600, 0.000},
        {"third amber", 3, amber + 300, 0.300},
        // Scanned before the third amber lit, delivered after: not 4294967 s.
        {"scanned before the lamp", 3, amber - 10, 0.000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragTestRig rig;
        DragTestHost& host = rig.host;
        DragRun& run = rig.run;
        host.lightState = c.state;
        if (c.state == 3) {
            host.clock = amber;
            run.StampThirdAmber();
        }
        run.OnPidValue(DragTestSample(0, c.moves - 200));  // standing
        EXPECT_EQ(0u, run.GetRunStartTime());
        EXPECT_EQ(c.state, host.lightState);
        run.OnPidValue(DragTestSample(3, c.moves));
        EXPECT_EQ(kDragLightsGreen, host.lightState);
        EXPECT_TRUE(host.redLight);
        EXPECT_EQ(c.moves, run.GetRunStartTime());
        EXPECT_TRUE(run.IsTaken(0));
        EXPECT_NEAR(c.reaction, run.GetTimeSlip().ReactionTime, 1e-9);
        // The run goes on from that sample; its step counted from the standing one.
        run.OnPidValue(DragTestSample(10, c.moves + 1000));
        EXPECT_NEAR((0.2 * 1.5 + 1.0 * 6.5) * 1.4666666666666666, run.GetDistanceTravelledInFeet(),
                    1e-9);
    }
}

TEST_F(DragRunTest, TheRunClockStartsAtTheLastStandingSampleAfterGreen) {
    const uint32_t amber = 5000;
    const struct {
        const char* name;
        std::vector<uint32_t> standing;  // stamps of standing samples after green
        uint32_t moves;
        double reaction;
    } cases[] = {
        {"moving at the green stamp", {}, amber + 500, 0.500},
        {"moving before the green stamp", {}, amber + 400, 0.400},
        {"standing for a while", {amber + 520, amber + 620, amber + 720}, amber + 820, 0.820},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragTestRig rig;
        DragTestHost& host = rig.host;
        DragRun& run = rig.run;
        host.clock = amber;
        host.lightState = kDragLightsThirdAmber;
        run.StampThirdAmber();
        run.OnPidValue(DragTestSample(0, amber + 100));  // standing under the ambers
        host.clock = amber + 500;
        host.lightState = kDragLightsGreen;
        run.StampGreen();
        EXPECT_EQ(amber + 500, run.GetRunStartTime());
        for (uint32_t stamp : c.standing) run.OnPidValue(DragTestSample(0, stamp));
        const uint32_t start = c.standing.empty() ? amber + 500 : c.standing.back();
        EXPECT_EQ(start, run.GetRunStartTime());
        EXPECT_EQ(0.0, run.GetDistanceTravelledInFeet());
        EXPECT_FALSE(run.IsTaken(0));
        run.OnPidValue(DragTestSample(20, c.moves));
        EXPECT_NEAR(c.reaction, run.GetTimeSlip().ReactionTime, 1e-9);
        EXPECT_FALSE(host.redLight);
        // Once it moves, a later stop does not restart the clock.
        run.OnPidValue(DragTestSample(0, c.moves + 500));
        EXPECT_EQ(start, run.GetRunStartTime());
        host.clock = start + 1234;
        EXPECT_NEAR(1.234, run.LiveElapsedSeconds(), 1e-9);
    }
}

TEST_F(DragRunTest, SamplesOutsideTheRunAreOnlyShiftedOrIgnored) {
    const struct {
        const char* name;
        uint32_t sessionType;
        int state;
        ObdiiPidValue sample;
        bool shifted;
    } cases[] = {
        {"another session", kLogSessionDynoPull, 3, DragTestSample(5, 900), false},
        {"stamp 0", kLogSessionDragStripRun, 3, DragTestSample(5, 0), false},
        {"another PID", kLogSessionDragStripRun, 3, DragTestSample(5, 900, "SAE.RPM"), false},
        {"countdown", kLogSessionDragStripRun, -3, DragTestSample(5, 900), true},
        {"dark tree", kLogSessionDragStripRun, 0, DragTestSample(5, 900), true},
        {"lower-case id, standing", kLogSessionDragStripRun, 3, DragTestSample(0, 900, "sae.vss"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragTestRig rig;
        DragTestHost& host = rig.host;
        DragRun& run = rig.run;
        host.sessionType = c.sessionType;
        host.lightState = c.state;
        run.OnPidValue(c.sample);
        EXPECT_EQ(c.shifted ? 900u : 0u, run.GetCurrentSample().TimeStamp);
        EXPECT_EQ(0u, run.GetRunStartTime());
        EXPECT_EQ(c.state, host.lightState);
        EXPECT_FALSE(host.redLight);
        EXPECT_EQ(0, host.statusUpdates);
        EXPECT_FALSE(run.IsTaken(0));
    }
}

TEST_F(DragRunTest, EqualStampsAddNoDistance) {
    Stage(kDragTestGreen - 500);
    Feed(0, kDragTestGreen);
    Feed(10, kDragTestGreen + 1000);
    const double feet = run_.GetDistanceTravelledInFeet();
    EXPECT_NEAR(5 * 1.4666666666666666, feet, 1e-9);
    Feed(30, kDragTestGreen + 1000);
    EXPECT_EQ(feet, run_.GetDistanceTravelledInFeet());
    EXPECT_EQ(0.0, run_.CalcFeetTravelledBetweenDataPoints());
    // Falling speeds give a shorter step by the same formula: the mean speed times the time.
    Feed(20, kDragTestGreen + 2000);
    EXPECT_NEAR(feet + 25 * 1.4666666666666666, run_.GetDistanceTravelledInFeet(), 1e-9);
}

TEST_F(DragRunTest, TimesBeforeTheirReferenceReadZero) {
    const struct {
        uint32_t stamp, reference;
        double seconds;
    } cases[] = {
        {1500, 1000, 0.5},       {1000, 1000, 0.0}, {990, 1000, 0.0},  // not 4294967.286
        {5, 4294967290u, 0.011},  // across the wrap of the 32-bit clock
        {4294967290u, 5, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.seconds, DragRun::StampDifferenceSeconds(c.stamp, c.reference), 1e-12)
            << c.stamp << " - " << c.reference;
    }

    // The live time of the status line: 0 before the clock starts and before its start.
    EXPECT_EQ(0.0, run_.LiveElapsedSeconds());
    Stage(kDragTestGreen - 500);
    host_.clock = kDragTestGreen - 40;
    EXPECT_EQ(0.0, run_.LiveElapsedSeconds());
    host_.clock = kDragTestGreen + 2500;
    EXPECT_NEAR(2.5, run_.LiveElapsedSeconds(), 1e-12);
    run_.ClearRunStart();
    EXPECT_EQ(0.0, run_.LiveElapsedSeconds());
}

TEST_F(DragRunTest, AResetArmsANewRun) {
    Stage(kDragTestGreen - 500);
    for (uint32_t k = 0; k <= 70; ++k) Feed(k, kDragTestGreen + 100 * k);
    ASSERT_TRUE(run_.IsTaken(2));
    host_.utcSeconds = 1800000000;
    run_.ResetDragRun();
    const TimeSlip& slip = run_.GetTimeSlip();
    EXPECT_EQ(1800000000u, slip.TimeSlipTime);
    for (double field :
         {slip.ReactionTime, slip.SixtyFootTime, slip.ZeroToSixtyTime, slip.ThreeThirtyFootTime,
          slip.TwentyMeterTime, slip.ZeroToOneHundredTime, slip.OneHundredMeterTime}) {
        EXPECT_EQ(0.0, field);
    }
    for (int i = 0; i < DragRun::kMeasuredFields; ++i) EXPECT_FALSE(run_.IsTaken(i)) << i;
    EXPECT_EQ(0u, run_.GetThirdAmberTime());
    EXPECT_EQ(0u, run_.GetRunStartTime());
    EXPECT_EQ(0.0, run_.GetDistanceTravelledInFeet());
    for (const ObdiiPidValue* sample : {&run_.GetPreviousSample(), &run_.GetCurrentSample()}) {
        EXPECT_EQ(0.0, sample->EnglishValue);
        EXPECT_EQ(0.0, sample->MetricValue);
        EXPECT_EQ(0u, sample->TimeStamp);
        EXPECT_STREQ("SAE.VSS", sample->UniqueId.c_str());  // the other fields stay
    }
    // The new run takes its fields again.
    Stage(kDragTestGreen + 99500);
    for (uint32_t k = 0; k <= 30; ++k) Feed(k, kDragTestGreen + 100000 + 100 * k);
    EXPECT_NEAR(2.9, run_.GetTimeSlip().SixtyFootTime, 5e-4);
}

}  // namespace
