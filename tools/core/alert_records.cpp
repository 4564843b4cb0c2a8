/*
 * Evaluates alerts and their conditions, acts on the result, and formats and colours them for
 * display. EvaluateAlertAndAct is the full path: conditions are compared with the log's current
 * frame, their states are combined into one, sound and bookmark follow from it, and the callback
 * receives the new state last. The record still holds its previous state while the actions run,
 * which is how a change is noticed. The sound functions keep a record's raw bytes and the clip
 * parsed from them together.
 */
#include "tools/core/alert_records.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include <wx/intl.h>

#include "base/byte_stream.h"

AlertLog::~AlertLog() = default;
AlertSession::~AlertSession() = default;

// A playing record holds a plain pointer to its output, so the output must outlive it.
AlertRecord::~AlertRecord() { StopSound(); }

// Keeps a copy. The old bytes are freed first, so data must not point into them; null data, zero
// size or a failed allocation leaves the record without bytes.
void AlertRecord::KeepSoundBytes(const uint8_t* data, uint32_t size) {
    soundBytes_.Free();
    if (data == nullptr || size == 0 || soundBytes_.Allocate(size) == nullptr) return;
    std::memcpy(soundBytes_.Data(), data, size);
}

// Cuts oversized data at the limit instead of refusing it, and keeps the bytes even when they do
// not parse, in which case there is no clip to play.
void AlertRecord::SetSoundBytes(const uint8_t* data, uint32_t size) {
    KeepSoundBytes(data, size > kAlertSoundByteLimit ? kAlertSoundByteLimit : size);
    sound_ = ParseWaveSound(soundBytes_.Data(), soundBytes_.Size());
}

// Unlike SetSoundBytes, refuses data that is too large or does not parse, and checks both before
// changing anything, so the old sound survives a refusal.
bool AlertRecord::ReplaceSound(const uint8_t* data, uint32_t size) {
    if (size > kAlertSoundByteLimit) return false;
    std::shared_ptr<const SoundClip> sound = ParseWaveSound(data, size);
    if (!sound) return false;
    KeepSoundBytes(data, size);
    sound_ = std::move(sound);
    return true;
}

void AlertRecord::StartSound(SoundOutput& output) {
    if (sound_) output.Play(sound_, loopSound);
    playingOn_ = &output;
}

void AlertRecord::StopSound() {
    if (playingOn_ == nullptr) return;
    playingOn_->Stop();
    playingOn_ = nullptr;
}

