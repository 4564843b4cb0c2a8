// The rows the property pages are made of, and the reading of a row back by its name. Every
// row gets its fixed name and its label translated now; a category's name is its translated
// label. A row that the reading cannot find (a grid that another object built) reads as false,
// 0, 0.0 or the empty text, and leaves a point, size, colour, list or image field as it was.
// GUI thread only.
#ifndef ORV_DESIGNER_PAGES_PAGE_ROWS_H
#define ORV_DESIGNER_PAGES_PAGE_ROWS_H

#include <wx/string.h>

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "designer/core/page_choices.h"
#include "designer/core/property_text.h"
#include "graphics/rgba_color.h"

class CairoImage;
class wxArrayString;
class wxPGProperty;
class wxPropertyGrid;

// Appends the category (reusing one of the same name) and makes it the current one.
wxPGProperty* AppendPageCategory(wxPropertyGrid* grid, const char* english);
wxPGProperty* AppendPageCategoryLabel(wxPropertyGrid* grid, const wxString& label);
// Inserts the category just before the category of the other label, or appends it when there
// is none; the rows appended through it with AppendPageRowIn land in it.
wxPGProperty* InsertPageCategory(wxPropertyGrid* grid, const char* english,
                                 const char* beforeEnglish);
// Appends the row in the category.
wxPGProperty* AppendPageRowIn(wxPropertyGrid* grid, wxPGProperty* category, wxPGProperty* row);

// Rows made for AppendPageRowIn.
wxPGProperty* MakeBoolRow(const char* label, const wxString& name, bool value);
wxPGProperty* MakeDoubleRow(const char* label, const wxString& name, double value);

// The rows, appended to the current category.
void AppendBoolRow(wxPropertyGrid* grid, const char* label, const wxString& name, bool value);
void AppendTextRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                   const BaseString& value);
// A text whose characters the grid masks.
void AppendPasswordRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                       const wxString& value);
// The one-line field with a button for a multi-line editor; it holds the text escaped.
void AppendLongTextRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                       const BaseString& value);
void AppendIntRow(wxPropertyGrid* grid, const char* label, const wxString& name, int64_t value);
void AppendDoubleRow(wxPropertyGrid* grid, const char* label, const wxString& name, double value);
// The colour's red, green and blue, opaque.
void AppendColorRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                    const RgbaColor& value);
// The colour row, then its alpha as an integer row.
void AppendColorAndOpacityRows(wxPropertyGrid* grid, const char* colorLabel,
                               const wxString& colorName, const char* opacityLabel,
                               const wxString& opacityName, const RgbaColor& value);
void AppendPointRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                    const PGPoint& value);
void AppendSizeRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                   const PGSize& value);
// The enumeration's labels with the value's label selected.
void AppendChoiceRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                     PageChoice which, int32_t value);
// The labels with the given one selected; a label not among them (an empty one included)
// selects none.
void AppendLabelChoiceRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                          const wxArrayString& labels, const wxString& selected);
// Free text with the state-id suggestions.
void AppendStateIdRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                      const BaseString& value);
void AppendPointListRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                        const wxArrayPGPoint& value);
void AppendPathRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                   const ZandelPathStructArray& value);
void AppendColorStopsRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                         const ZandelColorStopArray& value);
void AppendUint32ListRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                         const PArrayUint32& value);
void AppendFloat64ListRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                          const PArrayFloat64& value);
// The image shown as the toolkit's image; the object's own stays as it is.
void AppendImageRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                    const CairoImage& value);

// The rows read back. The readers with an out value replace it and answer true when the row
// is there.
bool ReadPageBool(wxPropertyGrid* grid, const wxString& name);
// A text or editable-choice row's text; a choice row's selected label.
wxString ReadPageString(wxPropertyGrid* grid, const wxString& name);
BaseString ReadPageText(wxPropertyGrid* grid, const wxString& name);
int64_t ReadPageInt(wxPropertyGrid* grid, const wxString& name);
double ReadPageDouble(wxPropertyGrid* grid, const wxString& name);
// The enumeration's value of the selected label.
int32_t ReadPageChoice(wxPropertyGrid* grid, const wxString& name, PageChoice which);
// Replaces red, green and blue; the alpha stays.
bool ReadPageColor(wxPropertyGrid* grid, const wxString& name, RgbaColor& color);
// The colour with both rows read back; the alpha keeps the low 8 bits of the opacity typed.
RgbaColor ReadPageColorAndOpacity(wxPropertyGrid* grid, const wxString& colorName,
                                  const wxString& opacityName, RgbaColor color);
bool ReadPagePoint(wxPropertyGrid* grid, const wxString& name, PGPoint& point);
bool ReadPageSize(wxPropertyGrid* grid, const wxString& name, PGSize& size);
bool ReadPagePointList(wxPropertyGrid* grid, const wxString& name, wxArrayPGPoint& list);
bool ReadPagePath(wxPropertyGrid* grid, const wxString& name, ZandelPathStructArray& list);
bool ReadPageColorStops(wxPropertyGrid* grid, const wxString& name, ZandelColorStopArray& list);
bool ReadPageUint32List(wxPropertyGrid* grid, const wxString& name, PArrayUint32& list);
bool ReadPageFloat64List(wxPropertyGrid* grid, const wxString& name, PArrayFloat64& list);
bool ReadPageImage(wxPropertyGrid* grid, const wxString& name, CairoImage& image);

// The point row read into the object through its setter; a missing row leaves the field.
template <typename Kind>
void ApplyPagePoint(wxPropertyGrid* grid, const wxString& name, Kind& object,
                    void (Kind::*set)(const ZandelPoint&)) {
    PGPoint point{};
    if (ReadPagePoint(grid, name, point)) (object.*set)(point);
}

// Sets a row's value without reporting a change.
void SetPageString(wxPropertyGrid* grid, const wxString& name, const wxString& value);

#endif
