/*
 * Keeps one log and moves values between a single current frame, a frame container and
 * per-parameter statistics. While recording, values enter the current frame and the statistics
 * together; ending the frame appends it to the container, and the same object stays in use for the
 * next one. Playback runs the other way: a frame loaded from the container replaces the current
 * one and its values are counted too. Lookups by frame index use the container's cached frame and
 * leave the playback position alone. Copying for a writer and swapping two documents let a caller
 * do slow file work on a separate document.
 */
#include "storage/log_document.h"

#include <cmath>

#include "base/text_conversion.h"

namespace {

// GetExtraInfoString returns a reference, so its "absent" answer needs an object that outlives the
// call.
const BaseString kEmptyText;

// A NaN or infinity must not get in: once mixed into the running average it would stay there for
// good.
bool IsCountable(const ObdiiPidValue& value) {
    return value.PidValueType == ObdiiPidValue::kTypeNumber && std::isfinite(value.EnglishValue) &&
           std::isfinite(value.MetricValue);
}

}  // namespace

LogDocument::LogDocument()
    : frames_(new LogFrameStore),
      currentIndex_(0),
      startTime_(0),
      currentFrame_(nullptr),
      generation_(0) {
    // Clear leaves no current frame, so BeginFrame has to follow it for a new document to accept
    // values at once.
    Clear();
    BeginFrame(0);
}

LogDocument::~LogDocument() {
    DeleteStatistics();
    delete currentFrame_;
    delete frames_;
}

int LogDocument::Read(ByteStream*, const char*, LogProgressCallback, void*) {
    return kLogNotProvided;
}

int LogDocument::Write(ByteStream*, const char*, LogProgressCallback, void*) {
    return kLogNotProvided;
}

// The map holds untyped pointers, so the records are deleted here through their real type. Entries
// stay in place during the walk, which keeps the bucket and position cursor valid; the map is
// emptied only afterwards.
void LogDocument::DeleteStatistics() {
    uint32_t bucket = 0;
    uint32_t position = 0;
    void* value = nullptr;
    for (bool more = statistics_.First(bucket, position, &value, nullptr); more;
         more = statistics_.Next(bucket, position, &value, nullptr)) {
        delete static_cast<LogPidStatistics*>(value);
    }
    statistics_.Clear();
}

void LogDocument::Clear() {
    frames_->Clear();
    ++generation_;
    currentIndex_ = 0;
    startTime_ = 0;
    delete currentFrame_;
    currentFrame_ = nullptr;
    DeleteStatistics();
    pidInfos_.Clear();
    vin_.Clear();
    comment_.Clear();
    names_.Clear();
    values_.Clear();
}

uint32_t LogDocument::GetFrameCount() { return frames_->GetCount(); }

void LogDocument::SetCurrentFrame(uint32_t index) {
    uint32_t n = frames_->GetCount();
    if (n == 0) {
        currentIndex_ = 0;
        return;
    }
    if (index >= n) index = n - 1;
    currentIndex_ = index;
    LogFrame* frame = frames_->GetFrame(index);
    // The index has already moved by now, so an unreadable frame still becomes the position while
    // the previous values stay current.
    if (!frame) return;
    // GetFrame hands over a frame that this method must delete or adopt, unlike GetCachedFrame,
    // whose result stays with the container.
    if (frame->GetFlags() & kLogFramePause) {
        delete frame;
        return;
    }
    delete currentFrame_;
    currentFrame_ = frame;
    for (uint32_t i = 0; i < frame->GetValueCount(); ++i) UpdatePidStatistics(*frame->ValueAt(i));
}

