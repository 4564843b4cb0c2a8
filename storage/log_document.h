// LogDocument: the in-memory log behind the log-file library and every log format.
//
// A log is a start time, a sequence of frames kept by a frame container (normally a
// LogFrameStore over a temporary file), the description of every parameter in it, a VIN, a
// comment and a list of named properties. Only the current frame lives in memory: it is the
// frame being recorded (BeginFrame, SetCurrentFrameValue, EndFrame) and, during playback, the
// frame last loaded (SetCurrentFrame, SeekToTime). Statistics per unique id (minimum, maximum,
// running average) follow every value that is set or loaded.
//
// The format classes derive from it and override Read and Write. The document takes no lock;
// its users serialise every access.
#ifndef ORV_STORAGE_LOG_DOCUMENT_H
#define ORV_STORAGE_LOG_DOCUMENT_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/string_hash_map.h"
#include "engine/core/obdii_pid_value.h"
#include "storage/log_frame.h"
#include "storage/log_frame_store.h"
#include "storage/log_pid_info.h"

class ByteStream;

// Progress of a long read or write: percent done, the caller's value; 0 asks to cancel.
typedef int (*LogProgressCallback)(double percent, void* user);

// Result codes of the log formats and the library's file entry points.
enum LogFileResult : int {
    kLogOk = 0,
    kLogNotProvided = 1,  // the bare document has no format
    kLogCancelled = 2,
    kLogNotALogFile = 3,
    kLogPasswordMismatch = 4,
    kLogUnsupportedVersion = 5,
    kLogReadError = 6,
    kLogWriteError = 7,
    kLogBadTag = 8,
    kLogZeroLength = 9,
    kLogTextNotTerminated = 10,
    kLogChecksumMismatch = 11,
    kLogStreamUnusable = 12,
    kLogUnknownPid = 13,
};

// The statistics of one unique id. The minimum and maximum records keep the fields of the
// first value; only their two numbers change.
struct LogPidStatistics {
    static constexpr double kMaxSampleWeight = 100.0;

    ObdiiPidValue minimum;
    ObdiiPidValue maximum;
    ObdiiPidValue average;
    double count = 1.0;  // samples taken, at most 100 once used
};

class LogDocument {
public:
    // An empty log with an empty current frame at time 0.
    LogDocument();
    LogDocument(const LogDocument&) = delete;
    LogDocument& operator=(const LogDocument&) = delete;
    virtual ~LogDocument();

    // The formats' reader and writer; the bare document provides neither (1).
    virtual int Read(ByteStream* stream, const char* password, LogProgressCallback callback,
                     void* user);
    virtual int Write(ByteStream* stream, const char* password, LogProgressCallback callback,
                      void* user);

    // Frames, start time, current frame and index, statistics, descriptions, VIN, comment
    // and properties all go.
    void Clear();

    uint32_t GetFrameCount();
    uint32_t GetCurrentFrame() const { return currentIndex_; }
    // Clamps the index to the last frame (0 when empty) and loads that frame as the current
    // one, unless it is a pause frame, which moves the index but keeps the current values.
    void SetCurrentFrame(uint32_t index);
    // Moves forward only, to the last frame whose relative time is at or before ms.
    void SeekToTime(uint64_t ms);
    uint64_t GetStartTime() const { return startTime_; }
    void SetStartTime(uint64_t ms) { startTime_ = ms; }
    uint64_t GetFrameTime(uint32_t index);          // absolute; 0 past the end
    uint64_t GetFrameRelativeTime(uint32_t index);  // minus the start time; 0 past the end
    // Relative time since the previous frame (frame 0: since the start); 0 past the end.
    uint64_t GetFrameDeltaTime(uint32_t index);

    // Recording. BeginFrame keeps the current frame's values, so each stored frame holds the
    // latest value of every parameter seen so far. Without a current frame (after Clear and
    // before BeginFrame) the other three do nothing.
    void BeginFrame(uint64_t time);
    void SetCurrentFrameValue(const ObdiiPidValue& value);
    void EndFrame();
    void MarkPauseFrame();

    bool IsPauseFrame(uint32_t index);
    void SetFrameFlagBits(uint32_t index, uint32_t bits);
    uint32_t GetFrameFlags(uint32_t index);
    void SetBookmarkNote(uint32_t index, const char* note);
    const BaseString& GetBookmarkNote(uint32_t index);

    uint32_t GetCurrentFrameValueCount() const;
    bool GetCurrentFrameValue(uint32_t index, ObdiiPidValue& out) const;
    bool GetCurrentFrameValueByPid(const char* uniqueId, ObdiiPidValue& out) const;
    // Statistics by exact unique id; false when the id has none.
    bool GetPidMinimum(const char* uniqueId, ObdiiPidValue& out) const;
    bool GetPidMaximum(const char* uniqueId, ObdiiPidValue& out) const;
    bool GetPidAverage(const char* uniqueId, ObdiiPidValue& out) const;
    uint32_t GetFrameValueCount(uint32_t index);
    bool GetFrameValueByPid(uint32_t index, const char* uniqueId, ObdiiPidValue& out);
    bool GetFrameValue(uint32_t index, uint32_t valueIndex, ObdiiPidValue& out);

    bool HasPidInfo(const char* uniqueId) const { return pidInfos_.Contains(uniqueId); }
    bool GetPidInfo(const char* uniqueId, LogPidInfo& out) const {
        return pidInfos_.Get(uniqueId, out);
    }
    void SetPidInfo(const char* uniqueId, const LogPidInfo& info) { pidInfos_.Set(uniqueId, info); }

    const BaseString& GetComment() const { return comment_; }
    void SetComment(const char* text) { comment_ = text ? text : ""; }
    const BaseString& GetVin() const { return vin_; }
    void SetVin(const char* text) { vin_ = text ? text : ""; }
    // Properties by exact name; "" and 0 when absent.
    const BaseString& GetExtraInfoString(const char* name) const;
    void SetExtraInfoString(const char* name, const char* value);
    // The text read as a 64-bit integer, cut to its low 32 bits.
    int32_t GetExtraInfoInt(const char* name) const;
    // The 32 bits taken as unsigned, as decimal text: -5 is stored as "4294967291".
    void SetExtraInfoInt(const char* name, int32_t value);

    // For the formats. AddFrame hands the frame to the store (deleted afterwards); GetFrame
    // answers the store's cached frame, null past the end or when it cannot be read.
    bool AddFrame(LogFrame* frame);
    LogFrame* GetFrame(uint32_t index);
    uint32_t GetExtraInfoCount() const { return names_.Count(); }
    bool GetExtraInfoAt(uint32_t index, BaseString& name, BaseString& value) const;
    void AddExtraInfo(const char* name, const char* value);  // appended without a check
    LogPidInfoList& GetPidInfoList() { return pidInfos_; }
    const LogPidInfoList& GetPidInfoList() const { return pidInfos_; }

    // Counts values into the statistics: numbers whose two values are finite.
    void UpdatePidStatistics(const ObdiiPidValue& value);

    // For the library, which writes and reads logs outside its lock.
    // Makes this document a copy of what a writer reads of source (start time, VIN, comment,
    // descriptions, properties), with frames as its frame container (taken over).
    void CopyForWriting(const LogDocument& source, LogFrameContainer* frames);
    // Exchanges the whole content of two documents (frames by pointer).
    void SwapContents(LogDocument& other);
    // Changes whenever the frames are cleared or exchanged, so a frame index taken earlier
    // can be checked before it is used.
    uint64_t GetContentGeneration() const { return generation_; }
    LogFrameContainer* GetFrameContainer() { return frames_; }

private:
    const LogPidStatistics* FindStatistics(const char* uniqueId) const;
    void DeleteStatistics();

    LogFrameContainer* frames_;  // owned
    uint32_t currentIndex_;
    uint64_t startTime_;
    LogFrame* currentFrame_;    // owned; null until BeginFrame or a loaded frame
    StringHashMap statistics_;  // unique id -> owned LogPidStatistics
    LogPidInfoList pidInfos_;
    BaseString vin_;
    BaseString comment_;
    StringArray names_;  // property i is names_[i] with values_[i]
    StringArray values_;
    uint64_t generation_;
};

#endif
