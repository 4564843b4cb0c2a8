/*
 * Holds a small fixed set of parameter rows and copies rows like them into a configuration as its
 * parameter table. The fixed set goes through the same copying function that tests use for rows of
 * their own, so both kinds of table are built alike.
 */
#include "tests/session/core/parameter_table_fixture.h"

namespace sessiontest {

namespace {

// The order matters, because tests expect listings and choices in table order. The rows mix
// supported and unsupported, with and without a manufacturer, and one Internal row.
const ParameterRow kParameterRows[] = {
    {"SAE.VSS", "Vehicle Speed", "Speed", 100, "", "mph", "km/h", 1},
    {"SAE.RPM", "Engine RPM", "Engine", 110, "", "rpm", "RPM", 1},
    {"ACME.TFT", "Transmission Fluid Temp", "Transmission", 110, "Acme", "F", "C", 0},
    {"BOLT.CNT", "Frame Counter", "Internal", 119, "Bolt", "", "", 1},
    {"SAE.ECT", "Engine Coolant Temperature", "Engine", 110, "", "F", "C", 1},
    {"BOLT.WSS", "Wheel Speed <front> & rear", "Brakes", 100, "Bolt", "", "", 0},
};

}  // namespace

const ParameterRow* FixtureParameterRows(uint32_t& count) {
    // Computed from the array, so a row can be added without changing a number here.
    count = sizeof(kParameterRows) / sizeof(kParameterRows[0]);
    return kParameterRows;
}

void InstallParameterRows(PidConfiguration& configuration, const ParameterRow* rows,
                          uint32_t count) {
    // With a count of 0 there is no array, and the configuration receives a null table.
    ObdiiPidInfo* table = count == 0 ? nullptr : new ObdiiPidInfo[count];
    for (uint32_t i = 0; i < count; ++i) {
        ObdiiPidInfo& info = table[i];
        ObdiiCopyPidInfoText(info.UniqueId, sizeof(info.UniqueId), rows[i].id);
        ObdiiCopyPidInfoText(info.Name, sizeof(info.Name), rows[i].name);
        ObdiiCopyPidInfoText(info.Category, sizeof(info.Category), rows[i].category);
        ObdiiCopyPidInfoText(info.Manufacturer, sizeof(info.Manufacturer), rows[i].manufacturer);
        ObdiiCopyPidInfoText(info.EnglishUnits, sizeof(info.EnglishUnits), rows[i].englishUnits);
        ObdiiCopyPidInfoText(info.MetricUnits, sizeof(info.MetricUnits), rows[i].metricUnits);
        info.ParameterType = rows[i].type;
        info.Supported = rows[i].supported;
    }
    // The array is handed over here and is not freed by this function.
    configuration.SetPidInfoTable(count, table);
}

void InstallFixtureParameterTable(PidConfiguration& configuration) {
    uint32_t count = 0;
    const ParameterRow* rows = FixtureParameterRows(count);
    InstallParameterRows(configuration, rows, count);
}

}  // namespace sessiontest
