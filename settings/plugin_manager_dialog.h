// The plugin libraries the OBD-II worker has loaded, with Add, Remove and Settings. The dialog
// never touches a plugin: every action is a worker command, and the worker answers with list
// and load replies addressed to the dialog, which stays a registered reply target for its
// lifetime, so that a reply still on its way when it is gone is dropped. Close stores the
// listed paths as the plugin list of the global settings and has the PID information reloaded;
// a dialog ended any other way stores nothing.
#ifndef ORV_SETTINGS_PLUGIN_MANAGER_DIALOG_H
#define ORV_SETTINGS_PLUGIN_MANAGER_DIALOG_H

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include "app/core/obdii_reply_targets.h"

class wxListCtrl;
class wxUpdateUIEvent;

class PluginManagerDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(PluginManagerDialog);

public:
    enum : int {
        kDialogId = 10097,
        kPluginListId = 10108,
        kAddPluginId = 10165,
        kRemovePluginId = 10166,
        kPluginSettingsId = 10170,
    };

    PluginManagerDialog();
    PluginManagerDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize,
                        long style = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
    // False, nothing made, when the edition has no plugins. Asks the worker for its list.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    // The paths of all rows in list order.
    wxArrayString GetPluginPaths() const;
    bool IsPluginListed(const wxString& path) const;

protected:
    // The open-file dialog of Add Plugin; true with the chosen path when it ended with OK.
    virtual bool ChoosePluginFile(wxString& path);
    // A message box with the caption "Error", an OK button and the error icon.
    virtual void ShowError(const wxString& text);

private:
    void CreateControls();
    // The first selected row, -1 for none.
    long SelectedRow() const;
    void OnAddPlugin(wxCommandEvent& event);
    void OnRemovePlugin(wxCommandEvent& event);
    void OnUpdateRemovePlugin(wxUpdateUIEvent& event);
    void OnPluginSettings(wxCommandEvent& event);
    void OnUpdatePluginSettings(wxUpdateUIEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnPluginLoadResult(wxEvent& event);
    void OnPluginList(wxEvent& event);

    wxListCtrl* list_ = nullptr;
    ObdiiReplyTarget replyTarget_;

    wxDECLARE_EVENT_TABLE();
};

#endif
