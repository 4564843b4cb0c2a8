// The value records of the designer's custom grid properties and the plain rules their rows
// share: the number text of the list rows and list editors, the reading of typed numbers with
// the refusal messages, the tokens of typed lists, the equality of geometry values, the mapping
// of a canvas pick into the selected object's coordinates and the image file wildcard.
#ifndef ORV_DESIGNER_CORE_PROPERTY_TEXT_H
#define ORV_DESIGNER_CORE_PROPERTY_TEXT_H

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/arrays.h"
#include "vector/core/vector_lists.h"

class ZandelObject;

// Geometry values; every component is in the object model's coordinates and defaults to 0.
using PGPoint = ZandelPoint;  // x, y
struct PGSize {
    double width = 0.0;
    double height = 0.0;
};
struct PGRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};
struct wxVector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The list values: the object model's own owning lists, and the base library's number arrays.
using wxArrayPGPoint = ZandelPointList;
using ZandelPathStructArray = ZandelPathItemList;
using PArrayUint32 = IntArray;
using PArrayFloat64 = DoubleArray;

// Geometry equality: every component within two units in the last place.
bool PropertyValuesEqual(const PGPoint& a, const PGPoint& b);
bool PropertyValuesEqual(const PGSize& a, const PGSize& b);
bool PropertyValuesEqual(const PGRect& a, const PGRect& b);
bool PropertyValuesEqual(const wxVector3d& a, const wxVector3d& b);

// The number text: "%f" for a negative precision, else "%.<precision>f" (the built format is
// kept in, or taken from, a non-empty format cache when one is given). With removeZeros and a
// precision other than 0, trailing zeros go (never the first character) and then a trailing
// point. Precision -1 with removal: 1.5 -> 1.5, 2 -> 2, 1.2345678 -> 1.234568.
void FormatDoubleText(wxString& target, double value, int precision, bool removeZeros,
                      wxString* formatCache = nullptr);
wxString FormatDoubleText(double value, int precision, bool removeZeros);
// One double printed with the printf format in the C locale, whatever the process's is.
std::string PrintPropertyDouble(const char* format, double value);

// The tokens of a typed list: the text cut at any of the separator characters (runs of them
// give no empty token), each token stripped of white space at both ends. A token made only
// of white space comes back empty.
std::vector<wxString> SplitPropertyTokens(const wxString& text, const char* separators);

// A whole token as a floating-point number, read as strtod reads it in the C locale: false
// when anything follows the number, when it is out of range, or for an infinity or NaN.
bool ReadPropertyDouble(const wxString& token, double& value);
// A whole token as a decimal whole number (optional sign, digits) within 32 signed bits.
bool ReadPropertyInt32(const wxString& token, int32_t& value);
// The leading number of a token, 0 when it does not begin with one. A double that strtod
// reads as an infinity, a NaN or out of range also gives 0, so no list holds a value that
// cannot be drawn; a whole number is held to 32 signed bits.
double ReadLeadingDouble(const wxString& token);
int32_t ReadLeadingInt32(const wxString& token);

// The refusals of typed lists, translated, with the token in place of %s.
wxString NotFloatingPointMessage(
    const wxString& token);                        // "\"%s\" is not a floating-point number."
wxString NotNumberMessage(const wxString& token);  // "\"%s\" is not a number."

// A point picked on the canvas, in the coordinates in which the selected object's own points
// are stored: mapped through the inverse of the accumulated transform of the object's parent.
// Unchanged without a selected object, for an object without a parent, and when that
// transform cannot be inverted.
PGPoint PickedPointInObjectSpace(const ZandelObject* selected, const PGPoint& picked);

// The open-file wildcard of the image row, in GTK form, for the registered image formats'
// extensions (lower case, in registration order): "All Image Files" over every extension, one
// entry per format, then "All Files (*)|*". No format gives only the last entry.
wxString BuildImageWildcard(const std::vector<wxString>& extensions);

#endif
