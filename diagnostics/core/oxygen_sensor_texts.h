// What the oxygen sensors tab shows, as plain functions: the location names of both layouts,
// the presence and fuel-system texts, the sensors its choice offers, the fixed rows of its
// test list with the value cells of a chosen sensor, and its printable page. Texts are
// translated through the current catalog.
#ifndef ORV_DIAGNOSTICS_CORE_OXYGEN_SENSOR_TEXTS_H
#define ORV_DIAGNOSTICS_CORE_OXYGEN_SENSOR_TEXTS_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "engine/obdii_o2_service.h"
#include "graphics/rgba_color.h"

enum : uint32_t { kO2SensorCount = 8, kO2TestCount = ObdiiO2SensorTestResults::kTestCount };

// "Bank b Sensor s" of the sensor index for the layout flag (1: four banks of two sensors,
// anything else two banks of four); empty past index 7.
wxString O2LocationName(uint32_t layoutFlag, uint32_t index);

// A presence text and its colour: "Present" in blue, "Not Present" in red, and "Unknown" in
// black while the locations are not known (before any results, and after a failed read).
struct O2PresenceLook {
    wxString Text;
    RgbaColor Colour;
};
O2PresenceLook LookOfO2Presence(bool known, uint32_t present);

// 1 "Open Loop", 2 "Closed Loop", 4 "Open Loop (Drive)", 8 "Open Loop (Fault)", 16 "Closed
// Loop (Fault)", any other value "Unknown".
wxString FuelSystemStatusText(uint32_t status);

// The sensors the choice offers: each present one with results, in index order.
struct O2ChoiceEntry {
    uint32_t Index;
    wxString Name;
};
std::vector<O2ChoiceEntry> BuildO2SensorChoice(const ObdiiO2SensorLocations& locations,
                                               const ObdiiO2SensorTestResults* results);

// The fixed columns of test row 0 to 9: "$01".."$0A", the description and the unit.
struct O2TestRowTexts {
    wxString TestId;
    wxString Description;
    wxString Units;
};
O2TestRowTexts O2TestRow(uint32_t row);

// Value, minimum and maximum of the test ("%.3f"), or "-" in all three when there is no
// chosen sensor (null) or the test has no value.
struct O2TestValueTexts {
    wxString Value;
    wxString Minimum;
    wxString Maximum;
};
O2TestValueTexts O2TestValues(const ObdiiO2SensorTestResults* chosen, uint32_t row);

// What the printable page shows, as the tab shows it.
struct O2SensorTable {
    wxString Title;                           // the choice entry's text
    std::vector<std::vector<wxString>> Rows;  // the test list's six cells per row
};
struct O2SensorsPage {
    // Per row of the location grid: left label, left presence, right label, right presence.
    wxString Locations[4][4];
    wxString Fuel[2];
    std::vector<O2SensorTable> Sensors;
};
// Cell texts are escaped, so the page prints what the tab shows.
wxString BuildOxygenSensorsReportHtml(const O2SensorsPage& page);

#endif
