// The dyno and the drag strip on the real worker: the program's facade over the definition
// databases scans the vehicle speed of the simulated ELM327 on a pseudo-terminal, whose
// vehicle drives a speed profile, and the values the worker posts go, in order, to the
// computations as the tabs hand them on. The stamps are the engine's; the lamps are stamped
// from the run clock of the worker's session.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "base/clock.h"
#include "performance/core/drag_run.h"
#include "performance/core/dyno_calculator.h"
#include "tests/app/core/command_fixture.h"
#include "tests/base/wait_until.h"

// The worker is a detached toolkit thread, and the message printers of both threads read the
// local clock: the same reports as in the worker's own threads tests are silenced (locks that
// the finished thread took, destroyed at exit; the C library's time-zone lock).
extern "C" const char* __tsan_default_suppressions() {
    return "race:pthread_mutex_destroy\nrace:pthread_rwlock_destroy\nrace:tzset_internal\n";
}

namespace {

StringArray PerformanceSpeedIds() {
    StringArray ids;
    ids.Add(BaseString("SAE.VSS"));
    return ids;
}

class PerformanceWorkerTest : public cmdtest::CommandTest {
protected:
    void ConnectAndValidate() {
        ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(ValidatePids());
    }
    // The session of the type, scanning the vehicle speed in the single-PID scan mode.
    void StartSession(uint32_t sessionType) {
        next_ = EventCount();
        PostObdiiCommand(StartLoggingCommandEvent(sessionType, 1, PerformanceSpeedIds()));
        ASSERT_GE(WaitFor(EVT_LOGGING_STATE, next_), 0);
        ASSERT_EQ(sessionType, GetLoggingSessionType());
        ASSERT_NE(0, GetLoggerMonotonicStartTime());
    }
    // Hands each speed value posted since the last call to the handler, in order, and notes
    // its stamp.
    void HandleSpeeds(const std::function<void(const ObdiiPidValue&)>& handle) {
        frame_->Drain();
        for (; next_ < frame_->Events().size(); ++next_) {
            const wxEvent& event = *frame_->Events()[next_];
            if (event.GetEventType() != EVT_PID_VALUE) continue;
            const ObdiiPidValue& value = static_cast<const PidValueEvent&>(event).GetPidValue();
            if (value.UniqueId.CompareNoCase("SAE.VSS") != 0) continue;
            stamps_.push_back(value.TimeStamp);
            handle(value);
        }
    }
    void PrintMeanInterval() {
        ASSERT_GE(stamps_.size(), 2u);
        std::printf("mean sample interval: %.1f ms over %zu samples\n",
                    (stamps_.back() - stamps_.front()) / (stamps_.size() - 1.0), stamps_.size());
    }
    void StopSession() {
        const size_t from = EventCount();
        PostObdiiCommand(StopLoggingCommandEvent());
        ASSERT_GE(WaitFor(EVT_LOGGING_STATE, from), 0);
    }

    size_t next_ = 0;
    std::vector<uint32_t> stamps_;
};

// The tab's and the lights' part of the run: lights kept, the stop posted as Stop Run does.
class PerformanceDragHost : public DragRunShellHost {
public:
    int GetLightState() override { return lightState; }
    void SetLightState(int state) override { lightState = state; }
    void SetRedLight(bool on) override { redLight = on; }
    void UpdateDragStatus() override {}
    void RefreshTimeSlip() override {}
    void OnStopRun() override {
        ++stops;
        PostObdiiCommand(StopLoggingCommandEvent());
    }
    void ShowRunFinished(const wxString& message) override {
        messages.push_back(std::string(message.utf8_str()));
    }

    int lightState = -10;
    bool redLight = false;
    int stops = 0;
    std::vector<std::string> messages;
};

TEST_F(PerformanceWorkerTest, ADragRunAtFiveMetresPerSecondSquaredTakesItsSplits) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    const double acceleration = 5.0;  // m/s², 18 km/h per s from green
    vehicle_.SetSpeedProfile({{0, 0}, {20000, 360}});

    PerformanceDragHost host;
    DragRun run(&host);
    const int64_t armedAfter = CurrentUtcTimeMs() / 1000;
    run.ResetDragRun();
    EXPECT_LE(armedAfter, run.GetTimeSlip().TimeSlipTime);
    EXPECT_GE(CurrentUtcTimeMs() / 1000, run.GetTimeSlip().TimeSlipTime);
    ASSERT_NO_FATAL_FAILURE(StartSession(kLogSessionDragStripRun));
    const auto feed = [&run](const ObdiiPidValue& value) { run.OnPidValue(value); };

    // The standing vehicle under the third amber for a few samples, then green and off it
    // goes.
    const auto samples = [&](size_t count) {
        return apptest::WaitUntil([&] {
            HandleSpeeds(feed);
            return stamps_.size() >= count;
        });
    };
    ASSERT_TRUE(samples(3));
    host.lightState = kDragLightsThirdAmber;
    run.StampThirdAmber();
    EXPECT_GE(run.GetThirdAmberTime(), stamps_.back());
    ASSERT_TRUE(samples(stamps_.size() + 3));
    EXPECT_EQ(0u, run.GetRunStartTime());
    host.lightState = kDragLightsGreen;
    run.StampGreen();
    vehicle_.StartSpeedProfile();
    const uint32_t green = run.GetRunStartTime();
    // The lamp's stamp is on the clock of the samples: after every sample before it.
    EXPECT_GE(green, stamps_.back());

