// The binding of a vector object to one live value of a PID, the smoother that can make its
// numbers move gradually, and the table of value callbacks through which bindings ask the
// program for those values.
#ifndef ORV_VECTOR_CORE_VECTOR_VALUE_H
#define ORV_VECTOR_CORE_VECTOR_VALUE_H

#include <wx/string.h>

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/xml/xml_handles.h"

class XmlSettingsNode;

// 0: text -> text; stored, never called.
typedef const wxString& (*ZandelTextCallback)(const wxString& text);
// 1: PID id, value type, unit system (1 metric) -> text.
typedef const wxString& (*ZandelValueTextCallback)(const wxString& pid, int32_t valueType,
                                                   int32_t unitSystem);
// 2: PID id, value type, unit system -> number.
typedef double (*ZandelValueNumberCallback)(const wxString& pid, int32_t valueType,
                                            int32_t unitSystem);

// Stored untyped at index 0, 1 or 2; any other index is ignored. Returns the index.
typedef void (*ZandelValueCallback)();
uint32_t ZandelSetValueCallback(uint32_t index, ZandelValueCallback callback);
// Null for an empty slot or an index past 2.
ZandelValueCallback ZandelGetValueCallback(uint32_t index);

template <typename F>
uint32_t ZandelSetTypedValueCallback(uint32_t index, F callback) {
    return ZandelSetValueCallback(index, reinterpret_cast<ZandelValueCallback>(callback));
}
template <typename F>
F ZandelGetTypedValueCallback(uint32_t index) {
    return reinterpret_cast<F>(ZandelGetValueCallback(index));
}

// Callback 1's text, copied at once; empty without callback 1.
BaseString ZandelGetValueText(const BaseString& pid, int32_t valueType, int32_t unitSystem);
// Callback 2's number; 0 without callback 2.
double ZandelGetValueNumber(const BaseString& pid, int32_t valueType, int32_t unitSystem);

// Turns stepwise samples into a value that moves from each sample to the next during the
// interval that follows the newer one's arrival. Times come from the monotonic clock.
class ZandelValueSmoother {
public:
    // A value equal to the newest sample (within 2 ULPs) adds nothing; with adaptive on, each
    // gap moves the interval a fifth of the way towards it, never above the maximum.
    void AddSample(double value);
    // Drops the samples already passed; 0 with none queued.
    double GetValue();
    // The interval estimate is left as it is, even above the new maximum.
    void SetOptions(bool adaptive, uint32_t maxIntervalMs);
    void Clear();

    const DoubleArray& GetValues() const { return values_; }
    void SetValues(const DoubleArray& values) { values_ = values; }
    const Int64Array& GetTimes() const { return times_; }
    void SetTimes(const Int64Array& times) { times_ = times; }
    bool GetAdaptive() const { return adaptive_; }
    void SetAdaptive(bool adaptive) { adaptive_ = adaptive; }
    uint64_t GetInterval() const { return interval_; }
    void SetInterval(uint64_t intervalMs) { interval_ = intervalMs; }
    uint64_t GetMaxInterval() const { return maxInterval_; }
    void SetMaxInterval(uint64_t intervalMs) { maxInterval_ = intervalMs; }

private:
    DoubleArray values_;  // oldest first
    Int64Array times_;    // arrival of each, ms
    bool adaptive_ = true;
    uint64_t interval_ = 100;
    uint64_t maxInterval_ = 500;
};

// Value types: 1 name, 2 unit, 3 value as text; 4 value, 5 minimum, 6 maximum, 7 average as
// numbers. Unit system 1 is metric, anything else English.
class ZandelObdiiValue {
public:
    bool IsTextType() const { return valueType_ >= 1 && valueType_ <= 3; }
    bool IsNumberType() const { return valueType_ >= 4 && valueType_ <= 7; }

    // Fetches the value (a type outside 1 to 7 as a number); true when it changed: texts
    // exactly, numbers by more than 2 ULPs. A text empties the number and the reverse.
    bool Refresh();
    // As a fetched value of that kind; false without a change for the other kind.
    bool SetTestNumber(double number);
    bool SetTestText(const BaseString& text);
    void SetSmoothing(bool enabled, bool adaptive, uint32_t maxIntervalMs);

    // An element of that name holding "pid", "value_type" and "unit_system", appended.
    void SaveXml(XmlElementHandle parent, const char* name) const;
    // A missing element or child reads as empty or 0; current values stay.
    void LoadXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);

    BaseString GetPid() const { return pid_; }
    void SetPid(const BaseString& pid) { pid_ = pid; }
    int32_t GetValueType() const { return valueType_; }
    void SetValueType(int32_t valueType) { valueType_ = valueType; }
    int32_t GetUnitSystem() const { return unitSystem_; }
    void SetUnitSystem(int32_t unitSystem) { unitSystem_ = unitSystem; }
    BaseString GetText() const { return text_; }
    void SetText(const BaseString& text) { text_ = text; }
    double GetNumber() const { return number_; }
    void SetNumber(double number) { number_ = number; }
    ZandelValueSmoother& GetSmoother() { return smoother_; }
    const ZandelValueSmoother& GetSmoother() const { return smoother_; }
    bool GetSmoothing() const { return smoothing_; }

private:
    bool TakeText(const BaseString& text);
    bool TakeNumber(double number);

    BaseString pid_ = "SAE.RPM";
    int32_t valueType_ = 4;
    int32_t unitSystem_ = 1;
    BaseString text_ = "SAE.RPM";
    double number_ = 0.0;
    ZandelValueSmoother smoother_;
    bool smoothing_ = false;
};

#endif
