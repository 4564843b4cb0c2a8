// A small PID information table for the parameter selection tests: supported and unsupported
// parameters, an internal one, three parameter types and two manufacturers.
#ifndef ORV_TESTS_SESSION_CORE_PARAMETER_TABLE_FIXTURE_H
#define ORV_TESTS_SESSION_CORE_PARAMETER_TABLE_FIXTURE_H

#include <cstdint>

#include "session/core/pid_configuration.h"

namespace sessiontest {

struct ParameterRow {
    const char* id;
    const char* name;
    const char* category;
    uint32_t type;
    const char* manufacturer;
    const char* englishUnits;
    const char* metricUnits;
    uint32_t supported;
};

// The rows, in table order:
//   SAE.VSS   Vehicle Speed               Speed        Generic  -     mph/km/h  supported
//   SAE.RPM   Engine RPM                  Engine       Engine   -     rpm/RPM   supported
//   ACME.TFT  Transmission Fluid Temp     Transmission Engine   Acme  F/C       unsupported
//   BOLT.CNT  Frame Counter               Internal     GPS      Bolt  -         supported
//   SAE.ECT   Engine Coolant Temperature  Engine       Engine   -     F/C       supported
//   BOLT.WSS  Wheel Speed <front> & rear  Brakes       Generic  Bolt  -         unsupported
const ParameterRow* FixtureParameterRows(uint32_t& count);

// Installs the rows as the configuration's table.
void InstallParameterRows(PidConfiguration& configuration, const ParameterRow* rows,
                          uint32_t count);
void InstallFixtureParameterTable(PidConfiguration& configuration);

}  // namespace sessiontest

#endif
