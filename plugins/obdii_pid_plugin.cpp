/*
 * Lets a plugin's value pass through the engine as an ordinary PID. The constructor copies the
 * plugin's description into the base, and from then on support checks and values are asked of the
 * plugin by unique id. The plugin pointer is shared with the plugin's own PID list, so either side
 * must tell the other when the link ends.
 */
#include "plugins/obdii_pid_plugin.h"

#include <cstring>

#include "plugins/obdii_plugin.h"
#include "base/text_conversion.h"

BaseString PluginFieldText(const char* field, size_t width) {
    BaseString out;
    if (field == nullptr) return out;
    // The search stops at the width, so a full field without a terminator is taken whole: in 8
    // bytes, "RPM" gives 3, eight letters give 8.
    const void* end = std::memchr(field, '\0', width);
    const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : width;
    Utf8ToAnsiCore(field, out, static_cast<int32_t>(length));
    return out;
}

namespace {

// Takes the width from the array type, so it can't disagree with the record.
template <size_t N>
BaseString Field(const char (&field)[N]) {
    return PluginFieldText(field, N);
}

}  // namespace

ObdiiPidPlugin::ObdiiPidPlugin(ObdiiLibraryContext* context, ObdiiPlugin* plugin,
                               const PluginPidInfo& info)
    : ObdiiPid(context), plugin_(plugin) {
    SetManufacturer(Field(info.Manufacturer).c_str());
    SetDefaultPriority(1);
    SetPriority(1);
    SetUniqueId(Field(info.UniqueId).c_str());
    SetName(Field(info.Name).c_str());
    SetCategory(Field(info.Category).c_str());
    SetDefaultMetricPrecision(info.MetricPrecision);
    SetMetricPrecision(info.MetricPrecision);
    SetDefaultEnglishPrecision(info.EnglishPrecision);
    SetEnglishPrecision(info.EnglishPrecision);
    SetEnglishUnits(Field(info.EnglishUnits).c_str());
    SetMetricUnits(Field(info.MetricUnits).c_str());
    SetParameterType(kParameterTypePlugin);
}

ObdiiPidPlugin::~ObdiiPidPlugin() {
    if (plugin_ != nullptr) plugin_->ForgetPid(this);
}

bool ObdiiPidPlugin::IsSupported() const {
    // A failed call also counts as not supported.
    return plugin_ != nullptr && plugin_->IsPidSupported(GetUniqueId().c_str()) == kObdiiSuccess;
}

ObdiiResultCode ObdiiPidPlugin::DefaultScaleValue() {
    if (plugin_ == nullptr) return kObdiiPluginCallFailed;
    PluginPidValue record;
    // Fields the plugin leaves unset then read as zero or empty text.
    std::memset(&record, 0, sizeof record);
    const ObdiiResultCode result = plugin_->LoggingGetPidValue(GetUniqueId().c_str(), &record);
    if (result != kObdiiSuccess) return result;
    ObdiiPidValue value;
    value.UniqueId = GetUniqueId();
    value.PidValueType = record.ValueType;
    value.TimeStamp = record.TimeStamp;
    // Every type other than text is read as a number.
    if (record.ValueType == PLUGIN_VALUE_TYPE_TEXT) {
        value.EnglishValueString = Field(record.EnglishText);
        value.MetricValueString = Field(record.MetricText);
    } else {
        value.EnglishValue = record.EnglishValue;
        value.MetricValue = record.MetricValue;
    }
    SetPidValue(value);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPidPlugin::ScanOnce(bool freezeFrame, uint32_t frameNumber) {
    if (freezeFrame) return kObdiiNoFreezeFrameSupport;
    return ObdiiPid::ScanOnce(false, frameNumber);
}
