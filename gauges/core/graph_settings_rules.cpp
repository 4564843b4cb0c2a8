/*
 * Translates between what the graph's settings controls show and the GraphInfo they edit, and
 * loads and saves that record as a template file. List selections are resolved to references into
 * the graph, so an edit through them changes it in place. Changes to an axis's range settings also
 * clear current_range_valid, which makes the next CheckGraphAxisRange start again from the
 * configured bounds.
 */
#include "gauges/core/graph_settings_rules.h"

#include <wx/intl.h>

#include "gauges/core/gauge_settings_rules.h"
#include "gauges/core/settings_template_file.h"

// The order must match kGraphPenStyleCodes, which is read by the same index. wxTRANSLATE only
// marks the text; the lookup happens at each use.
const char* const kGraphPenStyleNames[kGraphPenStyleCount] = {
    wxTRANSLATE("Solid"),
    wxTRANSLATE("Dotted"),
    wxTRANSLATE("Long Dash"),
    wxTRANSLATE("Short Dash"),
    wxTRANSLATE("Dot Dash"),
    wxTRANSLATE("Backward Diagonal Hatch"),
    wxTRANSLATE("Cross Diagonal Hatch"),
    wxTRANSLATE("Forward Diagonal Hatch"),
    wxTRANSLATE("Cross Hatch"),
    wxTRANSLATE("Horizontal Hatch"),
    wxTRANSLATE("Vertical Hatch"),
};

namespace {

// The toolkit's pen-style numbers of the names above.
const uint32_t kGraphPenStyleCodes[kGraphPenStyleCount] = {100, 101, 102, 103, 104, 111,
                                                           112, 113, 114, 115, 116};
const char kGraphTemplateRoot[] = "virtual_graph_template";

// The selection when it is inside a list of count entries, else 0.
int GraphRulesEntry(int selection, int count) {
    // A list with nothing selected, -1, thus falls back to the first entry.
    return selection >= 0 && selection < count ? selection : 0;
}

}  // namespace

wxString GraphPenStyleShown(uint32_t code) {
    for (int i = 0; i < kGraphPenStyleCount; ++i) {
        if (kGraphPenStyleCodes[i] == code) return wxGetTranslation(kGraphPenStyleNames[i]);
    }
    return wxGetTranslation(kGraphPenStyleNames[0]);
}

uint32_t GraphPenStyleCode(const wxString& shown) {
    for (int i = 0; i < kGraphPenStyleCount; ++i) {
        // Compares translated text, so shown must be in the language now in use; text that matches
        // no name gives solid.
        if (shown == wxGetTranslation(kGraphPenStyleNames[i])) return kGraphPenStyleCodes[i];
    }
    return kGraphPenSolid;
}

int GraphZoomPercentShown(double zoomFactor) { return GaugeSpinValue(zoomFactor * 100); }

// 50 gives 0.5; no smallest zoom is applied here.
double GraphZoomFromPercent(int percent) { return percent * 0.01; }

bool GraphAxisRangeEditable(int axisSelection) { return axisSelection != 0; }

DashboardParameter& GraphSelectedParameter(GraphInfo& graph, int parameterSelection) {
    return graph.parameters[GraphRulesEntry(parameterSelection, kGraphSlotCount)];
}

GraphParameterInfo& GraphSelectedLine(GraphInfo& graph, int parameterSelection) {
    return graph.line2d_parameter_info[GraphRulesEntry(parameterSelection, kGraphSlotCount)];
}

GridLineInfo& GraphSelectedGridLines(GraphInfo& graph, int gridSelection) {
    return gridSelection == 1 ? graph.vertical_grid_lines : graph.horizontal_grid_lines;
}

DashboardTextArea& GraphSelectedTextArea(GraphInfo& graph, int areaSelection) {
    return graph.text_areas[GraphRulesEntry(areaSelection, kGraphTextAreaCount)];
}

AxisInfo& GraphSelectedAxis(GraphInfo& graph, int axisSelection) {
    // Entry 0 is the X axis and entry k the Y axis of line k - 1, so 3 selects
    // line2d_parameter_info[2].
    const int entry = GraphRulesEntry(axisSelection, kGraphAxisListCount);
    return entry == 0 ? graph.x_axis_info : graph.line2d_parameter_info[entry - 1].y_axis_info;
}

bool GraphAxisNumberEdit(AxisInfo& axis, double AxisInfo::*field, const wxString& text) {
    if (!GaugeNumberEdit(text, axis.*field, axis.*field)) return false;
    // Without this, narrowing 0 to 100 down to 0 to 50 would have no effect, as the old runtime
    // range still contains the new one.
    axis.current_range_valid = false;
    return true;
}

void SetGraphAutoAdjustRange(AxisInfo& axis, bool on) {
    axis.auto_adjust_range = on;
    // Drops any widening done so far.
    axis.current_range_valid = false;
}

void SetGraphSlotParameter(GraphInfo& graph, int slot, const wxString& uniqueId) {
    // The line's parameter_index is left as it is.
    GraphSelectedParameter(graph, slot).unique_id = uniqueId;
    GraphSelectedLine(graph, slot).active = true;
}

void ClearGraphHighlights(GraphInfo& graph) {
    for (bool& highlighted : graph.text_area_highlighted) highlighted = false;
    graph.highlight_all_text_areas = false;
}

void HighlightOnlyGraphTextArea(GraphInfo& graph, int area) {
    // An area outside the list, such as -1, clears them all.
    for (int i = 0; i < kGraphTextAreaCount; ++i) graph.text_area_highlighted[i] = i == area;
}

bool LoadGraphTemplateFile(const wxString& path, GraphInfo& graph) {
    return LoadSettingsTemplateFile(path, kGraphTemplateRoot, [&graph](XmlElementHandle root) {
        // Reading into a separate record that starts from the defaults keeps the old graph's
        // values out of wrapped records the file lacks.
        GraphInfo loaded;
        SetGraphDefaults(loaded);
        ReadGraphInfoXml(root, loaded);
        graph = loaded;
    });
}

bool SaveGraphTemplateFile(const wxString& path, const GraphInfo& graph) {
    return SaveSettingsTemplateFile(path, kGraphTemplateRoot, [&graph](XmlElementHandle root) {
        WriteGraphInfoXml(root, graph);
    });
}
