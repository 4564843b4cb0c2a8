// LogFrame: one row of a log, a time stamp, two flag bits, an optional bookmark note and at
// most one value per parameter (unique ids compared without regard to case).
#ifndef ORV_STORAGE_LOG_FRAME_H
#define ORV_STORAGE_LOG_FRAME_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_pid_value.h"

// Frame flag bits; other bits are kept but mean nothing.
enum : uint32_t {
    kLogFramePause = 1,     // recorded while logging was paused
    kLogFrameBookmark = 2,  // the frame carries a bookmark note
};

class LogFrame {
public:
    LogFrame();
    // Deep copy; the value array is sized to the source's values in one allocation.
    LogFrame(const LogFrame& other);
    LogFrame& operator=(const LogFrame&) = delete;
    virtual ~LogFrame();

    // Flags 0, empty note, time 0, values deleted.
    void Clear();

    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    const BaseString& GetBookmarkNote() const { return note_; }
    void SetBookmarkNote(const char* note) { note_ = note ? note : ""; }
    uint64_t GetTime() const { return time_; }
    void SetTime(uint64_t time) { time_ = time; }

    // Stores value itself (takeOwnership) or a copy of it. No check for an equal unique id.
    void AddValue(ObdiiPidValue* value, bool takeOwnership);
    // Index of the value with that unique id, compared without regard to case.
    bool FindValue(const char* uniqueId, uint32_t* index) const;
    bool GetValueByPid(const char* uniqueId, ObdiiPidValue& out) const;
    bool GetValue(uint32_t index, ObdiiPidValue& out) const;
    uint32_t GetValueCount() const { return values_.Count(); }
    // The frame's own record (null past the end); the frame keeps it.
    ObdiiPidValue* ValueAt(uint32_t index) const;
    // Sizes the next growth of the value array for count more values.
    void ReserveValues(uint32_t count);

private:
    void DeleteValues();

    uint32_t flags_;
    BaseString note_;
    uint64_t time_;
    PtrArray values_;  // owned ObdiiPidValue records, in insertion order
};

#endif
