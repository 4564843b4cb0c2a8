// The drag-strip run: a standing-start run timed from the vehicle-speed samples of a drag
// strip session alone. The run keeps the lamp stamps of the staging tree, the run clock, the
// last two samples and the distance covered, and fills a time slip with the split times and
// trap speeds in feet and in metres as each threshold is passed; it catches a false start and
// ends the session at the quarter mile.
//
// What the run needs of the drag-strip tab, its staging lights and the shell goes through
// DragRunHost. Every stamp is in ms since the scan mode's start on the monotonic clock of the
// samples' own stamps, so that a wall-clock step or a daylight-saving change moves nothing.
// GUI thread.
#ifndef ORV_PERFORMANCE_CORE_DRAG_RUN_H
#define ORV_PERFORMANCE_CORE_DRAG_RUN_H

#include <array>
#include <cstdint>

#include <wx/string.h>

#include "engine/core/obdii_pid_value.h"

// The result of one run. Times in seconds from the run-clock start (the reaction time from the
// third amber lamp); a field the run never reached stays 0.
struct TimeSlip {
    uint32_t TimeSlipTime = 0;  // s since 1970-01-01 00:00 UTC: when the run was armed
    double ReactionTime = 0.0;
    double SixtyFootTime = 0.0;
    double ZeroToSixtyTime = 0.0;  // to 60 mph
    double ThreeThirtyFootTime = 0.0;
    double EighthMileTime = 0.0;
    double EighthMileSpeed = 0.0;  // mph
    double ThousandFootTime = 0.0;
    double QuarterMileTime = 0.0;
    double QuarterMileSpeed = 0.0;  // mph
    double TwentyMeterTime = 0.0;
    double ZeroToOneHundredTime = 0.0;  // to 100 km/h
    double OneHundredMeterTime = 0.0;
    double TwoHundredMeterTime = 0.0;
    double TwoHundredMeterSpeed = 0.0;  // km/h
    double ThreeHundredMeterTime = 0.0;
    double FourHundredMeterTime = 0.0;
    double FourHundredMeterSpeed = 0.0;  // km/h
};

// Light states of the staging tree: -N .. -1 the countdown, 0 dark, 1 to 3 the amber pairs lit
// so far, 4 green.
enum : int {
    kDragLightsDark = 0,
    kDragLightsThirdAmber = 3,
    kDragLightsGreen = 4,
};

class DragRunHost {
public:
    virtual ~DragRunHost();

    // The shell: the worker's logging session type, the run clock (ms since the scan mode's
    // start, on the clock of the samples' stamps) and the time of day in UTC seconds.
    virtual uint32_t GetLoggingSessionType() = 0;
    virtual uint32_t GetRunClockMs() = 0;
    virtual uint32_t GetUtcSeconds() = 0;

    // The staging lights panel.
    virtual int GetLightState() = 0;
    virtual void SetLightState(int state) = 0;
    virtual void SetRedLight(bool on) = 0;

    // The tab: the status line, the shown time slip, the stop of the session and the message
    // box that tells the finish.
    virtual void UpdateDragStatus() = 0;
    virtual void RefreshTimeSlip() = 0;
    virtual void OnStopRun() = 0;
    virtual void ShowRunFinished(const wxString& message) = 0;
};

// The shell's part of the host from the worker's session values; the tab supplies the rest.
class DragRunShellHost : public DragRunHost {
public:
    uint32_t GetLoggingSessionType() override;
    // MonotonicTimeMs minus the session's monotonic start, low 32 bits; 0 without a session.
    uint32_t GetRunClockMs() override;
    uint32_t GetUtcSeconds() override;
};

class DragRun {
public:
    // The fields the run measures, in time-slip order from the reaction time on.
    static const int kMeasuredFields = 17;

    // The host stays the caller's and outlives the run. The run starts cleared, its slip
    // unstamped until the first ResetDragRun; the constructor does not call the host.
    explicit DragRun(DragRunHost* host);

    // Arms a new run: the time slip cleared and stamped with the time of day, the stamps,
    // the samples' speeds and stamps, the distance and the taken flags cleared. The light
    // state is the caller's.
    void ResetDragRun();

    // One PID value of the tab: a "SAE.VSS" sample of a drag strip session with a stamp
    // goes through the false-start and standing-vehicle rules into the sample pair and, once
    // the run clock runs, one computation step.
    void OnPidValue(const ObdiiPidValue& value);

    // One step on the sample pair: the distance grows and every field whose threshold is
    // reached is taken, once per run; at the quarter mile the session is stopped and the
    // finish told.
    void ProcessDragRun();

    // The feet between the previous and the current sample, the motion taken as uniformly
    // accelerated; 0 for equal stamps.
    double CalcFeetTravelledBetweenDataPoints() const;

    // The staging tick's stamps from the run clock as the tree enters light states 3 and 4.
    void StampThirdAmber();
    void StampGreen();
    // Stops the run clock outside a run, so that the status reads zeros.
    void ClearRunStart() { runStartTime_ = 0; }

    const TimeSlip& GetTimeSlip() const { return timeSlip_; }
    // A loaded run's slip; the rest of the run state stays.
    void SetTimeSlip(const TimeSlip& slip) { timeSlip_ = slip; }
    uint32_t GetThirdAmberTime() const { return thirdAmberTime_; }
    uint32_t GetRunStartTime() const { return runStartTime_; }
    const ObdiiPidValue& GetPreviousSample() const { return previousSample_; }
    const ObdiiPidValue& GetCurrentSample() const { return currentSample_; }
    double GetDistanceTravelledInFeet() const { return distanceTravelledInFeet_; }
    bool IsTaken(int field) const { return taken_.at(static_cast<size_t>(field)); }
    // The live time of the status line: the run clock minus the run-clock start, in seconds;
    // 0 while the clock has not started.
    double LiveElapsedSeconds() const;

    // (stamp - reference) as a signed 32-bit difference in seconds, 0 when the stamp lies
    // before the reference (a sample scanned before its lamp lit).
    static double StampDifferenceSeconds(uint32_t stamp, uint32_t reference);

private:
    DragRunHost* host_;
    TimeSlip timeSlip_;
    uint32_t thirdAmberTime_ = 0;
    uint32_t runStartTime_ = 0;  // 0: the run clock has not started
    ObdiiPidValue previousSample_;
    ObdiiPidValue currentSample_;
    double distanceTravelledInFeet_ = 0.0;
    std::array<bool, kMeasuredFields> taken_{};
};

#endif