namespace {

bool AlertIsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Reads the longest number at the start of the text and ignores the rest: " -12.5abc" gives -12.5,
// "abc" gives 0. The decimal separator is a point whatever the locale.
double ParseConditionNumber(const wxString& text) {
    const std::string s = text.utf8_string();
    const size_t n = s.size();
    // The loop below excludes a zero byte explicitly because strchr also matches the terminator of
    // its search string.
    size_t at = 0;
    while (at < n && std::strchr(" \t\n\v\f\r", s[at]) != nullptr && s[at] != '\0') ++at;
    bool negative = false;
    // The sign is taken off here and applied at the end, since from_chars does not accept a
    // leading plus.
    if (at < n && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
    const size_t numberStart = at;
    size_t digits = 0;
    bool largeInteger = false;  // a nonzero digit before the point
    while (at < n && AlertIsDigit(s[at])) {
        largeInteger = largeInteger || s[at] != '0';
        ++at, ++digits;
    }
    if (at < n && s[at] == '.') {
        ++at;
        while (at < n && AlertIsDigit(s[at])) ++at, ++digits;
    }
    if (digits == 0) return 0;
    bool negativeExponent = false;
    if (at < n && (s[at] == 'e' || s[at] == 'E')) {
        // An exponent counts only if a digit follows: "5e+" is read as 5, with the scan left at
        // the "e".
        size_t exponent = at + 1;
        bool minus = false;
        if (exponent < n && (s[exponent] == '+' || s[exponent] == '-')) {
            minus = s[exponent++] == '-';
        }
        if (exponent < n && AlertIsDigit(s[exponent])) {
            negativeExponent = minus;
            at = exponent;
            while (at < n && AlertIsDigit(s[at])) ++at;
        }
    }
    double value = 0;
    const auto result = std::from_chars(s.data() + numberStart, s.data() + at, value);
    // from_chars reports too large and too small with the same code and leaves value unset, so the
    // scan's findings decide: "1e999" becomes infinity, "1e-999" zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the doubles: infinity for a large number, zero for a tiny one.
        value = largeInteger && !negativeExponent ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

int32_t EvaluateCondition(const AlertRecord& condition, AlertLog& log) {
    ObdiiPidValue value;
    if (!log.GetCurrentFramePidValue(BaseString(condition.pid.utf8_str().data()), value)) {
        return kAlertStateNoData;
    }
    if (value.PidValueType == ObdiiPidValue::kTypeNumber) {
        const double left = condition.metric ? value.MetricValue : value.EnglishValue;
        const double right = ParseConditionNumber(condition.value);
        bool holds = false;
        // Equality is exact, without a tolerance; an unknown operator never holds.
        switch (condition.conditionOperator) {
            case kAlertEqual: holds = left == right; break;
            case kAlertNotEqual: holds = left != right; break;
            case kAlertGreater: holds = left > right; break;
            case kAlertLess: holds = left < right; break;
            case kAlertGreaterOrEqual: holds = left >= right; break;
            case kAlertLessOrEqual: holds = left <= right; break;
            default: break;
        }
        return holds ? kAlertStateTrue : kAlertStateFalse;
    }
    // Text values are compared without regard to case and only for equality; the ordering
    // operators yield false.
    const wxString left = wxString::FromUTF8(
        (condition.metric ? value.MetricValueString : value.EnglishValueString).c_str());
    const bool same = left.CmpNoCase(condition.value) == 0;
    switch (condition.conditionOperator) {
        case kAlertEqual: return same ? kAlertStateTrue : kAlertStateFalse;
        case kAlertNotEqual: return same ? kAlertStateFalse : kAlertStateTrue;
        default: return kAlertStateFalse;
    }
}

int32_t EvaluateAlertConditions(const std::vector<AlertRecord*>& conditions, AlertLog& log,
                                const std::function<void(AlertRecord&, int32_t)>& shown) {
    if (conditions.empty()) return kAlertStateNoConditions;
    bool anyFalse = false;
    bool anyNoData = false;
    // The loop does not stop at the first false condition, because each one's state has to reach
    // the callback.
    for (AlertRecord* condition : conditions) {
        const int32_t state = EvaluateCondition(*condition, log);
        if (shown) shown(*condition, state);
        anyFalse = anyFalse || state == kAlertStateFalse;
        anyNoData = anyNoData || state == kAlertStateNoData;
    }
    // False outranks no data, which outranks true: true, no data and false together give false.
    if (anyFalse) return kAlertStateFalse;
    return anyNoData ? kAlertStateNoData : kAlertStateTrue;
}

// Expects alert.state to be the state before this evaluation. The context's session and log must
// be set; its sound may be null, and then nothing starts.
void ApplyAlertActions(AlertRecord& alert, int32_t newState, const AlertContext& context) {
    AlertSession& session = *context.session;
    const bool soundMayRun = session.IsPlaybackActive() || session.IsLoggingActive();
    // Stopping comes first, so a sound ends as soon as the alert is no longer true or neither
    // playback nor logging is active.
    if (alert.IsPlaying() && (newState != kAlertStateTrue || !soundMayRun)) alert.StopSound();
    if (alert.playSound && !alert.IsPlaying() && newState == kAlertStateTrue && soundMayRun &&
        context.sound != nullptr) {
        alert.StartSound(*context.sound);
    }
    // Only the change to true sets a bookmark: the states false, true, true give one, not two.
    if (alert.state != kAlertStateTrue && newState == kAlertStateTrue && alert.addBookmark &&
        session.IsRecording()) {
        AlertLog& log = *context.log;
        log.AddBookmark(log.GetCurrentFrameIndex(), wxString::Format(_("ALERT: %s"), alert.name));
        log.BookmarksChanged();
    }
}

void EvaluateAlertAndAct(AlertRecord& alert, const std::vector<AlertRecord*>& conditions,
                         const AlertContext& context,
                         const std::function<void(AlertRecord&, int32_t)>& shown) {
    const int32_t state = EvaluateAlertConditions(conditions, *context.log, shown);
    ApplyAlertActions(alert, state, context);
    // Must follow the actions, since storing the new state earlier would hide the change from
    // them. The callback is called unchecked here, so it may not be empty.
    shown(alert, state);
}

// The operator's number indexes the table, so the order of the texts matters; numbers from 6 up
// show as " == ".
const char* AlertOperatorText(uint32_t conditionOperator) {
    static const char* const texts[] = {" == ", " != ", " > ", " < ", " >= ", " <= "};
    return conditionOperator < 6 ? texts[conditionOperator] : texts[0];
}

wxString FormatAlertItemText(const AlertRecord& alert) {
    return wxString::Format(_("Alert: %s"), alert.name);
}

// The pieces join to, for example, "Condition: RPM (English) > 3000".
wxString FormatConditionItemText(const AlertRecord& condition) {
    return _("Condition:") + wxString::Format(" %s ", condition.pid) +
           (condition.metric ? _("(Metric)") : _("(English)")) +
           AlertOperatorText(condition.conditionOperator) + condition.value;
}

AlertColour AlertStateColour(int32_t state) {
    switch (state) {
        case kAlertStateFalse: return {255, 0, 0};
        case kAlertStateTrue: return {0, 255, 0};
        case kAlertStateNoData: return {255, 255, 0};
        default: return {255, 255, 255};
    }
}

// The record is touched only by the final ReplaceSound, so a file that cannot be opened or read
// leaves its sound as it was.
bool LoadSoundFile(AlertRecord& record, const wxString& fileName) {
    FileStream file;
    if (file.Open(BaseString(fileName.utf8_str().data()), kStreamRead, kStreamOpenExisting) != 0) {
        return false;
    }
    int64_t size = 0;
    // Checking the size before the buffer is made bounds the allocation and keeps the later casts
    // to 32 bits exact.
    if (file.GetSize(size) != 0 || size < 0 || size > kAlertSoundByteLimit) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    uint32_t count = 0;
    // An empty file skips the read; a read that returns fewer bytes than the size counts as a
    // failure.
    if (size > 0 &&
        (file.Read(bytes.data(), static_cast<uint32_t>(size), count) != 0 || count != size)) {
        return false;
    }
    return record.ReplaceSound(reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint32_t>(size));
}
