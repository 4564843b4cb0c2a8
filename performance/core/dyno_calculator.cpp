/*
 * Computes a power and torque curve from speed samples and walks it for a chart. CalculateDyno
 * drops samples that do not rise, makes one point from each neighbouring pair, smooths the points
 * and then finds the maxima. Points stay in hp and lb·ft; conversion to metric units happens when
 * GetPower or GetTorque is asked for it, while the stored maxima are already in display units. A
 * DynoDataSet reads the calculator's points through a pointer and keeps just its own position,
 * which First sets and Next advances.
 */
#include "performance/core/dyno_calculator.h"

#include <limits>
#include <vector>

#include "app/core/obdii_messages.h"

namespace {

const double kDynoMphToFeetPerSecond = 1.4666666666666666;
const double kDynoFeetPerSecondSquaredToG = 0.031080997078386276;   // 1 / 32.174
const double kDynoFootPoundsPerSecondToHp = 0.0018181818181818182;  // 1 / 550
const double kDynoMphToKmh = 1.609344;
const double kDynoEngineSpeedConstant = 336.0;
const double kDynoTorqueConstant = 5252.0;
const double kDynoHpToKw = 0.745699872;
const double kDynoFootPoundsToNewtonMetres = 1.35581795;
const double kDynoMsToSeconds = 0.001;
const uint32_t kDynoMinimumSampleRate = 3;

// The samples of rising speed and rising stamp: each kept sample is faster and later than the
// kept one before it; the first always stays.
std::vector<const ObdiiPidValue*> DynoRisingSamples(const PidValueArray& samples) {
    // Holds pointers to the caller's samples, not copies, so the sample array must stay alive and
    // unchanged while the list is in use.
    std::vector<const ObdiiPidValue*> kept;
    for (uint32_t i = 0; i < samples.Count(); ++i) {
        const ObdiiPidValue& sample = samples.Item(i);
        // The comparison is with the last kept sample, not the last one read: speeds 50, 48, 49,
        // 51 leave 50 and 51. This guarantees a time difference above 0 for the division in
        // DynoPointOfPair and makes the mean speed, and with it the engine speed, rise from point
        // to point.
        if (!kept.empty() && (sample.MetricValue <= kept.back()->MetricValue ||
                              sample.TimeStamp <= kept.back()->TimeStamp)) {
            continue;
        }
        kept.push_back(&sample);
    }
    return kept;
}

// The point of one pair of kept samples, with its debug line.
DynoPoint DynoPointOfPair(const ObdiiPidValue& previous, const ObdiiPidValue& current,
                          double finalDriveRatio, double tireDiameter, double vehicleMass) {
    // Example: 60 to 62 mph in 500 ms with 3000 lb is 4 mph/s at a mean of 61 mph, or 5.867 ft/s²
    // at 89.47 ft/s. That is 0.1823 g, a force of 547 lb and about 89 hp. With a ratio of 3.5 and
    // a 26 inch tire the engine turns at about 2759 rpm, giving about 169 lb·ft.
    const double seconds = (current.TimeStamp - previous.TimeStamp) * kDynoMsToSeconds;
    const double acceleration = (current.EnglishValue - previous.EnglishValue) / seconds;
    const double speed = (previous.EnglishValue + current.EnglishValue) * 0.5;
    const double feetPerSecond = speed * kDynoMphToFeetPerSecond;
    const double feetPerSecondSquared = acceleration * kDynoMphToFeetPerSecond;
    const double gs = feetPerSecondSquared * kDynoFeetPerSecondSquaredToG;
    // A mass in pounds times the acceleration in g gives pounds of force directly, so no further
    // gravity factor belongs here.
    const double force = gs * vehicleMass;
    DynoPoint point;
    point.Power = force * feetPerSecond * kDynoFootPoundsPerSecondToHp;
    // Both stamps become double before the addition, as the sum of two large 32-bit stamps could
    // wrap.
    point.SampleTime = static_cast<uint32_t>(
        (static_cast<double>(previous.TimeStamp) + static_cast<double>(current.TimeStamp)) * 0.5);
    point.Speed = speed;
    point.MetricSpeed = speed * kDynoMphToKmh;
    point.EngineSpeed = EngineRpmFromSpeed(speed, finalDriveRatio, tireDiameter);
    // Needs the engine speed set just above. It is not 0 here, because the later speed of a pair
    // is the higher one and the specs were checked to be above 0.
    point.Torque = kDynoTorqueConstant / point.EngineSpeed * point.Power;
    PrintDebugMessage(
        "Dyno: Speed1: %g Speed2: %g Time1: %g Time2: %g AccelerationMphPerSecond: %g "
        "SpeedFeetPerSecond: %g AccelerationFeetPerSecPerSec: %g AccelerationGs: %g "
        "ForcePounds: %g PowerHP: %g SampleTime: %u DataPoint.SpeedMPH: %g "
        "DataPoint.SpeedKMH: %g DataPoint.EngineRPM: %g DataPoint.TorqueFtLbs: %g",
        previous.EnglishValue, current.EnglishValue, static_cast<double>(previous.TimeStamp),
        static_cast<double>(current.TimeStamp), acceleration, feetPerSecond, feetPerSecondSquared,
        gs, force, point.Power, point.SampleTime, point.Speed, point.MetricSpeed, point.EngineSpeed,
        point.Torque);
    return point;
}

}  // namespace

