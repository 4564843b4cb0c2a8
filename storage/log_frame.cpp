/*
 * Holds one log row in memory, with its parameter values kept as heap records behind untyped
 * pointers that the frame deletes. A record handed over with ownership must therefore not be
 * deleted by the caller or handed to a second frame. Readers either borrow a record by index or
 * have it copied into an object of their own.
 */
#include "storage/log_frame.h"

LogFrame::LogFrame() : flags_(0), time_(0) {}

LogFrame::LogFrame(const LogFrame& other)
    : flags_(other.flags_), note_(other.note_), time_(other.time_) {
    ReserveValues(other.GetValueCount());
    for (uint32_t i = 0; i < other.GetValueCount(); ++i) AddValue(other.ValueAt(i), false);
}

LogFrame::~LogFrame() { DeleteValues(); }

void LogFrame::DeleteValues() {
    for (uint32_t i = 0; i < values_.Count(); ++i) {
        delete static_cast<ObdiiPidValue*>(*values_.ItemPtr(i));
    }
    values_.FreeStorage();
}

void LogFrame::Clear() {
    flags_ = 0;
    note_.Clear();
    time_ = 0;
    DeleteValues();
}

// A null value is ignored in both modes; without takeOwnership the caller still owns its record.
void LogFrame::AddValue(ObdiiPidValue* value, bool takeOwnership) {
    if (!value) return;
    values_.Add(takeOwnership ? value : new ObdiiPidValue(*value));
}

ObdiiPidValue* LogFrame::ValueAt(uint32_t index) const {
    if (index >= values_.Count()) return nullptr;
    return static_cast<ObdiiPidValue*>(*values_.ItemPtr(index));
}

// A linear scan, so among equal ids the first one added wins. index may be null when only presence
// matters, and is left unset on a miss.
bool LogFrame::FindValue(const char* uniqueId, uint32_t* index) const {
    if (!uniqueId) return false;
    for (uint32_t i = 0; i < values_.Count(); ++i) {
        if (ValueAt(i)->UniqueId.CompareNoCase(uniqueId) == 0) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

bool LogFrame::GetValueByPid(const char* uniqueId, ObdiiPidValue& out) const {
    uint32_t index = 0;
    if (!FindValue(uniqueId, &index)) return false;
    out = *ValueAt(index);
    return true;
}

bool LogFrame::GetValue(uint32_t index, ObdiiPidValue& out) const {
    const ObdiiPidValue* value = ValueAt(index);
    if (!value) return false;
    out = *value;
    return true;
}

void LogFrame::ReserveValues(uint32_t count) {
    // A step of 0 would make every later append reallocate; keep the default then.
    if (count > 0) values_.SetGrowBy(count);
}
