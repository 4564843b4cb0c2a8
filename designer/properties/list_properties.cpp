/*
 * Implements the shared behaviour of the list rows as templates and instantiates them for the
 * concrete list types. Typed text becomes a new variant in StringToValue, passes or fails in
 * ValidateValue, and reaches the row in OnSetValue, which copies the list into value_ and rebuilds
 * displayText_. The button's dialog hands its list back in the same kind of variant. The members
 * value_, m_value and displayText_ must stay in step, because ValueToString returns the cached
 * text for the variant the row holds.
 */
#include "designer/properties/list_properties.h"

#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/propgrid/propgrid.h>

#include <utility>

namespace {

// The window id and size every list editor dialog is made with.
constexpr int kListPropertyEditorId = 10013;
const wxSize kListPropertyEditorSize(400, 300);

}  // namespace

// Filters into a second list and compares, so an unchanged list is left alone. With three items of
// which two are drawn, the list shrinks to two and the result is true.
bool PathText::Check(Value& list) {
    Value drawn = DrawnPathItems(list);
    if (PropertyValuesEqual(drawn, list)) return false;
    list = std::move(drawn);
    return true;
}

template <typename Traits, typename Text, typename Base>
ListRowProperty<Traits, Text, Base>::ListRowProperty(const wxString& label, const wxString& name,
                                                     const Value* list)
    : CustomValueProperty<Traits, Base>(label, name) {
    // A null list starts the row with an empty one. Going through SetValue lets OnSetValue check
    // the list and build the first row text.
    this->SetValue(VariantData::MakeVariant(list != nullptr ? *list : Value()));
}

template <typename Traits, typename Text, typename Base>
void ListRowProperty<Traits, Text, Base>::OnSetValue() {
    // The check runs only on a record just taken; otherwise TakeVariantRecord has already put the
    // old value back. When the check drops items, the variant is remade from value_, or the grid
    // would keep the unfiltered list.
    if (this->TakeVariantRecord() && Text::Check(this->value_)) {
        this->m_value = VariantData::MakeVariant(this->value_);
    }
    Text::Build(displayText_, this->value_, precision_, true);
}

template <typename Traits, typename Text, typename Base>
wxString ListRowProperty<Traits, Text, Base>::ValueToString(wxVariant& value, int argFlags) const {
    wxString text;
    if ((argFlags & wxPG_FULL_VALUE) != 0) {
        Text::Build(text, this->RecordOf(value), -1, false);
        return text;
    }
    // Compares data pointers, not lists: the cached text belongs to exactly the data the row
    // holds. Another variant, such as an uncommitted one, gets text built from its own list.
    if (value.GetData() == this->m_value.GetData()) return displayText_;
    Text::Build(text, this->RecordOf(value), precision_, true);
    return text;
}

template <typename Traits, typename Text, typename Base>
bool ListRowProperty<Traits, Text, Base>::StringToValue(wxVariant& variant, const wxString& text,
                                                        int /*argFlags*/) const {
    Value typed;
    wxString refusal;
    // A refusal is returned as a changed value, since false would mean "no change" and the message
    // would never reach ValidateValue. OnSetValue would not accept it either, as it is not this
    // row's variant type.
    if (!Text::Parse(text, typed, refusal)) {
        variant = wxVariant(new PropertyRefusalData(refusal));
        return true;
    }
    // Compares with the list in the variant passed in, which may differ from value_; RecordOf
    // falls back to value_ only for another type.
    if (Traits::Equal(typed, this->RecordOf(variant))) return false;
    variant = VariantData::MakeVariant(typed);
    return true;
}

template <typename Traits, typename Text, typename Base>
bool ListRowProperty<Traits, Text, Base>::ValidateValue(wxVariant& value,
                                                        wxPGValidationInfo& validationInfo) const {
    const PropertyRefusalData* refusal = PropertyRefusalData::Of(value);
    if (refusal == nullptr) return true;
    validationInfo.SetFailureMessage(refusal->GetMessage());
    return false;
}

