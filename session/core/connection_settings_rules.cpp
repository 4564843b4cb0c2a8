/*
 * Translates between stored vehicle data and what the settings controls show: labels, ids,
 * selections and number ranges. The functions keep no state of their own; the database or module
 * document comes in as an argument. Choice entries are built as parallel lists, where one index
 * addresses both the label and its id or address, and a negative selection means that nothing
 * matched. A failed database read turns into empty text, zero or an initial value rather than an
 * error.
 */
#include "session/core/connection_settings_rules.h"

#include <wx/intl.h>

#include "base/base_string.h"
#include "lib/fleetdb/fleetdb.h"
#include "storage/vehicle_info_xml.h"

namespace {

// Text that is not valid UTF-8 comes out as an empty string.
wxString SettingsRulesFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// Negative keys name no vehicle; as unsigned they match no row, so reads fail as for a
// missing row.
uint32_t SettingsRowKey(int32_t key) { return static_cast<uint32_t>(key); }

// The choices, the display names and the keys all derive from this list, so a new type is added
// here only. "None" is handled apart from it.
const char* const kAuxInputTypes[] = {"LM-1", "AEM", "TechEdge", "Zeitronix", "RAVKO"};

// Compares in 64 bits before narrowing: -5 gives low, and 4294967296 gives high, where an earlier
// cast to 32 bits would have made it 0.
uint32_t Clamp(int64_t value, uint32_t low, uint32_t high) {
    if (value < low) return low;
    if (value > high) return high;
    return static_cast<uint32_t>(value);
}

}  // namespace

wxString ReadDefaultDiagnosticSystem(FleetDatabase& db, int32_t key) {
    BaseString id;
    if (db.GetDefaultDiagnosticSystem(SettingsRowKey(key), id) != kFleetOk) return wxString();
    return SettingsRulesFromBase(id);
}

DiagnosticSystemEntries BuildDiagnosticSystemEntries(bool vehicleExists, const wxString& currentId,
                                                     const wxArrayString& ids,
                                                     const wxArrayString& names) {
    DiagnosticSystemEntries entries;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Missing names become empty labels, which keeps labels and ids the same length.
        entries.labels.Add(i < names.size() ? names[i] : wxString());
        entries.ids.Add(ids[i]);
        // The first match wins if an id occurs twice; case matters.
        if (entries.selected < 0 && ids[i].IsSameAs(currentId, true)) {
            entries.selected = static_cast<int>(i);
        }
    }
    // The extra entry carries the current id, so choosing it loses nothing. With ids A and B, no
    // vehicle and current id X, X is added at index 2 and selected. For an existing vehicle with a
    // non-empty list, an unknown id leaves nothing selected.
    if (entries.selected < 0 && (!vehicleExists || entries.ids.empty())) {
        entries.labels.Add(wxGetTranslation("Unknown Diagnostic System"));
        entries.ids.Add(currentId);
        entries.selected = static_cast<int>(entries.ids.size()) - 1;
    }
    return entries;
}

uint32_t ClampKeepAliveInterval(int64_t milliseconds) {
    return Clamp(milliseconds, kMinKeepAliveInterval, kMaxKeepAliveInterval);
}

uint32_t ClampResponseTimeout(int64_t milliseconds) {
    return Clamp(milliseconds, kMinResponseTimeout, kMaxResponseTimeout);
}

VehicleGridValues ReadVehicleGridValues(FleetDatabase& db, int32_t key) {
    VehicleGridValues values;
    if (!db.IsOpen()) return values;
    // A failed read sets 0 explicitly, so neither the initial value nor anything left by the call
    // shows in the grid.
    if (db.GetIsoKwpKeepaliveInterval(SettingsRowKey(key), values.isoKwpKeepAliveInterval) !=
        kFleetOk) {
        values.isoKwpKeepAliveInterval = 0;
    }
    if (db.GetObdiiResponseTimeout(SettingsRowKey(key), values.obdiiResponseTimeout) != kFleetOk) {
        values.obdiiResponseTimeout = 0;
    }
    // Read into a local, so a failure leaves the flag at its initial value.
    bool disable = false;
    if (db.GetDisableMode09Support(SettingsRowKey(key), disable) == kFleetOk) {
        values.disableMode09Support = disable;
    }
    return values;
}

void WriteVehicleGridValues(FleetDatabase& db, int32_t key, const VehicleGridValues& values) {
    // Stops before the cast, which would turn -1 into row key 4294967295. The reads need no such
    // check, as a row that is not found just fails there.
    if (key < 0) return;
    db.SetIsoKwpKeepaliveInterval(SettingsRowKey(key), values.isoKwpKeepAliveInterval);
    db.SetObdiiResponseTimeout(SettingsRowKey(key), values.obdiiResponseTimeout);
    db.SetDisableMode09Support(SettingsRowKey(key), values.disableMode09Support);
}

