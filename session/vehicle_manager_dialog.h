// VehicleManagerDialog: the modal list of every vehicle of the fleet database, in which the user
// adds a vehicle, edits or removes the highlighted one and chooses the vehicle to work with.
// It cannot be cancelled while the vehicle manager has no valid selected vehicle. GUI thread.
#ifndef ORV_SESSION_VEHICLE_MANAGER_DIALOG_H
#define ORV_SESSION_VEHICLE_MANAGER_DIALOG_H

#include <cstdint>

#include <wx/dialog.h>
#include <wx/listctrl.h>

class VehicleManager;

class VehicleManagerDialog : public wxDialog {
public:
    enum {
        ID_DIALOG = 10345,
        ID_VEHICLE_LIST = 10347,
        ID_NEW_VEHICLE = 10350,
        ID_REMOVE_VEHICLE = 10360,
        ID_VEHICLE_SETTINGS = 10370,
    };

    // For two-step creation: SetVehicleManager, then Create.
    VehicleManagerDialog() = default;
    VehicleManagerDialog(VehicleManager& manager, wxWindow* parent, wxWindowID id = ID_DIALOG,
                         const wxString& caption = wxEmptyString,
                         const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxSize(400, 300),
                         long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    void SetVehicleManager(VehicleManager* manager) { manager_ = manager; }
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);

    // The key chosen with Select Vehicle; -1 before.
    int32_t GetChosenVehicleKey() const { return chosenKey_; }
    // The key of the first selected row, -1 when none is selected.
    int32_t GetHighlightedVehicleKey() const;
    // Every vehicle in the database's order, the row of highlightKey (-1: none) selected.
    void FillList(int32_t highlightKey);

    wxListCtrl* GetVehicleList() const { return list_; }

private:
    void CreateControls();
    void OnRowActivated(wxListEvent& event);
    void OnNewVehicle(wxCommandEvent& event);
    void OnRemoveVehicle(wxCommandEvent& event);
    void OnVehicleSettings(wxCommandEvent& event);
    void OnSelectVehicle(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnUpdateNeedsRow(wxUpdateUIEvent& event);

    VehicleManager* manager_ = nullptr;
    wxListCtrl* list_ = nullptr;
    int columnsWidth_ = 0;  // the columns' total width after the last fill
    int32_t chosenKey_ = -1;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VehicleManagerDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif
