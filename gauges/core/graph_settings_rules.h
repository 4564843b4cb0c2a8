// How the graph settings dialog turns what the user picks or types into the graph's fields and
// back into what its controls show, without a display: the pen-style names, the zoom in
// percent, which range controls an axis offers, which record each list selection edits, the
// edits that start an axis's displayed range again, the text areas' highlights, and the graph
// template files (.vrt). The number text and the justification codes are the gauge dialog's
// (gauge_settings_rules.h).
#ifndef ORV_GAUGES_CORE_GRAPH_SETTINGS_RULES_H
#define ORV_GAUGES_CORE_GRAPH_SETTINGS_RULES_H

#include <cstdint>

#include <wx/string.h>

#include "gauges/core/graph_info.h"

// The pen-style names in the order of the style choices, untranslated.
constexpr int kGraphPenStyleCount = 11;
extern const char* const kGraphPenStyleNames[kGraphPenStyleCount];
// The translated name a stored pen-style code shows; a code not in the table shows "Solid".
wxString GraphPenStyleShown(uint32_t code);
// The code of a translated name, matched case-sensitively; a text that is none of them gives
// the solid pen (100).
uint32_t GraphPenStyleCode(const wxString& shown);

// The zoom factor in percent: x 100 truncated toward zero when shown, x 0.01 when stored, with
// no lower bound (0 stores 0).
int GraphZoomPercentShown(double zoomFactor);
double GraphZoomFromPercent(int percent);

// The axis list: 0 the X axis, 1..8 the Y axis of line 0..7. The range minimum and maximum,
// "Auto Adjust Range" and the increment are offered for a Y axis only.
constexpr int kGraphAxisListCount = 1 + kGraphSlotCount;
bool GraphAxisRangeEditable(int axisSelection);

// The record each list's selection edits; a selection outside the list edits its first entry.
// Parameter list k: entry k of parameters and of line2d_parameter_info.
DashboardParameter& GraphSelectedParameter(GraphInfo& graph, int parameterSelection);
GraphParameterInfo& GraphSelectedLine(GraphInfo& graph, int parameterSelection);
// Grid-line list: 0 horizontal, 1 vertical.
GridLineInfo& GraphSelectedGridLines(GraphInfo& graph, int gridSelection);
DashboardTextArea& GraphSelectedTextArea(GraphInfo& graph, int areaSelection);
AxisInfo& GraphSelectedAxis(GraphInfo& graph, int axisSelection);

// A range field's text typed: the leading number is stored only when it differs from field,
// and then the axis's displayed range starts again from its configured one. True when stored.
bool GraphAxisNumberEdit(AxisInfo& axis, double AxisInfo::*field, const wxString& text);
// "Auto Adjust Range" ticked or unticked: stored, and the displayed range starts again either
// way.
void SetGraphAutoAdjustRange(AxisInfo& axis, bool on);
// A PID picked for slot k: the slot's parameter takes it and its line is switched on; the unit
// system stays.
void SetGraphSlotParameter(GraphInfo& graph, int slot, const wxString& uniqueId);

// The settings dialog's frames around text areas: none at all, or only around one area.
void ClearGraphHighlights(GraphInfo& graph);
void HighlightOnlyGraphTextArea(GraphInfo& graph, int area);

// Graph template files: a virtual_graph_template root (any letter case when read) holding one
// graph_info. Loading starts from the defaults of a new graph, so a root without graph_info
// gives them; the loaded graph carries no highlight and no displayed range. False, with the
// graph unchanged, for a file that cannot be read, is not XML or has another root. Saving
// writes a block stream through the safe writer; false when it failed, with any previous file
// kept.
bool LoadGraphTemplateFile(const wxString& path, GraphInfo& graph);
bool SaveGraphTemplateFile(const wxString& path, const GraphInfo& graph);

#endif
