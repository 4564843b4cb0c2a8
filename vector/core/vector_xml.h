// The encodings of the values inside a vector object's properties element. Writers append a
// new element of the given name to the parent; readers take the first child of that name
// through the settings node, and a missing element reads as 0, the colour 0, 0, 0, 0, the
// point (0, 0) or an empty list. List readers take every child element of the list element
// in document order, whatever its name.
#ifndef ORV_VECTOR_CORE_VECTOR_XML_H
#define ORV_VECTOR_CORE_VECTOR_XML_H

#include <cstdint>
#include <vector>

#include "base/arrays.h"
#include "base/xml/xml_handles.h"
#include "graphics/rgba_color.h"
#include "vector/core/vector_lists.h"

class TextStyle;
class XmlSettingsNode;

using ZandelUInt32List = std::vector<uint32_t>;

// Children "red", "green", "blue", "alpha"; each is read as a 32-bit number of which the low
// 8 bits are kept.
void WriteColorXml(XmlElementHandle parent, const char* name, const RgbaColor& color);
RgbaColor ReadColorXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);
// Children "x" and "y"; a size keeps its width in "x" and its height in "y".
void WritePointXml(XmlElementHandle parent, const char* name, const ZandelPoint& point);
ZandelPoint ReadPointXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);
void WriteSizeXml(XmlElementHandle parent, const char* name, double width, double height);
void ReadSizeXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name, double* width,
                 double* height);
// One "item" child per value.
void WriteUint32ListXml(XmlElementHandle parent, const char* name, const ZandelUInt32List& list);
ZandelUInt32List ReadUint32ListXml(XmlSettingsNode* node, XmlElementHandle parent,
                                   const char* name);
void WriteDoubleListXml(XmlElementHandle parent, const char* name, const DoubleArray& list);
DoubleArray ReadDoubleListXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);
void WritePointListXml(XmlElementHandle parent, const char* name, const ZandelPointList& list);
ZandelPointList ReadPointListXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);
// One "path_item" per item, holding "path_type" and the point list "path_points".
void WritePathItemsXml(XmlElementHandle parent, const char* name, const ZandelPathItemList& list);
ZandelPathItemList ReadPathItemsXml(XmlSettingsNode* node, XmlElementHandle parent,
                                    const char* name);
// One "color_stop" per stop, holding "offset", "color" and "opacity" (the alpha once more,
// which replaces the colour's alpha on reading).
void WriteColorStopsXml(XmlElementHandle parent, const char* name,
                        const ZandelColorStopArray& list);
ZandelColorStopArray ReadColorStopsXml(XmlSettingsNode* node, XmlElementHandle parent,
                                       const char* name);

// A font: "face_name", "bold", "italic", "font_height", "font_width", "font_layout_method".
// Reading goes through the style's setters, so the font is rebuilt only for a changed value.
void WriteFontXml(XmlElementHandle parent, const char* name, const TextStyle& font);
void ReadFontXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name, TextStyle& font);

// The settings node's boolean as a bool: true only for exactly "yes".
bool ReadBoolXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);

#endif
