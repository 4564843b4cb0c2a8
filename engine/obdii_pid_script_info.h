// The description of one user script PID: what the script editor builds, the global settings
// store and the command events carry, and what the engine makes a script PID from. A plain
// record, copied whole; it needs nothing of the script library.
#ifndef ORV_ENGINE_OBDII_PID_SCRIPT_INFO_H
#define ORV_ENGINE_OBDII_PID_SCRIPT_INFO_H

#include <cstdint>

#include "base/base_string.h"

struct PidScriptInfo {
    BaseString UniqueId;
    BaseString Name;
    BaseString Category;
    BaseString Manufacturer;
    BaseString EnglishUnits;
    BaseString MetricUnits;
    int32_t Priority = 0;  // 1, 2 or 3
    int32_t EnglishPrecision = 0;
    int32_t MetricPrecision = 0;
    int32_t ExecutionOrder = 0;  // the PID's parameter id is this + 2^28
    BaseString PidScript;        // the JavaScript text
};

#endif
