// The dyno tab's plain rules: field numbers, tire diameter and size text, the mass in both
// unit systems, the refusals in their order, the recording of a pull and its end, the
// final-drive estimate and the graph's axis ranges with their clamping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "performance/core/dyno_calculator.h"
#include "performance/core/dyno_rules.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using apptest::Utf8;

// Takes the English and metric values separately and does not check that they agree. Callers
// convert speeds themselves and pass engine speeds twice, as rpm is the same in both systems.
ObdiiPidValue DynoRulesValue(const char* id, double english, double metric, uint32_t stamp) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = english;
    value.MetricValue = metric;
    value.TimeStamp = stamp;
    return value;
}

// The default stamp gives successive speeds the same time, so the recorder tests depend on the
// speeds and not on time passing.
ObdiiPidValue DynoRulesMph(double mph, uint32_t stamp = 100) {
    return DynoRulesValue("SAE.VSS", mph, mph * 1.609344, stamp);
}

class DynoRulesTest : public ::testing::Test {
protected:
    void SetUp() override { apptest::StartToolkit(); }
};

// Leading blanks and trailing text are tolerated, and text without a number gives 0. That ties in
// with the refusals, which treat 0 as a field not filled in. A negative number keeps its sign.
TEST_F(DynoRulesTest, FieldsReadTheirLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"3000", 3000}, {" 3.73", 3.73}, {"17in", 17}, {"abc", 0}, {"", 0}, {"-2", -2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.value, DynoFieldNumber(c.text)) << c.text;
}

TEST_F(DynoRulesTest, TireDiameterIsTwoSidewallsInInchesOverTheRim) {
    // Worked through: 40 % of 255 mm is a 102 mm sidewall, two of them are 204 mm or 8.0315 in,
    // and with the 17 in rim that makes 25.0315, shown as 25.031.
    EXPECT_EQ("25.031", Utf8(FormatDynoThousandths(DynoTireDiameter(255, 40, 17))));
    EXPECT_EQ("255/40/17", Utf8(DynoTireSizeText("255", "40", "17")));
    // Without a width the rim alone: 17 passes the check of the tire specs.
    EXPECT_DOUBLE_EQ(17.0, DynoTireDiameter(0, 40, 17));
    // With the rim missing too the result is 0, the value the pull check refuses as unfilled tire
    // specs.
    EXPECT_DOUBLE_EQ(0.0, DynoTireDiameter(0, 0, 0));
    // The facts describe a session that is ready: connected, no logging, both parameters
    // supported. An empty refusal text means the pull may start.
    EXPECT_TRUE(DynoPullRefusal(DynoTireDiameter(0, 40, 17), 3.73, 3000, {true, false, true, true})
                    .empty());
}

TEST_F(DynoRulesTest, MassConvertsBetweenPoundsAndKilograms) {
    // 3000 lb are 1360.78 kg, rounded to a whole number. The flag tells the system converted to,
    // true being metric.
    EXPECT_EQ("1361", Utf8(ConvertDynoMassText("3000", true)));
    EXPECT_EQ("3000", Utf8(ConvertDynoMassText("1361", false)));  // 3000.49
    EXPECT_EQ("Weight (kg.)", Utf8(DynoMassLabel(true)));
    EXPECT_EQ("Weight (lbs.)", Utf8(DynoMassLabel(false)));
    // A metric field is computed and stored in whole pounds; an English one as typed.
    EXPECT_DOUBLE_EQ(3000.0, DynoMassPounds("1361", true));
    EXPECT_EQ("3000", Utf8(DynoMassPoundsText("1361", true)));
    // No conversion takes place for an English field, so the half pound survives, whereas the
    // metric path above drops the fraction of 3000.49.
    EXPECT_DOUBLE_EQ(3000.5, DynoMassPounds("3000.5", false));
    EXPECT_EQ("3000.5", Utf8(DynoMassPoundsText("3000.5", false)));
}

