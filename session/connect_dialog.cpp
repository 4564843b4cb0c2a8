/*
 * Shows the prompt that comes before connecting to a vehicle, where the user picks the diagnostic
 * system or leaves for another task. The list is filled from the vehicle manager for the selected
 * vehicle, and each entry carries its system id as client data, which is read back when the choice
 * changes and stored in the manager at once. The button pressed becomes the modal result, so the
 * caller learns from it what to do next. The manager may be null: the dialog then still opens,
 * with no vehicle texts, and stores nothing.
 */
#include "session/connect_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "app/core/obdii_worker.h"
#include "resources/builtin_images.h"
#include "session/core/connection_settings_rules.h"
#include "session/core/vehicle_manager_rules.h"
#include "session/vehicle_manager.h"

namespace {

// Text that is not valid UTF-8 comes out empty.
wxString ConnectFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

wxArrayString ConnectToArray(const StringArray& list) {
    wxArrayString out;
    for (uint32_t i = 0; i < list.Count(); ++i) out.Add(ConnectFromBase(*list.Item(i)));
    return out;
}

wxFont BoldGuiFont() {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

}  // namespace

// Rebuilds the list from nothing, so it can be called again after the selected vehicle changes.
// Without a manager it works with no vehicle key, an empty current system and a vehicle that does
// not exist, and leaves the rest to BuildDiagnosticSystemEntries.
void FillDiagnosticSystemChoice(wxChoice* choice, VehicleManager* manager) {
    choice->Clear();
    const int32_t key = manager != nullptr ? manager->GetSelectedVehicleKey() : kNoVehicleKey;
    const wxString current =
        manager != nullptr ? ReadDefaultDiagnosticSystem(*manager, key) : wxString();
    const bool exists = manager != nullptr && VehicleRowExists(*manager, key);
    const DiagnosticSystemEntries entries =
        BuildDiagnosticSystemEntries(exists, current, ConnectToArray(GetDiagnosticSystemIds()),
                                     ConnectToArray(GetDiagnosticSystemNames()));
    for (size_t i = 0; i < entries.ids.size(); ++i) {
        // The label is for display only; the id travels beside it as client data. The control owns
        // that object and deletes it on Clear or when it is destroyed.
        choice->Append(entries.labels[i], new wxStringClientData(entries.ids[i]));
    }
    // The index counts in the order of appending, so the control must not sort its items. A
    // negative index leaves nothing selected. SetSelection sends no choice event, so filling the
    // list does not write back to the manager.
    if (entries.selected >= 0) choice->SetSelection(entries.selected);
}

// Answers an empty text both when nothing is selected and when the entry has no client data. The
// cast relies on entries being added with wxStringClientData, as FillDiagnosticSystemChoice does.
wxString SelectedDiagnosticSystemId(const wxChoice* choice) {
    const int selected = choice->GetSelection();
    if (selected == wxNOT_FOUND) return wxString();
    const auto* data = static_cast<const wxStringClientData*>(
        choice->GetClientObject(static_cast<unsigned int>(selected)));
    return data != nullptr ? data->GetData() : wxString();
}

wxIMPLEMENT_DYNAMIC_CLASS(ConnectDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ConnectDialog, wxDialog)
    EVT_CHOICE(ConnectDialog::ID_DIAGNOSTIC_SYSTEM, ConnectDialog::OnDiagnosticSystemChanged)
    EVT_UPDATE_UI(ConnectDialog::ID_DIAGNOSTIC_SYSTEM, ConnectDialog::OnUpdateDiagnosticSystem)
    EVT_BUTTON(wxID_OK, ConnectDialog::OnConnect)
    EVT_BUTTON(ConnectDialog::ID_CHANGE_VEHICLE, ConnectDialog::OnChangeVehicle)
    EVT_BUTTON(ConnectDialog::ID_ADJUST_SETTINGS, ConnectDialog::OnAdjustSettings)
    EVT_BUTTON(wxID_CANCEL, ConnectDialog::OnCancel)
wxEND_EVENT_TABLE();
// clang-format on

ConnectDialog::ConnectDialog(VehicleManager* manager, wxWindow* parent, wxWindowID id,
                             const wxString& title, const wxPoint& position, const wxSize& size,
                             long style)
    : manager_(manager) {
    // The manager has to be stored before this call, because Create already reads it to fill the
    // list and the vehicle line.
    Create(parent, id, title, position, size, style);
}

bool ConnectDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& position, const wxSize& size, long style) {
    // Stops command events that are not handled here from climbing on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    // The sizer exists only after CreateControls. This fits the dialog to its contents and makes
    // that its smallest size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // Replaces the placeholder entry that CreateControls put into the list.
    FillDiagnosticSystemChoice(systems_, manager_);
    FindWindow(wxID_OK)->SetFocus();

    BaseString year, make, model, type;
    if (manager_ != nullptr) {
        // A getter answers nonzero when it fails; the text is then cleared so that nothing left in
        // it reaches the label.
        const uint32_t key = static_cast<uint32_t>(manager_->GetSelectedVehicleKey());
        if (manager_->GetYear(key, year) != 0) year.Clear();
        if (manager_->GetMake(key, make) != 0) make.Clear();
        if (manager_->GetModel(key, model) != 0) model.Clear();
        if (manager_->GetType(key, type) != 0) type.Clear();
    }
    // The three spaces are there even when a text is empty: without a model, make and type stand
    // two spaces apart.
    vehicleLine_->SetLabel(wxString::Format("%s %s %s %s", ConnectFromBase(year),
                                            ConnectFromBase(make), ConnectFromBase(model),
                                            ConnectFromBase(type)));
    // The real vehicle line can be wider or narrower than the placeholder the dialog was first
    // sized for, so it is laid out and fitted again.
    Layout();
    Fit();
    return true;
}

