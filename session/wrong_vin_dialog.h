// WrongVinDialog: asked by the VIN check when the VIN read from the connected vehicle is not the
// selected vehicle's. It says whether another vehicle of the fleet database has that VIN and
// collects one of four ways on; the check acts on the choice. Run modally on the GUI thread.
#ifndef ORV_SESSION_WRONG_VIN_DIALOG_H
#define ORV_SESSION_WRONG_VIN_DIALOG_H

#include <cstdint>

#include <wx/dialog.h>

class wxRadioButton;
class wxSizer;
class wxStaticText;

class WrongVinDialog : public wxDialog {
public:
    enum {
        ID_DIALOG = 10295,
        ID_SELECT_DIFFERENT = 10304,
        ID_SELECT_MATCHING = 10000,
        ID_UPDATE_VIN = 10319,
        ID_IGNORE = 10340,
    };

    WrongVinDialog() = default;
    // otherVehicleMatches: another vehicle of the fleet database has the VIN read.
    WrongVinDialog(bool otherVehicleMatches, wxWindow* parent, wxWindowID id = ID_DIALOG,
                   const wxString& title = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300), long style = wxCAPTION | wxSYSTEM_MENU);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style);

    // The number of the first selected choice, 0 to 3; meaningful after an OK end.
    int32_t GetChoice() const { return choice_; }
    void SetOtherVehicleMatches(bool matches) { match_ = matches; }

    wxRadioButton* GetChoiceButton(int index) const { return choices_[index]; }
    wxStaticText* GetMatchMessage() const { return matchMessage_; }

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);

    bool match_ = false;
    int32_t choice_ = 0;
    wxRadioButton* choices_[4] = {};
    wxStaticText* matchMessage_ = nullptr;
    wxSizer* matchSizer_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(WrongVinDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif
