/*
 * Translates between dashboard boxes and their layout elements. One table ties each kind to its
 * element name and its kind name, and the lookups in both directions search it. CreateBoxElement
 * writes the percent rectangle into a rect_double child, from which ReadBoxPercentRect takes it
 * back.
 */
#include "dashboards/core/box_element.h"

#include "base/xml/xml_helper_api.h"

namespace {

struct BoxElementKind {
    int32_t kind;
    const char* elementName;
    const char* kindName;
};

// A new kind needs a row here to be known to the lookups. Changing an element name makes layouts
// that use the old one read as kind 0.
constexpr BoxElementKind kBoxElementKinds[] = {
    {kDashKindGauge, "gauge", "Gauge"},
    {kDashKindGraph, "graph", "Graph"},
    {kDashKindTable, "table", "Table"},
    {kDashKindMap, "map", "Map"},
};

const BoxElementKind* FindBoxElementKind(int32_t kind) {
    for (const BoxElementKind& entry : kBoxElementKinds) {
        if (entry.kind == kind) return &entry;
    }
    return nullptr;
}

// A box without rect_double takes a quarter of the view's width and height at its top left.
constexpr double kBoxElementDefaultSize = 25;

}  // namespace

wxString DashboardElementName(int32_t kind) {
    const BoxElementKind* entry = FindBoxElementKind(kind);
    return entry != nullptr ? wxString(entry->elementName) : wxString();
}

wxString DashboardKindName(int32_t kind) {
    const BoxElementKind* entry = FindBoxElementKind(kind);
    return entry != nullptr ? wxString(entry->kindName) : wxString();
}

int32_t DashboardKindFromElementName(const wxString& name) {
    for (const BoxElementKind& entry : kBoxElementKinds) {
        // "GAUGE" and "gauge" both give kind 1; 0 is free to mean no match because no row uses it.
        if (name.CmpNoCase(entry.elementName) == 0) return entry.kind;
    }
    return 0;
}

PercentRect ReadBoxPercentRect(XmlElementHandle boxElement) {
    PercentRect rect;
    XmlElementHandle element = XmlFindChildElement(boxElement, "rect_double");
    // Position is left at the rectangle's own defaults; just the size is filled in.
    if (element == nullptr) {
        rect.Width = kBoxElementDefaultSize;
        rect.Height = kBoxElementDefaultSize;
        return rect;
    }
    rect.X = XmlGetChildDouble(element, "x");
    rect.Y = XmlGetChildDouble(element, "y");
    rect.Width = XmlGetChildDouble(element, "width");
    rect.Height = XmlGetChildDouble(element, "height");
    return rect;
}

XmlElementHandle CreateBoxElement(int32_t kind, const PercentRect& rect) {
    const BoxElementKind* entry = FindBoxElementKind(kind);
    // Tested before any element is created, so an unknown kind leaves nothing to free.
    if (entry == nullptr) return nullptr;
    XmlElementHandle element = XmlCreateElement(entry->elementName);
    XmlElementHandle percent = XmlCreateElement("rect_double");
    XmlSetChildDouble(percent, "x", rect.X);
    XmlSetChildDouble(percent, "y", rect.Y);
    XmlSetChildDouble(percent, "width", rect.Width);
    XmlSetChildDouble(percent, "height", rect.Height);
    XmlLinkChildElement(element, percent);
    return element;
}
