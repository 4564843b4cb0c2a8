// What the preferences dialog shows and stores: the options of the global settings as one
// record, read in the dialog's order and written back with the database-path notice in its
// place. The vehicle manager's options (autosave and the database path) take part only while
// the edition has the vehicle manager (feature 14).
#ifndef ORV_SETTINGS_CORE_PREFERENCES_MAPPING_H
#define ORV_SETTINGS_CORE_PREFERENCES_MAPPING_H

#include <cstdint>
#include <functional>

#include <wx/string.h>

class GlobalSettings;

// The edition feature that brings the vehicle manager and with it the last two options.
constexpr uint32_t kVehicleManagerFeature = 14;

// The values start as the dialog's controls do before anything is loaded.
struct PreferencesValues {
    int playbackSpeed = 0;  // the signed speed step, -10 to 10
    bool loopPlayback = false;
    uint32_t pauseDelayTime = 500;  // ms
    bool privatizeVin = true;
    bool saveVehicleInfo = true;
    bool saveOwnerInfo = false;
    bool autoSaveNewLogFiles = false;
    uint32_t priority2Wait = 10;
    uint32_t priority3Wait = 5;
    wxString databasePath;
};

// Playback speed, loop, pause delay, privatize, save vehicle info, save owner info, autosave,
// the two waits, database path; autosave and the path only with the vehicle manager, else
// they keep what values holds.
void LoadPreferences(GlobalSettings& settings, bool vehicleManager, PreferencesValues& values);

// Stores every option but the path (autosave only with the vehicle manager); without the
// vehicle manager that is all. With it, showNotice runs when the path differs from the stored
// one byte for byte, and then the path is stored whether or not it changed.
void StorePreferences(GlobalSettings& settings, bool vehicleManager,
                      const PreferencesValues& values, const std::function<void()>& showNotice);

// The notice that a new database path needs a restart (translated).
wxString DatabasePathChangedNotice();

#endif
