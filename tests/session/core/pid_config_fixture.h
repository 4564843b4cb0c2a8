// The PID Config tab's tests: a ten-record PID information table and a sink that records the
// commands the tab's commands post, in order.
#ifndef ORV_TESTS_SESSION_CORE_PID_CONFIG_FIXTURE_H
#define ORV_TESTS_SESSION_CORE_PID_CONFIG_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "session/core/pid_config_commands.h"
#include "session/core/pid_configuration.h"

namespace sessiontest {

// The rows, in table order (id, category, type, manufacturer, English/metric units,
// supported, unit system, priority):
//   SAE.VSS   Speed         100 Generic             -     mph/km/h  yes  English  3
//   SAE.RPM   Engine        110 Engine              -     rpm/RPM   yes  metric   1
//   ACME.TFT  Transmission  111 Transmission        Acme  F/C       no   metric   2
//   BOLT.CNT  Internal      119 GPS                 Bolt  -         yes  metric   0
//   SAE.ECT   Engine        110 Engine              -     F/C       yes  English  2
//   BOLT.WSS  Brakes        112 ABS                 Bolt  mph/km/h  no   metric   1
//   SAE.MAP   engine        110 Engine              -     inHg/kPa  yes  metric   1
//   ACME.BAT  Electrical    115 Generic Electronics Acme  V/v       yes  metric   10
//   AUX.AFR   Aux           10000 Aux Input         -     AFR/AFR   yes  metric   2
//   SCR.LOAD  internal      2 Script                -     %/%       yes  metric   1
void InstallTenPidTable(PidConfiguration& configuration);

// One record of the table above by its id (zeros when there is none).
ObdiiPidInfo TenPidRecord(const char* uniqueId);

// Records every call as a line: "options:<id>:unit=<u>:priority=<p>", "table", "restart",
// "detect:<type>:<text>", "refresh:<reset>", "check", "dialog".
class RecordingPidConfigSink : public PidConfigCommandSink {
public:
    void PostSetPidOptions(const ObdiiPidInfo& record) override;
    void PostRequestPidInfoTable() override { calls.push_back("table"); }
    void PostRestartLogging() override { calls.push_back("restart"); }
    void PostDetectSupportedPids(uint32_t scanType, const BaseString& pidInfo) override;
    void RefreshAllTabs(bool reset) override;
    bool CheckConnectionRequired() override;
    bool RunValidateDialog(uint32_t& scanType) override;
    BaseString GetVehiclePidInfoText() override { return pidInfoText.c_str(); }

    std::vector<std::string> calls;
    std::vector<ObdiiPidInfo> records;  // the records posted with set-options, in order
    bool connectionOk = true;
    bool dialogOk = true;
    uint32_t dialogScanType = 1;
    std::string pidInfoText = "<vehicle_pid_info/>";
};

}  // namespace sessiontest

#endif
