/*
 * Implements property rows whose value is a small record of doubles, edited through child rows.
 * One template does the shared work, driven by a Components table that pairs a member with a label
 * for each child index. Setting the value fills value_, and RefreshChildren passes it down to the
 * children; an edited child comes back through ChildChanged as a new variant. The rows with a
 * button make the same kind of variant from a picked point.
 */
#include "designer/properties/geometry_properties.h"

#include <wx/intl.h>
#include <wx/propgrid/propgrid.h>

#include "designer/properties/property_pick.h"

template <typename Traits, typename Components, typename Base>
GeometryProperty<Traits, Components, Base>::GeometryProperty(const wxString& label,
                                                             const wxString& name,
                                                             const Value& value)
    : CustomValueProperty<Traits, Base>(label, name) {
    this->SetValue(VariantData::MakeVariant(value));
    // Children are added in table order, because RefreshChildren and ChildChanged use the child
    // index as the component index.
    for (int i = 0; i < Components::kCount; ++i) {
        this->AddPrivateChild(new wxFloatProperty(wxGetTranslation(Components::kLabels[i]),
                                                  wxPG_LABEL, value.*Components::kMembers[i]));
    }
}

template <typename Traits, typename Components, typename Base>
void GeometryProperty<Traits, Components, Base>::OnSetValue() {
    this->TakeVariantRecord();
}

template <typename Traits, typename Components, typename Base>
void GeometryProperty<Traits, Components, Base>::RefreshChildren() {
    // The constructor sets the value before it adds the children, so a refresh has to wait until
    // each component has its child.
    if (static_cast<int>(this->GetChildCount()) < Components::kCount) return;
    for (int i = 0; i < Components::kCount; ++i) {
        this->Item(i)->SetValue(this->value_.*Components::kMembers[i]);
    }
}

template <typename Traits, typename Components, typename Base>
wxVariant GeometryProperty<Traits, Components, Base>::ChildChanged(wxVariant& thisValue,
                                                                   int childIndex,
                                                                   wxVariant& childValue) const {
    // Starts from the value passed in and not from value_, so changes to several children add up:
    // from {1, 2}, child 0 set to 5 gives {5, 2}, then child 1 set to 6 gives {5, 6}.
    Value record = this->RecordOf(thisValue);
    double number = 0.0;
    // A child value that does not convert to a number leaves the record as it was.
    if (childIndex >= 0 && childIndex < Components::kCount && childValue.Convert(&number)) {
        record.*Components::kMembers[childIndex] = number;
    }
    return VariantData::MakeVariant(record);
}

// The template bodies are visible only in this .cpp, so a new geometry row needs its own
// instantiation here to link.
template class GeometryProperty<PGSizeTraits, PGSizeComponents, wxPGProperty>;
template class GeometryProperty<PGRectTraits, PGRectComponents, wxPGProperty>;
template class GeometryProperty<PGPointTraits, PGPointComponents, wxEditorDialogProperty>;
template class GeometryProperty<wxVector3dTraits, wxVector3dComponents, wxEditorDialogProperty>;

wxPG_IMPLEMENT_PROPERTY_CLASS(PGSizeProperty, wxPGProperty, TextCtrl);

PGSizeProperty::PGSizeProperty(const wxString& label, const wxString& name, const PGSize& value)
    : GeometryProperty(label, name, value) {}

wxPG_IMPLEMENT_PROPERTY_CLASS(PGRectProperty, wxPGProperty, TextCtrl);

PGRectProperty::PGRectProperty(const wxString& label, const wxString& name, const PGRect& value)
    : GeometryProperty(label, name, value) {}

wxPG_IMPLEMENT_PROPERTY_CLASS(PGPointProperty, wxEditorDialogProperty, TextCtrlAndButton);

PGPointProperty::PGPointProperty(const wxString& label, const wxString& name, const PGPoint& value)
    : GeometryProperty(label, name, value) {}

// value comes in as the grid's uncommitted value: the row text typed so far when it reads.
bool PGPointProperty::DisplayEditorDialog(wxPropertyGrid* /*grid*/, wxVariant& value) {
    PropertyPickSource* source = GetPropertyPickSource();
    PGPoint picked{0.0, 0.0};
    if (source == nullptr || !source->PickPoint(picked)) return false;
    const PGPoint point = PickedPointInObjectSpace(source->GetSelectedObject(), picked);
    // Compared after the mapping, since the held point is in object coordinates too; answering
    // true would report a change.
    if (PropertyValuesEqual(point, RecordOf(value))) return false;
    value = VariantData::MakeVariant(point);
    return true;
}

wxPG_IMPLEMENT_PROPERTY_CLASS(wxVector3dProperty, wxEditorDialogProperty, TextCtrlAndButton);

wxVector3dProperty::wxVector3dProperty(const wxString& label, const wxString& name,
                                       const wxVector3d& value)
    : GeometryProperty(label, name, value) {}

bool wxVector3dProperty::DisplayEditorDialog(wxPropertyGrid* /*grid*/, wxVariant& value) {
    PropertyPickSource* source = GetPropertyPickSource();
    PGPoint picked{0.0, 0.0};
    if (source == nullptr || !source->PickPoint(picked)) return false;
    // A pick has only x and y: picking {3, 4} with z at 7 gives {3, 4, 7}.
    const wxVector3d vector{picked.x, picked.y, RecordOf(value).z};
    value = VariantData::MakeVariant(vector);
    return true;
}