// Builds the window from nested sizers. The controls are children of the dialog and are destroyed
// with it, and the top sizer belongs to the dialog after SetSizer, so nothing is freed by hand.
// The members set here are used by Create and the handlers, so this must run before them.
void ConnectDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* intro = new wxBoxSizer(wxHORIZONTAL);
    top->Add(intro, 0, wxEXPAND | wxALL, 5);
    intro->Add(new wxStaticBitmap(this, wxID_STATIC,
                                  LoadBitmapFromArchive("images/information2_48x48.png",
                                                        wxBITMAP_TYPE_PNG),
                                  wxDefaultPosition, wxSize(48, 48)),
               0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* texts = new wxBoxSizer(wxVERTICAL);
    intro->Add(texts, 1, wxEXPAND);
    texts->Add(new wxStaticText(this, wxID_STATIC,
                                _("You are about to connect to the vehicle.\nIf you need to "
                                  "adjust any connection settings, please go to the\nOBD-II "
                                  "Settings tab.")),
               0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    texts->Add(new wxStaticText(this, wxID_STATIC,
                                _("If you need to select a different vehicle, please open "
                                  "the\nvehicle manager.")),
               0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    wxBoxSizer* systemRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(systemRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    // Proportions 1 here and 2 for the list share the row's free width: of 300 pixels the caption
    // gets about 100 and the list 200.
    systemRow->Add(new wxStaticText(this, wxID_STATIC, _("Diagnostic System:"), wxDefaultPosition,
                                    wxDefaultSize, wxALIGN_RIGHT),
                   1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString initial;
    initial.Add(_("OBD-II"));
    // One placeholder entry gives the control a sensible size for the first layout. The id ties it
    // to the choice and update handlers in the event table.
    systems_ = new wxChoice(this, ID_DIAGNOSTIC_SYSTEM, wxDefaultPosition, wxDefaultSize, initial);
    systems_->SetSelection(0);
    systems_->SetFont(BoldGuiFont());
    systemRow->Add(systems_, 2, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    systemRow->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    vehicleLine_ = new wxStaticText(this, wxID_STATIC, _("Vehicle Year Make Model Type"),
                                    wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE);
    vehicleLine_->SetFont(BoldGuiFont());
    top->Add(vehicleLine_, 0, wxEXPAND | wxALL, 5);

    // No event of this box is handled; its state is read when the list's enabling is updated and
    // when Connect is pressed.
    auxOnlyBox_ = new wxCheckBox(this, ID_AUX_ONLY, _("Connect only to auxilliary input devices"));
    auxOnlyBox_->SetValue(false);
    top->Add(auxOnlyBox_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    wxButton* connect = new wxButton(this, wxID_OK, _("C&onnect"));
    connect->SetDefault();
    buttons->Add(connect, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CHANGE_VEHICLE, _("Change &Vehicle")), 0,
                 wxRIGHT | wxTOP | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, ID_ADJUST_SETTINGS, _("&Adjust Settings")), 0,
                 wxRIGHT | wxTOP | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
}

// Stores the new system right away rather than on Connect, so the change stays even if the dialog
// is then cancelled.
void ConnectDialog::OnDiagnosticSystemChanged(wxCommandEvent&) {
    if (manager_ == nullptr) return;
    const int32_t key = manager_->GetSelectedVehicleKey();
    manager_->SetDefaultDiagnosticSystem(
        static_cast<uint32_t>(key), BaseString(SelectedDiagnosticSystemId(systems_).utf8_str()));
    // Comes after the store, so that anyone who reads the manager in response finds the new
    // system.
    manager_->NotifyTabsVehicleChanged();
}

// wxWidgets sends this event repeatedly while idle, so the list greys out soon after the box is
// ticked and comes back when it is cleared.
void ConnectDialog::OnUpdateDiagnosticSystem(wxUpdateUIEvent& event) {
    event.Enable(!auxOnlyBox_->GetValue());
}

void ConnectDialog::OnConnect(wxCommandEvent& event) {
    // Copied into a member before the dialog closes, and only on this way out; the other buttons
    // leave the member as it was.
    auxOnly_ = auxOnlyBox_->GetValue();
    // Passes the event on to wxDialog's own handling, which validates the dialog and closes it
    // with wxID_OK.
    event.Skip();
}

// Ends the modal loop with the button's own id and opens nothing itself; ShowModal hands that id
// to the caller.
void ConnectDialog::OnChangeVehicle(wxCommandEvent&) { EndModal(ID_CHANGE_VEHICLE); }

void ConnectDialog::OnAdjustSettings(wxCommandEvent&) { EndModal(ID_ADJUST_SETTINGS); }

// The default handling closes the dialog with wxID_CANCEL.
void ConnectDialog::OnCancel(wxCommandEvent& event) { event.Skip(); }
