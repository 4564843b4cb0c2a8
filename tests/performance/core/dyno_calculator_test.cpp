// The dyno computation: the points of a pull from its speed samples, the dropping of samples
// that do not rise, the sample rate and the smoothing window, the maxima in both unit
// systems, the inputs that keep the previous curve, and the chart walk over an rpm range.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "performance/core/dyno_calculator.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

// Fills in the metric speed of samples that give only mph, and so also fixes expected values such
// as 30.5 mph = 49.084992 km/h.
const double kDynoTestKmhPerMph = 1.609344;

// One speed sample in short form. Zero counts as a given metric speed; only a negative one asks
// for the conversion.
struct DynoTestSample {
    double mph;
    uint32_t stamp;
    double kmh;  // negative: mph × 1.609344
};

// Builds the samples in the order of the list, without sorting or checking them, so a test can
// pass falling speeds and repeated stamps on purpose.
PidValueArray DynoTestSamples(const std::vector<DynoTestSample>& list) {
    PidValueArray samples;
    for (const DynoTestSample& item : list) {
        ObdiiPidValue value;
        value.UniqueId = "SAE.VSS";
        value.PidValueType = ObdiiPidValue::kTypeNumber;
        value.EnglishValue = item.mph;
        value.MetricValue = item.kmh < 0 ? item.mph * kDynoTestKmhPerMph : item.kmh;
        value.TimeStamp = item.stamp;
        samples.Add(value, 1);
    }
    return samples;
}

// Samples every interval ms from 1000 on, mph rising by one each.
PidValueArray DynoTestEvenSamples(int count, uint32_t interval) {
    // For i = 0, 1, 2, 3 the speeds are 30, 31.1, 32.4 and 33.9 mph, so the step itself grows by
    // 0.2 each time. Speeds and stamps both rise strictly, so no sample is dropped and count
    // samples give count - 1 points.
    std::vector<DynoTestSample> list;
    for (int i = 0; i < count; ++i) {
        // Uneven steps of speed, so that every point has a power of its own.
        list.push_back({30.0 + i + 0.1 * i * i, 1000 + interval * static_cast<uint32_t>(i), -1});
    }
    return DynoTestSamples(list);
}

// Copies the stored powers, which stay in hp whatever unit system the calculator is set to.
std::vector<double> DynoTestPowers(const DynoCalculator& calculator) {
    std::vector<double> powers;
    const DynoPointArray& points = calculator.GetPoints();
    for (uint32_t i = 0; i < points.Count(); ++i) powers.push_back(points.Item(i).Power);
    return powers;
}

// The vehicle of the examples: ratio 3.73, 26 in tires, 3000 lb.
void DynoTestCalculate(DynoCalculator& calculator, const PidValueArray& samples,
                       double smoothFactor) {
    // Fixes the vehicle so that the tests vary only samples and smoothing. A factor of 0 leaves
    // the points unsmoothed.
    calculator.CalculateDyno(samples, 3.73, 26.0, 3000.0, smoothFactor);
}

const PidValueArray kDynoWorkedExample = DynoTestSamples({{30, 1000, -1}, {31, 1100, -1}});

