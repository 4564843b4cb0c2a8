/*
 * Fetches values through a table of three callback slots and turns them into the text or number a
 * binding holds. Refresh picks the path by value type: a text is stored as it comes, a number may
 * pass through the smoother first, and both paths report whether the stored value changed. The
 * smoother keeps samples and arrival times in two parallel arrays, which have to grow and shrink
 * together. Only the PID, value type and unit system go to XML, not the current value or the
 * smoothing state.
 */
#include "vector/core/vector_value.h"

#include "base/clock.h"
#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"

namespace {

// Filled once at start-up on the GUI thread, read there by every refresh.
ZandelValueCallback gZandelValueCallbacks[3] = {nullptr, nullptr, nullptr};

}  // namespace

uint32_t ZandelSetValueCallback(uint32_t index, ZandelValueCallback callback) {
    if (index < 3) gZandelValueCallbacks[index] = callback;
    return index;
}

ZandelValueCallback ZandelGetValueCallback(uint32_t index) {
    return index < 3 ? gZandelValueCallbacks[index] : nullptr;
}

BaseString ZandelGetValueText(const BaseString& pid, int32_t valueType, int32_t unitSystem) {
    // The slot is untyped, so the function registered there must have exactly this signature; the
    // cast does not check it.
    auto callback = ZandelGetTypedValueCallback<ZandelValueTextCallback>(1);
    if (callback == nullptr) return BaseString();
    const wxString& text = callback(wxString::FromUTF8(pid.c_str()), valueType, unitSystem);
    return BaseString(text.utf8_str().data());
}

double ZandelGetValueNumber(const BaseString& pid, int32_t valueType, int32_t unitSystem) {
    auto callback = ZandelGetTypedValueCallback<ZandelValueNumberCallback>(2);
    if (callback == nullptr) return 0.0;
    return callback(wxString::FromUTF8(pid.c_str()), valueType, unitSystem);
}

void ZandelValueSmoother::AddSample(double value) {
    const uint32_t n = values_.Count();
    // A repeated value is dropped along with its arrival time, so the gap of the next differing
    // sample counts from when the held value first arrived.
    if (n > 0 && DoublesAlmostEqual(value, *values_.ItemPtr(n - 1), 2)) return;
    values_.Add(value);
    times_.Add(MonotonicTimeMs());
    if (!adaptive_ || n == 0) return;
    const uint64_t gap =
        static_cast<uint64_t>(*times_.ItemPtr(n)) - static_cast<uint64_t>(*times_.ItemPtr(n - 1));
    // The old estimate weighs four parts to one: from 100, a gap of 200 gives (400 + 200) / 5 =
    // 120.
    interval_ = (interval_ * 4 + gap) / 5;
    if (interval_ > maxInterval_) interval_ = maxInterval_;
}

double ZandelValueSmoother::GetValue() {
    while (values_.Count() > 0) {
        const uint64_t now = static_cast<uint64_t>(MonotonicTimeMs());
        if (values_.Count() == 1) return *values_.ItemPtr(0);
        const double x0 = *values_.ItemPtr(0);
        const double x1 = *values_.ItemPtr(1);
        const uint64_t t0 = static_cast<uint64_t>(*times_.ItemPtr(0));
        const uint64_t t1 = static_cast<uint64_t>(*times_.ItemPtr(1));
        // Samples 10 at 1000 ms and 20 at 1080 ms with an interval of 100 give a span of 80; at
        // 1100 ms, 20 of those 80 have elapsed and the result is 12.5.
        uint64_t span = t1 - t0;
        if (span > interval_) span = interval_;
        const uint64_t elapsed = now - t1;
        // Equal arrival times give a span of 0, which fails this test and so keeps the division
        // from running.
        if (elapsed < span) {
            return x0 + static_cast<double>(elapsed) / static_cast<double>(span) * (x1 - x0);
        }
        values_.RemoveAt(0);
        times_.RemoveAt(0);
    }
    return 0.0;
}

void ZandelValueSmoother::SetOptions(bool adaptive, uint32_t maxIntervalMs) {
    adaptive_ = adaptive;
    maxInterval_ = maxIntervalMs;
}

// The interval estimate and the options survive, so smoothing resumes at the pace already learned.
void ZandelValueSmoother::Clear() {
    values_ = DoubleArray();
    times_ = Int64Array();
}

bool ZandelObdiiValue::TakeText(const BaseString& text) {
    const bool changed = text.Compare(text_.c_str()) != 0;
    text_ = text;
    number_ = 0.0;
    return changed;
}

// With smoothing on, this can return true although the sample is a repeat, because the value is
// still moving between queued samples.
bool ZandelObdiiValue::TakeNumber(double number) {
    if (smoothing_) {
        smoother_.AddSample(number);
        number = smoother_.GetValue();
    }
    const bool changed = !DoublesAlmostEqual(number, number_, 2);
    number_ = number;
    text_ = BaseString();
    return changed;
}

bool ZandelObdiiValue::Refresh() {
    if (IsTextType()) return TakeText(ZandelGetValueText(pid_, valueType_, unitSystem_));
    return TakeNumber(ZandelGetValueNumber(pid_, valueType_, unitSystem_));
}

bool ZandelObdiiValue::SetTestNumber(double number) {
    if (IsTextType()) return false;
    return TakeNumber(number);
}

bool ZandelObdiiValue::SetTestText(const BaseString& text) {
    if (!IsTextType()) return false;
    return TakeText(text);
}

void ZandelObdiiValue::SetSmoothing(bool enabled, bool adaptive, uint32_t maxIntervalMs) {
    smoothing_ = enabled;
    smoother_.SetOptions(adaptive, maxIntervalMs);
}

void ZandelObdiiValue::SaveXml(XmlElementHandle parent, const char* name) const {
    XmlElementHandle element = XmlAddChildElement(parent, name);
    if (element == nullptr) return;
    XmlSetChildText(element, "pid", pid_.c_str());
    XmlSetChildUInt32(element, "value_type", static_cast<uint32_t>(valueType_));
    XmlSetChildUInt32(element, "unit_system", static_cast<uint32_t>(unitSystem_));
}

void ZandelObdiiValue::LoadXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    XmlElementHandle element = nullptr;
    if (node != nullptr && parent != nullptr) element = node->FindChildElement(parent, name);
    if (element == nullptr) {
        pid_ = BaseString();
        valueType_ = 0;
        unitSystem_ = 0;
        return;
    }
    pid_ = node->GetChildText(element, "pid");
    valueType_ = static_cast<int32_t>(node->GetChildUInt32(element, "value_type"));
    unitSystem_ = static_cast<int32_t>(node->GetChildUInt32(element, "unit_system"));
}