    // The quarter mile takes some 13 s of real time: a guard longer than the usual one.
    ASSERT_TRUE(testwait::WaitUntil(
        [&] {
            HandleSpeeds(feed);
            return host.stops > 0 && !IsLoggingActive();
        },
        3 * testwait::kDeadline));
    HandleSpeeds(feed);
    ASSERT_NO_FATAL_FAILURE(PrintMeanInterval());
    EXPECT_EQ(1, host.stops);
    EXPECT_EQ(1u, host.messages.size());
    EXPECT_FALSE(host.redLight);
    // The clock started at the last standing sample, within a few samples of green.
    EXPECT_GE(run.GetRunStartTime(), green);
    EXPECT_GE(run.GetTimeSlip().ReactionTime, (green - run.GetThirdAmberTime()) * 0.001);

    const TimeSlip& slip = run.GetTimeSlip();
    const struct {
        const char* name;
        double time, metres;
    } splits[] = {
        {"60 ft", slip.SixtyFootTime, 18.288},       {"330 ft", slip.ThreeThirtyFootTime, 100.584},
        {"1/8 mile", slip.EighthMileTime, 201.168},  {"1000 ft", slip.ThousandFootTime, 304.8},
        {"1/4 mile", slip.QuarterMileTime, 402.336}, {"20 m", slip.TwentyMeterTime, 20},
        {"100 m", slip.OneHundredMeterTime, 100},    {"200 m", slip.TwoHundredMeterTime, 200},
        {"300 m", slip.ThreeHundredMeterTime, 300},  {"400 m", slip.FourHundredMeterTime, 400},
    };
    for (const auto& split : splits) {
        EXPECT_NEAR(std::sqrt(2.0 * split.metres / acceleration), split.time, 0.15) << split.name;
    }
    EXPECT_NEAR(2.705, slip.SixtyFootTime, 0.15);
    EXPECT_NEAR(8.970, slip.EighthMileTime, 0.15);
    EXPECT_NEAR(12.686, slip.QuarterMileTime, 0.15);
    EXPECT_NEAR(12.649, slip.FourHundredMeterTime, 0.15);
    // 60 mph and 100 km/h, 18 km/h a second.
    EXPECT_NEAR(96.56064 / 18.0, slip.ZeroToSixtyTime, 0.15);
    EXPECT_NEAR(100.0 / 18.0, slip.ZeroToOneHundredTime, 0.15);

    const struct {
        const char* name;
        double kmh, metres;
    } traps[] = {
        {"1/8 mile", slip.EighthMileSpeed * 1.609344, 201.168},
        {"1/4 mile", slip.QuarterMileSpeed * 1.609344, 402.336},
        {"200 m", slip.TwoHundredMeterSpeed, 200},
        {"400 m", slip.FourHundredMeterSpeed, 400},
    };
    for (const auto& trap : traps) {
        EXPECT_NEAR(std::sqrt(2.0 * acceleration * trap.metres) * 3.6, trap.kmh, 2.0) << trap.name;
    }
}

TEST_F(PerformanceWorkerTest, ADynoPullAtConstantAccelerationGivesAFlatTorqueCurve) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    // 0 to 120 km/h at 10 km/h per s, then coasting down.
    vehicle_.SetSpeedProfile({{0, 0}, {12000, 120}, {20000, 40}});
    ASSERT_NO_FATAL_FAILURE(StartSession(kLogSessionDynoPull));
    vehicle_.StartSpeedProfile();

    // As the tab records a pull: moving samples only, until the speed has fallen more than
    // 5 mph below the highest seen.
    PidValueArray pull;
    ObdiiPidValue peak;
    const auto record = [&pull, &peak](const ObdiiPidValue& value) {
        if (value.TimeStamp == 0 || value.MetricValue == 0.0) return;
        pull.Add(value, 1);
        if (value.MetricValue > peak.MetricValue) peak = value;
    };
    // The pull to its peak takes some 12 s of real time: a guard longer than the usual one.
    ASSERT_TRUE(testwait::WaitUntil(
        [&] {
            HandleSpeeds(record);
            return pull.Count() > 0 &&
                   peak.EnglishValue - 5.0 > pull.Item(pull.Count() - 1).EnglishValue;
        },
        3 * testwait::kDeadline));
    ASSERT_NO_FATAL_FAILURE(StopSession());
    ASSERT_NO_FATAL_FAILURE(PrintMeanInterval());
    EXPECT_EQ(120.0, peak.MetricValue);

    DynoCalculator calculator;
    calculator.CalculateDyno(pull, 3.73, 26.0, 3000.0, 1.0);
    const DynoPointArray& points = calculator.GetPoints();
    ASSERT_GT(points.Count(), 50u);
    // 10 km/h per s on 3000 lb is 849.8 lbf at the wheels, 246.9 lb·ft at the engine.
    const double expected = 246.9;
    const double low =
        calculator.GetMinRpm() + 0.25 * (calculator.GetMaxRpm() - calculator.GetMinRpm());
    const double high =
        calculator.GetMinRpm() + 0.75 * (calculator.GetMaxRpm() - calculator.GetMinRpm());
    EXPECT_NEAR(EngineRpmFromSpeed(120.0 / 1.609344, 3.73, 26.0), calculator.GetMaxRpm(), 100.0);
    int middle = 0;
    for (uint32_t i = 0; i < points.Count(); ++i) {
        const DynoPoint& point = points.Item(i);
        if (point.EngineSpeed < low || point.EngineSpeed > high) continue;
        ++middle;
        EXPECT_NEAR(expected, point.Torque, 0.1 * expected) << point.EngineSpeed << " rpm";
    }
    EXPECT_GT(middle, 20);
}

}  // namespace
