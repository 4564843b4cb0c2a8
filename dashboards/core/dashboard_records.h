// The records every classic-dashboard item format shares, on plain types, with their XML
// readers and writers: colour, integer and percent rectangles, font, parameter and text area.
// Each reader takes the parent element and looks for its own element inside it; each writer
// creates its element, fills it and appends it to the parent (same-named elements stay).
#ifndef ORV_DASHBOARDS_CORE_DASHBOARD_RECORDS_H
#define ORV_DASHBOARDS_CORE_DASHBOARD_RECORDS_H

#include <cstdint>
#include <memory>

#include <wx/string.h>

#include "base/xml/xml_handles.h"

// An opaque colour; the toolkit colour is made from it where it is drawn.
struct DashColor {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const DashColor& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const DashColor& other) const { return !(*this == other); }
};

// A pixel rectangle (also the integer percent rectangle of ScalePercentRect).
struct DashRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DashRect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const DashRect& other) const { return !(*this == other); }
};

// A rectangle in percent of another one.
struct DashRectDouble {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DashRectDouble& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// font_style and font_weight hold the stored values: the legacy 90 (normal), 91 (light) and
// 92 (bold) for the three common weights, any other weight as its number; styles 90 normal,
// 93 italic, 94 slant.
struct DashboardFont {
    wxString face_name;
    int32_t font_size = 0;
    DashColor font_color;
    int32_t font_style = 0;
    int32_t font_weight = 0;
    bool is_underline = false;
};

// The toolkit's numeric weight (1 to 1000) of a stored weight: 90 → 400, 91 → 300, 92 → 700,
// 1 to 1000 as they are, anything else (0 included) → 400.
int FontWeightFromStored(int32_t stored);
// The stored form of a toolkit weight: 400 → 90, 300 → 91, 700 → 92, others as they are.
int32_t StoredFontWeight(int weight);
// The toolkit's style of a stored style: 93 and 94 as they are, anything else → 90.
int FontStyleFromStored(int32_t stored);

// The reference to one live parameter that items display. The lookups read the current log
// file and the PID configuration through the global accessors (GUI thread).
struct DashboardParameter {
    wxString unique_id;       // "SAE.RPM"
    int32_t unit_system = 0;  // 0 metric; any other value English

    bool IsEnglish() const { return unit_system != 0; }
    // The part after the first "."; the translated "\"TITLE\"" when that is empty.
    wxString GetTitleText() const;
    // The configured PID's English or metric units; the translated "\"UNITS\"" when unknown.
    wxString GetUnitsText() const;
    // The current frame's numeric value; 0 when absent or not a number.
    double GetCurrentValue() const;
    // The current frame's value formatted with the PID's precision, a text value as it is;
    // empty when absent.
    wxString GetCurrentValueText() const;
    // The log's statistics of the PID; 0 when absent or not numeric.
    double GetMinimumValue() const;
    double GetMaximumValue() const;
    double GetAverageValue() const;
};

// The pixels of a text area as last drawn; the toolkit's bitmap lives behind the opaque type,
// shared between copies.
class TextAreaCacheBitmap;
struct TextAreaCache {
    bool valid = false;
    int32_t x = 0, y = 0, width = 0, height = 0;
    std::shared_ptr<TextAreaCacheBitmap> bitmap;
    wxString text;
};

struct DashboardTextArea {
    bool active = false;
    DashRectDouble area;             // percent of the item's rect
    int32_t horz_justification = 0;  // 0 left, 1 right, else centre
    int32_t vert_justification = 0;  // 2 top, 3 bottom, else centre
    int32_t min_digits = 0;
    wxString format;
    bool transparent_background = false;
    DashColor background_color;
    bool auto_size_font = false;
    double rotation_angle = 0;  // degrees, clockwise on screen
    DashboardFont font_info;
    TextAreaCache cache;  // not stored
};

// A member that is itself a record is stored as a wrapper element named after the member,
// holding the record's own element (font_color > color_rgb). Appends a new, empty wrapper.
XmlElementHandle AppendMemberXml(XmlElementHandle parent, const char* member);
// The colour inside the member's wrapper; black when the wrapper is missing.
void ReadColorMemberXml(XmlElementHandle parent, const char* member, DashColor& color);
void WriteColorMemberXml(XmlElementHandle parent, const char* member, const DashColor& color);

// color_rgb: the low eight bits of each child; black when the element is missing.
void ReadColorXml(XmlElementHandle parent, DashColor& color);
void WriteColorXml(XmlElementHandle parent, const DashColor& color);
// rect with integer children; all 0 when missing.
void ReadRectXml(XmlElementHandle parent, DashRect& rect);
void WriteRectXml(XmlElementHandle parent, const DashRect& rect);
// rect with double children. Given the wrapper: no wrapper leaves the rectangle unchanged, a
// wrapper without rect gives zeros, else each child is truncated toward zero (12.5 reads 12).
void ReadRectDoubleXml(XmlElementHandle wrapper, DashRectDouble& rect);
void WriteRectDoubleXml(XmlElementHandle parent, const DashRectDouble& rect);
// dashboard_font; a missing element keeps the font.
void ReadFontXml(XmlElementHandle parent, DashboardFont& font);
void WriteFontXml(XmlElementHandle parent, const DashboardFont& font);
// dashboard_parameter; a missing element keeps the parameter.
void ReadParameterXml(XmlElementHandle parent, DashboardParameter& parameter);
void WriteParameterXml(XmlElementHandle parent, const DashboardParameter& parameter);
// dashboard_text_area; a missing element keeps the area; the cache is never touched.
void ReadTextAreaXml(XmlElementHandle parent, DashboardTextArea& area);
void WriteTextAreaXml(XmlElementHandle parent, const DashboardTextArea& area);

#endif
