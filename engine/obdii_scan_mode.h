#ifndef ORV_ENGINE_OBDII_SCAN_MODE_H
#define ORV_ENGINE_OBDII_SCAN_MODE_H

#include <cstdint>

#include "base/arrays.h"
#include "base/clock.h"
#include "engine/core/obdii_message.h"
#include "engine/core/obdii_result_code.h"

class ObdiiLibraryContext;
class ObdiiPid;
class ObdiiPidObdii;

// The state machine of data logging. The worker thread advances it a little on every engine
// step (Worker): it arranges the PIDs to log into frames by priority, scans one PID at a time
// through the PID pipeline (pre-scan, post-scan, scaling), reports frame start, frame end and
// every value through callback slot 1, counts failures and, with logging without validation
// on, blacklists PIDs that never answer.
//
// Frames: the first holds every PID; then priority-1 frames, a priority-2 frame after every
// option-3 (10) priority-1 frames and a priority-3 frame after every option-4 (5) priority-2
// frames. A frame with no PIDs reports nothing.
//
// The scan mode keeps the PIDs by pointer while logging; they belong to the parameter set,
// which the facade does not reload meanwhile. Only the worker thread calls it.
class ObdiiScanMode {
public:
    enum State : uint32_t {
        kStateUnknown = 0,
        kStateStarting = 1,
        kStateStopping = 2,
        kStateStopped = 3,
        kStatePausing = 4,
        kStatePaused = 5,
        kStateResuming = 6,
        kStatePreScan = 7,
        kStatePostScan = 8,
        kStateScaling = 9,
        kStateNextPidOrFrame = 10,
    };
    enum : uint32_t {
        kLoggingModeNone = 0,
        kLoggingModeSinglePid = 1,
        kLoggingModeTerminal = 2,
    };
    static const uint32_t kDefaultPriority2Wait = 10;
    static const uint32_t kDefaultPriority3Wait = 5;
    static const uint32_t kDefaultRetryCount = 3;

    explicit ObdiiScanMode(ObdiiLibraryContext* context);
    virtual ~ObdiiScanMode();

    virtual uint32_t GetLoggingMode() const;

    // 705 unless stopped; 703 for an empty list or when no PID of it can be logged.
    ObdiiResultCode Start(const StringArray& uniqueIds);
    // 706 while stopping or stopped; 707 while pausing or paused; 708 unless pausing or
    // paused. Each then runs the worker once.
    ObdiiResultCode Stop();
    ObdiiResultCode Pause();
    ObdiiResultCode Resume();
    // Runs state handlers until one ends the step or option 7 (ms) has passed: the last
    // handler's result; 107 without an interface.
    ObdiiResultCode Worker();

    // Logging start on the local clock (ms since 1970-01-01 in local time).
    int64_t GetStartTime() const { return startTime_; }
    // The same instant on the monotonic clock of received messages, from which raw values
    // count their time stamps.
    uint64_t GetMonotonicStartTime() const { return monotonicStartTime_; }
    uint32_t GetState() const { return state_; }
    uint32_t GetPreviousState() const { return previousState_; }
    static const char* GetStateName(uint32_t state);

    // The steps a database PID's own pre-scan and post-scan turn to while a scan mode is
    // active; the base's log an error and answer 13.
    virtual ObdiiResultCode DefaultObdiiPidPreScan(ObdiiPidObdii* pid);
    virtual ObdiiResultCode DefaultObdiiPidPostScan(ObdiiPidObdii* pid);

    // The PIDs being logged (scan index order) and the blacklisted scan indexes.
    uint32_t GetScannedPidCount() const { return scannedPids_.Count(); }
    ObdiiPid* GetScannedPid(uint32_t index) const;
    bool IsBlacklisted(uint32_t index) const;

protected:
    virtual ObdiiResultCode StateUnknown();
    virtual ObdiiResultCode StateStarting();
    virtual ObdiiResultCode StateStopping();
    virtual ObdiiResultCode StateStopped();
    virtual ObdiiResultCode StatePausing();
    virtual ObdiiResultCode StatePaused();
    virtual ObdiiResultCode StateResuming();
    virtual ObdiiResultCode StatePreScan();
    virtual ObdiiResultCode StatePostScan();
    virtual ObdiiResultCode StateScaling();
    virtual ObdiiResultCode StateNextPidOrFrame();
    virtual void OnFrameStart(uint32_t kind);
    virtual void OnFrameEnd(uint32_t kind);

    ObdiiLibraryContext* GetContext() const { return context_; }
    void SetState(uint32_t state);
    void SetContinue() { continue_ = 1; }
    // The PID of the current scan index, null when none.
    ObdiiPid* CurrentPid() const;
    // Message text of the traces: "Timestamp: n Data: $xx ..." and a newline.
    static BaseString DescribeMessage(const ObdiiMessage& message);

private:
    ObdiiScanMode(const ObdiiScanMode&) = delete;
    ObdiiScanMode& operator=(const ObdiiScanMode&) = delete;

    void Prepare();
    void ClearLists();
    // In one of the states that scan PIDs and open frames.
    bool Scanning() const;
    // The link is lost (the engine step is reconnecting) or the data port is gone.
    bool LinkDown() const;
    ObdiiResultCode RunHandler();
    uint32_t ReadOption(uint32_t id, uint32_t fallback) const;
    uint32_t ChooseFrameKind() const;

    ObdiiLibraryContext* context_;
    uint32_t state_;
    uint32_t previousState_;
    uint8_t continue_;
    StringArray requested_;
    PtrArray scannedPids_;
    IntArray allPids_;
    IntArray priority1_;
    IntArray priority2_;
    IntArray priority3_;
    IntArray blacklist_;
    IntArray failCounts_;
    IntArray successCounts_;
    int32_t currentIndex_;
    uint32_t frameKind_;
    IntArray remaining_;
    Stopwatch postScanWatch_;
    uint8_t allPidsFirst_;
    uint32_t priority1Count_;
    uint32_t priority2Count_;
    uint8_t frameOpen_;
    int64_t startTime_;
    uint64_t monotonicStartTime_;
};

// Logging mode 1: scans PIDs one request at a time and reuses responses already received, so
// PIDs that share one request (several fields of one Mode $01 response) cost one request per
// frame; the frame end purges the frame's responses.
class ObdiiScanModeSinglePid : public ObdiiScanMode {
public:
    explicit ObdiiScanModeSinglePid(ObdiiLibraryContext* context);
    ~ObdiiScanModeSinglePid() override;

    uint32_t GetLoggingMode() const override;
    ObdiiResultCode DefaultObdiiPidPreScan(ObdiiPidObdii* pid) override;
    ObdiiResultCode DefaultObdiiPidPostScan(ObdiiPidObdii* pid) override;

    // 0 with a copy of the buffered response to the PID's request, 201 when there is none.
    ObdiiResultCode GetBufferedResponseMessage(ObdiiPidObdii* pid, ObdiiMessage* message);
    // Collects what the interface has received, then finds the newest response to the PID's
    // request (from the primary ECU when that ECU is set and valid for the PID).
    bool FindBufferedResponse(ObdiiPidObdii* pid, int32_t* index);

protected:
    ObdiiResultCode StateStarting() override;
    void OnFrameEnd(uint32_t kind) override;

private:
    void CleanUpTrackingInfo();
    void CleanUpTrackingInfoForPid(ObdiiPidObdii* pid);

    PtrArray preScanned_;  // the PIDs pre-scanned in the current frame (not owned)
};

// Logging mode 2: passes every received message to the terminal through callback slot 2.
class ObdiiScanModeObdiiTerminal : public ObdiiScanMode {
public:
    explicit ObdiiScanModeObdiiTerminal(ObdiiLibraryContext* context);
    ~ObdiiScanModeObdiiTerminal() override;

    uint32_t GetLoggingMode() const override;

protected:
    ObdiiResultCode StateNextPidOrFrame() override;
};

// A new scan mode of logging mode 1 or 2; null for any other mode.
ObdiiScanMode* CreateObdiiScanMode(ObdiiLibraryContext* context, uint32_t loggingMode);

#endif
