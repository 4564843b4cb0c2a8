// The geometry rows of the designer's property pages: sizes, points, rectangles and 3-D
// vectors. Each row holds its value and one floating-point child per component ("X", "Y",
// "Width", "Height", "Z"); the row text joins the children's texts and typed row text is split
// into them, as the grid does for every property with children. The point and vector rows have
// a button that takes a point picked on the designer canvas.
#ifndef ORV_DESIGNER_PROPERTIES_GEOMETRY_PROPERTIES_H
#define ORV_DESIGNER_PROPERTIES_GEOMETRY_PROPERTIES_H

#include <wx/propgrid/property.h>
#include <wx/propgrid/props.h>

#include "designer/core/property_text.h"
#include "designer/properties/property_variant.h"

// The components of each geometry type, in row order, with their children's labels.
struct PGSizeComponents {
    static constexpr int kCount = 2;
    static constexpr double PGSize::*kMembers[kCount] = {&PGSize::width, &PGSize::height};
    static constexpr const char* kLabels[kCount] = {"X", "Y"};
};
struct PGPointComponents {
    static constexpr int kCount = 2;
    static constexpr double PGPoint::*kMembers[kCount] = {&PGPoint::x, &PGPoint::y};
    static constexpr const char* kLabels[kCount] = {"X", "Y"};
};
struct PGRectComponents {
    static constexpr int kCount = 4;
    static constexpr double PGRect::*kMembers[kCount] = {&PGRect::x, &PGRect::y, &PGRect::width,
                                                         &PGRect::height};
    static constexpr const char* kLabels[kCount] = {"X", "Y", "Width", "Height"};
};
struct wxVector3dComponents {
    static constexpr int kCount = 3;
    static constexpr double wxVector3d::*kMembers[kCount] = {&wxVector3d::x, &wxVector3d::y,
                                                             &wxVector3d::z};
    static constexpr const char* kLabels[kCount] = {"X", "Y", "Z"};
};

// What the four rows share. Base is the grid's property, or its dialog property for the rows
// with a button.
template <typename Traits, typename Components, typename Base>
class GeometryProperty : public CustomValueProperty<Traits, Base> {
public:
    using Value = typename Traits::Value;
    using VariantData = typename CustomValueProperty<Traits, Base>::VariantData;

    // The value takes the variant's record; a variant of another type leaves it.
    void OnSetValue() override;
    // Child i shows component i.
    void RefreshChildren() override;
    // The value with the child's number in the child's component; a child index outside the
    // components changes nothing.
    wxVariant ChildChanged(wxVariant& thisValue, int childIndex,
                           wxVariant& childValue) const override;

protected:
    GeometryProperty(const wxString& label, const wxString& name, const Value& value);
};

class PGSizeProperty : public GeometryProperty<PGSizeTraits, PGSizeComponents, wxPGProperty> {
    WX_PG_DECLARE_PROPERTY_CLASS(PGSizeProperty)
public:
    PGSizeProperty(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                   const PGSize& value = PGSize());
};

class PGRectProperty : public GeometryProperty<PGRectTraits, PGRectComponents, wxPGProperty> {
    WX_PG_DECLARE_PROPERTY_CLASS(PGRectProperty)
public:
    PGRectProperty(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                   const PGRect& value = PGRect());
};

// The button picks a point on the canvas, mapped into the coordinates in which the selected
// object's points are stored; a cancelled pick, or one that hits the held point, changes
// nothing.
class PGPointProperty
    : public GeometryProperty<PGPointTraits, PGPointComponents, wxEditorDialogProperty> {
    WX_PG_DECLARE_PROPERTY_CLASS(PGPointProperty)
public:
    PGPointProperty(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                    const PGPoint& value = PGPoint{0.0, 0.0});

protected:
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;
};

// The button takes the picked x and y as they come and keeps z; every pick is a change.
class wxVector3dProperty
    : public GeometryProperty<wxVector3dTraits, wxVector3dComponents, wxEditorDialogProperty> {
    WX_PG_DECLARE_PROPERTY_CLASS(wxVector3dProperty)
public:
    wxVector3dProperty(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                       const wxVector3d& value = wxVector3d());

protected:
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;
};

#endif