TEST_F(DynoRulesTest, ThePullChecksComeInTheirOrder) {
    // The copies below each change one fact of this ready session, so the last rows of the table
    // show that a single failure is enough for its refusal.
    const DynoSessionFacts ready = {true, false, true, true};
    DynoSessionFacts offline = ready;
    offline.connected = false;
    DynoSessionFacts logging = ready;
    logging.loggingActive = true;
    DynoSessionFacts noSpeed = ready;
    noSpeed.speedSupported = false;
    DynoSessionFacts noRpm = ready;
    noRpm.rpmSupported = false;
    const std::string tire = "You must fill in the tire specs!";
    const std::string connected = "You must be connected to the vehicle to do this!";
    const std::string stop = "You must stop all data logging before doing this!";
    const std::string speed =
        "The vehicle speed parameter is not supported!\nPlease validate the parameters.";
    // The order shows in the first rows, where several conditions fail at once and the text of the
    // earliest must win. The two columns differ because the final-drive check takes neither ratio
    // nor mass: in the second row, with tire 25 and no facts set, the pull asks for the ratio
    // while the estimate already asks for a connection.
    const struct {
        double tire, ratio, mass;
        DynoSessionFacts facts;
        std::string pull, finalDrive;
    } cases[] = {
        // Each check fails with all the later ones failing too.
        {0, 0, 0, {}, tire, tire},
        {25, 0, 0, {}, "You must fill in the final drive ratio!", connected},
        {25, 3.73, 0, {}, "You must fill in the vehicle mass (weight)!", connected},
        {25, 3.73, 3000, {false, true, false, false}, connected, connected},
        {25, 3.73, 3000, {true, true, false, false}, stop, stop},
        {25, 3.73, 3000, {true, false, false, false}, speed, speed},
        // The estimate alone needs the engine speed too.
        {25, 3.73, 3000, noRpm, "",
         "The engine RPM parameter is not supported!\nPlease validate the parameters."},
        {25, 3.73, 3000, ready, "", ""},
        {25, 3.73, 3000, offline, connected, connected},
        {25, 3.73, 3000, logging, stop, stop},
        {25, 3.73, 3000, noSpeed, speed, speed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.pull, Utf8(DynoPullRefusal(c.tire, c.ratio, c.mass, c.facts)))
            << c.tire << " " << c.ratio << " " << c.mass;
        EXPECT_EQ(c.finalDrive, Utf8(DynoFinalDriveRefusal(c.tire, c.facts)))
            << c.tire << " " << c.ratio << " " << c.mass;
    }
}

TEST_F(DynoRulesTest, APullRecordsMovingSpeedsUntilFiveMphBelowThePeak) {
    DynoPullRecorder pull;
    EXPECT_FALSE(pull.HasEnded());
    // Add tells whether the value was recorded. Standing still and other parameters are turned
    // down, while the identifier matches in any letter case, as the lower-case one below shows.
    EXPECT_FALSE(pull.Add(DynoRulesMph(0)));
    EXPECT_FALSE(pull.Add(DynoRulesValue("SAE.RPM", 3000, 3000, 100)));
    EXPECT_TRUE(pull.Add(DynoRulesValue("sae.vss", 20, 20 * 1.609344, 150)));
    const struct {
        double mph;
        bool ended;
    } steps[] = {{40, false}, {60, false}, {57, false}, {55, false}, {54.9, true}};
    // The peak is 60 from the second step on. 57 is 3 below it, 55 is exactly 5 below and still
    // goes on, and 54.9 is 5.1 below and ends the pull.
    for (const auto& step : steps) {
        ASSERT_TRUE(pull.Add(DynoRulesMph(step.mph)));
        EXPECT_EQ(step.ended, pull.HasEnded()) << step.mph;
    }
    // The first accepted 20 mph plus the five steps: the sample that ends the pull is recorded
    // too.
    EXPECT_EQ(6u, pull.GetSamples().Count());
    EXPECT_EQ(60.0, pull.GetSamples().Item(2).EnglishValue);

    pull.Reset();
    EXPECT_EQ(0u, pull.GetSamples().Count());
    // 30 mph lies far below the former peak of 60, so a peak that outlived the reset would end the
    // new pull at once.
    ASSERT_TRUE(pull.Add(DynoRulesMph(30)));
    EXPECT_FALSE(pull.HasEnded()) << "the peak went with the reset";

    // A loaded pull takes its peak from its samples.
    PidValueArray loaded;
    loaded.Add(DynoRulesMph(70), 1);
    loaded.Add(DynoRulesMph(66), 1);
    pull.SetSamples(loaded);
    EXPECT_EQ(2u, pull.GetSamples().Count());
    EXPECT_FALSE(pull.HasEnded());
    // 64.5 is 5.5 below the loaded peak of 70 but 1.5 below the last loaded sample. The pull ends
    // here only if the peak came from the whole loaded array.
    ASSERT_TRUE(pull.Add(DynoRulesMph(64.5)));
    EXPECT_TRUE(pull.HasEnded());
}