// The diameter must not be 0; CalculateDyno turns such specs away before it gets here.
double EngineRpmFromSpeed(double mph, double finalDriveRatio, double tireDiameter) {
    return mph * kDynoEngineSpeedConstant * finalDriveRatio / tireDiameter;
}

uint32_t DynoCalculator::SampleRate(const PidValueArray& samples) {
    const uint32_t count = samples.Count();
    if (count < 2) return kDynoMinimumSampleRate;
    // The differences add up to the last stamp minus the first, so only the ends and the count
    // matter. Stamps 0, 100, 210, 300 give 300 / 3 = 100 ms and a rate of 10.
    uint32_t sum = 0;
    for (uint32_t i = 1; i < count; ++i) {
        sum += samples.Item(i).TimeStamp - samples.Item(i - 1).TimeStamp;
    }
    const uint32_t meanInterval = sum / (count - 1);
    // Equal stamps throughout (a pull file may hold that) leave no interval to divide by.
    if (meanInterval == 0) return kDynoMinimumSampleRate;
    // Whole-number division: 150 ms gives 6, while 400 ms gives 2 and is raised to 3.
    const uint32_t rate = 1000 / meanInterval;
    return rate < kDynoMinimumSampleRate ? kDynoMinimumSampleRate : rate;
}

void DynoCalculator::CalculateDyno(const PidValueArray& samples, double finalDriveRatio,
                                   double tireDiameter, double vehicleMass, double smoothFactor) {
    // Specs not above 0 (not yet typed, a pull file without them) would give an engine speed
    // or a torque of inf or NaN: the previous curve stays, as with too few samples.
    if (!(finalDriveRatio > 0.0) || !(tireDiameter > 0.0) || !(vehicleMass > 0.0)) return;
    // The rate comes from all samples, including those the rising filter drops next.
    const uint32_t rate = SampleRate(samples);
    const std::vector<const ObdiiPidValue*> kept = DynoRisingSamples(samples);
    if (kept.size() < 2) return;

    // The old points are cleared only after the last early return, which is what keeps the
    // previous curve when the input is refused.
    points_.Clear();
    for (size_t i = 1; i < kept.size(); ++i) {
        points_.Add(
            DynoPointOfPair(*kept[i - 1], *kept[i], finalDriveRatio, tireDiameter, vehicleMass), 1);
    }
    // Samples per second times seconds gives a number of samples: a rate of 10 and a factor of 0.5
    // give a window of 5.
    const double window = rate * smoothFactor;
    uint32_t smoothing = 0;
    // Converting a double beyond the range of uint32_t is undefined, so large windows are capped
    // first. A negative or NaN window fails both tests and leaves 0, no smoothing.
    if (window >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        smoothing = std::numeric_limits<uint32_t>::max();
    } else if (window > 0.0) {
        smoothing = static_cast<uint32_t>(window);
    }
    PrintDebugMessage("Smoothing results over %u samples.", smoothing);
    // Smoothing has to come before FindMaxima, so that the maxima belong to the curve that is
    // shown.
    SmoothDynoResults(smoothing);
    FindMaxima();
}

void DynoCalculator::SmoothDynoResults(uint32_t n) {
    // Half the window, rounded down: n of 4 and 5 both give 2 and a mean over 5 points, while 0
    // and 1 leave the points as they are.
    const int64_t half = n / 2;
    const int64_t count = points_.Count();
    if (half == 0) return;
    const double divisor = static_cast<double>(2 * half + 1);
    // Results go to a second array, because the following windows still need the unsmoothed values
    // of their neighbours.
    DynoPointArray smoothed;
    for (int64_t i = 0; i < count; ++i) {
        double power = 0.0;
        double torque = 0.0;
        for (int64_t j = i - half; j <= i + half; ++j) {
            // The index may run past either end, and the clamping in GetPower then repeats the
            // edge point: at i = 0 with half = 2, point 0 counts three times. No conversion is
            // asked for, so the stored values stay in hp and lb·ft.
            power += GetPower(points_, j, false);
            torque += GetTorque(points_, j, false);
        }
        // Copying the point keeps its time, speeds and engine speed; only power and torque are
        // replaced.
        DynoPoint point = points_.Item(static_cast<uint32_t>(i));
        point.Power = power / divisor;
        point.Torque = torque / divisor;
        smoothed.Add(point, 1);
    }
    points_ = smoothed;
}