template <typename Traits, typename Text, typename Base>
bool ListRowProperty<Traits, Text, Base>::DoSetAttribute(const wxString& name, wxVariant& value) {
    if (Text::kHasPrecision && name == wxPG_FLOAT_PRECISION) {
        precision_ = static_cast<int>(value.GetLong());
        // The list is unchanged, but the cached text was built with the old precision.
        Text::Build(displayText_, this->value_, precision_, true);
        return true;
    }
    return Base::DoSetAttribute(name, value);
}

template <typename Traits, typename Text>
bool ListEditorProperty<Traits, Text>::DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) {
    ListEditorRequest request;
    request.parent = grid;
    request.id = kListPropertyEditorId;
    request.caption = wxGetTranslation(Text::kCaption);
    request.position = wxDefaultPosition;
    request.size = kListPropertyEditorSize;
    request.style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;
    std::unique_ptr<ListEditorDialog<typename Traits::Value>> dialog =
        Text::Open(GetListEditorFactory(), this->RecordOf(value), request);
    dialog->MoveTo(grid->GetGoodEditorDialogPosition(this, dialog->DialogSize()));
    // Order matters: the modified flag is read only after the dialog ended with OK. Either failure
    // leaves the variant untouched.
    if (dialog->RunModal() != wxID_OK || !dialog->IsModified()) return false;
    // Copies the list into the variant while the dialog, which owns it, still exists.
    value = ListEditorProperty::VariantData::MakeVariant(dialog->GetEditedList());
    return true;
}

// The template bodies are visible only in this file, so a new list type needs its own
// instantiation here to link.
template class ListRowProperty<wxArrayPGPointTraits, PointListText, wxEditorDialogProperty>;
template class ListRowProperty<ZandelPathStructArrayTraits, PathText, wxEditorDialogProperty>;
template class ListRowProperty<ZandelColorStopArrayTraits, ColorStopText, wxEditorDialogProperty>;
template class ListRowProperty<PArrayUint32Traits, Uint32ListText, wxPGProperty>;
template class ListRowProperty<PArrayFloat64Traits, Float64ListText, wxPGProperty>;
// Only lists whose text type has kCaption and Open can be instantiated here; the number lists have
// neither.
template class ListEditorProperty<wxArrayPGPointTraits, PointListText>;
template class ListEditorProperty<ZandelPathStructArrayTraits, PathText>;
template class ListEditorProperty<ZandelColorStopArrayTraits, ColorStopText>;

wxPG_IMPLEMENT_PROPERTY_CLASS(wxArrayPGPointProperty, wxEditorDialogProperty, TextCtrlAndButton);

wxArrayPGPointProperty::wxArrayPGPointProperty(const wxString& label, const wxString& name,
                                               const wxArrayPGPoint* list)
    : ListEditorProperty(label, name, list) {}

wxPG_IMPLEMENT_PROPERTY_CLASS(ZandelPathStructArrayProperty, wxEditorDialogProperty,
                              TextCtrlAndButton);

ZandelPathStructArrayProperty::ZandelPathStructArrayProperty(const wxString& label,
                                                             const wxString& name,
                                                             const ZandelPathStructArray* list)
    : ListEditorProperty(label, name, list) {}

wxPG_IMPLEMENT_PROPERTY_CLASS(ZandelColorStopArrayProperty, wxEditorDialogProperty,
                              TextCtrlAndButton);

ZandelColorStopArrayProperty::ZandelColorStopArrayProperty(const wxString& label,
                                                           const wxString& name,
                                                           const ZandelColorStopArray* list)
    : ListEditorProperty(label, name, list) {}

// Plain TextCtrl, without the button, because the number lists have no editor dialog.
wxPG_IMPLEMENT_PROPERTY_CLASS(PArrayUint32Property, wxPGProperty, TextCtrl);

PArrayUint32Property::PArrayUint32Property(const wxString& label, const wxString& name,
                                           const PArrayUint32* list)
    : ListRowProperty(label, name, list) {}

wxPG_IMPLEMENT_PROPERTY_CLASS(PArrayFloat64Property, wxPGProperty, TextCtrl);

PArrayFloat64Property::PArrayFloat64Property(const wxString& label, const wxString& name,
                                             const PArrayFloat64* list)
    : ListRowProperty(label, name, list) {}
