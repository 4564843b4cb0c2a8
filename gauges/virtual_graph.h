// The graph item of a classic dashboard box (kind 2): a DashboardItemInfo that owns one
// GraphInfo and plots its lines over a window of frames of the current log file, read at every
// draw. GUI thread only.
#ifndef ORV_GAUGES_VIRTUAL_GRAPH_H
#define ORV_GAUGES_VIRTUAL_GRAPH_H

#include <vector>

#include "dashboards/dashboard_item_info.h"
#include "gauges/core/graph_info.h"
#include "gauges/core/graph_layout.h"

class VirtualGraph : public DashboardItemInfo {
public:
    // Kind 2 with the defaults of SetGraphDefaults.
    VirtualGraph();
    ~VirtualGraph() override;
    // Copies take the base fields (the static layer shared) and the whole record, runtime
    // ranges and text-area caches included.
    VirtualGraph(const VirtualGraph&) = default;
    VirtualGraph& operator=(const VirtualGraph&) = default;

    GraphInfo& GetGraphInfo() { return graph_; }
    const GraphInfo& GetGraphInfo() const { return graph_; }

    // Discards the text areas' caches, then marks the static layer (also for false).
    void SetDirty(bool dirty) override;
    // The area takes the position; a new size also marks the graph dirty.
    void SetRect(const DashRect& rect) override;
    // "<zoom x 100>% " and the active lines' parameters ("SAE.RPM [Engine RPM], ..."), or the
    // translated "(none)".
    wxString GetDescription() const override;
    // The parameter of each active line in slot order; one used twice is listed twice.
    std::vector<wxString> GetParameterList() const override;
    // The Y axes start again from their configured ranges at the next draw.
    void ResetData() override;
    // The line graph's layers; another graph_type draws nothing.
    void DrawStaticLayer(wxDC& dc) override;
    void DrawDynamicLayer(wxDC& dc) override;
    // The box element's graph_info.
    void ReadXml(XmlElementHandle element) override;
    void WriteXml(XmlElementHandle element) const override;

    // Fewer or more frames in view; both mark the graph dirty.
    void ZoomIn();
    void ZoomOut();
    // The window over the current log file as it is now; no log is an empty one.
    GraphWindow ReadWindow() const;

private:
    GraphInfo graph_;
};

// Registers kind 2 with the dashboard boxes, zooming and the settings dialog included: the
// program's start and the tests call it.
void RegisterGraphItemKind();

#endif