void LogDocument::SeekToTime(uint64_t ms) {
    uint32_t n = frames_->GetCount();
    // Widened to 64 bits so that adding 1 cannot wrap. Leaves when the log is empty or already at
    // its last frame.
    if (static_cast<uint64_t>(currentIndex_) + 1 >= n) return;
    if (ms <= GetFrameRelativeTime(currentIndex_)) return;
    if (ms < GetFrameRelativeTime(currentIndex_ + 1)) return;
    // The checks above guarantee that the current frame and the next one are both due, so the scan
    // ends at least two past the start and i - 1 cannot underflow. With relative times 0, 100, 250
    // and 400, position 0 and ms 300, i stops at 3 and frame 2 is loaded.
    uint32_t i = currentIndex_;
    while (i < n && GetFrameRelativeTime(i) <= ms) ++i;
    SetCurrentFrame(i - 1);
}

uint64_t LogDocument::GetFrameTime(uint32_t index) { return frames_->GetFrameTime(index); }

uint64_t LogDocument::GetFrameRelativeTime(uint32_t index) {
    if (index >= frames_->GetCount()) return 0;
    return frames_->GetFrameTime(index) - startTime_;
}

// The start time cancels out except for frame 0. With start 1000 and frames at 1200 and 1450,
// frame 0 gives 200 and frame 1 gives 450 - 200 = 250.
uint64_t LogDocument::GetFrameDeltaTime(uint32_t index) {
    if (index >= frames_->GetCount()) return 0;
    uint64_t t = GetFrameRelativeTime(index);
    return index == 0 ? t : t - GetFrameRelativeTime(index - 1);
}

void LogDocument::BeginFrame(uint64_t time) {
    if (!currentFrame_) currentFrame_ = new LogFrame;
    // The frame object is reused, so a pause mark from the frame before has to be wiped here.
    currentFrame_->SetFlags(0);
    currentFrame_->SetTime(time);
}

// Replaces the entry with the same unique id or adds one, so setting a parameter twice in a frame
// keeps the later value, yet both samples reach the statistics.
void LogDocument::SetCurrentFrameValue(const ObdiiPidValue& value) {
    if (!currentFrame_) return;
    uint32_t index = 0;
    if (currentFrame_->FindValue(value.UniqueId.c_str(), &index)) {
        *currentFrame_->ValueAt(index) = value;
    } else {
        currentFrame_->AddValue(const_cast<ObdiiPidValue*>(&value), false);
    }
    UpdatePidStatistics(value);
}

void LogDocument::EndFrame() {
    if (!currentFrame_) return;
    // Passing false leaves the frame with the document, which goes on filling it after the next
    // BeginFrame.
    frames_->AppendFrame(currentFrame_, false);
    uint32_t n = frames_->GetCount();
    // A frame the store could not keep leaves an empty log at index 0.
    currentIndex_ = n > 0 ? n - 1 : 0;
}

// Belongs between BeginFrame, which resets the flags, and EndFrame, which stores them. Frames
// already stored are not affected.
void LogDocument::MarkPauseFrame() {
    if (currentFrame_) currentFrame_->SetFlags(currentFrame_->GetFlags() | kLogFramePause);
}

bool LogDocument::IsPauseFrame(uint32_t index) {
    return (frames_->GetFrameFlags(index) & kLogFramePause) != 0;
}

void LogDocument::SetFrameFlagBits(uint32_t index, uint32_t bits) {
    frames_->SetFrameFlagBits(index, bits);
}

uint32_t LogDocument::GetFrameFlags(uint32_t index) { return frames_->GetFrameFlags(index); }

void LogDocument::SetBookmarkNote(uint32_t index, const char* note) {
    frames_->SetBookmarkNote(index, note);
}

const BaseString& LogDocument::GetBookmarkNote(uint32_t index) {
    return frames_->GetBookmarkNote(index);
}

uint32_t LogDocument::GetCurrentFrameValueCount() const {
    return currentFrame_ ? currentFrame_->GetValueCount() : 0;
}

bool LogDocument::GetCurrentFrameValue(uint32_t index, ObdiiPidValue& out) const {
    return currentFrame_ && currentFrame_->GetValue(index, out);
}

bool LogDocument::GetCurrentFrameValueByPid(const char* uniqueId, ObdiiPidValue& out) const {
    return currentFrame_ && currentFrame_->GetValueByPid(uniqueId, out);
}

