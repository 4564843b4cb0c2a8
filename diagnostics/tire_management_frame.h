// The "Tire Management" tab: what the vehicle's tire pressure monitoring reports for the four
// road tires and the spare, read on demand. Refresh asks the worker to scan ten data ids with
// the tab as the reply window; the answer updates the table of the last good value per id,
// which the grid, the four tire boxes around the car picture and the tire colours show.
// Connection, vehicle, configuration and logging changes leave the values as they are; the
// tab has no printable page. GUI thread only.
#ifndef ORV_DIAGNOSTICS_TIRE_MANAGEMENT_FRAME_H
#define ORV_DIAGNOSTICS_TIRE_MANAGEMENT_FRAME_H

#include "app/child_frame.h"
#include "app/core/obdii_reply_targets.h"
#include "diagnostics/core/tire_pressure_texts.h"

class TirePressureDisplayPanel;
class wxGrid;
class wxStaticText;

class TireManagementFrame : public KestrixChildFrame {
public:
    enum : int {
        kPanelId = 18501,
        kGridId = 10396,
        kRefreshButtonId = 10397,
        kDisplayPanelId = 10398,
    };

    TireManagementFrame() = default;
    TireManagementFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    // The tab base's Create, the controls, centring, the grid's set-up and a first display:
    // "N/A" everywhere and a grey car.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    // Merges a scan result into the table and shows the table.
    void OnPidScanResult(wxEvent& event);
    // The stored value of the data id (exact match).
    bool FindTireValue(const wxString& dataId, ObdiiPidValue& value) const;
    void UpdateDisplay();
    void UpdateGrid();
    void UpdateTireLabels();
    void UpdateTireColors();

    wxGrid* GetGrid() const { return grid_; }
    TirePressureDisplayPanel* GetDisplayPanel() const { return display_; }
    // The pressure and id texts of a road tire's box.
    wxStaticText* GetPressureText(TirePosition tire) const;
    wxStaticText* GetIdText(TirePosition tire) const;

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

private:
    void OnRefresh(wxCommandEvent& event);
    void SetUpGrid();

    ObdiiReplyTarget replyTarget_{this};
    TireValueTable table_;
    wxGrid* grid_ = nullptr;
    TirePressureDisplayPanel* display_ = nullptr;
    wxStaticText* pressureTexts_[kRoadTireCount] = {};
    wxStaticText* idTexts_[kRoadTireCount] = {};

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TireManagementFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
