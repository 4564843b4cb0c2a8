// ConnectDialog: the confirmation of the Connect command. It names the selected vehicle, lets
// the user pick the diagnostic system to connect with (written to the vehicle's row at once)
// and choose to connect only the auxiliary input devices. It ends with wxID_OK (connect),
// kConnectChangeVehicle, kConnectAdjustSettings or wxID_CANCEL; the Connect command acts on
// that (session/connection_commands.h). GUI thread only.
#ifndef ORV_SESSION_CONNECT_DIALOG_H
#define ORV_SESSION_CONNECT_DIALOG_H

#include <wx/dialog.h>

class VehicleManager;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxUpdateUIEvent;

// Fills the choice with the diagnostic systems the worker lists for the selected vehicle, each
// entry carrying its id (a wxStringClientData), and selects the vehicle's default one (see
// BuildDiagnosticSystemEntries). A null manager counts as no vehicle.
void FillDiagnosticSystemChoice(wxChoice* choice, VehicleManager* manager);
// The id the choice's selected entry carries; empty without a selection.
wxString SelectedDiagnosticSystemId(const wxChoice* choice);

class ConnectDialog : public wxDialog {
public:
    enum : int {
        ID_DIAGNOSTIC_SYSTEM = 10385,
        ID_AUX_ONLY = 10400,
        ID_CHANGE_VEHICLE = 10002,
        ID_ADJUST_SETTINGS = 10030,
    };

    ConnectDialog() = default;
    // The manager is not owned and must outlive the dialog; null names no vehicle.
    ConnectDialog(VehicleManager* manager, wxWindow* parent, wxWindowID id = wxID_ANY,
                  const wxString& title = wxEmptyString,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxCAPTION | wxSYSTEM_MENU);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    // Set by Connect from the check box; meaningful after the dialog ended with wxID_OK.
    bool IsAuxOnly() const { return auxOnly_; }

    wxChoice* GetDiagnosticSystemChoice() const { return systems_; }
    wxCheckBox* GetAuxOnlyBox() const { return auxOnlyBox_; }
    wxStaticText* GetVehicleLine() const { return vehicleLine_; }

private:
    void CreateControls();
    void OnDiagnosticSystemChanged(wxCommandEvent& event);
    void OnUpdateDiagnosticSystem(wxUpdateUIEvent& event);
    void OnConnect(wxCommandEvent& event);
    void OnChangeVehicle(wxCommandEvent& event);
    void OnAdjustSettings(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    VehicleManager* manager_ = nullptr;
    bool auxOnly_ = false;
    wxChoice* systems_ = nullptr;
    wxCheckBox* auxOnlyBox_ = nullptr;
    wxStaticText* vehicleLine_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ConnectDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif
