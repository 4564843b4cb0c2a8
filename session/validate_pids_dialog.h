// ValidatePidsDialog: asks the user to confirm the scan of the connected vehicle for the
// parameters it supports, and how thorough it is. The opener runs it modally and reads the
// scan type after wxID_OK. GUI thread.
#ifndef ORV_SESSION_VALIDATE_PIDS_DIALOG_H
#define ORV_SESSION_VALIDATE_PIDS_DIALOG_H

#include <cstdint>

#include <wx/dialog.h>

class wxRadioBox;

class ValidatePidsDialog : public wxDialog {
public:
    enum : int {
        ID_DIALOG = 10354,
        ID_SCAN_TYPE = 10000,
    };
    // The scan types: none until "&Validate" is pressed.
    enum : uint32_t {
        kScanNone = 0,
        kScanNormal = 1,
        kScanAggressive = 2,
    };

    ValidatePidsDialog() = default;
    ValidatePidsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize,
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    uint32_t GetScanType() const { return scanType_; }
    wxRadioBox* GetScanTypeBox() const { return scanTypeBox_; }

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxRadioBox* scanTypeBox_ = nullptr;
    uint32_t scanType_ = kScanNone;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ValidatePidsDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif
