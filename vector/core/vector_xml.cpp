/*
 * Converts colours, points, sizes, lists, path items, colour stops and fonts to child elements of
 * an XML parent and back. Each writer appends a named element and fills it, and its reader finds
 * that element by the same name, so the names and the nesting on both sides have to stay in step.
 * List readers share one walk over the child elements, and the simple list writers share one
 * "item" loop. A missing element reads as zeros or an empty list rather than as an error, so
 * callers cannot tell it from a stored zero or empty value.
 */
#include "vector/core/vector_xml.h"

#include <cstdio>
#include <cstdlib>

#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "graphics/text_style.h"

namespace {

// The named child of parent, or null (also without a node).
XmlElementHandle VectorXmlFind(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    // Every lookup by element name goes through this test, which lets the readers built on it
    // accept a null node or parent and fall back to their defaults.
    return node != nullptr && parent != nullptr ? node->FindChildElement(parent, name) : nullptr;
}

// Calls read(element) for every child element of the list element, in document order.
template <typename Read>
void VectorXmlEachItem(XmlSettingsNode* node, XmlElementHandle parent, const char* name,
                       Read read) {
    XmlElementHandle list = VectorXmlFind(node, parent, name);
    if (list == nullptr) return;
    // Child names are not checked, so the same walk serves "item", "path_item" and "color_stop"
    // lists; an element of another name placed in the list would be read as an entry too.
    for (XmlElementHandle item = node->FirstChildElement(list); item != nullptr;
         item = node->NextSiblingElement(list, item)) {
        read(item);
    }
}

// Appends the list element and one "item" child per index, which write(item, i) fills.
template <typename Write>
void VectorXmlWriteItems(XmlElementHandle parent, const char* name, uint32_t count, Write write) {
    // The list element is added before the loop, so an empty list still leaves an empty element
    // behind.
    XmlElementHandle element = XmlAddChildElement(parent, name);
    for (uint32_t i = 0; i < count; ++i) write(XmlAddChildElement(element, "item"), i);
}

// Writes into an element that already exists, which lets a named point and a list entry share the
// same x and y layout.
void VectorXmlPointInto(XmlElementHandle element, const ZandelPoint& point) {
    XmlSetChildDouble(element, "x", point.x);
    XmlSetChildDouble(element, "y", point.y);
}

// Needs a valid node and element; callers have found the element or received it from the list walk
// before they get here.
ZandelPoint VectorXmlPointFrom(XmlSettingsNode* node, XmlElementHandle element) {
    return {node->GetChildDouble(element, "x"), node->GetChildDouble(element, "y")};
}

uint8_t VectorXmlChannel(XmlSettingsNode* node, XmlElementHandle element, const char* name) {
    // Only the low byte is kept, so an out-of-range number wraps instead of saturating: 300
    // becomes 44 and 256 becomes 0.
    return static_cast<uint8_t>(node->GetChildUInt32(element, name) & 0xFF);
}

}  // namespace

void WriteColorXml(XmlElementHandle parent, const char* name, const RgbaColor& color) {
    XmlElementHandle element = XmlAddChildElement(parent, name);
    XmlSetChildUInt32(element, "red", color.red);
    XmlSetChildUInt32(element, "green", color.green);
    XmlSetChildUInt32(element, "blue", color.blue);
    XmlSetChildUInt32(element, "alpha", color.alpha);
}

RgbaColor ReadColorXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    XmlElementHandle element = VectorXmlFind(node, parent, name);
    // The default is fully transparent black, since alpha is 0 as well.
    if (element == nullptr) return RgbaColor(0, 0, 0, 0);
    return RgbaColor(VectorXmlChannel(node, element, "red"),
                     VectorXmlChannel(node, element, "green"),
                     VectorXmlChannel(node, element, "blue"),
                     VectorXmlChannel(node, element, "alpha"));
}

void WritePointXml(XmlElementHandle parent, const char* name, const ZandelPoint& point) {
    VectorXmlPointInto(XmlAddChildElement(parent, name), point);
}

ZandelPoint ReadPointXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    XmlElementHandle element = VectorXmlFind(node, parent, name);
    if (element == nullptr) return {0.0, 0.0};
    return VectorXmlPointFrom(node, element);
}

// A size shares the point layout, with the width stored as "x" and the height as "y".
void WriteSizeXml(XmlElementHandle parent, const char* name, double width, double height) {
    WritePointXml(parent, name, {width, height});
}

void ReadSizeXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name, double* width,
                 double* height) {
    ZandelPoint size = ReadPointXml(node, parent, name);
    // Either output may be null when the caller wants just one dimension; a missing element sets
    // those given to 0.
    if (width != nullptr) *width = size.x;
    if (height != nullptr) *height = size.y;
}

void WriteUint32ListXml(XmlElementHandle parent, const char* name, const ZandelUInt32List& list) {
    VectorXmlWriteItems(parent, name, static_cast<uint32_t>(list.size()),
                        [&](XmlElementHandle item, uint32_t i) {
                            // The largest value, 4294967295, takes ten digits and a terminator, so
                            // 16 characters always suffice.
                            char text[16];
                            std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(list[i]));
                            XmlSetElementText(item, text);
                        });
}

ZandelUInt32List ReadUint32ListXml(XmlSettingsNode* node, XmlElementHandle parent,
                                   const char* name) {
    ZandelUInt32List list;
    VectorXmlEachItem(node, parent, name, [&](XmlElementHandle item) {
        // Parsing stops at the first character that is not a digit, so "12a" gives 12, and text
        // without a leading number gives 0. The entry is added even then, which keeps the list as
        // long as the number of child elements.
        list.push_back(
            static_cast<uint32_t>(std::strtoul(node->GetElementText(item), nullptr, 10)));
    });
    return list;
}