// The expected numbers can be worked by hand. The mass is 93.243 slugs and the acceleration
// 14.6667 ft/s², a force of 1367.56 lbf; times 44.7333 ft/s and divided by 550 that is 111.229 hp.
// The engine speed is 30.5 × 3.73 × 336 / 26 = 1470.19 rpm, and the torque 5252 × 111.229 /
// 1470.19, about 397.34 lb·ft.
TEST(DynoCalculatorTest, TheWorkedExampleInBothUnitSystems) {
    // Created ahead of the calculation, whose debug lines are read back from it at the end of the
    // test.
    apptest::MessageRecorder log;
    DynoCalculator calculator;
    DynoTestCalculate(calculator, kDynoWorkedExample, 1.0);
    ASSERT_EQ(1u, calculator.GetPoints().Count());
    const DynoPoint& point = calculator.GetPoints().Item(0);
    // The point lies halfway between its two samples, in time as in speed.
    EXPECT_EQ(1050u, point.SampleTime);
    EXPECT_NEAR(111.229, point.Power, 5e-4);
    EXPECT_NEAR(397.344, point.Torque, 5e-4);
    EXPECT_NEAR(1470.19, point.EngineSpeed, 5e-3);
    EXPECT_DOUBLE_EQ(30.5, point.Speed);
    EXPECT_NEAR(49.084992, point.MetricSpeed, 1e-9);

    // Smoothing is on here, but with a single point every place in the window repeats that point,
    // so the maxima equal the raw values.
    EXPECT_NEAR(111.229, calculator.GetMaxPower(), 5e-4);
    EXPECT_NEAR(397.344, calculator.GetMaxTorque(), 5e-4);
    // With one point, both maxima and both ends of the rpm range must fall on the same engine
    // speed.
    for (double rpm : {calculator.GetMaxPowerRpm(), calculator.GetMaxTorqueRpm(),
                       calculator.GetMinRpm(), calculator.GetMaxRpm()}) {
        EXPECT_DOUBLE_EQ(point.EngineSpeed, rpm);
    }

    // The unit switch works without a new calculation: 111.229 hp reads as 82.9431 kW and 397.344
    // lb·ft as 538.726 N·m.
    calculator.SetMetric(true);
    EXPECT_NEAR(82.9431, calculator.GetMaxPower(), 5e-5);
    EXPECT_NEAR(538.726, calculator.GetMaxTorque(), 5e-4);
    EXPECT_NEAR(82.9431, calculator.GetPower(calculator.GetPoints(), 0, true), 5e-5);
    EXPECT_NEAR(538.726, calculator.GetTorque(calculator.GetPoints(), 0, true), 5e-4);
    // Unconverted reads and the stored point stay in hp and lb·ft.
    EXPECT_DOUBLE_EQ(point.Power, calculator.GetPower(calculator.GetPoints(), 0, false));
    EXPECT_DOUBLE_EQ(point.Torque, calculator.GetTorque(calculator.GetPoints(), 0, false));
    // Switching back must give the first value again, which shows that the conversion is not
    // written into the kept maximum.
    calculator.SetMetric(false);
    EXPECT_NEAR(111.229, calculator.GetMaxPower(), 5e-4);

    // One debug line per point, then the smoothing count (rate 10 × factor 1).
    std::vector<std::string> debug;
    for (const auto& line : log.Lines()) {
        if (line.first == ObdiiMessageKind::kDebug) debug.push_back(line.second);
    }
    // Stops the test here if a line is missing, because the checks below index both entries.
    ASSERT_EQ(2u, debug.size());
    EXPECT_NE(std::string::npos,
              debug[0].find("Dyno: Speed1: 30 Speed2: 31 Time1: 1000 Time2: 1100 "
                            "AccelerationMphPerSecond: 10 SpeedFeetPerSecond: 44.7333"));
    EXPECT_NE(std::string::npos, debug[0].find("SampleTime: 1050 DataPoint.SpeedMPH: 30.5"));
    EXPECT_NE(std::string::npos, debug[1].find("Smoothing results over 10 samples."));
}

