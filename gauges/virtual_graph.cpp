/*
 * Binds one graph record to the dashboard's item interface and adds zooming and a frame window to
 * it. The slots of the record are the shared state: the description and the parameter list both
 * walk them and skip inactive lines and those without a parameter. Zooming and resizing change the
 * record first and then call SetDirty, so that the cached text and the static layer follow.
 * ReadWindow combines the zoom factor with the log's current position.
 */
#include "gauges/virtual_graph.h"

#include <memory>

#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/base_string.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dashboard_item_kinds.h"
#include "engine/core/obdii_pid_info.h"
#include "gauges/graph_renderer.h"
#include "gauges/graph_settings_dialog.h"
#include "session/core/pid_configuration.h"

VirtualGraph::VirtualGraph() {
    SetKind(kDashKindGraph);
    SetGraphDefaults(graph_);
}

VirtualGraph::~VirtualGraph() = default;

void VirtualGraph::SetDirty(bool dirty) {
    for (DashboardTextArea& area : graph_.text_areas) {
        area.cache.valid = false;
        area.cache.bitmap.reset();
    }
    DashboardItemInfo::SetDirty(dirty);
}

void VirtualGraph::SetRect(const DashRect& rect) {
    DashboardItemInfo::SetRect(rect);
    graph_.area.x = rect.x;
    graph_.area.y = rect.y;
    // Only a new size gets past this test; a move keeps the text bitmaps and the static layer.
    if (rect.width == graph_.area.width && rect.height == graph_.area.height) return;
    graph_.area.width = rect.width;
    graph_.area.height = rect.height;
    SetDirty(true);
}

wxString VirtualGraph::GetDescription() const {
    const PidConfiguration* configuration = GetPidConfiguration();
    wxString list;
    for (int k = 0; k < kGraphSlotCount; ++k) {
        const DashboardParameter* parameter = GraphLineParameter(graph_, k);
        if (!graph_.line2d_parameter_info[k].active || parameter == nullptr) continue;
        // The test is on the text so far and not on k, so a skipped slot 0 leaves no leading
        // comma.
        if (!list.empty()) list += ", ";
        list += parameter->unique_id;
        // Declared inside the loop, so that each line starts with a fresh record and cannot show
        // the name found for the line before.
        ObdiiPidInfo info;
        if (configuration != nullptr &&
            configuration->GetPidInfo(BaseString(parameter->unique_id.utf8_str().data()), info)) {
            list += wxString::Format(" [%s]", wxString::FromUTF8(info.Name));
        }
    }
    if (list.empty()) list = _("(none)");
    // With a zoom factor of 0.5 and one active line this gives "50% SAE.RPM [Engine RPM]"; without
    // the PID's name the brackets are left out. %g drops trailing zeros, so 1.25 shows as 125%.
    return wxString::Format("%g%% %s", graph_.zoom_factor * 100, list);
}

std::vector<wxString> VirtualGraph::GetParameterList() const {
    std::vector<wxString> list;
    for (int k = 0; k < kGraphSlotCount; ++k) {
        const DashboardParameter* parameter = GraphLineParameter(graph_, k);
        if (graph_.line2d_parameter_info[k].active && parameter != nullptr)
            list.push_back(parameter->unique_id);
    }
    return list;
}

void VirtualGraph::ResetData() {
    // Only the flag is cleared, for inactive lines as well; the configured ranges are not touched.
    for (GraphParameterInfo& line : graph_.line2d_parameter_info)
        line.y_axis_info.current_range_valid = false;
}

void VirtualGraph::DrawStaticLayer(wxDC& dc) {
    if (graph_.graph_type == kGraphTypeLine) DrawLineGraphStatic(dc, *this);
}

void VirtualGraph::DrawDynamicLayer(wxDC& dc) {
    if (graph_.graph_type == kGraphTypeLine) DrawLineGraphDynamic(dc, *this);
}

void VirtualGraph::ReadXml(XmlElementHandle element) { ReadGraphInfoXml(element, graph_); }

void VirtualGraph::WriteXml(XmlElementHandle element) const { WriteGraphInfoXml(element, graph_); }

void VirtualGraph::ZoomIn() {
    // ZoomGraphIn receives just the record and cannot mark the item, so SetDirty has to follow it
    // here.
    ZoomGraphIn(graph_);
    SetDirty(true);
}

void VirtualGraph::ZoomOut() {
    ZoomGraphOut(graph_);
    SetDirty(true);
}

GraphWindow VirtualGraph::ReadWindow() const {
    const LogFile* log = GetCurrentLogFile();
    // Zero frames at index 0 stand for a closed log, so callers get a window in either case and
    // need no null check of their own.
    if (log == nullptr) return MakeGraphWindow(graph_.zoom_factor, 0, 0);
    return MakeGraphWindow(graph_.zoom_factor, log->GetFrameCount(), log->GetCurrentFrameIndex());
}

void RegisterGraphItemKind() {
    DashboardItemKind kind;
    kind.kind = kDashKindGraph;
    kind.createForBox = [](DashboardBox&) { return std::make_unique<VirtualGraph>(); };
    kind.create = [] { return std::make_unique<VirtualGraph>(); };
    kind.copy = [](DashboardItemInfo& target, const DashboardItemInfo& source) {
        auto* graph = dynamic_cast<VirtualGraph*>(&target);
        const auto* from = dynamic_cast<const VirtualGraph*>(&source);
        if (graph != nullptr && from != nullptr) *graph = *from;
    };
    kind.dialogTitle = wxTRANSLATE("Graph Settings");
    kind.dialogId = GraphSettingsDialog::ID_DIALOG;
    kind.dialogSize = wxSize(400, 300);
    kind.runSettings = RunGraphSettingsDialog;
    // The box passes a base reference; an item that is not a graph is ignored.
    kind.zoomIn = [](DashboardItemInfo& item) {
        if (auto* graph = dynamic_cast<VirtualGraph*>(&item)) graph->ZoomIn();
    };
    kind.zoomOut = [](DashboardItemInfo& item) {
        if (auto* graph = dynamic_cast<VirtualGraph*>(&item)) graph->ZoomOut();
    };
    RegisterDashboardItemKind(kind);
}
