/*
 * Builds the rows of a wxPropertyGrid page and reads them back by name. The appending functions
 * translate the label, wrap the value in a fitting property and hand it to the grid, where it
 * lands in the current category unless AppendPageRowIn names another. The reading functions look
 * the row up again and test what it holds before taking the value, so a missing row ends in a
 * fallback. A row has to be read with the function that matches the one that made it.
 */
#include "designer/pages/page_rows.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "designer/core/page_long_text.h"
#include "designer/properties/geometry_properties.h"
#include "designer/properties/image_property.h"
#include "designer/properties/list_properties.h"
#include "graphics/cairo_image.h"

namespace {

// Bytes that are not valid UTF-8 give an empty string, and the text ends at its first zero byte.
wxString PageRowsText(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// The grid owns the row from here on and deletes it itself.
void PageRowsAppend(wxPropertyGrid* grid, wxPGProperty* row) { grid->Append(row); }

// The variant of the named row, or a null one without the row.
wxVariant PageRowsValue(wxPropertyGrid* grid, const wxString& name) {
    // An unknown name gives a null pointer and so a null variant, whose type name matches none of
    // those the readers test for; they need no null check of their own.
    wxPGProperty* row = grid->GetPropertyByName(name);
    return row != nullptr ? row->GetValue() : wxVariant();
}

// The record a custom row holds, copied out.
template <typename Traits>
bool PageRowsReadRecord(wxPropertyGrid* grid, const wxString& name, typename Traits::Value& out) {
    const wxVariant value = PageRowsValue(grid, name);
    // Without a record of this Traits type out is left untouched, so callers can pass in a field
    // that already has its value.
    const typename Traits::Value* record = PropertyVariantData<Traits>::ValueOf(value);
    if (record == nullptr) return false;
    out = *record;
    return true;
}

}  // namespace

wxPGProperty* AppendPageCategory(wxPropertyGrid* grid, const char* english) {
    return AppendPageCategoryLabel(grid, wxGetTranslation(english));
}

wxPGProperty* AppendPageCategoryLabel(wxPropertyGrid* grid, const wxString& label) {
    // The label doubles as the name, which InsertPageCategory searches for. When a category of
    // that name exists, the grid deletes the new object and returns the existing one, so only the
    // returned pointer may be used.
    return grid->Append(new wxPropertyCategory(label, label));
}

wxPGProperty* InsertPageCategory(wxPropertyGrid* grid, const char* english,
                                 const char* beforeEnglish) {
    const wxString label = wxGetTranslation(english);
    // Categories are found by translated label, so the language must be the same as when the page
    // was built. With General and Style in the grid, inserting Layout before Style gives General,
    // Layout, Style.
    wxPGProperty* before = grid->GetPropertyByName(wxGetTranslation(beforeEnglish));
    auto* category = new wxPropertyCategory(label, label);
    if (before == nullptr || !before->IsCategory()) return grid->Append(category);
    return grid->Insert(before, category);
}

wxPGProperty* AppendPageRowIn(wxPropertyGrid* grid, wxPGProperty* category, wxPGProperty* row) {
    return grid->AppendIn(category, row);
}

wxPGProperty* MakeBoolRow(const char* label, const wxString& name, bool value) {
    return new wxBoolProperty(wxGetTranslation(label), name, value);
}

wxPGProperty* MakeDoubleRow(const char* label, const wxString& name, double value) {
    return new wxFloatProperty(wxGetTranslation(label), name, value);
}

void AppendBoolRow(wxPropertyGrid* grid, const char* label, const wxString& name, bool value) {
    PageRowsAppend(grid, MakeBoolRow(label, name, value));
}

void AppendTextRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                   const BaseString& value) {
    PageRowsAppend(grid, new wxStringProperty(wxGetTranslation(label), name, PageRowsText(value)));
}

void AppendPasswordRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                       const wxString& value) {
    PageRowsAppend(grid, new wxStringProperty(wxGetTranslation(label), name, value));
    // The attribute is set by name, so the row must already be in the grid.
    grid->SetPropertyAttribute(name, wxPG_STRING_PASSWORD, true);
}

void AppendLongTextRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                       const BaseString& value) {
    // The row holds the escaped form and ReadPageText does not undo it, so whoever reads this row
    // back has to unescape the text.
    PageRowsAppend(grid, new wxLongStringProperty(wxGetTranslation(label), name,
                                                  PageEscapeLongText(PageRowsText(value))));
}

void AppendIntRow(wxPropertyGrid* grid, const char* label, const wxString& name, int64_t value) {
    PageRowsAppend(grid,
                   new wxIntProperty(wxGetTranslation(label), name, static_cast<long>(value)));
}

void AppendDoubleRow(wxPropertyGrid* grid, const char* label, const wxString& name, double value) {
    PageRowsAppend(grid, MakeDoubleRow(label, name, value));
}

void AppendColorRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                    const RgbaColor& value) {
    // A wxColour made from three components is opaque, so the alpha is dropped here;
    // AppendColorAndOpacityRows carries it in a second row.
    PageRowsAppend(grid, new wxColourProperty(wxGetTranslation(label), name,
                                              wxColour(value.red, value.green, value.blue)));
}

void AppendColorAndOpacityRows(wxPropertyGrid* grid, const char* colorLabel,
                               const wxString& colorName, const char* opacityLabel,
                               const wxString& opacityName, const RgbaColor& value) {
    AppendColorRow(grid, colorLabel, colorName, value);
    AppendIntRow(grid, opacityLabel, opacityName, value.alpha);
}

void AppendPointRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                    const PGPoint& value) {
    PageRowsAppend(grid, new PGPointProperty(wxGetTranslation(label), name, value));
}

void AppendSizeRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                   const PGSize& value) {
    PageRowsAppend(grid, new PGSizeProperty(wxGetTranslation(label), name, value));
}

void AppendChoiceRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                     PageChoice which, int32_t value) {
    const PageChoiceTable& table = GetPageChoiceTable(which);
    // The value is turned into its label and the selection goes by that label, so enumeration
    // values need not match the entries' positions.
    AppendLabelChoiceRow(grid, label, name, table.GetLabels(), table.LabelOf(value));
}

void AppendLabelChoiceRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                          const wxArrayString& labels, const wxString& selected) {
    // Made from the labels alone, so the entries are numbered by position; the selection is
    // made by label.
    auto* row = new wxEnumProperty(wxGetTranslation(label), name, labels);
    PageRowsAppend(grid, row);
    // Index finds the first entry with that text: with the labels Left, Center and Right, Right
    // gives 2 and Top gives wxNOT_FOUND. An empty selection skips the search.
    const int index = selected.empty() ? wxNOT_FOUND : row->GetChoices().Index(selected);
    // The row starts on the first entry; no match must select nothing.
    if (index == wxNOT_FOUND) {
        row->SetValueToUnspecified();
    } else {
        row->SetChoiceSelection(index);
    }
}

void AppendStateIdRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                      const BaseString& value) {
    // The row starts with an empty text and receives the real one below as a string, since that
    // text may match no suggestion.
    auto* row = new wxEditEnumProperty(wxGetTranslation(label), name, PageStateIdSuggestions(),
                                       wxArrayInt(), wxString());
    PageRowsAppend(grid, row);
    row->SetValue(wxVariant(PageRowsText(value)));
}

void AppendPointListRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                        const wxArrayPGPoint& value) {
    PageRowsAppend(grid, new wxArrayPGPointProperty(wxGetTranslation(label), name, &value));
}

void AppendPathRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                   const ZandelPathStructArray& value) {
    PageRowsAppend(grid, new ZandelPathStructArrayProperty(wxGetTranslation(label), name, &value));
}

void AppendColorStopsRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                         const ZandelColorStopArray& value) {
    PageRowsAppend(grid, new ZandelColorStopArrayProperty(wxGetTranslation(label), name, &value));
}

void AppendUint32ListRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                         const PArrayUint32& value) {
    PageRowsAppend(grid, new PArrayUint32Property(wxGetTranslation(label), name, &value));
}

void AppendFloat64ListRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                          const PArrayFloat64& value) {
    PageRowsAppend(grid, new PArrayFloat64Property(wxGetTranslation(label), name, &value));
}

void AppendImageRow(wxPropertyGrid* grid, const char* label, const wxString& name,
                    const CairoImage& value) {
    // The conversion reorders the pixels it works on: a copy keeps the object's image as it is.
    CairoImage copy(value);
    PageRowsAppend(grid, new wxImageProperty(wxGetTranslation(label), name, copy.ToWxImage()));
}

bool ReadPageBool(wxPropertyGrid* grid, const wxString& name) {
    const wxVariant value = PageRowsValue(grid, name);
    // A null variant reports the type "null", so a missing or unspecified row reads as false
    // before GetBool is reached.
    return value.GetType() == "bool" && value.GetBool();
}

wxString ReadPageString(wxPropertyGrid* grid, const wxString& name) {
    wxPGProperty* row = grid->GetPropertyByName(name);
    if (row == nullptr || row->IsValueUnspecified()) return wxString();
    const wxVariant value = row->GetValue();
    // The text itself: a masked row's display text would be its mask.
    if (value.GetType() == "string") return value.GetString();
    // A choice row holds the number of its entry, which the grid turns into the label: with entry
    // 2 selected this returns the third label.
    return row->GetValueAsString(wxPG_FULL_VALUE);
}