const LogPidStatistics* LogDocument::FindStatistics(const char* uniqueId) const {
    if (!uniqueId) return nullptr;
    return static_cast<const LogPidStatistics*>(statistics_.Lookup(BaseString(uniqueId)));
}

bool LogDocument::GetPidMinimum(const char* uniqueId, ObdiiPidValue& out) const {
    const LogPidStatistics* s = FindStatistics(uniqueId);
    if (!s) return false;
    out = s->minimum;
    return true;
}

bool LogDocument::GetPidMaximum(const char* uniqueId, ObdiiPidValue& out) const {
    const LogPidStatistics* s = FindStatistics(uniqueId);
    if (!s) return false;
    out = s->maximum;
    return true;
}

bool LogDocument::GetPidAverage(const char* uniqueId, ObdiiPidValue& out) const {
    const LogPidStatistics* s = FindStatistics(uniqueId);
    if (!s) return false;
    out = s->average;
    return true;
}

uint32_t LogDocument::GetFrameValueCount(uint32_t index) {
    return frames_->GetFrameValueCount(index);
}

bool LogDocument::GetFrameValueByPid(uint32_t index, const char* uniqueId, ObdiiPidValue& out) {
    LogFrame* frame = frames_->GetCachedFrame(index);
    return frame && frame->GetValueByPid(uniqueId, out);
}

bool LogDocument::GetFrameValue(uint32_t index, uint32_t valueIndex, ObdiiPidValue& out) {
    LogFrame* frame = frames_->GetCachedFrame(index);
    return frame && frame->GetValue(valueIndex, out);
}

// The reference leads into values_ or to the shared empty text, so copy it before the properties
// change.
const BaseString& LogDocument::GetExtraInfoString(const char* name) const {
    uint32_t i = 0;
    if (!name || !names_.Find(BaseString(name), &i, true)) return kEmptyText;
    return *values_.Item(i);
}

void LogDocument::SetExtraInfoString(const char* name, const char* value) {
    if (!name) return;
    uint32_t i = 0;
    if (names_.Find(BaseString(name), &i, true)) {
        *values_.Item(i) = value ? value : "";
        return;
    }
    AddExtraInfo(name, value);
}

// Cutting to 32 bits undoes what SetExtraInfoInt does: "4294967291" becomes 0xFFFFFFFB, which is
// -5 again.
int32_t LogDocument::GetExtraInfoInt(const char* name) const {
    uint32_t i = 0;
    if (!name || !names_.Find(BaseString(name), &i, true)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(TextToInt64Alias(values_.Item(i)->c_str())));
}

void LogDocument::SetExtraInfoInt(const char* name, int32_t value) {
    char text[72];
    Int64ToText(static_cast<int64_t>(static_cast<uint32_t>(value)), text, 10);
    SetExtraInfoString(name, text);
}

// Leaves the current frame, the position and the statistics as they are, unlike EndFrame.
bool LogDocument::AddFrame(LogFrame* frame) { return frames_->AppendFrame(frame, true); }

LogFrame* LogDocument::GetFrame(uint32_t index) { return frames_->GetCachedFrame(index); }

bool LogDocument::GetExtraInfoAt(uint32_t index, BaseString& name, BaseString& value) const {
    // One check covers both lists, because names_ and values_ grow together.
    if (index >= names_.Count()) return false;
    name = *names_.Item(index);
    value = *values_.Item(index);
    return true;
}

void LogDocument::AddExtraInfo(const char* name, const char* value) {
    names_.Add(BaseString(name ? name : ""));
    values_.Add(BaseString(value ? value : ""));
}

