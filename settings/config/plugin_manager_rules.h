// The plugin manager's rules without its window: which paths count as listed, the rows a
// plugin list reply gives, the commands that ask for a list or load, unload and list again,
// and what closing with Close does. The dialog holds the rows in its list control and calls
// these with what the control shows.
#ifndef ORV_SETTINGS_CONFIG_PLUGIN_MANAGER_RULES_H
#define ORV_SETTINGS_CONFIG_PLUGIN_MANAGER_RULES_H

#include <vector>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include "base/arrays.h"

class ConfigurationFrame;
class GlobalSettings;

// The edition feature that brings plugins.
constexpr uint32_t kPluginsFeature = 12;

// True when a listed path equals path exactly: file names are case-sensitive here, so a path
// that differs only in letter case names another file.
bool IsPluginListed(const wxArrayString& listedPaths, const wxString& path);

struct PluginListRow {
    wxString path;
    wxString name;
};
// One row per path of a plugin list reply, in the worker's order; a path without a name (a
// shorter name array) gets an empty name.
std::vector<PluginListRow> PluginListRows(const StringArray& paths, const StringArray& names);

// The worker commands of the dialog's actions; replyWindow is the dialog.
void RequestPluginList(wxEvtHandler* replyWindow);
void RequestPluginLoad(const wxString& path, wxEvtHandler* replyWindow);
// Unload, then a new list, in this order in the one queue, so the list that comes back no
// longer holds the plugin.
void RequestPluginUnload(const wxString& path, wxEvtHandler* replyWindow);
void RequestPluginSettings(const wxString& path);

// Close: the plugins' PIDs join the parameter set again, the frame's PID configuration reloads
// its settings to the worker (load false, reapply true; skipped without a frame), the PID
// table is asked for, and the paths become the stored plugin list.
void ClosePluginManager(ConfigurationFrame* frame, GlobalSettings& settings,
                        const wxArrayString& paths);

// The main frame's reload of the PID settings to the worker, with no PID information text.
void PostVehiclePidInfoReload(bool loadPidInfo, bool reapplyPidSettings);

#endif
