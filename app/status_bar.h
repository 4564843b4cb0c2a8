// The main frame's status bar: the toolkit's text fields plus, in field 1, two connection
// indicators, a box and a bold caption each for the scan tool and the vehicle, green when
// connected and red when not. Redrawn on every size event and state change. The fields share the
// bar by the weights given, but the indicators and the texts of the later fields keep the width
// they need in the bar's font; the first field (the menus' help) gives way.
#ifndef ORV_APP_STATUS_BAR_H
#define ORV_APP_STATUS_BAR_H

#include <wx/statbmp.h>
#include <wx/statusbr.h>

#include <vector>

class KestrixStatusBar : public wxStatusBar {
public:
    KestrixStatusBar() = default;
    KestrixStatusBar(wxWindow* parent, wxWindowID id, long style);
    bool Create(wxWindow* parent, wxWindowID id, long style);

    void SetInterfaceConnected(bool connected);
    void SetVehicleConnected(bool connected);
    bool IsInterfaceConnected() const { return interfaceConnected_; }
    bool IsVehicleConnected() const { return vehicleConnected_; }
    // The control showing the drawn indicators.
    wxStaticBitmap* GetIndicatorImage() const { return indicators_; }

    // Negative widths are weights, positive ones fixed widths, as for the toolkit's bar.
    void SetStatusWidths(int n, const int widths[]) override;

protected:
    void DoUpdateStatusText(int number) override;

private:
    void OnSize(wxSizeEvent& event);
    void RedrawIndicators();
    // Sets the fields' widths from the requested ones and what each field's content needs.
    void FitFields();
    int NeededWidth(int field) const;

    std::vector<int> requests_;
    bool fitting_ = false;

    wxStaticBitmap* indicators_ = nullptr;
    bool interfaceConnected_ = false;
    bool vehicleConnected_ = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(KestrixStatusBar);
    wxDECLARE_EVENT_TABLE();
};

#endif
