// The gauge item of a classic dashboard box (kind 1): a DashboardItemInfo that owns one
// GaugeInfo and draws it with the renderer of its gauge_type, reading its values from the
// current log file at every draw. GUI thread only.
#ifndef ORV_GAUGES_VIRTUAL_GAUGE_H
#define ORV_GAUGES_VIRTUAL_GAUGE_H

#include <vector>

#include "dashboards/dashboard_item_info.h"
#include "gauges/core/gauge_info.h"

class VirtualGauge : public DashboardItemInfo {
public:
    // Kind 1 with the defaults of SetGaugeDefaults.
    VirtualGauge();
    ~VirtualGauge() override;
    // Copies take the base fields (the static layer shared) and the whole record, text-area
    // caches included.
    VirtualGauge(const VirtualGauge&) = default;
    VirtualGauge& operator=(const VirtualGauge&) = default;

    GaugeInfo& GetGaugeInfo() { return gauge_; }
    const GaugeInfo& GetGaugeInfo() const { return gauge_; }

    // Discards the text areas' caches, then marks the static layer.
    void SetDirty(bool dirty) override;
    // The area takes the position; a new size also marks the gauge dirty.
    void SetRect(const DashRect& rect) override;
    // The parameter's name in the open configuration; else its unique id; else the translated
    // "(invalid parameter)".
    wxString GetDescription() const override;
    // Exactly the parameter's unique id, also when it is empty.
    std::vector<wxString> GetParameterList() const override;
    // The renderer of gauge_type; a type without one draws nothing.
    void DrawStaticLayer(wxDC& dc) override;
    void DrawDynamicLayer(wxDC& dc) override;
    // The box element's gauge_info.
    void ReadXml(XmlElementHandle element) override;
    void WriteXml(XmlElementHandle element) const override;

private:
    GaugeInfo gauge_;
};

// Registers kind 1 with the dashboard boxes, with the gauge settings dialog as its settings
// command: the program's start and the tests call it.
void RegisterGaugeItemKind();

#endif
