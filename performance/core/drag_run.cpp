/*
 * Times a drag strip run from vehicle speed samples. OnPidValue filters the samples, settles when
 * the run starts and keeps the last two, from which ProcessDragRun adds up the distance and fills
 * the time slip by the table of thresholds. StampThirdAmber and StampGreen supply the reference
 * times from the host's run clock, which must count on the same scale as the sample stamps because
 * the two are subtracted. ResetDragRun has to come before each new run, since a row once taken is
 * not written again. A runStartTime_ of 0 means that no run has started.
 */
#include "performance/core/drag_run.h"

#include <wx/intl.h>

#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "base/clock.h"
#include "base/numeric_helpers.h"

namespace {

const double kDragMphToFeetPerSecond = 1.4666666666666666;  // 5280 / 3600
const double kDragFeetToMetres = 0.3048;
const double kDragMsToSeconds = 0.001;

// What a row of the time slip compares with its threshold, and what it writes.
enum class DragMeasure { kMoving, kFeet, kMetres, kMph, kKmh };
enum class DragWrites { kReaction, kElapsed, kMph, kKmh };

// One line of the slip: when the measure reaches the threshold, given in that measure's own unit,
// the value chosen by writes goes into the TimeSlip member that field points to.
struct DragSlipRow {
    DragMeasure measure;
    double threshold;
    DragWrites writes;
    double TimeSlip::*field;
    bool finishes;  // taking it ends the run
};

// In time-slip order; row i is taken flag i.
const DragSlipRow kDragSlipRows[DragRun::kMeasuredFields] = {
    {DragMeasure::kMoving, 0, DragWrites::kReaction, &TimeSlip::ReactionTime, false},
    {DragMeasure::kFeet, 60, DragWrites::kElapsed, &TimeSlip::SixtyFootTime, false},
    {DragMeasure::kMph, 60, DragWrites::kElapsed, &TimeSlip::ZeroToSixtyTime, false},
    {DragMeasure::kFeet, 330, DragWrites::kElapsed, &TimeSlip::ThreeThirtyFootTime, false},
    {DragMeasure::kFeet, 660, DragWrites::kElapsed, &TimeSlip::EighthMileTime, false},
    {DragMeasure::kFeet, 660, DragWrites::kMph, &TimeSlip::EighthMileSpeed, false},
    {DragMeasure::kFeet, 1000, DragWrites::kElapsed, &TimeSlip::ThousandFootTime, false},
    {DragMeasure::kFeet, 1320, DragWrites::kElapsed, &TimeSlip::QuarterMileTime, false},
    {DragMeasure::kFeet, 1320, DragWrites::kMph, &TimeSlip::QuarterMileSpeed, true},
    {DragMeasure::kMetres, 20, DragWrites::kElapsed, &TimeSlip::TwentyMeterTime, false},
    {DragMeasure::kKmh, 100, DragWrites::kElapsed, &TimeSlip::ZeroToOneHundredTime, false},
    {DragMeasure::kMetres, 100, DragWrites::kElapsed, &TimeSlip::OneHundredMeterTime, false},
    {DragMeasure::kMetres, 200, DragWrites::kElapsed, &TimeSlip::TwoHundredMeterTime, false},
    {DragMeasure::kMetres, 200, DragWrites::kKmh, &TimeSlip::TwoHundredMeterSpeed, false},
    {DragMeasure::kMetres, 300, DragWrites::kElapsed, &TimeSlip::ThreeHundredMeterTime, false},
    {DragMeasure::kMetres, 400, DragWrites::kElapsed, &TimeSlip::FourHundredMeterTime, false},
    {DragMeasure::kMetres, 400, DragWrites::kKmh, &TimeSlip::FourHundredMeterSpeed, false},
};

}  // namespace

DragRunHost::~DragRunHost() = default;

// The leading :: picks the free function; without it the method would call itself.
uint32_t DragRunShellHost::GetLoggingSessionType() { return ::GetLoggingSessionType(); }

uint32_t DragRunShellHost::GetRunClockMs() {
    const int64_t start = GetLoggerMonotonicStartTime();
    // Gives 0 while there is no logger start time, the value DragRun reads as "not started".
    if (start == 0) return 0;
    return static_cast<uint32_t>(MonotonicTimeMs() - start);
}