// The first countable value seeds all three records, later ones adjust them. The average is a
// running mean up to 100 samples: 10, then 20, gives (1 * 10 + 20) / 2 = 15. From then on the
// weight stays at 100, so an average of 50 meeting 150 moves to (99 * 50 + 150) / 100 = 51 and
// recent values keep their influence.
void LogDocument::UpdatePidStatistics(const ObdiiPidValue& value) {
    if (!IsCountable(value)) return;
    LogPidStatistics* s = static_cast<LogPidStatistics*>(statistics_.Lookup(value.UniqueId));
    if (!s) {
        s = new LogPidStatistics;
        s->minimum = value;
        s->maximum = value;
        s->average = value;
        s->count = 1.0;
        statistics_.Insert(value.UniqueId, s);
        return;
    }
    // The units are compared separately, since a conversion may reverse the order, as between
    // miles per gallon and litres per 100 km. The two numbers of one record can therefore come
    // from different samples.
    if (value.EnglishValue < s->minimum.EnglishValue) s->minimum.EnglishValue = value.EnglishValue;
    if (value.MetricValue < s->minimum.MetricValue) s->minimum.MetricValue = value.MetricValue;
    if (value.EnglishValue > s->maximum.EnglishValue) s->maximum.EnglishValue = value.EnglishValue;
    if (value.MetricValue > s->maximum.MetricValue) s->maximum.MetricValue = value.MetricValue;
    double n = s->count + 1.0;
    if (n > LogPidStatistics::kMaxSampleWeight) n = LogPidStatistics::kMaxSampleWeight;
    s->average.EnglishValue = ((n - 1.0) * s->average.EnglishValue + value.EnglishValue) / n;
    s->average.MetricValue = ((n - 1.0) * s->average.MetricValue + value.MetricValue) / n;
    s->count = n;
}

// The source must be another document, as this one is emptied first. Statistics are not copied.
// With null frames the document keeps its own, now empty, container.
void LogDocument::CopyForWriting(const LogDocument& source, LogFrameContainer* frames) {
    // Has to come before the new container is installed, because Clear also empties whatever
    // frames_ points to.
    Clear();  // also drops the current frame, which a writer does not read
    if (frames) {
        delete frames_;
        frames_ = frames;
    }
    startTime_ = source.startTime_;
    vin_ = source.vin_;
    comment_ = source.comment_;
    pidInfos_.CopyFrom(source.pidInfos_);
    names_ = source.names_;
    values_ = source.values_;
}

void LogDocument::SwapContents(LogDocument& other) {
    if (&other == this) return;
    LogFrameContainer* frames = frames_;
    frames_ = other.frames_;
    other.frames_ = frames;
    uint32_t index = currentIndex_;
    currentIndex_ = other.currentIndex_;
    other.currentIndex_ = index;
    uint64_t start = startTime_;
    startTime_ = other.startTime_;
    other.startTime_ = start;
    LogFrame* current = currentFrame_;
    currentFrame_ = other.currentFrame_;
    other.currentFrame_ = current;

    // The hash maps cannot trade storage; their few entries are moved instead.
    StringHashMap held;
    uint32_t bucket = 0;
    uint32_t position = 0;
    void* value = nullptr;
    BaseString key;
    for (bool more = statistics_.First(bucket, position, &value, &key); more;
         more = statistics_.Next(bucket, position, &value, &key)) {
        held.Insert(key, value);
    }
    // Clear and not DeleteStatistics: the records live on in held and only their pointers change
    // maps.
    statistics_.Clear();
    for (bool more = other.statistics_.First(bucket, position, &value, &key); more;
         more = other.statistics_.Next(bucket, position, &value, &key)) {
        statistics_.Insert(key, value);
    }
    other.statistics_.Clear();
    for (bool more = held.First(bucket, position, &value, &key); more;
         more = held.Next(bucket, position, &value, &key)) {
        other.statistics_.Insert(key, value);
    }

    pidInfos_.Swap(other.pidInfos_);
    BaseString text = vin_;
    vin_ = other.vin_;
    other.vin_ = text;
    text = comment_;
    comment_ = other.comment_;
    other.comment_ = text;
    StringArray list = names_;
    names_ = other.names_;
    other.names_ = list;
    list = values_;
    values_ = other.values_;
    other.values_ = list;
    // Both counters go up instead of being exchanged. Two new documents each stand at 1, so an
    // exchange could leave the number unchanged and hide the swap from a holder of an old frame
    // index.
    ++generation_;
    ++other.generation_;
}
