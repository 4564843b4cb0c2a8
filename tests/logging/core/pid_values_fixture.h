// Values and descriptions of PIDs for the tests of the logging views.
#ifndef ORV_TESTS_LOGGING_CORE_PID_VALUES_FIXTURE_H
#define ORV_TESTS_LOGGING_CORE_PID_VALUES_FIXTURE_H

#include <cstdint>
#include <string>

#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "tests/app/core/app_core_fixture.h"

namespace logviewtest {

using apptest::Utf8;
ObdiiPidValue Number(const char* id, double english, double metric);
ObdiiPidValue Text(const char* id, const char* english, const char* metric);
// A description with its name, unit system, units and precisions (English, then metric).
ObdiiPidInfo Describe(const char* id, const char* name, uint32_t unitSystem, const char* english,
                      uint32_t englishPrecision, const char* metric, uint32_t metricPrecision);

}  // namespace logviewtest

#endif
