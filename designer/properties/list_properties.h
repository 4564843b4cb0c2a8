// The list rows of the designer's property pages: point lists, paths, gradient colour stops
// and the plain number lists. Each row holds its own deep copy of the list and shows it as one
// line of text in its list's text form, which the user can also type into. Typed text equal to
// the held list is no change; a token the row cannot read is refused through the grid's own
// display of a failed validation, and the row keeps its value. The point, path and colour-stop
// rows have a button that opens their list editor dialog.
#ifndef ORV_DESIGNER_PROPERTIES_LIST_PROPERTIES_H
#define ORV_DESIGNER_PROPERTIES_LIST_PROPERTIES_H

#include <wx/propgrid/property.h>
#include <wx/propgrid/props.h>

#include <memory>

#include "designer/core/property_text_lists.h"
#include "designer/properties/property_list_editors.h"
#include "designer/properties/property_variant.h"

// The text form, parser and check of each list type, and for the rows with a button the
// editor they open.
struct PointListText {
    using Value = wxArrayPGPoint;
    static constexpr bool kHasPrecision = true;
    static void Build(wxString& target, const Value& list, int precision, bool removeZeros) {
        BuildPointListText(target, list, precision, removeZeros);
    }
    static bool Parse(const wxString& text, Value& list, wxString& refusal) {
        return ParsePointListText(text, list, refusal);
    }
    static bool Check(Value& /*list*/) { return false; }
    static constexpr const char* kCaption = "Point Editor";
    static std::unique_ptr<ListEditorDialog<Value>> Open(ListEditorFactory& factory,
                                                         const Value& list,
                                                         const ListEditorRequest& request) {
        return factory.MakePointEditor(list, request);
    }
};
struct PathText {
    using Value = ZandelPathStructArray;
    static constexpr bool kHasPrecision = true;
    static void Build(wxString& target, const Value& list, int precision, bool removeZeros) {
        BuildPathText(target, list, precision, removeZeros);
    }
    static bool Parse(const wxString& text, Value& list, wxString& refusal) {
        return ParsePathText(text, list, refusal);
    }
    // Keeps the items the drawing draws; true when it dropped anything.
    static bool Check(Value& list);
    static constexpr const char* kCaption = "Path Editor";
    static std::unique_ptr<ListEditorDialog<Value>> Open(ListEditorFactory& factory,
                                                         const Value& list,
                                                         const ListEditorRequest& request) {
        return factory.MakePathEditor(list, request);
    }
};
struct ColorStopText {
    using Value = ZandelColorStopArray;
    static constexpr bool kHasPrecision = true;
    static void Build(wxString& target, const Value& list, int precision, bool removeZeros) {
        BuildColorStopText(target, list, precision, removeZeros);
    }
    static bool Parse(const wxString& text, Value& list, wxString& refusal) {
        return ParseColorStopText(text, list, refusal);
    }
    static bool Check(Value& /*list*/) { return false; }
    static constexpr const char* kCaption = "Color Stop Editor";
    static std::unique_ptr<ListEditorDialog<Value>> Open(ListEditorFactory& factory,
                                                         const Value& list,
                                                         const ListEditorRequest& request) {
        return factory.MakeColorStopEditor(list, request);
    }
};
// The number lists never refuse a text and take no precision.
struct Uint32ListText {
    using Value = PArrayUint32;
    static constexpr bool kHasPrecision = false;
    static void Build(wxString& target, const Value& list, int, bool) {
        target = BuildUint32ListText(list);
    }
    static bool Parse(const wxString& text, Value& list, wxString&) {
        list = ParseUint32ListText(text);
        return true;
    }
    static bool Check(Value& /*list*/) { return false; }
};
struct Float64ListText {
    using Value = PArrayFloat64;
    static constexpr bool kHasPrecision = false;
    static void Build(wxString& target, const Value& list, int, bool) {
        target = BuildFloat64ListText(list);
    }
    static bool Parse(const wxString& text, Value& list, wxString&) {
        list = ParseFloat64ListText(text);
        return true;
    }
    static bool Check(Value& /*list*/) { return false; }
};

// What every list row shares. Base is the grid's property, or its dialog property for the rows
// with a button.
template <typename Traits, typename Text, typename Base>
class ListRowProperty : public CustomValueProperty<Traits, Base> {
public:
    using Value = typename Traits::Value;
    using VariantData = typename CustomValueProperty<Traits, Base>::VariantData;

    int GetPrecision() const { return precision_; }

    // The value takes a (checked) copy of the variant's list and the row text is rebuilt; a
    // variant of another type, or a refusal, leaves the value.
    void OnSetValue() override;
    // The full value: every number with six decimals. Otherwise the row text.
    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
    // False for a text that reads as the held list; a refusal for one the row cannot read.
    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;
    // Fails a refusal with its message.
    bool ValidateValue(wxVariant& value, wxPGValidationInfo& validationInfo) const override;
    // The grid's floating-point precision attribute sets the row's precision, where the list
    // has one; other attributes are the grid's.
    bool DoSetAttribute(const wxString& name, wxVariant& value) override;

protected:
    ListRowProperty(const wxString& label, const wxString& name, const Value* list);

private:
    wxString displayText_;
    int precision_ = -1;
};

// The rows with a button: it opens the list's editor dialog on the uncommitted value, and an
// OK with the dialog's modified flag set replaces the value with the dialog's list, compared
// with nothing.
template <typename Traits, typename Text>
class ListEditorProperty : public ListRowProperty<Traits, Text, wxEditorDialogProperty> {
protected:
    using ListRowProperty<Traits, Text, wxEditorDialogProperty>::ListRowProperty;
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;
};

class wxArrayPGPointProperty : public ListEditorProperty<wxArrayPGPointTraits, PointListText> {
    WX_PG_DECLARE_PROPERTY_CLASS(wxArrayPGPointProperty)
public:
    wxArrayPGPointProperty(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                           const wxArrayPGPoint* list = nullptr);
};

// Every list it takes keeps only the items the drawing draws (a document may hold others).
class ZandelPathStructArrayProperty
    : public ListEditorProperty<ZandelPathStructArrayTraits, PathText> {
    WX_PG_DECLARE_PROPERTY_CLASS(ZandelPathStructArrayProperty)
public:
    ZandelPathStructArrayProperty(const wxString& label = wxPG_LABEL,
                                  const wxString& name = wxPG_LABEL,
                                  const ZandelPathStructArray* list = nullptr);
};

class ZandelColorStopArrayProperty
    : public ListEditorProperty<ZandelColorStopArrayTraits, ColorStopText> {
    WX_PG_DECLARE_PROPERTY_CLASS(ZandelColorStopArrayProperty)
public:
    ZandelColorStopArrayProperty(const wxString& label = wxPG_LABEL,
                                 const wxString& name = wxPG_LABEL,
                                 const ZandelColorStopArray* list = nullptr);
};

class PArrayUint32Property
    : public ListRowProperty<PArrayUint32Traits, Uint32ListText, wxPGProperty> {
    WX_PG_DECLARE_PROPERTY_CLASS(PArrayUint32Property)
public:
    PArrayUint32Property(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                         const PArrayUint32* list = nullptr);
};

class PArrayFloat64Property
    : public ListRowProperty<PArrayFloat64Traits, Float64ListText, wxPGProperty> {
    WX_PG_DECLARE_PROPERTY_CLASS(PArrayFloat64Property)
public:
    PArrayFloat64Property(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                          const PArrayFloat64* list = nullptr);
};

#endif
