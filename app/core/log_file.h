// The current log file: a thin class over the log-file library's one document, with the
// bookmark list, the text forms of times, the copy of the vehicle and owner data into a new
// log and the completion of PID descriptions. Every change marks the log modified through its
// owner (the log-file manager). The recording calls and the readers are safe from any thread
// (the library serialises each call); the bookmark list and the editing calls are the GUI
// thread's.
//
// There is one log document per process, so there is one LogFile: constructing one clears the
// document, and so does its destruction.
#ifndef ORV_APP_CORE_LOG_FILE_H
#define ORV_APP_CORE_LOG_FILE_H

#include <cstdint>

#include <wx/string.h>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_pid_value.h"
#include "storage/log_pid_info.h"

class FleetDatabase;

// Who keeps the log's modified flag; called from any thread.
class LogModifiedSink {
public:
    virtual ~LogModifiedSink();
    virtual void SetModified(bool modified) = 0;
};

class LogFile {
public:
    explicit LogFile(LogModifiedSink* owner = nullptr);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Empties the document (frames, start time, statistics, descriptions, VIN, notes and
    // properties) and the bookmark list; does not mark modified.
    void Clear();

    // UTC ms of the first frame's reference; does not mark modified.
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
    // The frame's UTC stamp; 0 past the end.
    uint64_t GetFrameAbsoluteTime(uint32_t index) const;
    uint64_t GetFrameDeltaTime(uint32_t index) const;
    bool IsPauseFrame(uint32_t index) const;
    void SeekToTime(int64_t msSinceStart);

    // "Never" for a start time of 0, else its local date and time, "%b %d %Y %I:%M %p".
    wxString FormatStartTime() const;
    // The frame's time of day in its own local time; the relative and delta times.
    wxString FormatFrameAbsoluteTime(uint32_t index) const;
    wxString FormatFrameTime(uint32_t index) const;
    wxString FormatFrameDeltaTime(uint32_t index) const;

    // Bookmarks: the flag is OR-ed in and the list rebuilt; neither marks modified.
    bool IsBookmarkFrame(uint32_t index) const;
    void AddBookmark(uint32_t index, const BaseString& note);
    void SetBookmarkNote(uint32_t index, const wxString& note);
    wxString GetBookmarkNote(uint32_t index) const;
    void RebuildBookmarkList();
    const IntArray& GetBookmarkList() const { return bookmarks_; }

    // The value in the frame being built.
    uint32_t GetCurrentFramePidCount() const;
    bool GetCurrentFramePidValueByIndex(uint32_t index, ObdiiPidValue& value) const;
    bool GetCurrentFramePidValue(const BaseString& uniqueId, ObdiiPidValue& value) const;
    // The value in a stored frame.
    uint32_t GetFramePidCount(uint32_t frameIndex) const;
    bool GetFramePidValue(uint32_t frameIndex, const BaseString& uniqueId,
                          ObdiiPidValue& value) const;
    bool GetFramePidValueByIndex(uint32_t frameIndex, uint32_t valueIndex,
                                 ObdiiPidValue& value) const;
    bool GetPidMinimum(const BaseString& uniqueId, ObdiiPidValue& value) const;
    bool GetPidMaximum(const BaseString& uniqueId, ObdiiPidValue& value) const;
    bool GetPidAverage(const BaseString& uniqueId, ObdiiPidValue& value) const;

    bool HasPidInfo(const BaseString& uniqueId) const;
    bool GetPidInfo(const BaseString& uniqueId, LogPidInfo& info) const;
    // Does not mark modified.
    void SetPidInfo(const BaseString& uniqueId, const LogPidInfo& info);
    // Describes the PIDs of the last frame that the log does not describe yet from the PID
    // configuration; marks modified once when it stored any.
    void ResolvePidInfo();

    // Setters write and mark modified only a value that differs (texts case-sensitively).
    wxString GetNotes() const;
    void SetNotes(const wxString& notes);
    wxString GetVin() const;
    void SetVin(const wxString& vin);
    wxString GetRegistration() const;
    void SetRegistration(const wxString& value);
    wxString GetVehicleYear() const;
    void SetVehicleYear(const wxString& value);
    wxString GetVehicleMake() const;
    void SetVehicleMake(const wxString& value);
    wxString GetVehicleModel() const;
    void SetVehicleModel(const wxString& value);
    wxString GetEngine() const;
    void SetEngine(const wxString& value);
    wxString GetTransmission() const;
    void SetTransmission(const wxString& value);
    int32_t GetWeightPounds() const;
    void SetWeightPounds(int32_t value);
    int32_t GetWeightKilograms() const;
    void SetWeightKilograms(int32_t value);
    wxString GetOwnerName() const;
    void SetOwnerName(const wxString& value);
    wxString GetOwnerAddress() const;
    void SetOwnerAddress(const wxString& value);
    wxString GetOwnerPhone() const;
    void SetOwnerPhone(const wxString& value);
    wxString GetOwnerFax() const;
    void SetOwnerFax(const wxString& value);
    wxString GetOwnerEmail() const;
    void SetOwnerEmail(const wxString& value);

    // Marks modified, then copies the VIN and, as the logging settings say, the vehicle and
    // the owner into the log: with the fleet feature the vehicle comes from the fleet row of
    // selectedVehicleKey (fleet may be null: empty values), else from the configuration; the
    // owner always from the configuration.
    void CopyVehicleInfo(FleetDatabase* fleet, int32_t selectedVehicleKey);

    // "%02d:%02d:%02d.%03d" of ms, the hours taken modulo 24.
    static wxString FormatClockTime(uint64_t ms);
    // UTC milliseconds in local time as "%b %d %Y %I:%M %p"; "Never" (translated) for 0.
    static wxString FormatStartTimeOf(uint64_t utcMs);
    // The VIN with the characters at positions 11 to 16 that exist replaced by "x".
    static wxString PrivatizeVin(const wxString& vin);
    // Pounds to kilograms, truncated toward zero.
    static int32_t PoundsToKilograms(int32_t pounds);

private:
    void MarkModified();
    wxString GetTextProperty(const char* key) const;
    void SetTextProperty(const char* key, const wxString& value);
    void SetIntProperty(const char* key, int32_t value);

    LogModifiedSink* const owner_;
    IntArray bookmarks_;
};

#endif