TEST_F(DynoRulesTest, TheFinalDriveEstimateWaitsForASteadyCruise) {
    DynoFinalDriveEstimate estimate;
    // A marker that no real ratio can equal, used to show that a refused estimate does not write
    // its output.
    double ratio = -1;
    // Resets first, so that calls are independent. The third engine speed displaces the first,
    // leaving the last two of each kind, and the unrelated parameter at the end must not change
    // the counts.
    const auto feed = [&estimate](double rpm1, double rpm2, double mph1, double mph2) {
        estimate.Reset();
        estimate.Add(DynoRulesValue("SAE.RPM", 1500, 1500, 10));  // pushed out below
        estimate.Add(DynoRulesValue("SAE.RPM", rpm1, rpm1, 20));
        estimate.Add(DynoRulesValue("SAE.VSS", mph1, mph1 * 1.609344, 30));
        estimate.Add(DynoRulesValue("SAE.RPM", rpm2, rpm2, 40));
        estimate.Add(DynoRulesValue("SAE.VSS", mph2, mph2 * 1.609344, 50));
        estimate.Add(DynoRulesValue("SAE.MAP", 90, 90, 60));
    };
    feed(2000, 2040, 35, 35);
    EXPECT_EQ(2u, estimate.EngineSpeedCount());
    EXPECT_EQ(2u, estimate.RoadSpeedCount());
    // The figure follows from the mean engine speed: 2020 rpm x 26 in / (336 x 35 mph) = 4.466.
    // Using either reading alone would give 4.422 or 4.511.
    ASSERT_TRUE(estimate.Estimate(26.0, &ratio));
    EXPECT_EQ("4.466", Utf8(FormatDynoThousandths(ratio)));

    // Each row breaks one condition and keeps the others. In the last, the readings differ by 110
    // around a mean of 2055, where 5 % is 102.75; the accepted pair above differs by 40 against a
    // limit of 101.
    const struct {
        double rpm1, rpm2, mph1, mph2;
        const char* why;
    } waits[] = {
        {2000, 2040, 35, 36, "the speed changes"},
        {2000, 2040, 14.9, 14.9, "under 15 mph"},
        {2000, 2110, 35, 35, "the engine speed differs by 5 % of its mean or more"},
    };
    for (const auto& wait : waits) {
        feed(wait.rpm1, wait.rpm2, wait.mph1, wait.mph2);
        ratio = -1;
        EXPECT_FALSE(estimate.Estimate(26.0, &ratio)) << wait.why;
        EXPECT_EQ(-1, ratio) << wait.why;
    }
    feed(2000, 2040, 15, 15);
    EXPECT_TRUE(estimate.Estimate(26.0, &ratio)) << "15 mph is enough";

    // Two equal road speeds are not enough by themselves; the estimate needs two engine speeds as
    // well.
    estimate.Reset();
    estimate.Add(DynoRulesValue("SAE.RPM", 2000, 2000, 20));
    estimate.Add(DynoRulesValue("SAE.VSS", 35, 35 * 1.609344, 30));
    estimate.Add(DynoRulesValue("SAE.VSS", 35, 35 * 1.609344, 50));
    EXPECT_FALSE(estimate.Estimate(26.0, &ratio)) << "one engine speed only";
}

TEST_F(DynoRulesTest, AxesRoundToTheirStepsAndShareTheVerticalTop) {
    // Engine speeds go outward to steps of 500, so 1470.19 becomes 1000 and 5876.4 becomes 6000,
    // while exact multiples such as 4500 stay. The top goes up to steps of 50, 416.02 to 450. An
    // axis does not shrink below 4000 rpm or a top of 200, which is what the row of zeros gets.
    const struct {
        double minRpm, maxRpm, power, torque;
        double rpmMin, rpmMax, top;
    } cases[] = {
        {1470.19, 5876.4, 416.02, 396.78, 1000, 6000, 450},
        {0, 0, 0, 0, 0, 4000, 200},
        {999, 4500, 100, 100, 500, 4500, 200},
        {1000, 4501, 100, 100, 1000, 5000, 200},
        {1000, 5000, 400.0, 300, 1000, 5000, 400},
        {1000, 5000, 400.5, 300, 1000, 5000, 400},  // truncated before rounding up
        {1000, 5000, 300, 401, 1000, 5000, 450},    // the torque's top when it is larger
    };
    for (const auto& c : cases) {
        const DynoAxisRanges ranges = DynoGraphRanges(c.minRpm, c.maxRpm, c.power, c.torque);
        EXPECT_EQ(c.rpmMin, ranges.rpmMinimum) << c.minRpm;
        EXPECT_EQ(c.rpmMax, ranges.rpmMaximum) << c.maxRpm;
        EXPECT_EQ(c.top, ranges.verticalMaximum) << c.power << " " << c.torque;
    }
}

