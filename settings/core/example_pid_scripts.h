// The three example script PIDs every user is given once: fuel flow rate, instantaneous fuel
// economy and boost pressure.
#ifndef ORV_SETTINGS_CORE_EXAMPLE_PID_SCRIPTS_H
#define ORV_SETTINGS_CORE_EXAMPLE_PID_SCRIPTS_H

#include "engine/obdii_pid_script_info.h"

PidScriptInfo ExampleFuelFlowScript();
PidScriptInfo ExampleFuelEconomyScript();
PidScriptInfo ExampleBoostScript();

#endif
