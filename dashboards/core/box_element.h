// A dashboard box's element of a layout: its name gives the item kind, its rect_double the
// box's percent rectangle, and the item appends its own record to it.
#ifndef ORV_DASHBOARDS_CORE_BOX_ELEMENT_H
#define ORV_DASHBOARDS_CORE_BOX_ELEMENT_H

#include <cstdint>

#include <wx/string.h>

#include "base/xml/xml_handles.h"
#include "dashboards/core/box_geometry.h"

constexpr int32_t kDashKindGauge = 1;
constexpr int32_t kDashKindGraph = 2;
constexpr int32_t kDashKindTable = 3;
constexpr int32_t kDashKindMap = 4;

// "gauge", "graph", "table", "map" for kinds 1 to 4; empty for any other kind.
wxString DashboardElementName(int32_t kind);
// The untranslated kind names "Gauge", "Graph", "Table", "Map"; empty for any other kind.
wxString DashboardKindName(int32_t kind);
// The kind of a box element's name, compared without regard to letter case; 0 for none.
int32_t DashboardKindFromElementName(const wxString& name);

// The box element's rect_double, fractions kept; each missing child 0; no rect_double:
// 0, 0, 25, 25.
PercentRect ReadBoxPercentRect(XmlElementHandle boxElement);
// A new, unattached element named after the kind, holding the rect_double; null for a kind
// without an element name. The caller lets the item append its record, then links it.
XmlElementHandle CreateBoxElement(int32_t kind, const PercentRect& rect);

#endif