// Each sample is compared with the last one kept, not with its neighbour in the list. In the
// stamps case 12 mph at 200 is kept, the samples at 200 and 150 are dropped, and 16 mph at 300
// follows, so the point speeds are (10 + 12) / 2 = 11 and (12 + 16) / 2 = 14.
TEST(DynoCalculatorTest, SamplesThatDoNotRiseInSpeedAndStampAreDropped) {
    const struct {
        const char* name;
        std::vector<DynoTestSample> samples;
        std::vector<double> pointSpeeds;  // mph
    } cases[] = {
        // Metric speeds 10, 12, 12, 11, 15: 10, 12 and 15 stay.
        {"speeds",
         {{10, 100, 10}, {12, 200, 12}, {12, 300, 12}, {11, 400, 11}, {15, 500, 15}},
         {11, 13.5}},
        // A stamp equal to the kept one before it, or earlier, drops the sample.
        {"stamps",
         {{10, 100, -1}, {12, 200, -1}, {14, 200, -1}, {15, 150, -1}, {16, 300, -1}},
         {11, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DynoCalculator calculator;
        DynoTestCalculate(calculator, DynoTestSamples(c.samples), 0.0);
        std::vector<double> speeds;
        for (uint32_t i = 0; i < calculator.GetPoints().Count(); ++i) {
            speeds.push_back(calculator.GetPoints().Item(i).Speed);
        }
        EXPECT_EQ(c.pointSpeeds, speeds);
        for (uint32_t i = 0; i < calculator.GetPoints().Count(); ++i) {
            // A pair with equal stamps would divide by a time of zero, so a finite power shows
            // that no such pair was used.
            EXPECT_TRUE(std::isfinite(calculator.GetPoints().Item(i).Power));
        }
    }
}

// The rate is 1000 over the mean interval, in whole numbers: 1000 / 101 gives 9. In the last case
// the differences 40, -40 and 40 add up to 40 in unsigned arithmetic, 40 / 3 is 13, and 1000 / 13
// is 76.
TEST(DynoCalculatorTest, TheSampleRateIsTakenOverAllSamplesAndNeverBelowThree) {
    const struct {
        std::vector<uint32_t> stamps;
        uint32_t rate;
    } cases[] = {
        {{1000, 1101, 1200, 1303}, 9},  // mean 303 / 3 = 101
        {{0, 100, 200}, 10},
        {{0, 500, 1000}, 3},             // 2 is raised
        {{700, 700, 700}, 3},            // no interval at all
        {{700}, 3},                      // one sample
        {{1000, 1040, 1000, 1040}, 76},  // unsigned differences: a falling one wraps back
    };
    for (const auto& c : cases) {
        std::vector<DynoTestSample> list;
        // The speed stays at 30 throughout. The curve would drop all but the first of these
        // samples, but the rate must still count them.
        for (uint32_t stamp : c.stamps) list.push_back({30, stamp, -1});
        EXPECT_EQ(c.rate, DynoCalculator::SampleRate(DynoTestSamples(list)))
            << ::testing::PrintToString(c.stamps);
    }
}

TEST(DynoCalculatorTest, PowerAndTorqueAreMeanedOverAWindowWithRepeatedEdges) {
    const struct {
        const char* name;
        PidValueArray samples;
        double factor;
        int half;
    } cases[] = {
        {"500 ms, a window of 3", DynoTestEvenSamples(6, 500), 1.0, 1},
        {"100 ms, a window of 11", DynoTestEvenSamples(20, 100), 1.0, 5},
        {"100 ms, factor 0.5", DynoTestEvenSamples(20, 100), 0.5, 2},
        {"rate 9, factor 1",
         DynoTestSamples(
             {{30, 1000, -1}, {31, 1101, -1}, {33, 1200, -1}, {36, 1303, -1}, {40, 1404, -1}}),
         1.0, 4},
        {"a window wider than the list", DynoTestEvenSamples(4, 100), 2.0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same samples with factor 0 supply the values that the window is laid over.
        DynoCalculator raw;
        DynoTestCalculate(raw, c.samples, 0.0);
        DynoCalculator smoothed;
        DynoTestCalculate(smoothed, c.samples, c.factor);
        const std::vector<double> powers = DynoTestPowers(raw);
        const int count = static_cast<int>(powers.size());
        ASSERT_EQ(raw.GetPoints().Count(), smoothed.GetPoints().Count());
        for (int i = 0; i < count; ++i) {
            double sum = 0.0, torque = 0.0;
            for (int j = i - c.half; j <= i + c.half; ++j) {
                // Places before the first point or after the last take the value of that end
                // point. The divisor therefore stays 2 × half + 1 even where the window reaches
                // outside, and also when it is wider than the whole list.
                const int k = j < 0 ? 0 : j >= count ? count - 1 : j;
                sum += powers[static_cast<size_t>(k)];
                torque += raw.GetPoints().Item(static_cast<uint32_t>(k)).Torque;
            }
            const DynoPoint& point = smoothed.GetPoints().Item(static_cast<uint32_t>(i));
            EXPECT_NEAR(sum / (2 * c.half + 1), point.Power, 1e-9) << i;
            EXPECT_NEAR(torque / (2 * c.half + 1), point.Torque, 1e-9) << i;
            // Only power and torque change.
            const DynoPoint& before = raw.GetPoints().Item(static_cast<uint32_t>(i));
            // Compared exactly, without a tolerance, since smoothing must not touch these fields
            // at all.
            EXPECT_EQ(before.SampleTime, point.SampleTime);
            EXPECT_EQ(before.EngineSpeed, point.EngineSpeed);
            EXPECT_EQ(before.Speed, point.Speed);
        }
    }

    // Two points, half 5: (6a + 5b) / 11 and (5a + 6b) / 11.
    const PidValueArray two = DynoTestSamples({{30, 1000, -1}, {31, 1100, -1}, {33, 1200, -1}});
    // For the first point the window runs from -5 to 5: six places fall on index 0 or below and
    // take a, the other five take b. For the second point the weights swap.
    DynoCalculator raw, smoothed;
    DynoTestCalculate(raw, two, 0.0);
    DynoTestCalculate(smoothed, two, 1.0);
    const std::vector<double> p = DynoTestPowers(raw);
    ASSERT_EQ(2u, p.size());
    // The two expected means differ by an eleventh of this gap, so the powers must be clearly
    // apart for swapped weights to be noticed.
    ASSERT_GT(std::fabs(p[0] - p[1]), 1.0);
    EXPECT_NEAR((6 * p[0] + 5 * p[1]) / 11, smoothed.GetPoints().Item(0).Power, 1e-9);
    EXPECT_NEAR((5 * p[0] + 6 * p[1]) / 11, smoothed.GetPoints().Item(1).Power, 1e-9);
}

TEST(DynoCalculatorTest, EqualMaximaTakeTheEarlierEngineSpeed) {
    // 5, 6 and 7 mph a second apart: the same acceleration gives two points of exactly equal
    // torque.
    DynoCalculator calculator;
    // Both pairs rise by 1 mph in 1000 ms, at mean speeds of 5.5 and 6.5 mph. Equal torque at a
    // higher engine speed means more power, so the power maximum belongs to the second point while
    // the torque is a tie.
    DynoTestCalculate(calculator, DynoTestSamples({{5, 1000, -1}, {6, 2000, -1}, {7, 3000, -1}}),
                      0.0);
    const DynoPointArray& points = calculator.GetPoints();
    ASSERT_EQ(2u, points.Count());
    // The tie has to be exact. If the torques differed in the last bit, the check on the maximum's
    // engine speed would no longer test the rule for equal values.
    ASSERT_EQ(points.Item(0).Torque, points.Item(1).Torque);
    EXPECT_EQ(points.Item(0).EngineSpeed, calculator.GetMaxTorqueRpm());
    EXPECT_EQ(points.Item(1).EngineSpeed, calculator.GetMaxPowerRpm());
    EXPECT_EQ(points.Item(0).EngineSpeed, calculator.GetMinRpm());
    EXPECT_EQ(points.Item(1).EngineSpeed, calculator.GetMaxRpm());
}

// Falling speeds and equal stamps leave only their first sample after the dropping, which is too
// few for a point. The value that is not a number needs its own case because comparisons such as
// "<= 0" are false for it.
TEST(DynoCalculatorTest, InputsWithoutACurveKeepThePreviousOne) {
    const struct {
        const char* name;
        PidValueArray samples;
        double ratio, tire, mass;
    } cases[] = {
        {"no sample", PidValueArray(), 3.73, 26, 3000},
        {"one sample", DynoTestSamples({{40, 1000, -1}}), 3.73, 26, 3000},
        {"falling speeds", DynoTestSamples({{40, 1000, -1}, {39, 1100, -1}, {38, 1200, -1}}), 3.73,
         26, 3000},
        {"equal stamps", DynoTestSamples({{40, 1000, -1}, {41, 1000, -1}, {42, 1000, -1}}), 3.73,
         26, 3000},
        {"ratio 0", DynoTestEvenSamples(5, 100), 0, 26, 3000},
        {"tire 0", DynoTestEvenSamples(5, 100), 3.73, 0, 3000},
        {"mass 0", DynoTestEvenSamples(5, 100), 3.73, 26, 0},
        {"negative mass", DynoTestEvenSamples(5, 100), 3.73, 26, -3000},
        {"ratio not a number", DynoTestEvenSamples(5, 100), std::nan(""), 26, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DynoCalculator calculator;
        DynoTestCalculate(calculator, kDynoWorkedExample, 0.0);
        // The second call runs on a calculator that already holds the worked example. Points,
        // maxima and rpm range must all still be that example's, so rejected input may not clear
        // or half replace them.
        calculator.CalculateDyno(c.samples, c.ratio, c.tire, c.mass, 1.0);
        ASSERT_EQ(1u, calculator.GetPoints().Count());
        EXPECT_NEAR(111.229, calculator.GetPoints().Item(0).Power, 5e-4);
        EXPECT_NEAR(111.229, calculator.GetMaxPower(), 5e-4);
        EXPECT_NEAR(397.344, calculator.GetMaxTorque(), 5e-4);
        EXPECT_NEAR(1470.19, calculator.GetMinRpm(), 5e-3);
        EXPECT_NEAR(1470.19, calculator.GetMaxRpm(), 5e-3);
    }
}

// A pull at constant power: v² = v0² + 2Pt/m, 200 hp, 3000 lb, samples every 100 ms from 20 to
// 100 mph.
PidValueArray DynoConstantPowerPull() {
    // Gives 93.243 slugs. The mass and the two unit factors below have to agree with the
    // calculator's own, or the curve would miss 200 hp by more than the narrow tolerance of the
    // test.
    const double mass = 3000.0 * 0.031080997078386276;   // slugs, as the calculator takes it
    const double power = 200.0 / 0.0018181818181818182;  // ft·lbf/s
    const double v0 = 20.0 * 1.4666666666666666;         // ft/s
    std::vector<DynoTestSample> list;
    for (uint32_t k = 0;; ++k) {
        // The time is computed from the index instead of being added up, so rounding does not
        // build up over the pull.
        const double t = k * 0.1;
        const double mph = std::sqrt(v0 * v0 + 2.0 * power * t / mass) / 1.4666666666666666;
        // The only way out of the loop. The speed keeps growing with time and passes 100 mph after
        // about 8.75 s, which leaves 88 samples.
        if (mph > 100.0) break;
        list.push_back({mph, 1000 + 100 * k, -1});
    }
    return DynoTestSamples(list);
}

// The power must come out exact, not just close. Acceleration times mean speed over a pair is (v2
// - v1) / dt × (v1 + v2) / 2 = (v2² - v1²) / (2 dt), and v² grows linearly at constant power, so
// each pair gives 200 hp however coarse the sampling.
TEST(DynoCalculatorTest, AConstantPowerPullGivesAFlatPowerCurve) {
    const PidValueArray pull = DynoConstantPowerPull();
    ASSERT_GT(pull.Count(), 50u);
    for (double factor : {0.0, 1.0}) {
        SCOPED_TRACE(factor);
        DynoCalculator calculator;
        DynoTestCalculate(calculator, pull, factor);
        const DynoPointArray& points = calculator.GetPoints();
        // The speeds rise strictly, so no sample is dropped and n samples give n - 1 points.
        ASSERT_EQ(pull.Count() - 1, points.Count());
        for (uint32_t i = 0; i < points.Count(); ++i) {
            const DynoPoint& point = points.Item(i);
            EXPECT_NEAR(200.0, point.Power, 1e-6) << i;
            // Smoothing means the torques of neighbours too, which differ.
            if (factor == 0.0) {
                EXPECT_NEAR(5252.0 * 200.0 / point.EngineSpeed, point.Torque, 1e-6) << i;
            }
            if (i > 0) {
                EXPECT_GT(point.EngineSpeed, points.Item(i - 1).EngineSpeed);
            }
        }
        // The mean of equal powers is that same power, so the maximum holds with smoothing as well
        // as without.
        EXPECT_NEAR(200.0, calculator.GetMaxPower(), 1e-6);
        EXPECT_EQ(points.Item(0).EngineSpeed, calculator.GetMinRpm());
        EXPECT_EQ(points.Item(points.Count() - 1).EngineSpeed, calculator.GetMaxRpm());
    }
}

// The engine speeds a data set over the range gives, and the "HP" and "TQ" values of each.
struct DynoWalk {
    std::vector<double> rpm, hp, tq;
};

// Walks a data set the way First and Next are meant to be used: First sets x to the first engine
// speed, Next moves it on, and false ends the walk. Both series are read at each x before the next
// step.
DynoWalk DynoTestWalk(DynoCalculator& calculator, double start, double end) {
    DynoWalk walk;
    // The caller owns the returned data set, so it is held in a unique_ptr here and in the tests
    // below.
    std::unique_ptr<ChartDataSet> data(calculator.CreateDataSet(start, end, 0));
    // The data set tells the series apart by their names, so these two strings decide which value
    // is returned.
    ChartDataPidSeries power, torque;
    power.SetName("HP");
    torque.SetName("TQ");
    double x = 0.0;
    for (bool more = data->First(&x); more; more = data->Next(&x)) {
        walk.rpm.push_back(x);
        double y = 0.0;
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a DynoWalk.
        EXPECT_TRUE(data->GetValue(&y, x, power, 0));
        walk.hp.push_back(y);
        EXPECT_TRUE(data->GetValue(&y, x, torque, 0));
        walk.tq.push_back(y);
    }
    return walk;
}

// The pull covers roughly 1000 to 4800 rpm, so a range of 2000 to 4000 cuts off points at both
// ends and the walk has to skip some and stop early.
TEST(DynoCalculatorTest, TheDataSetWalksThePointsOfTheRange) {
    DynoCalculator calculator;
    DynoTestCalculate(calculator, DynoConstantPowerPull(), 0.0);
    const DynoPointArray& points = calculator.GetPoints();

    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        calculator.SetMetric(metric);
        const DynoWalk walk = DynoTestWalk(calculator, 2000.0, 4000.0);
        std::vector<double> inRange;
        for (uint32_t i = 0; i < points.Count(); ++i) {
            const double rpm = points.Item(i).EngineSpeed;
            // Both ends of the range are inclusive. The comparison below is exact, since the walk
            // must hand out the stored engine speeds unchanged.
            if (rpm >= 2000.0 && rpm <= 4000.0) inRange.push_back(rpm);
        }
        ASSERT_FALSE(inRange.empty());
        EXPECT_EQ(inRange, walk.rpm);
        // Only the values are converted in metric mode; the engine speeds of the walk are the same
        // in both passes.
        const double kw = metric ? 0.745699872 : 1.0;
        const double nm = metric ? 1.35581795 : 1.0;
        for (size_t i = 0; i < walk.rpm.size(); ++i) {
            EXPECT_NEAR(200.0 * kw, walk.hp[i], 1e-6);
            EXPECT_NEAR(5252.0 * 200.0 / walk.rpm[i] * nm, walk.tq[i], 1e-6);
        }
    }

    // A range start above every point gives nothing; the range end alone does not stop First.
    std::unique_ptr<ChartDataSet> above(calculator.CreateDataSet(9000.0, 10000.0, 0));
    // A value that no point can have shows that the failed calls leave x alone.
    double x = -1.0;
    EXPECT_FALSE(above->First(&x));
    EXPECT_FALSE(above->Next(&x));
    EXPECT_EQ(-1.0, x);
    // The range ends far below the first point, at about 1000 rpm. First still returns that point
    // because it lies above the start, and only Next checks the end, so the walk holds one entry.
    const DynoWalk below = DynoTestWalk(calculator, 0.0, 100.0);
    EXPECT_EQ(std::vector<double>{points.Item(0).EngineSpeed}, below.rpm);

    // Other series get no values, nor does the fourth query.
    std::unique_ptr<ChartDataSet> data(calculator.CreateDataSet(0.0, 10000.0, 0));
    // Stands on a real point first, so the refusals below can only come from the series or the
    // kind of query, not from an empty walk.
    ASSERT_TRUE(data->First(&x));
    ChartDataPidSeries other;
    other.SetName("XX");
    double y = -1.0;
    EXPECT_FALSE(data->GetValue(&y, x, other, 0));
    EXPECT_FALSE(data->QueryValue(&y, x, other));
    EXPECT_EQ(-1.0, y);

    // An empty calculator: no first point.
    DynoCalculator empty;
    std::unique_ptr<ChartDataSet> none(empty.CreateDataSet(0.0, 10000.0, 0));
    EXPECT_FALSE(none->First(&x));
    // There is no point to clamp to here, so the read must give 0 instead of touching the array.
    EXPECT_EQ(0.0, empty.GetPower(empty.GetPoints(), 0, true));
}

// An index below the range reads the first point and one above it the last: with three points, -7
// reads index 0, while 3 and 100 read index 2. The calculator was never set to metric, so asking
// for conversion still gives the stored hp and lb·ft, and the values can be compared exactly.
TEST(DynoCalculatorTest, IndexesOutsideThePointsAreClamped) {
    DynoCalculator calculator;
    DynoTestCalculate(calculator, DynoTestEvenSamples(4, 100), 0.0);
    const DynoPointArray& points = calculator.GetPoints();
    ASSERT_EQ(3u, points.Count());
    EXPECT_EQ(points.Item(0).Power, calculator.GetPower(points, -7, true));
    EXPECT_EQ(points.Item(2).Power, calculator.GetPower(points, 3, true));
    EXPECT_EQ(points.Item(2).Torque, calculator.GetTorque(points, 100, true));
    EXPECT_EQ(points.Item(0).Torque, calculator.GetTorque(points, -1, false));
}

}  // namespace
