/*
 * Builds PID values and descriptions for the logging tests from plain arguments, so that a test
 * names only what it checks.
 */
#include "tests/logging/core/pid_values_fixture.h"

#include <wx/string.h>

namespace logviewtest {

// Fills just the numeric pair; the type tag says which pair of fields holds the value.
ObdiiPidValue Number(const char* id, double english, double metric) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = english;
    value.MetricValue = metric;
    return value;
}

ObdiiPidValue Text(const char* id, const char* english, const char* metric) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeText;
    value.EnglishValueString = english;
    value.MetricValueString = metric;
    return value;
}

ObdiiPidInfo Describe(const char* id, const char* name, uint32_t unitSystem, const char* english,
                      uint32_t englishPrecision, const char* metric, uint32_t metricPrecision) {
    ObdiiPidInfo info;
    // The size passed is that of the destination array, so these members must stay arrays: for a
    // pointer, sizeof would give the pointer's size.
    ObdiiCopyPidInfoText(info.UniqueId, sizeof info.UniqueId, id);
    ObdiiCopyPidInfoText(info.Name, sizeof info.Name, name);
    ObdiiCopyPidInfoText(info.EnglishUnits, sizeof info.EnglishUnits, english);
    ObdiiCopyPidInfoText(info.MetricUnits, sizeof info.MetricUnits, metric);
    info.UnitSystem = unitSystem;
    info.EnglishPrecision = englishPrecision;
    info.MetricPrecision = metricPrecision;
    return info;
}

}  // namespace logviewtest