wxArrayString AuxInputTypeChoices() {
    wxArrayString choices;
    choices.Add(wxGetTranslation("None"));
    for (const char* type : kAuxInputTypes) choices.Add(wxGetTranslation(type));
    return choices;
}

// Ignores case, so "aem" shows as AEM; an unknown or empty key shows as None.
wxString AuxInputTypeDisplayName(const wxString& key) {
    for (const char* type : kAuxInputTypes) {
        if (key.IsSameAs(type, false)) return wxGetTranslation(type);
    }
    return wxGetTranslation("None");
}

// Reverses AuxInputTypeDisplayName by comparing with the translated names, so the text must come
// from the language now in use. It returns the untranslated key, and "NONE" for whatever matches
// no type.
wxString AuxInputTypeKey(const wxString& shown) {
    for (const char* type : kAuxInputTypes) {
        if (shown.IsSameAs(wxGetTranslation(type), false)) return type;
    }
    return "NONE";
}

wxString FormatConnectedDuration(uint32_t seconds) {
    // Hours are not wrapped at a day: 3725 seconds give 01:02:05 and 360000 give 100:00:00.
    return wxString::Format("%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

wxString ConnectionStatusText(bool connected, const wxString& diagnosticSystemName) {
    if (!connected) return wxGetTranslation("Not Connected");
    return wxGetTranslation("Connected: ") + diagnosticSystemName;
}

int ModuleDataItemImage(const wxString& name) {
    if (name.IsSameAs("VIN", false)) return kVinImage;
    if (name.IsSameAs("CALID", false)) return kCalidImage;
    if (name.IsSameAs("CVN", false)) return kCvnImage;
    return kNoModuleImage;
}

std::vector<ModuleTreeModule> BuildModuleTree(VehicleModuleInfoXml& modules) {
    std::vector<ModuleTreeModule> tree;
    const uint32_t count = modules.GetEcuCount();
    for (uint32_t i = 0; i < count; ++i) {
        ModuleTreeModule module;
        module.address = modules.GetEcuAddress(i);
        // The address is shown in hexadecimal with at least two digits, so 7 becomes $07 and 16
        // becomes $10.
        module.label = wxString::Format("$%02X - %s", module.address,
                                        SettingsRulesFromBase(modules.GetEcuName(i)));
        // Modules are numbered by index, but their data items are looked up by module address.
        const uint32_t items = modules.GetEcuDataInfoCount(module.address);
        for (uint32_t j = 0; j < items; ++j) {
            uint32_t kind = 0;
            BaseString name, value;
            // An unreadable item is left out, so a module can list fewer items than its count.
            if (!modules.GetEcuDataInfo(module.address, j, kind, name, value)) continue;
            ModuleTreeItem item;
            item.label = wxString::Format("%s: %s", SettingsRulesFromBase(name),
                                          SettingsRulesFromBase(value));
            item.image = ModuleDataItemImage(SettingsRulesFromBase(name));
            module.items.push_back(item);
        }
        tree.push_back(module);
    }
    return tree;
}

PrimaryEcuEntries BuildPrimaryEcuEntries(VehicleModuleInfoXml& modules,
                                         uint32_t primaryEcuAddress) {
    PrimaryEcuEntries entries;
    const uint32_t count = modules.GetEcuCount();
    // Without modules a single selected placeholder with address 0 keeps the choice from being
    // empty.
    if (count == 0) {
        entries.labels.Add(wxGetTranslation("Not Available"));
        entries.addresses.push_back(0);
        entries.selected = 0;
        return entries;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t address = modules.GetEcuAddress(i);
        entries.labels.Add(wxString::Format(wxGetTranslation("$%02X - %s"), address,
                                            SettingsRulesFromBase(modules.GetEcuName(i))));
        entries.addresses.push_back(address);
        // The first module with the address is selected; if none has it, no entry is selected,
        // unlike in the empty case above.
        if (entries.selected < 0 && address == primaryEcuAddress) {
            entries.selected = static_cast<int>(i);
        }
    }
    return entries;
}

uint32_t ReadPrimaryEcuAddress(FleetDatabase& db, int32_t key) {
    uint32_t address = 0;
    if (db.GetPrimaryEcuAddress(SettingsRowKey(key), address) != kFleetOk) address = 0;
    return address;
}
