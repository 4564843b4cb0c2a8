// The rules of the Connect dialog and the OBD-II settings tab that need no window: the
// diagnostic-system choice's entries, the grid's clamps and auxiliary-type texts, the vehicle
// values the grid shows, the module tree and primary-ECU rows from the module document, the
// connection's duration and the status bar's connection text. GUI thread.
#ifndef ORV_SESSION_CORE_CONNECTION_SETTINGS_RULES_H
#define ORV_SESSION_CORE_CONNECTION_SETTINGS_RULES_H

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class FleetDatabase;
class VehicleModuleInfoXml;

// ---- Diagnostic-system choice ----

// The selected vehicle's DEFAULT_DIAGNOSTIC_SYSTEM; empty when it cannot be read.
wxString ReadDefaultDiagnosticSystem(FleetDatabase& db, int32_t key);

struct DiagnosticSystemEntries {
    wxArrayString labels;  // shown texts
    wxArrayString ids;     // the id each entry carries
    int selected = -1;     // the selected entry, -1 for none
};

// One entry per listed system (ids and names run in parallel), the one whose id equals
// currentId exactly selected. When none matched and the vehicle has no row or nothing is
// listed, "Unknown Diagnostic System" (translated) carrying currentId is added and selected.
DiagnosticSystemEntries BuildDiagnosticSystemEntries(bool vehicleExists, const wxString& currentId,
                                                     const wxArrayString& ids,
                                                     const wxArrayString& names);

// ---- Connection-settings grid ----

// The worker's range: a keep-alive interval outside 1000..5000 ms would be replaced by its
// default there, so the grid moves it to the nearest bound instead.
constexpr uint32_t kMinKeepAliveInterval = 1000;
constexpr uint32_t kMaxKeepAliveInterval = 5000;
constexpr uint32_t kMinResponseTimeout = 5;
constexpr uint32_t kMaxResponseTimeout = 1000;
uint32_t ClampKeepAliveInterval(int64_t milliseconds);
uint32_t ClampResponseTimeout(int64_t milliseconds);

// The three vehicle values of the grid. Read over 3000, 200 and off: with the database open
// each number read answers 0 when it fails (no vehicle selected, no row); the Mode $09 switch
// stays off when its read fails.
struct VehicleGridValues {
    uint32_t isoKwpKeepAliveInterval = 3000;
    uint32_t obdiiResponseTimeout = 200;
    bool disableMode09Support = false;
};
VehicleGridValues ReadVehicleGridValues(FleetDatabase& db, int32_t key);
// Writes the three values into the vehicle's row (nothing without a row); results ignored.
void WriteVehicleGridValues(FleetDatabase& db, int32_t key, const VehicleGridValues& values);

// Auxiliary input types: "None", "LM-1", "AEM", "TechEdge", "Zeitronix", "RAVKO", translated.
wxArrayString AuxInputTypeChoices();
// A stored key shows as its name whatever its letter case; anything else shows "None".
wxString AuxInputTypeDisplayName(const wxString& key);
// A shown name (letter case ignored) gives its key; anything else gives "NONE".
wxString AuxInputTypeKey(const wxString& shown);

// "HH:MM:SS" with hours that run past 24.
wxString FormatConnectedDuration(uint32_t seconds);
// "Connected: " and the diagnostic system's name, or "Not Connected" (translated).
wxString ConnectionStatusText(bool connected, const wxString& diagnosticSystemName);

// ---- Module tree and primary-ECU choice ----

// Tree images: 0 module, 1 VIN, 2 calibration id, 3 calibration verification number.
enum ModuleTreeImage : int {
    kNoModuleImage = -1,
    kModuleImage = 0,
    kVinImage = 1,
    kCalidImage = 2,
    kCvnImage = 3,
};
// By the data item's name, letter case ignored: "VIN", "CALID", "CVN"; others none.
int ModuleDataItemImage(const wxString& name);

struct ModuleTreeItem {
    wxString label;  // "name: value"
    int image = kNoModuleImage;
};
struct ModuleTreeModule {
    uint32_t address = 0;
    wxString label;  // "$%02X - name"
    std::vector<ModuleTreeItem> items;
};
// Every module of the document in document order with its readable data items.
std::vector<ModuleTreeModule> BuildModuleTree(VehicleModuleInfoXml& modules);

struct PrimaryEcuEntries {
    wxArrayString labels;
    std::vector<uint32_t> addresses;
    int selected = -1;
};
// One entry per module, the one at primaryEcuAddress selected (none when no address matches);
// with no module the one entry "Not Available" for address 0, selected.
PrimaryEcuEntries BuildPrimaryEcuEntries(VehicleModuleInfoXml& modules, uint32_t primaryEcuAddress);
// The vehicle's PRIMARY_ECU_ADDRESS; 0 when it cannot be read.
uint32_t ReadPrimaryEcuAddress(FleetDatabase& db, int32_t key);

#endif