BaseString ReadPageText(wxPropertyGrid* grid, const wxString& name) {
    return BaseString(ReadPageString(grid, name).utf8_str().data());
}

int64_t ReadPageInt(wxPropertyGrid* grid, const wxString& name) {
    const wxVariant value = PageRowsValue(grid, name);
    // An integer row holds a long, and a typed number too large for one becomes a wxLongLong, so
    // both types are accepted.
    if (value.GetType() == "long") return value.GetLong();
    if (value.GetType() == "longlong") return value.GetLongLong().GetValue();
    return 0;
}

double ReadPageDouble(wxPropertyGrid* grid, const wxString& name) {
    const wxVariant value = PageRowsValue(grid, name);
    return value.GetType() == "double" ? value.GetDouble() : 0.0;
}

int32_t ReadPageChoice(wxPropertyGrid* grid, const wxString& name, PageChoice which) {
    // The reverse of AppendChoiceRow: the row knows only entry positions, so the way back to the
    // enumeration's value leads through the label.
    return GetPageChoiceTable(which).ValueOf(ReadPageString(grid, name));
}

bool ReadPageColor(wxPropertyGrid* grid, const wxString& name, RgbaColor& color) {
    const wxVariant value = PageRowsValue(grid, name);
    if (value.GetType() != "wxColour") return false;
    wxColour colour;
    colour << value;
    // An invalid colour is turned down before the first component is written, so color changes in
    // all three parts or not at all.
    if (!colour.IsOk()) return false;
    color.red = colour.Red();
    color.green = colour.Green();
    color.blue = colour.Blue();
    return true;
}

RgbaColor ReadPageColorAndOpacity(wxPropertyGrid* grid, const wxString& colorName,
                                  const wxString& opacityName, RgbaColor color) {
    ReadPageColor(grid, colorName, color);
    // The mask wraps numbers outside 0 to 255 instead of clamping them: 256 becomes 0, 300 becomes
    // 44 and -1 becomes 255. A missing opacity row reads as 0 and so gives alpha 0.
    color.alpha = static_cast<uint8_t>(ReadPageInt(grid, opacityName) & 0xFF);
    return color;
}

bool ReadPagePoint(wxPropertyGrid* grid, const wxString& name, PGPoint& point) {
    return PageRowsReadRecord<PGPointTraits>(grid, name, point);
}

bool ReadPageSize(wxPropertyGrid* grid, const wxString& name, PGSize& size) {
    return PageRowsReadRecord<PGSizeTraits>(grid, name, size);
}

bool ReadPagePointList(wxPropertyGrid* grid, const wxString& name, wxArrayPGPoint& list) {
    return PageRowsReadRecord<wxArrayPGPointTraits>(grid, name, list);
}

bool ReadPagePath(wxPropertyGrid* grid, const wxString& name, ZandelPathStructArray& list) {
    return PageRowsReadRecord<ZandelPathStructArrayTraits>(grid, name, list);
}

bool ReadPageColorStops(wxPropertyGrid* grid, const wxString& name, ZandelColorStopArray& list) {
    return PageRowsReadRecord<ZandelColorStopArrayTraits>(grid, name, list);
}

bool ReadPageUint32List(wxPropertyGrid* grid, const wxString& name, PArrayUint32& list) {
    // The list is assigned as a whole, so its former entries are gone after a successful read.
    return PageRowsReadRecord<PArrayUint32Traits>(grid, name, list);
}

bool ReadPageFloat64List(wxPropertyGrid* grid, const wxString& name, PArrayFloat64& list) {
    return PageRowsReadRecord<PArrayFloat64Traits>(grid, name, list);
}

bool ReadPageImage(wxPropertyGrid* grid, const wxString& name, CairoImage& image) {
    const wxVariant value = PageRowsValue(grid, name);
    // False means that no image variant was found; a row with an empty picture still answers true
    // and replaces image.
    if (value.GetType() != "wxImage") return false;
    wxImage picture;
    picture << value;
    // No picture in the row is no picture in the object.
    image = CairoImage::CairoImageFromWx(picture);
    return true;
}

void SetPageString(wxPropertyGrid* grid, const wxString& name, const wxString& value) {
    // The lookup makes an unknown name do nothing; passed straight to the grid, it would trip the
    // grid's own name check in debug builds.
    if (grid->GetPropertyByName(name) != nullptr) grid->SetPropertyValue(name, value);
}
