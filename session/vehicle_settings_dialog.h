// VehicleSettingsDialog: the form in which the user describes one vehicle of the fleet database:
// year, make, model and type, picked from the definition databases' lists or typed in, the
// owner's name and the VIN. While it is open it asks the OBD-II worker for the lists that fit
// the current choice and for the OBD-II key of the chosen vehicle; the worker answers to the
// dialog itself, which is a registered reply target from its construction until it ends, so
// that a reply arriving later is dropped. Run modally on the GUI thread.
#ifndef ORV_SESSION_VEHICLE_SETTINGS_DIALOG_H
#define ORV_SESSION_VEHICLE_SETTINGS_DIALOG_H

#include <functional>

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "app/core/obdii_reply_targets.h"
#include "base/arrays.h"
#include "session/core/vehicle_manager_rules.h"

class wxHyperlinkEvent;

class VehicleSettingsDialog : public wxDialog {
public:
    enum {
        ID_DIALOG = 10294,
        ID_YEAR = 10000,
        ID_MAKE = 10001,
        ID_MODEL = 10002,
        ID_TYPE = 10003,
        ID_OWNER_NAME = 10378,
        ID_VIN = 10380,
        ID_CANT_FIND_LINK = 10381,
    };

    VehicleSettingsDialog();
    VehicleSettingsDialog(wxWindow* parent, wxWindowID id = ID_DIALOG,
                          const wxString& caption = wxEmptyString,
                          const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize,
                          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~VehicleSettingsDialog() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);

    // Where the list and key requests go: the worker's queue unless set.
    void SetCommandSink(std::function<void(const wxEvent&)> sink) { sink_ = std::move(sink); }

    // The form's values: set before the dialog runs, read after an OK end.
    const VehicleSettingsValues& GetValues() const { return values_; }
    void SetValues(const VehicleSettingsValues& values) { values_ = values; }

    // Each copies the four boxes' texts into the values first, then posts its command.
    void RequestVehicleLists();
    void RequestVehicleKey();
    // The list's texts, then "Other...", as the box's items; the text the user sees, the
    // insertion point and the selected range stay.
    void FillComboBox(wxComboBox* box, const StringArray& list);

    // Stops taking replies before the dialog ends.
    void EndModal(int retCode) override;

    wxComboBox* GetBox(int id) const;
    wxTextCtrl* GetOwnerNameField() const { return ownerName_; }
    wxTextCtrl* GetVinField() const { return vin_; }

private:
    void CreateControls();
    void PostCommand(const wxEvent& command);
    // The four boxes' texts into the values.
    void CopyBoxTexts();
    wxString* StoredValue(int id);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnBoxText(wxCommandEvent& event);
    void OnVehicleLists(wxEvent& event);
    void OnVehicleKey(wxEvent& event);
    void OnCantFindVehicle(wxHyperlinkEvent& event);
    void OnOk(wxCommandEvent& event);

    ObdiiReplyTarget replyTarget_{this};
    std::function<void(const wxEvent&)> sink_;
    VehicleSettingsValues values_;
    wxComboBox* year_ = nullptr;
    wxComboBox* make_ = nullptr;
    wxComboBox* model_ = nullptr;
    wxComboBox* type_ = nullptr;
    wxTextCtrl* ownerName_ = nullptr;
    wxTextCtrl* vin_ = nullptr;
    // Set while the dialog itself changes a box, whose text events are then not the user's.
    bool changingBoxes_ = false;
    // Set when the dialog ends: replies still queued in it are dropped.
    bool ended_ = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VehicleSettingsDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif
