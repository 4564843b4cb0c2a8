/*
 * Turns the plugin dialog's actions into command events for the OBD-II worker, and the worker's
 * list reply into rows for display. The requests return no result themselves: where an answer is
 * expected, the reply window travels inside the event. Closing combines several of these commands
 * with a reload of the frame and an update of the settings.
 */
#include "settings/config/plugin_manager_rules.h"

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "settings/config/configuration_frame.h"
#include "settings/core/global_settings.h"

bool IsPluginListed(const wxArrayString& listedPaths, const wxString& path) {
    for (const wxString& listed : listedPaths) {
        if (listed == path) return true;
    }
    return false;
}

std::vector<PluginListRow> PluginListRows(const StringArray& paths, const StringArray& names) {
    std::vector<PluginListRow> rows;
    rows.reserve(paths.Count());
    for (uint32_t i = 0; i < paths.Count(); ++i) {
        PluginListRow row;
        row.path = wxString::FromUTF8(paths.Item(i)->c_str());
        // The check keeps the index inside the shorter array: with three paths and two names, the
        // third row keeps its default empty name.
        if (i < names.Count()) row.name = wxString::FromUTF8(names.Item(i)->c_str());
        rows.push_back(row);
    }
    return rows;
}

void RequestPluginList(wxEvtHandler* replyWindow) {
    PostObdiiCommand(GetPluginListCommandEvent(replyWindow));
}

void RequestPluginLoad(const wxString& path, wxEvtHandler* replyWindow) {
    PostObdiiCommand(LoadPluginCommandEvent(path, replyWindow));
}

void RequestPluginUnload(const wxString& path, wxEvtHandler* replyWindow) {
    PostObdiiCommand(UnloadPluginCommandEvent(path));
    // The unload event carries no reply window, so this second request is what brings the dialog
    // an updated list.
    RequestPluginList(replyWindow);
}

void RequestPluginSettings(const wxString& path) {
    PostObdiiCommand(PluginSettingsCommandEvent(path));
}

void ClosePluginManager(ConfigurationFrame* frame, GlobalSettings& settings,
                        const wxArrayString& paths) {
    // Posted ahead of the table request below, so that the table is asked for after the plugins'
    // PIDs have been requested again.
    PostObdiiCommand(ReloadPluginPidsCommandEvent());
    if (frame != nullptr) frame->ReloadVehiclePidInfo(false, true);
    PostObdiiCommand(RequestPidInfoTableCommandEvent());
    // The paths are stored with or without a frame.
    settings.SetPluginPaths(paths);
}

void PostVehiclePidInfoReload(bool loadPidInfo, bool reapplyPidSettings) {
    PostObdiiCommand(PidInfoChangedCommandEvent(BaseString(), loadPidInfo, reapplyPidSettings));
}