TEST_F(DynoRulesTest, AxisValuesOutsideTheUnsignedRangeAreClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        uint32_t clamped;
    } cases[] = {
        {nan, 0},
        {-inf, 0},
        {-5.5, 0},
        {0.9, 0},
        {499.99, 499},
        {4294967295.0, 4294967295u},
        {1e12, 4294967295u},
        {inf, 4294967295u},
    };
    // Converting a double outside the target's range to an unsigned integer is undefined in C++,
    // and so is converting NaN, so the value has to be limited before the cast. Inside the range
    // the fraction is cut off, not rounded.
    for (const auto& c : cases) EXPECT_EQ(c.clamped, DynoAxisValue(c.value)) << c.value;

    // Unusable maxima clamp to 0 and then meet the smallest axis sizes, so the graph gets the same
    // ranges as for a pull without points.
    DynoAxisRanges ranges = DynoGraphRanges(nan, nan, nan, -inf);
    EXPECT_EQ(0, ranges.rpmMinimum);
    EXPECT_EQ(4000, ranges.rpmMaximum);
    EXPECT_EQ(200, ranges.verticalMaximum);
    // The top rounds up past the 32-bit range without wrapping to a small number.
    ranges = DynoGraphRanges(0, inf, inf, 0);
    // Rounding 4294967295 up gives 4294967500 in steps of 500 and 4294967300 in steps of 50.
    // Neither fits in 32 bits, so the rounding has to happen in a wider type.
    EXPECT_GE(ranges.rpmMaximum, 4294967295.0);
    EXPECT_GE(ranges.verticalMaximum, 4294967295.0);
}

TEST_F(DynoRulesTest, MetricRangesTakeTheConvertedMaxima) {
    // A pull at constant acceleration: 1 km/h every 100 ms from 20 to 120 km/h.
    PidValueArray samples;
    for (int i = 0; i <= 100; ++i) {
        const double kmh = 20.0 + i;
        samples.Add(DynoRulesValue("SAE.VSS", kmh / 1.609344, kmh, 1000 + 100 * i), 1);
    }
    DynoCalculator calculator;
    calculator.CalculateDyno(samples, 3.73, 26.0, 3000.0, 1.0);
    ASSERT_GT(calculator.GetPoints().Count(), 10u);
    // The English ranges and maxima must be read before SetMetric, which switches this same
    // calculator; afterwards the getters return converted values.
    const DynoAxisRanges english = DynoGraphRanges(calculator);
    const double horsepower = calculator.GetMaxPower();
    const double poundFeet = calculator.GetMaxTorque();
    calculator.SetMetric(true);
    const DynoAxisRanges metric = DynoGraphRanges(calculator);
    // N·m is larger than lb·ft by 1.356: the shared top follows the converted torque.
    const double newtonMetres = calculator.GetMaxTorque();
    EXPECT_NEAR(poundFeet * 1.3558, newtonMetres, 0.01 * newtonMetres);
    EXPECT_NEAR(horsepower * 0.7457, calculator.GetMaxPower(), 0.01 * horsepower);
    // Repeats the axis rule on the converted maxima: cut to a whole number, then rounded up by
    // integer division. For 416 that is 465 / 50 = 9, times 50 = 450, with 200 as the least top.
    const uint32_t top = DynoAxisValue(std::max(calculator.GetMaxPower(), newtonMetres));
    EXPECT_EQ(std::max<double>(200, (top + 49) / 50 * 50), metric.verticalMaximum);
    // A strict comparison, so the converted torque has to reach a higher step of 50. A top still
    // taken from pound-feet would fail here.
    EXPECT_GT(metric.verticalMaximum, english.verticalMaximum);
    // Engine speed has no metric form, so the horizontal axis must not move with the unit system.
    EXPECT_EQ(english.rpmMinimum, metric.rpmMinimum);
    EXPECT_EQ(english.rpmMaximum, metric.rpmMaximum);
}

}  // namespace
