// The "Owner Info" tab: shows and edits the owner of the vehicle selected in the vehicle
// manager (name, address, phone, fax, e-mail, notes: six columns of the vehicle's row). Edits
// stay in the fields until "Save Changes" writes them or "Clear Changes" reloads the stored
// values; a red notice shows while there are edits. A vehicle or configuration change reloads
// the tab, dropping unsaved edits. GUI thread only.
#ifndef ORV_DIAGNOSTICS_OWNER_INFO_FRAME_H
#define ORV_DIAGNOSTICS_OWNER_INFO_FRAME_H

#include <utility>

#include "app/child_frame.h"
#include "diagnostics/core/vehicle_owner_records.h"
#include "diagnostics/vehicle_manager_lookup.h"

class wxTextCtrl;

class OwnerInfoFrame : public KestrixChildFrame {
public:
    enum : int {
        kNotesId = 16001,
        kSaveButtonId = 16002,
        kClearButtonId = 16003,
        kPanelId = 16004,
        kChangesNoticeId = 16005,
        kNameId = 16022,
        kAddressId = 16023,
        kPhoneId = 16024,
        kFaxId = 16025,
        kEmailId = 16026,
    };

    OwnerInfoFrame() = default;
    OwnerInfoFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE);
    // The tab base's Create, the controls and centring; nothing is loaded.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    void SetVehicleManagerLookup(VehicleManagerLookup lookup) { lookup_ = std::move(lookup); }

    // Fills the six fields from the selected vehicle's row and clears the modified flag.
    void LoadOwnerInfo();
    OwnerInfoValues GetShownValues() const;
    bool IsModified() const { return modified_; }
    // The printable page of the stored values.
    wxString BuildReportHtml() const;

    void OnConfigurationChanged() override { LoadOwnerInfo(); }
    void OnVehicleChanged() override { LoadOwnerInfo(); }
    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;

    wxTextCtrl* GetText(int id) const;

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

    void OnNameChanged(wxCommandEvent& event);
    void OnAddressChanged(wxCommandEvent& event);
    void OnPhoneChanged(wxCommandEvent& event);
    void OnFaxChanged(wxCommandEvent& event);
    void OnEmailChanged(wxCommandEvent& event);
    void OnNotesChanged(wxCommandEvent& event);
    // Writes the six fields. A failing write shows the failure and keeps the edits and the
    // modified flag; otherwise every tab hears of the vehicle change and this one reloads.
    void OnSaveChanges(wxCommandEvent& event);
    void OnClearChanges(wxCommandEvent& event);
    void OnUpdateSaveChanges(wxUpdateUIEvent& event);
    void OnUpdateClearChanges(wxUpdateUIEvent& event);
    void OnUpdateChangeNotice(wxUpdateUIEvent& event);

private:
    VehicleManagerLookup lookup_;
    bool modified_ = false;
    wxTextCtrl* name_ = nullptr;
    wxTextCtrl* address_ = nullptr;
    wxTextCtrl* phone_ = nullptr;
    wxTextCtrl* fax_ = nullptr;
    wxTextCtrl* email_ = nullptr;
    wxTextCtrl* notes_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(OwnerInfoFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
