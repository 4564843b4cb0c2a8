#ifndef ORV_ENGINE_CORE_OBDII_PID_VALUE_H
#define ORV_ENGINE_CORE_OBDII_PID_VALUE_H

#include <cstdint>

#include "base/base_string.h"

// One scanned parameter value, as it leaves the engine and as log frames keep it. A plain
// record: copies copy every field, texts included.
class ObdiiPidValue {
public:
    enum : uint32_t {
        kTypeNotSet = 0,
        kTypeNumber = 1,
        kTypeText = 2,
    };

    BaseString UniqueId;  // the PID's unique id, such as "SAE.RPM"
    BaseString DataId;    // empty for live values; from the log for read-back ones
    uint32_t PidValueType = kTypeNotSet;
    double EnglishValue = 0.0;      // type 1, else 0
    double MetricValue = 0.0;       // type 1, else 0
    BaseString EnglishValueString;  // type 2, else empty
    BaseString MetricValueString;   // type 2, else empty
    uint32_t TimeStamp = 0;         // ms since the start of logging
};

#endif
