/*
 * Turns a static array of ten rows into PID information records and implements the sink that logs
 * commands. The table installer and the lookup by id build records through the same function, so a
 * record looked up for comparison equals the one installed. The sink appends one line per call to
 * a single list, so a test can compare the order of different commands as well as their arguments.
 */
#include "tests/session/core/pid_config_fixture.h"

#include <cstring>

namespace sessiontest {

namespace {

struct TenPidRow {
    const char* id;
    const char* name;
    const char* category;
    uint32_t type;
    const char* manufacturer;
    const char* englishUnits;
    const char* metricUnits;
    uint32_t supported;
    uint32_t unitSystem;
    uint32_t priority;
};

// Some values differ only in case, such as "Engine" and "engine" or "rpm" and "RPM", and one
// priority has two digits, so that case handling and numeric sorting show in the results.
const TenPidRow kTenPidRows[] = {
    {"SAE.VSS", "Vehicle Speed", "Speed", 100, "", "mph", "km/h", 1, 1, 3},
    {"SAE.RPM", "Engine RPM", "Engine", 110, "", "rpm", "RPM", 1, 0, 1},
    {"ACME.TFT", "Transmission Fluid Temp", "Transmission", 111, "Acme", "F", "C", 0, 0, 2},
    {"BOLT.CNT", "Frame Counter", "Internal", 119, "Bolt", "", "", 1, 0, 0},
    {"SAE.ECT", "Engine Coolant Temperature", "Engine", 110, "", "F", "C", 1, 1, 2},
    {"BOLT.WSS", "Wheel Speed", "Brakes", 112, "Bolt", "mph", "km/h", 0, 0, 1},
    {"SAE.MAP", "Intake Manifold Pressure", "engine", 110, "", "inHg", "kPa", 1, 0, 1},
    {"ACME.BAT", "Battery Voltage", "Electrical", 115, "Acme", "V", "v", 1, 0, 10},
    {"AUX.AFR", "Air Fuel Ratio", "Aux", 10000, "", "AFR", "AFR", 1, 0, 2},
    {"SCR.LOAD", "Script Load", "internal", 2, "", "%", "%", 1, 0, 1},
};

ObdiiPidInfo Record(const TenPidRow& row) {
    ObdiiPidInfo info;
    ObdiiCopyPidInfoText(info.UniqueId, sizeof(info.UniqueId), row.id);
    ObdiiCopyPidInfoText(info.Name, sizeof(info.Name), row.name);
    ObdiiCopyPidInfoText(info.Category, sizeof(info.Category), row.category);
    ObdiiCopyPidInfoText(info.Manufacturer, sizeof(info.Manufacturer), row.manufacturer);
    ObdiiCopyPidInfoText(info.EnglishUnits, sizeof(info.EnglishUnits), row.englishUnits);
    ObdiiCopyPidInfoText(info.MetricUnits, sizeof(info.MetricUnits), row.metricUnits);
    info.ParameterType = row.type;
    info.Supported = row.supported;
    info.UnitSystem = row.unitSystem;
    info.Priority = row.priority;
    // The two precisions are the same in each record but differ from each other, so a mix-up of
    // metric and English is noticed.
    info.MetricPrecision = 1;
    info.EnglishPrecision = 2;
    return info;
}

}  // namespace

void InstallTenPidTable(PidConfiguration& configuration) {
    const uint32_t count = sizeof(kTenPidRows) / sizeof(kTenPidRows[0]);
    // The array is handed to the configuration below and is not freed here.
    ObdiiPidInfo* table = new ObdiiPidInfo[count];
    for (uint32_t i = 0; i < count; ++i) table[i] = Record(kTenPidRows[i]);
    configuration.SetPidInfoTable(count, table);
}

ObdiiPidInfo TenPidRecord(const char* uniqueId) {
    for (const TenPidRow& row : kTenPidRows) {
        if (std::strcmp(row.id, uniqueId) == 0) return Record(row);
    }
    return ObdiiPidInfo();
}

void RecordingPidConfigSink::PostSetPidOptions(const ObdiiPidInfo& record) {
    // The whole record is kept too, because the text line carries only its id, unit system and
    // priority.
    records.push_back(record);
    calls.push_back(std::string("options:") + record.UniqueId +
                    ":unit=" + std::to_string(record.UnitSystem) +
                    ":priority=" + std::to_string(record.Priority));
}

void RecordingPidConfigSink::PostDetectSupportedPids(uint32_t scanType, const BaseString& text) {
    calls.push_back("detect:" + std::to_string(scanType) + ":" + text.c_str());
}

void RecordingPidConfigSink::RefreshAllTabs(bool reset) {
    calls.push_back(std::string("refresh:") + (reset ? "true" : "false"));
}

bool RecordingPidConfigSink::CheckConnectionRequired() {
    calls.push_back("check");
    return connectionOk;
}

bool RecordingPidConfigSink::RunValidateDialog(uint32_t& scanType) {
    calls.push_back("dialog");
    // A cancelled dialog leaves the caller's scan type untouched.
    if (dialogOk) scanType = dialogScanType;
    return dialogOk;
}

}  // namespace sessiontest
