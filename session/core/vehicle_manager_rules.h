// The vehicle manager's work on the fleet database that needs no window: the last-diagnosis
// text, the one-line description, the selection's info line, the connection settings a vehicle
// hands to the worker, the writes of the vehicle settings form, and the VIN check after a
// connection with its questions behind VinCheckInteractions. The manager itself (session/)
// adds the worker commands, the settings and the windows.
//
// Vehicle keys are signed here: -1 (or any negative key) names no vehicle. Every function
// runs on the GUI thread; the database takes its own lock.
#ifndef ORV_SESSION_CORE_VEHICLE_MANAGER_RULES_H
#define ORV_SESSION_CORE_VEHICLE_MANAGER_RULES_H

#include <cstdint>
#include <functional>

#include <wx/string.h>

class FleetDatabase;
class VehiclePidInfoXml;
class VehicleModuleInfoXml;
class wxEvent;
class wxWindow;

constexpr int32_t kNoVehicleKey = -1;
// The only diagnostic type the settings form stores: an OBD-II compliant vehicle.
constexpr uint32_t kObdiiCompliantVehicle = 1;

// What the vehicle manager needs of the main frame: the frame's window (parent of the
// manager's dialogs and messages), its module and PID information documents, the call of
// OnVehicleChanged on every tab, and the worker's command queue. The main frame fills it;
// tests fill it with their own documents and recorders. An empty function does nothing.
struct VehicleManagerContext {
    wxWindow* frame = nullptr;
    VehicleModuleInfoXml* moduleInfo = nullptr;
    VehiclePidInfoXml* pidInfo = nullptr;
    std::function<void()> notifyTabsVehicleChanged;
    std::function<void(const wxEvent&)> postCommand;
};

// True when the database is open and has a row with the key.
bool VehicleRowExists(FleetDatabase& db, int32_t key);

// "Never" (translated) when LAST_DIAGNOSTIC_TIME is 0 or unreadable, else the stored UTC
// milliseconds in the local time zone as "%b %d %Y %I:%M %p".
wxString FormatLastDiagnosticTime(FleetDatabase& db, int32_t key);

// "year make model type (owner)", the parentheses also around an empty owner; "Invalid
// Vehicle" (translated) when one of the five values cannot be read.
wxString DescribeVehicle(FleetDatabase& db, int32_t key);

// The selection's info line: "Selected vehicle: year make model type" (translated format),
// then " (owner)" and " [vin]" for those that are not empty.
wxString FormatSelectedVehicleLine(const wxString& year, const wxString& make,
                                   const wxString& model, const wxString& type,
                                   const wxString& owner, const wxString& vin);

// The four values a vehicle gives the worker's setters, in that order. Without a row they keep
// the defaults; a number column that cannot be read gives 0 (the setters turn it into their
// default), a Mode $09 column that cannot be read leaves the switch off.
struct VehicleConnectionSettings {
    uint32_t isoKwpKeepAliveInterval = 3000;
    uint32_t obdiiResponseTimeout = 200;
    uint32_t primaryEcuAddress = 0;
    bool disableMode09Support = false;
};
VehicleConnectionSettings ReadVehicleConnectionSettings(FleetDatabase& db, int32_t key);

// The columns the vehicle settings form edits.
struct VehicleSettingsValues {
    wxString obdiiKey;
    uint32_t diagnosticType = kObdiiCompliantVehicle;
    wxString year;
    wxString make;
    wxString model;
    wxString type;
    wxString ownerName;
    wxString vin;
};

// Reads the form's values from the row (0, or the first failing read's code; the values read
// until then stay).
int ReadVehicleSettings(FleetDatabase& db, int32_t key, VehicleSettingsValues& values);

// Adding: a new row (its key into key) with the OBD-II key, diagnostic type, year, make, model
// and type; DEFAULT_DIAGNOSTIC_SYSTEM "OBDII_GENERIC" for diagnostic type 1; then owner name
// and VIN. Editing: OBDII_KEY, DIAGNOSTIC_TYPE, YEAR, MAKE, MODEL, TYPE, OWNER_NAME and VIN
// of the row, in that order. Stops at the first failing call and answers its code (a row
// added before stays); 0 when every write succeeded.
int WriteVehicleSettings(FleetDatabase& db, int32_t& key, bool add,
                         const VehicleSettingsValues& values);

// The questions of the VIN check, and the two things it asks the manager to do.
class VinCheckInteractions {
public:
    // Answers of AskWrongVin: the choices of the Wrong VIN dialog; any other number (the
    // dialog ended without OK) counts as kIgnore.
    enum Choice {
        kSelectDifferentVehicle = 0,
        kSelectMatchingVehicle = 1,
        kUpdateVin = 2,
        kIgnore = 3,
    };

    virtual ~VinCheckInteractions();
    virtual int32_t GetSelectedVehicleKey() = 0;
    // "You have not yet selected a vehicle..." with caption "Please select a vehicle.".
    virtual void ShowSelectVehiclePrompt() = 0;
    // The vehicle manager dialog without re-reading the VIN.
    virtual void ShowVehicleManager() = 0;
    // The Wrong VIN dialog, told whether another vehicle has the VIN; the choice.
    virtual int AskWrongVin(bool otherVehicleMatches) = 0;
    virtual void SelectVehicle(int32_t key) = 0;
};

// The check after a connection: the selected vehicle against the VIN the worker read. A closed
// database ends it at once (no vehicle could ever be chosen). Then, while the selected vehicle
// has no row, the prompt and the manager; a VIN empty after trimming ends it; then it compares
// and asks until a choice ends it (see the definition).
void CheckConnectedVehicle(FleetDatabase& db, VinCheckInteractions& ui, const wxString& vin);

#endif
