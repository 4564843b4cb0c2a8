// The password prompt of protected configuration and log files: a masked text field with OK
// and Cancel. It checks nothing; the caller reads password after the modal loop and compares.
#ifndef ORV_SETTINGS_ENTER_PASSWORD_DIALOG_H
#define ORV_SETTINGS_ENTER_PASSWORD_DIALOG_H

#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

class EnterPasswordDialog : public wxDialog {
    wxDECLARE_CLASS(EnterPasswordDialog);

public:
    enum : int {
        kPasswordFieldId = 10069,
        kSeparatorId = 10070,
    };

    EnterPasswordDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize,
                        long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The size passed in gives way to the fitted size; the dialog is centred.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    // The entered text: set by OK, emptied by Cancel; empty until then.
    wxString password;

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxTextCtrl* field_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
