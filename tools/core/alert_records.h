// The alerts' records and what is done with them without a display: the state of a condition
// from the current log frame, the state of an alert from its conditions, the actions of a
// state change (sound and bookmark), the item texts and colours, and the loading of a sound
// file. The log, the session and the sound output are interfaces, so the tab passes the
// program's and tests pass fakes. GUI thread only, but the sound output.
#ifndef ORV_TOOLS_CORE_ALERT_RECORDS_H
#define ORV_TOOLS_CORE_ALERT_RECORDS_H

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "base/base_string.h"
#include "base/data_buffer.h"
#include "engine/core/obdii_pid_value.h"
#include "tools/core/sound_wave.h"

// States of an alert and of a condition, as the last evaluation found them.
enum : int32_t {
    kAlertStateNoConditions = 0,  // an alert without conditions
    kAlertStateFalse = 1,         // a condition is false
    kAlertStateTrue = 2,          // every condition is true
    kAlertStateNoData = 3,        // no condition is false, one has no value in the frame
};

// Condition operators; the condition's value is the right-hand operand.
enum : uint32_t {
    kAlertEqual = 0,
    kAlertNotEqual = 1,
    kAlertGreater = 2,
    kAlertLess = 3,
    kAlertGreaterOrEqual = 4,
    kAlertLessOrEqual = 5,
};

// Sound files and sound bytes above this are refused.
constexpr uint32_t kAlertSoundByteLimit = 16u * 1024 * 1024;

// What the alerts read of the current log file and how they bookmark it.
class AlertLog {
public:
    virtual ~AlertLog();
    // False when there is no current frame or it holds no value of the PID.
    virtual bool GetCurrentFramePidValue(const BaseString& uniqueId, ObdiiPidValue& value) = 0;
    virtual uint32_t GetCurrentFrameIndex() = 0;
    virtual void AddBookmark(uint32_t frameIndex, const wxString& note) = 0;
    // After a bookmark was added: the log is marked modified and the bookmark strip repainted.
    virtual void BookmarksChanged() = 0;
};

// The logging and playback states the actions ask about.
class AlertSession {
public:
    virtual ~AlertSession();
    virtual bool IsPlaybackActive() = 0;
    // A logging session of any kind.
    virtual bool IsLoggingActive() = 0;
    virtual bool IsRecording() = 0;
};

// One alert or one condition: both carry every field and use their own.
class AlertRecord {
public:
    AlertRecord() = default;
    // Stops the output this record's sound plays on.
    ~AlertRecord();
    AlertRecord(const AlertRecord&) = delete;
    AlertRecord& operator=(const AlertRecord&) = delete;

    int32_t state = kAlertStateNoConditions;
    // The alert's.
    wxString name;
    bool playSound = false;
    bool loopSound = true;
    wxString soundFileName;  // the path last loaded, for display
    bool addBookmark = false;
    // The condition's.
    wxString pid = "SAE.RPM";
    bool metric = true;
    uint32_t conditionOperator = kAlertEqual;
    wxString value = "0";

    // The whole sound file as it was read or stored; the playable sound built from it, null
    // when the bytes are no sound this program plays.
    const DataBuffer& GetSoundBytes() const { return soundBytes_; }
    const std::shared_ptr<const SoundClip>& GetSound() const { return sound_; }
    // Keeps a copy of the bytes (at most kAlertSoundByteLimit of them) and builds the sound.
    void SetSoundBytes(const uint8_t* data, uint32_t size);
    // Keeps the bytes and the sound only when they form a sound; false, both as they were,
    // otherwise.
    bool ReplaceSound(const uint8_t* data, uint32_t size);

    // Whether the alert started its sound and did not stop it since.
    bool IsPlaying() const { return playingOn_ != nullptr; }
    // Plays the sound on the output, looped as loopSound says, and counts as playing even when
    // there is no sound to play.
    void StartSound(SoundOutput& output);
    // Silences the output the sound was started on, whichever sound it plays now.
    void StopSound();

private:
    void KeepSoundBytes(const uint8_t* data, uint32_t size);

    DataBuffer soundBytes_;
    std::shared_ptr<const SoundClip> sound_;
    SoundOutput* playingOn_ = nullptr;
};

// What an evaluation works with.
struct AlertContext {
    AlertLog* log = nullptr;
    AlertSession* session = nullptr;
    SoundOutput* sound = nullptr;
};

// The leading decimal number of the text after leading white space (sign, digits with an
// optional point, optional exponent); 0 when the text does not begin with one.
double ParseConditionNumber(const wxString& text);
// The condition's state (1 to 3) from its PID's value in the current frame.
int32_t EvaluateCondition(const AlertRecord& condition, AlertLog& log);
// The alert's state from its conditions, evaluated in order, none skipped; each condition's
// state is passed to shown right after it is found. 0 without conditions.
int32_t EvaluateAlertConditions(const std::vector<AlertRecord*>& conditions, AlertLog& log,
                                const std::function<void(AlertRecord&, int32_t)>& shown);
// Stops, starts the sound and adds the bookmark by the new state and the state the record
// still holds.
void ApplyAlertActions(AlertRecord& alert, int32_t newState, const AlertContext& context);
// One alert's turn of an evaluation: the state from the conditions, the actions, then the
// alert's own state passed to shown (which is to store it in the record).
void EvaluateAlertAndAct(AlertRecord& alert, const std::vector<AlertRecord*>& conditions,
                         const AlertContext& context,
                         const std::function<void(AlertRecord&, int32_t)>& shown);

// "Alert: <name>" and "Condition: <pid> (Metric) == <value>", translated.
wxString FormatAlertItemText(const AlertRecord& alert);
wxString FormatConditionItemText(const AlertRecord& condition);
// The operator's text, " == " for an unknown one.
const char* AlertOperatorText(uint32_t conditionOperator);

struct AlertColour {
    uint8_t red, green, blue;
};
// White, red, green and yellow for the states 0 to 3; white for any other.
AlertColour AlertStateColour(int32_t state);

// Reads the whole file (which must exist, at most kAlertSoundByteLimit bytes) as the record's
// sound; true when it is a sound. On any failure the record's bytes and sound stay as they were.
bool LoadSoundFile(AlertRecord& record, const wxString& fileName);

#endif