void WriteDoubleListXml(XmlElementHandle parent, const char* name, const DoubleArray& list) {
    VectorXmlWriteItems(parent, name, list.Count(), [&](XmlElementHandle item, uint32_t i) {
        XmlSetElementDouble(item, *list.ItemPtr(i));
    });
}

DoubleArray ReadDoubleListXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    DoubleArray list;
    VectorXmlEachItem(node, parent, name,
                      [&](XmlElementHandle item) { list.Add(node->GetElementDouble(item)); });
    return list;
}

void WritePointListXml(XmlElementHandle parent, const char* name, const ZandelPointList& list) {
    VectorXmlWriteItems(parent, name, list.Count(), [&](XmlElementHandle item, uint32_t i) {
        VectorXmlPointInto(item, *list.Item(i));
    });
}

ZandelPointList ReadPointListXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    ZandelPointList list;
    VectorXmlEachItem(node, parent, name, [&](XmlElementHandle item) {
        AppendPointToList(list, VectorXmlPointFrom(node, item));
    });
    return list;
}

// Nests two levels: each "path_item" holds its type and its own "path_points" list. The entry name
// differs from "item", which is why the shared item writer is not used here.
void WritePathItemsXml(XmlElementHandle parent, const char* name, const ZandelPathItemList& list) {
    XmlElementHandle element = XmlAddChildElement(parent, name);
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const ZandelPathStruct* item = list.Item(i);
        XmlElementHandle itemElement = XmlAddChildElement(element, "path_item");
        XmlSetChildUInt32(itemElement, "path_type", item->type);
        WritePointListXml(itemElement, "path_points", item->points);
    }
}

ZandelPathItemList ReadPathItemsXml(XmlSettingsNode* node, XmlElementHandle parent,
                                    const char* name) {
    ZandelPathItemList list;
    VectorXmlEachItem(node, parent, name, [&](XmlElementHandle item) {
        // One heap object per element, because Append receives the pointer; it is not deleted here
        // afterwards.
        auto* path = new ZandelPathStruct;
        path->type = node->GetChildUInt32(item, "path_type");
        // An item without "path_points" is still appended, with an empty point list, so the number
        // of path items is preserved.
        path->points = ReadPointListXml(node, item, "path_points");
        list.Append(path);
    });
    return list;
}

void WriteColorStopsXml(XmlElementHandle parent, const char* name,
                        const ZandelColorStopArray& list) {
    XmlElementHandle element = XmlAddChildElement(parent, name);
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const ZandelColorStop* stop = list.Item(i);
        XmlElementHandle stopElement = XmlAddChildElement(element, "color_stop");
        XmlSetChildDouble(stopElement, "offset", stop->offset);
        WriteColorXml(stopElement, "color", stop->color);
        // The alpha is written twice, inside "color" and again as "opacity"; the reader takes its
        // final value from this second one.
        XmlSetChildUInt32(stopElement, "opacity", stop->color.alpha);
    }
}

ZandelColorStopArray ReadColorStopsXml(XmlSettingsNode* node, XmlElementHandle parent,
                                       const char* name) {
    ZandelColorStopArray list;
    VectorXmlEachItem(node, parent, name, [&](XmlElementHandle item) {
        RgbaColor color = ReadColorXml(node, item, "color");
        // Replaces the alpha just read from "color": with alpha 255 and opacity 128 the stop ends
        // up at 128. A change to the stored alpha alone therefore has no effect on a stop.
        color.alpha = VectorXmlChannel(node, item, "opacity");
        AppendColorStop(list, node->GetChildDouble(item, "offset"), color);
    });
    return list;
}

void WriteFontXml(XmlElementHandle parent, const char* name, const TextStyle& font) {
    XmlElementHandle element = XmlAddChildElement(parent, name);
    XmlSetChildText(element, "face_name", font.GetFaceName().c_str());
    XmlSetChildBool(element, "bold", font.IsBold() ? 1 : 0);
    XmlSetChildBool(element, "italic", font.IsItalic() ? 1 : 0);
    XmlSetChildDouble(element, "font_height", font.GetHeight());
    XmlSetChildDouble(element, "font_width", font.GetWidth());
    // The layout method is stored as a plain number, so renumbering its values would change the
    // meaning of saved fonts.
    XmlSetChildUInt32(element, "font_layout_method", static_cast<uint32_t>(font.GetLayoutMethod()));
}

void ReadFontXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name,
                 TextStyle& font) {
    // Without a node the font keeps all its settings; past this point each of the six is
    // overwritten.
    if (node == nullptr) return;
    XmlElementHandle element = VectorXmlFind(node, parent, name);
    font.SetFaceName(BaseString(node->GetChildText(element, "face_name")));
    font.SetBold(ReadBoolXml(node, element, "bold"));
    font.SetItalic(ReadBoolXml(node, element, "italic"));
    font.SetHeight(node->GetChildDouble(element, "font_height"));
    font.SetWidth(node->GetChildDouble(element, "font_width"));
    font.SetLayoutMethod(static_cast<int>(node->GetChildUInt32(element, "font_layout_method")));
}

// Any non-zero result counts as true, and a null node or parent gives false, so this can be called
// with the result of a failed lookup.
bool ReadBoolXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    return node != nullptr && parent != nullptr && node->GetChildBool(parent, name) != 0;
}
