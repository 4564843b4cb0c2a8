/*
 * Shows the worker's plugins as rows of path and name, and turns button clicks into worker
 * requests. The rows are not edited on a click: a successful load result asks for a new list, and
 * a list reply rebuilds the rows from scratch. Those rows are also the dialog's only record of the
 * plugins, used for the duplicate check, for the path that Remove and Settings send, and for the
 * paths handed over on Close. The reply target has to exist before the first request goes out.
 */
#include "settings/plugin_manager_dialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_events.h"
#include "settings/config/configuration_frame.h"
#include "settings/config/plugin_manager_rules.h"
#include "settings/core/edition_profile.h"

wxIMPLEMENT_DYNAMIC_CLASS(PluginManagerDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(PluginManagerDialog, wxDialog)
    EVT_BUTTON(PluginManagerDialog::kAddPluginId, PluginManagerDialog::OnAddPlugin)
    EVT_BUTTON(PluginManagerDialog::kRemovePluginId, PluginManagerDialog::OnRemovePlugin)
    EVT_UPDATE_UI(PluginManagerDialog::kRemovePluginId, PluginManagerDialog::OnUpdateRemovePlugin)
    EVT_BUTTON(PluginManagerDialog::kPluginSettingsId, PluginManagerDialog::OnPluginSettings)
    EVT_UPDATE_UI(PluginManagerDialog::kPluginSettingsId,
                  PluginManagerDialog::OnUpdatePluginSettings)
    EVT_BUTTON(wxID_OK, PluginManagerDialog::OnClose)
    EVT_CUSTOM(EVT_PLUGIN_LOAD_RESULT, wxID_ANY, PluginManagerDialog::OnPluginLoadResult)
    EVT_CUSTOM(EVT_PLUGIN_LIST, wxID_ANY, PluginManagerDialog::OnPluginList)
wxEND_EVENT_TABLE()
    // clang-format on

    PluginManagerDialog::PluginManagerDialog()
    : replyTarget_(this) {}

// The reply target is made in the initializer list because Create, called in the body, already
// sends a request whose answer is addressed to this dialog.
PluginManagerDialog::PluginManagerDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : replyTarget_(this) {
    Create(parent, id, title, position, size, style);
}

bool PluginManagerDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style) {
    // Checked before the window exists. After this refusal list_ is still null, so GetPluginPaths
    // and IsPluginListed must not be called.
    if (!IsEditionFeatureEnabled(kPluginsFeature)) return false;
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    list_->InsertColumn(0, _("Plugin Path"), wxLIST_FORMAT_LEFT);
    list_->InsertColumn(1, _("Plugin Name"), wxLIST_FORMAT_LEFT);
    list_->SetColumnWidth(0, 245);
    list_->SetColumnWidth(1, 245);
    // Asked for last, because the reply handler writes into both columns of the list.
    RequestPluginList(this);
    return true;
}

void PluginManagerDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Single selection means that Remove and Settings deal with one row at a time.
    list_ = new wxListCtrl(this, kPluginListId, wxDefaultPosition, wxSize(500, 300),
                           wxLC_REPORT | wxLC_SINGLE_SEL);
    top->Add(list_, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND, 0);
    buttons->Add(new wxButton(this, kAddPluginId, _("&Add Plugin")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, kRemovePluginId, _("&Remove Plugin")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, kPluginSettingsId, _("Plugin &Settings")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    // A stretching spacer: it takes the spare width and pushes Close to the right edge.
    buttons->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Labelled Close but carrying wxID_OK, so wxDialog's standard OK handling ends the dialog.
    auto* close = new wxButton(this, wxID_OK, _("&Close"));
    close->SetDefault();
    buttons->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

wxArrayString PluginManagerDialog::GetPluginPaths() const {
    wxArrayString paths;
    for (long row = 0; row < list_->GetItemCount(); ++row) paths.Add(list_->GetItemText(row, 0));
    return paths;
}

bool PluginManagerDialog::IsPluginListed(const wxString& path) const {
    // The leading :: picks the free function; without it the member of the same name would hide it
    // and the call would not compile.
    return ::IsPluginListed(GetPluginPaths(), path);
}

long PluginManagerDialog::SelectedRow() const {
    // Starting from -1 includes row 0 in the search, and -1 is also the answer when no row is
    // selected.
    return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

bool PluginManagerDialog::ChoosePluginFile(wxString& path) {
    // GTK patterns: "*" is every file, "*.*" only names with a dot.
    wxFileDialog dialog(this, _("Select Plugin File"), wxEmptyString, wxEmptyString,
                        _("All Files (*.*)|*"), wxFD_OPEN, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

void PluginManagerDialog::ShowError(const wxString& text) {
    wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR, this);
}

void PluginManagerDialog::OnAddPlugin(wxCommandEvent&) {
    wxString path;
    if (!ChoosePluginFile(path)) return;
    // Compares with the rows on screen, which come from the latest list reply.
    if (IsPluginListed(path)) {
        ShowError(_("That plugin is already loaded!"));
        return;
    }
    // No row is added here. The path shows up after two answers: a successful load result, then
    // the list that OnPluginLoadResult asks for.
    RequestPluginLoad(path, this);
}

void PluginManagerDialog::OnPluginLoadResult(wxEvent& event) {
    // The cast relies on the event table, which binds this handler to EVT_PLUGIN_LOAD_RESULT
    // alone.
    const auto& result = static_cast<const PluginLoadResultEvent&>(event);
    if (result.IsOk()) {
        RequestPluginList(this);
    } else {
        ShowError(wxString::Format(_("Failed to load plugin: %s"), result.GetPluginPath()));
    }
}

void PluginManagerDialog::OnPluginList(wxEvent& event) {
    const auto& reply = static_cast<const PluginListEvent&>(event);
    // Starting from an empty list also drops the selection, so Remove and Settings go grey until a
    // row is selected again.
    list_->DeleteAllItems();
    long row = 0;
    for (const PluginListRow& plugin :
         PluginListRows(reply.GetPluginPaths(), reply.GetPluginNames())) {
        // InsertItem creates the row with its path; SetItem can fill the name column only once
        // that row exists. Two plugins become rows 0 and 1, in the order of the reply.
        list_->InsertItem(row, plugin.path);
        list_->SetItem(row, 1, plugin.name);
        ++row;
    }
}

void PluginManagerDialog::OnRemovePlugin(wxCommandEvent&) {
    const long row = SelectedRow();
    // The buttons are greyed by update events, which wxWidgets sends in idle time, so a click may
    // still arrive with nothing selected.
    if (row < 0) return;
    // The row stays until a list reply rebuilds the rows; the path in column 0 is what identifies
    // the plugin to the worker.
    RequestPluginUnload(list_->GetItemText(row, 0), this);
}

void PluginManagerDialog::OnPluginSettings(wxCommandEvent&) {
    const long row = SelectedRow();
    if (row < 0) return;
    // Unlike the other requests, this one names no reply target, so it brings no answer back to
    // the dialog.
    RequestPluginSettings(list_->GetItemText(row, 0));
}

void PluginManagerDialog::OnUpdateRemovePlugin(wxUpdateUIEvent& event) {
    // Asked again at each update event, so the button follows the selection without a handler for
    // selection changes.
    event.Enable(SelectedRow() >= 0);
}

void PluginManagerDialog::OnUpdatePluginSettings(wxUpdateUIEvent& event) {
    event.Enable(SelectedRow() >= 0);
}

void PluginManagerDialog::OnClose(wxCommandEvent& event) {
    // The cast gives null when the parent is not a ConfigurationFrame, and that null is passed on.
    // The paths are read now, while the list control still exists.
    ClosePluginManager(dynamic_cast<ConfigurationFrame*>(GetParent()), *GetGlobalSettings(),
                       GetPluginPaths());
    event.Skip();
}
