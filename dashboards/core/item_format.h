// The one checked formatter of the dashboard items: a format from a file reaches printf only
// when it holds no conversion ("%%" is a percent sign) or exactly one conversion
// %[flags][width][.precision]<type> for the argument given, width and precision at most 99;
// flags are "-+ #0". Otherwise "%g" (double), "%d" (integer) or the plain text is used.
#ifndef ORV_DASHBOARDS_CORE_ITEM_FORMAT_H
#define ORV_DASHBOARDS_CORE_ITEM_FORMAT_H

#include <cstdint>

#include <wx/string.h>

enum class ItemFormatArgument {
    Double,   // f, e, E, g, G
    Integer,  // d, i
    Text,     // s
};

bool IsItemFormatUsable(const wxString& format, ItemFormatArgument argument);
wxString FormatItemDouble(const wxString& format, double value);
wxString FormatItemInteger(const wxString& format, int32_t value);
wxString FormatItemText(const wxString& format, const wxString& text);

#endif
