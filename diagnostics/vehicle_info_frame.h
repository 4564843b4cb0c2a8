// The "Vehicle Info" tab: shows and edits the descriptive columns of the vehicle selected in
// the vehicle manager (VIN, year, make, model, type, registration, engine, transmission,
// weight in pounds with its kilogram value, notes). Edits stay in the controls until "Save
// Changes" writes them or "Clear Changes" reloads the stored values; a red notice shows while
// there are edits. Each load puts the vehicle's one-line description into field 2 of the main
// frame's status bar. A vehicle change, detected vehicle information, a configuration change
// and a confirmed connection reload the tab, dropping unsaved edits. GUI thread only.
#ifndef ORV_DIAGNOSTICS_VEHICLE_INFO_FRAME_H
#define ORV_DIAGNOSTICS_VEHICLE_INFO_FRAME_H

#include <utility>

#include "app/child_frame.h"
#include "app/diagnostic_tab_view.h"
#include "diagnostics/core/vehicle_owner_records.h"
#include "diagnostics/vehicle_manager_lookup.h"

class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class VehicleInfoFrame : public KestrixChildFrame, public DiagnosticTabView {
public:
    enum : int {
        kPanelId = 15001,
        kVinId = 15002,
        kNotesId = 15003,
        kSaveButtonId = 15004,
        kClearButtonId = 15005,
        kYearId = 15006,
        kMakeId = 15007,
        kModelId = 15008,
        kRegistrationId = 15009,
        kEngineId = 15010,
        kTransmissionId = 15011,
        kTypeId = 15012,
        kPoundsId = 15013,
        kKilogramsId = 15014,
        kChangesNoticeId = 15015,
    };

    VehicleInfoFrame() = default;
    VehicleInfoFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    // The tab base's Create, the controls and centring; nothing is loaded.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    void SetVehicleManagerLookup(VehicleManagerLookup lookup) { lookup_ = std::move(lookup); }

    // Fills every control from the selected vehicle's row, puts the description into the
    // status bar and clears the modified flag.
    void LoadVehicleInfo();
    // The values the controls hold (the owner name left empty).
    VehicleInfoValues GetShownValues() const;
    bool IsModified() const { return modified_; }
    // The printable page of the stored values.
    wxString BuildReportHtml() const;

    // DiagnosticTabView: the main frame's rebuild after a connected vehicle's checks.
    void UpdateInfo() override { LoadVehicleInfo(); }
    void OnVehicleInfoDetected() override { LoadVehicleInfo(); }
    void OnConfigurationChanged() override { LoadVehicleInfo(); }
    void OnVehicleChanged() override { LoadVehicleInfo(); }
    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;

    wxTextCtrl* GetText(int id) const;
    wxSpinCtrl* GetPoundsSpin() const { return pounds_; }
    wxSpinCtrl* GetKilogramsSpin() const { return kilograms_; }

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

    void OnTextChanged(wxCommandEvent& event);
    void OnPoundsChanged(wxSpinEvent& event);
    void OnPoundsText(wxCommandEvent& event);
    void OnKilogramsChanged(wxSpinEvent& event);
    void OnKilogramsText(wxCommandEvent& event);
    // Writes the edits. A failing write shows the failure and keeps the edits and the
    // modified flag; otherwise every tab hears of the vehicle change and this one reloads.
    void OnSaveChanges(wxCommandEvent& event);
    void OnClearChanges(wxCommandEvent& event);
    void OnUpdateSaveChanges(wxUpdateUIEvent& event);
    void OnUpdateClearChanges(wxUpdateUIEvent& event);
    void OnUpdateChangesMessage(wxUpdateUIEvent& event);

private:
    void ConvertPounds();
    void ConvertKilograms();
    void ShowStatusDescription(const wxString& description);

    VehicleManagerLookup lookup_;
    bool modified_ = false;
    // While one weight spin is set from the other, so the second does not convert back.
    bool converting_ = false;
    wxTextCtrl* vin_ = nullptr;
    wxTextCtrl* year_ = nullptr;
    wxTextCtrl* make_ = nullptr;
    wxTextCtrl* model_ = nullptr;
    wxTextCtrl* type_ = nullptr;
    wxTextCtrl* registration_ = nullptr;
    wxTextCtrl* engine_ = nullptr;
    wxTextCtrl* transmission_ = nullptr;
    wxTextCtrl* notes_ = nullptr;
    wxSpinCtrl* pounds_ = nullptr;
    wxSpinCtrl* kilograms_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VehicleInfoFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