uint32_t DragRunShellHost::GetUtcSeconds() {
    return static_cast<uint32_t>(CurrentUtcTimeMs() / 1000);
}

DragRun::DragRun(DragRunHost* host) : host_(host) {}

double DragRun::StampDifferenceSeconds(uint32_t stamp, uint32_t reference) {
    // The unsigned subtraction survives a wrap of the 32-bit clock: stamp 5 against reference
    // 4294967290 gives 11 ms. The signed reading turns a stamp before its reference negative, and
    // that becomes 0.
    const int32_t difference = static_cast<int32_t>(stamp - reference);
    return difference > 0 ? difference * kDragMsToSeconds : 0.0;
}

void DragRun::ResetDragRun() {
    timeSlip_ = TimeSlip();
    timeSlip_.TimeSlipTime = host_->GetUtcSeconds();
    thirdAmberTime_ = 0;
    runStartTime_ = 0;
    for (ObdiiPidValue* sample : {&previousSample_, &currentSample_}) {
        sample->EnglishValue = 0.0;
        sample->MetricValue = 0.0;
        sample->TimeStamp = 0;
    }
    distanceTravelledInFeet_ = 0.0;
    taken_.fill(false);
}

void DragRun::OnPidValue(const ObdiiPidValue& value) {
    // Only speed samples of a drag strip session count, and a stamp of 0 is refused because 0
    // marks an unset time.
    if (host_->GetLoggingSessionType() != kLogSessionDragStripRun || value.TimeStamp == 0 ||
        value.UniqueId.CompareNoCase("SAE.VSS") != 0) {
        return;
    }
    const int state = host_->GetLightState();
    bool falseStart = false;
    // If the third amber lit at 5000 and the first moving sample comes at 5200, the reaction is
    // 0.200 s. In state 1 or 2 both times become 5200 and the reaction is 0. Movement during the
    // countdown or in state 0 is not a false start.
    if (runStartTime_ == 0 && value.MetricValue > 0.0 && state >= 1 &&
        state <= kDragLightsThirdAmber) {
        // Moving before green: timed from this sample, the reaction from the third amber or,
        // when that has not lit yet, from this sample too.
        if (state < kDragLightsThirdAmber) thirdAmberTime_ = value.TimeStamp;
        runStartTime_ = value.TimeStamp;
        host_->SetLightState(kDragLightsGreen);
        host_->SetRedLight(true);
        falseStart = true;
    }
    // After green the run clock starts at the last sample in which the vehicle still stands.
    if ((state == kDragLightsGreen || falseStart) && distanceTravelledInFeet_ == 0.0 &&
        value.EnglishValue == 0.0) {
        // With green at 6000, standing samples at 6100 and 6300 and movement at 6500, elapsed
        // times count from 6300. Once any distance has been added, a later stop no longer moves
        // the start.
        runStartTime_ = value.TimeStamp;
    }
    // Done before the run starts as well, so that the first interval can begin at the sample just
    // before it.
    previousSample_ = currentSample_;
    currentSample_ = value;
    if (runStartTime_ != 0) ProcessDragRun();
}