double DynoCalculator::GetPower(const DynoPointArray& points, int64_t index, bool convert) const {
    if (points.Count() == 0) return 0.0;
    // The index is signed and 64 bits wide so that positions before the first point arrive here as
    // negative numbers and can be clamped.
    if (index < 0) index = 0;
    if (index >= points.Count()) index = points.Count() - 1;
    const double power = points.Item(static_cast<uint32_t>(index)).Power;
    return metric_ && convert ? power * kDynoHpToKw : power;
}

double DynoCalculator::GetTorque(const DynoPointArray& points, int64_t index, bool convert) const {
    if (points.Count() == 0) return 0.0;
    if (index < 0) index = 0;
    if (index >= points.Count()) index = points.Count() - 1;
    const double torque = points.Item(static_cast<uint32_t>(index)).Torque;
    return metric_ && convert ? torque * kDynoFootPoundsToNewtonMetres : torque;
}

void DynoCalculator::FindMaxima() {
    maxPower_ = maxPowerRpm_ = maxTorque_ = maxTorqueRpm_ = minRpm_ = maxRpm_ = 0.0;
    for (uint32_t i = 0; i < points_.Count(); ++i) {
        const double rpm = points_.Item(i).EngineSpeed;
        // The minimum starts from the first point, since no positive engine speed would ever fall
        // below the initial 0.
        if (i == 0) minRpm_ = rpm;
        const double power = GetPower(points_, i, true);
        // Strictly greater, so of equal peaks the first one, at the lower engine speed, keeps its
        // rpm.
        if (power > maxPower_) {
            maxPower_ = power;
            maxPowerRpm_ = rpm;
        }
        const double torque = GetTorque(points_, i, true);
        if (torque > maxTorque_) {
            maxTorque_ = torque;
            maxTorqueRpm_ = rpm;
        }
        if (rpm < minRpm_) minRpm_ = rpm;
        if (rpm > maxRpm_) maxRpm_ = rpm;
    }
}

void DynoCalculator::SetMetric(bool metric) {
    if (metric == metric_) return;
    metric_ = metric;
    // The maxima are stored in display units and would otherwise stay in the old ones; the points
    // need no change.
    FindMaxima();
}

ChartDataSet* DynoCalculator::CreateDataSet(double rangeStart, double rangeEnd, int flags) {
    // The data set keeps a pointer to this calculator, so it must be deleted before the calculator
    // goes away.
    return new DynoDataSet(this, rangeStart, rangeEnd, flags);
}

bool DynoDataSet::First(double* x) {
    const DynoPointArray& points = calculator_->GetPoints();
    // Cleared before the search, so that after a failed First both Next and GetValue return false.
    index_ = -1;
    for (uint32_t i = 0; i < points.Count(); ++i) {
        if (points.Item(i).EngineSpeed >= GetRangeStart()) {
            index_ = i;
            *x = points.Item(i).EngineSpeed;
            return true;
        }
    }
    return false;
}

bool DynoDataSet::Next(double* x) {
    if (index_ < 0) return false;
    const DynoPointArray& points = calculator_->GetPoints();
    ++index_;
    if (index_ >= points.Count()) return false;
    const double rpm = points.Item(static_cast<uint32_t>(index_)).EngineSpeed;
    // Ending at the first point above the range relies on the points being in ascending engine
    // speed.
    if (rpm > GetRangeEnd()) return false;
    *x = rpm;
    return true;
}

bool DynoDataSet::GetValue(double* y, double /*x*/, const ChartSeriesBase& series, int /*flags*/) {
    const DynoPointArray& points = calculator_->GetPoints();
    // The value comes from the position of the walk and not from x, so First or Next must have
    // succeeded before this is called.
    if (index_ < 0 || index_ >= points.Count()) return false;
    if (series.GetName().EqualsText("HP")) {
        *y = calculator_->GetPower(points, index_, true);
        return true;
    }
    if (series.GetName().EqualsText("TQ")) {
        *y = calculator_->GetTorque(points, index_, true);
        return true;
    }
    return false;
}

bool DynoDataSet::QueryValue(double* /*value*/, double /*x*/, const ChartSeriesBase& /*series*/) {
    // Values are given only along the walk; a query at a free x gets none.
    return false;
}
