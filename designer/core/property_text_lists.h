// The text forms of the designer's list rows, their parsers and their equality rules: point
// lists, paths, gradient colour stops and the plain number lists. Items of a list text are
// joined by two blanks; numbers are written by FormatDoubleText with the row's precision.
//
// A parser answers true with the new list, or false with the translated refusal naming the
// token it could not read (the list is then left as it was).
#ifndef ORV_DESIGNER_CORE_PROPERTY_TEXT_LISTS_H
#define ORV_DESIGNER_CORE_PROPERTY_TEXT_LISTS_H

#include <wx/string.h>

#include <cstdint>

#include "designer/core/property_text.h"

// Point lists: "[10, 20]  [30.5, 40]". Typed text is cut at "[", "]", "," and blank and read
// in pairs; a missing y is 0. Equal: same count, x and y within two units in the last place.
void BuildPointListText(wxString& target, const wxArrayPGPoint& list, int precision,
                        bool removeZeros);
bool ParsePointListText(const wxString& text, wxArrayPGPoint& list, wxString& refusal);
bool PropertyValuesEqual(const wxArrayPGPoint& a, const wxArrayPGPoint& b);

// The items the drawing draws, as the path rows hold them: items of an unknown kind and items
// short of their kind's points are left out, extra points are dropped. A document may hold
// such items, since the file reader keeps them as found.
ZandelPathStructArray DrawnPathItems(const ZandelPathStructArray& list);

// Paths: "move_to(10, 20);  curve_to(40, 20, 50, 30, 50, 40);  close_path();". Items that do
// not draw are not written. Typed text is cut at "(", ")", ",", ";" and blank; keywords match
// without regard to case; coordinates that run out keep 0, or in a curve's later points the
// coordinate of the point before; a token that is neither a keyword nor read as a coordinate
// is passed over. Equal: same count, and item by item the same kind, the same number of
// points and the points within two units in the last place.
void BuildPathText(wxString& target, const ZandelPathStructArray& list, int precision,
                   bool removeZeros);
bool ParsePathText(const wxString& text, ZandelPathStructArray& list, wxString& refusal);
bool PropertyValuesEqual(const ZandelPathStructArray& a, const ZandelPathStructArray& b);

// Colour stops: "[0, (255, 0, 0), 255]  [1, (0, 0, 255), 128]" (offset, red, green, blue,
// opacity). Typed text is cut at "[", "]", "(", ")", "," and blank and read five at a time;
// missing values keep offset 0 and opaque black; colour numbers keep their low eight bits.
// Equal: same count, offsets exactly equal and the same four colour bytes.
void BuildColorStopText(wxString& target, const ZandelColorStopArray& list, int precision,
                        bool removeZeros);
bool ParseColorStopText(const wxString& text, ZandelColorStopArray& list, wxString& refusal);
bool PropertyValuesEqual(const ZandelColorStopArray& a, const ZandelColorStopArray& b);

// Number lists: the values joined by "," ("%d" and "%g"). Typed text is cut at "," and blank;
// every token that is not empty gives its leading number, 0 when it has none, so a text is
// never refused. Equal: same count and values exactly equal.
wxString BuildUint32ListText(const PArrayUint32& list);
PArrayUint32 ParseUint32ListText(const wxString& text);
bool PropertyValuesEqual(const PArrayUint32& a, const PArrayUint32& b);
wxString BuildFloat64ListText(const PArrayFloat64& list);
PArrayFloat64 ParseFloat64ListText(const wxString& text);
bool PropertyValuesEqual(const PArrayFloat64& a, const PArrayFloat64& b);

#endif