// Nothing is interpolated: a row takes the stamp or speed of the first sample at or past its
// threshold. With a start at 6000, 650 ft at 14000 and 672 ft at 14200, the eighth mile time is
// 8.200 s.
void DragRun::ProcessDragRun() {
    distanceTravelledInFeet_ += CalcFeetTravelledBetweenDataPoints();
    const double feet = distanceTravelledInFeet_;
    const double metres = feet * kDragFeetToMetres;
    const uint32_t stamp = currentSample_.TimeStamp;
    const double mph = currentSample_.EnglishValue;
    const double kmh = currentSample_.MetricValue;
    bool changed = false;
    bool finished = false;
    for (int i = 0; i < kMeasuredFields; ++i) {
        const DragSlipRow& row = kDragSlipRows[i];
        // Keeps the first value; later samples also lie past the threshold and would overwrite it.
        if (taken_[static_cast<size_t>(i)]) continue;
        bool reached = false;
        switch (row.measure) {
            case DragMeasure::kMoving: reached = mph > 0.0; break;
            case DragMeasure::kFeet: reached = feet >= row.threshold; break;
            case DragMeasure::kMetres: reached = metres >= row.threshold; break;
            case DragMeasure::kMph: reached = mph >= row.threshold; break;
            case DragMeasure::kKmh: reached = kmh >= row.threshold; break;
        }
        if (!reached) continue;
        double written = 0.0;
        switch (row.writes) {
            case DragWrites::kReaction:
                written = StampDifferenceSeconds(stamp, thirdAmberTime_);
                break;
            case DragWrites::kElapsed:
                written = StampDifferenceSeconds(stamp, runStartTime_);
                break;
            case DragWrites::kMph: written = mph; break;
            case DragWrites::kKmh: written = kmh; break;
        }
        timeSlip_.*row.field = written;
        taken_[static_cast<size_t>(i)] = true;
        changed = true;
        // The loop goes on after the finishing row, so the metric rows below it can still be
        // filled from this sample. 400 m is about 1312 ft, short of the 1320 ft that end the run.
        if (row.finishes) {
            host_->OnStopRun();
            finished = true;
        }
    }
    host_->UpdateDragStatus();
    if (changed) host_->RefreshTimeSlip();
    if (finished) {
        // Both quarter mile rows share the 1320 ft threshold, so this sample has filled both. They
        // are read after the other host calls, so the host must not reset the run from within
        // those.
        host_->ShowRunFinished(
            wxString::Format(wxGetTranslation("Drag strip run finished!\n\nYour time was %.3f "
                                              "sec @ %.3f mph!"),
                             timeSlip_.QuarterMileTime, timeSlip_.QuarterMileSpeed));
    }
}

// Assumes constant acceleration between the two samples. From 30 to 40 mph in 0.5 s that is 44
// ft/s at the start and 29.33 ft/s² of acceleration: 22 ft plus 3.67 ft gives 25.67 ft.
double DragRun::CalcFeetTravelledBetweenDataPoints() const {
    const double speedOne = previousSample_.EnglishValue;
    const double speedTwo = currentSample_.EnglishValue;
    const double timeOne = static_cast<double>(previousSample_.TimeStamp) * kDragMsToSeconds;
    const double timeTwo = static_cast<double>(currentSample_.TimeStamp) * kDragMsToSeconds;
    const double elapsed = timeTwo - timeOne;
    // Has to come before the division: samples with equal stamps span no time and add no distance.
    if (DoublesAlmostEqual(elapsed, 0.0, 2)) return 0.0;
    const double acceleration = (speedTwo - speedOne) / elapsed;
    const double accelerationFeet = acceleration * kDragMphToFeetPerSecond;
    const double speedOneFeet = speedOne * kDragMphToFeetPerSecond;
    const double speedTwoFeet = speedTwo * kDragMphToFeetPerSecond;
    const double feet = elapsed * elapsed * accelerationFeet * 0.5 + elapsed * speedOneFeet;
    // The total printed here does not yet include this interval; the caller adds it after the
    // return.
    PrintDebugMessage(
        "CalcFeetTravelledBetweenDataPoints() m_DistanceTravelledInFeet = %g SpeedOneMph: %g "
        "SpeedTwoMph: %g SpeedOneFeetPerSecond: %g SpeedTwoFeetPerSecond: %g "
        "AverageSpeedFeetPerSecond: %g TimeOneInSeconds: %g TimeTwoInSeconds: %g ElapsedTime: "
        "%g AccelerationMphPerSecond: %g AccelerationFeetPerSecPerSec: %g FeetTravelled: %g",
        distanceTravelledInFeet_, speedOne, speedTwo, speedOneFeet, speedTwoFeet,
        (speedOneFeet + speedTwoFeet) * 0.5, timeOne, timeTwo, elapsed, acceleration,
        accelerationFeet, feet);
    return feet;
}

void DragRun::StampThirdAmber() { thirdAmberTime_ = host_->GetRunClockMs(); }

// A nonzero start makes OnPidValue process samples and rules out a false start from then on. A
// clock reading of 0 leaves the run unstarted.
void DragRun::StampGreen() { runStartTime_ = host_->GetRunClockMs(); }

// Reads the clock instead of the last sample's stamp, so the time advances between samples. It
// goes on counting until ResetDragRun clears the start.
double DragRun::LiveElapsedSeconds() const {
    if (runStartTime_ == 0) return 0.0;
    return StampDifferenceSeconds(host_->GetRunClockMs(), runStartTime_);
}
