/*
 * Copies the preference options between the settings store and a plain record, one getter or
 * setter call per option. Both directions skip the vehicle manager's options when vehicleManager
 * is false, so the record's values for them are neither filled nor written. Nothing here calls
 * Save, so stored options stay in memory until the caller does.
 */
#include "settings/core/preferences_mapping.h"

#include <wx/intl.h>

#include "settings/core/global_settings.h"

void LoadPreferences(GlobalSettings& settings, bool vehicleManager, PreferencesValues& values) {
    values.playbackSpeed = settings.GetPlaybackSpeed();
    values.loopPlayback = settings.GetLoopPlayback();
    values.pauseDelayTime = settings.GetPauseDelayTime();
    values.privatizeVin = settings.GetPrivatizeVin();
    values.saveVehicleInfo = settings.GetSaveVehicleInfo();
    values.saveOwnerInfo = settings.GetSaveOwnerInfo();
    if (vehicleManager) values.autoSaveNewLogFiles = settings.GetAutoSaveNewLogFiles();
    values.priority2Wait = settings.GetPriority2PidFrameWaitCount();
    values.priority3Wait = settings.GetPriority3PidFrameWaitCount();
    if (vehicleManager) values.databasePath = settings.GetVehicleDatabasePath();
}

void StorePreferences(GlobalSettings& settings, bool vehicleManager,
                      const PreferencesValues& values, const std::function<void()>& showNotice) {
    // The record holds an int but the setter takes int8_t: steps -10 to 10 fit, while 200 would
    // arrive as -56.
    settings.SetPlaybackSpeed(static_cast<int8_t>(values.playbackSpeed));
    settings.SetLoopPlayback(values.loopPlayback);
    settings.SetPauseDelayTime(values.pauseDelayTime);
    settings.SetPrivatizeVin(values.privatizeVin);
    settings.SetSaveVehicleInfo(values.saveVehicleInfo);
    settings.SetSaveOwnerInfo(values.saveOwnerInfo);
    if (vehicleManager) settings.SetAutoSaveNewLogFiles(values.autoSaveNewLogFiles);
    settings.SetPriority2PidFrameWaitCount(values.priority2Wait);
    settings.SetPriority3PidFrameWaitCount(values.priority3Wait);
    if (!vehicleManager) return;

    // Compare before storing, or the getter would already return the new path and no notice would
    // run. An empty showNotice is skipped, since calling it would throw.
    if (values.databasePath != settings.GetVehicleDatabasePath() && showNotice) showNotice();
    settings.SetVehicleDatabasePath(values.databasePath);
}

wxString DatabasePathChangedNotice() {
    return _("You have just changed the vehicle manager database path.\nYou must restart the "
             "application for this change to take effect.");
}
