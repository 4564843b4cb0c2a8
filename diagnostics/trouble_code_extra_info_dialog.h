// The extra information behind the trouble codes tab's "Extra Info" button: the seven values
// of the tab's last trouble-code information, read once while the dialog is built ("N/A"
// throughout when no vehicle is connected). GUI thread only.
#ifndef ORV_DIAGNOSTICS_TROUBLE_CODE_EXTRA_INFO_DIALOG_H
#define ORV_DIAGNOSTICS_TROUBLE_CODE_EXTRA_INFO_DIALOG_H

#include <wx/dialog.h>

class TroubleCodeInfoEvent;
class wxListCtrl;

class TroubleCodeExtraInfoDialog : public wxDialog {
public:
    enum { kIdList = 10352 };

    TroubleCodeExtraInfoDialog() = default;
    // The record is read while the dialog is built; it is neither owned nor changed.
    TroubleCodeExtraInfoDialog(const TroubleCodeInfoEvent* info, wxWindow* parent, wxWindowID id,
                               const wxString& title, const wxPoint& position = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize,
                               long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    void CreateControls();

    wxListCtrl* GetList() const { return list_; }

private:
    void FillList();
    void OnClose(wxCommandEvent& event);

    const TroubleCodeInfoEvent* info_ = nullptr;
    wxListCtrl* list_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(TroubleCodeExtraInfoDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif
