// The current log file as the worker, the engine callbacks and the frame reach it: a thin
// class over the log-file library's one document. Every call is safe from any thread (the
// library serialises them).
#ifndef ORV_APP_CORE_LOG_FILE_H
#define ORV_APP_CORE_LOG_FILE_H

#include <cstdint>

#include "base/base_string.h"
#include "engine/core/obdii_pid_value.h"

class LogFile {
public:
    LogFile();
    ~LogFile();

    // UTC ms of the first frame's reference.
    void SetStartTime(int64_t utcMs);
    int64_t GetStartTime() const;
    // A new pending frame at the UTC time, replacing one not committed.
    void BeginFrame(int64_t utcMs);
    void AddPidValue(const ObdiiPidValue& value);
    // Commits the pending frame, which becomes the current frame.
    void EndFrame();
    void MarkPauseFrame();

    uint32_t GetFrameCount() const;
    uint32_t GetCurrentFrameIndex() const;
    void SetCurrentFrameIndex(uint32_t index);
    // ms since the logging start; 0 past the end.
    int64_t GetFrameTime(uint32_t index) const;
    bool IsPauseFrame(uint32_t index) const;
    void SeekToTime(int64_t msSinceStart);

    // The value in the frame being built.
    bool GetCurrentFramePidValue(const BaseString& uniqueId, ObdiiPidValue& value) const;
    // The value in a stored frame.
    bool GetFramePidValue(uint32_t frameIndex, const BaseString& uniqueId,
                          ObdiiPidValue& value) const;
    bool GetPidMinimum(const BaseString& uniqueId, ObdiiPidValue& value) const;
    bool GetPidMaximum(const BaseString& uniqueId, ObdiiPidValue& value) const;
    bool GetPidAverage(const BaseString& uniqueId, ObdiiPidValue& value) const;
};

#endif
