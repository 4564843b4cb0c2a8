// The values of the designer's custom grid rows inside the grid's generic variant. Each value
// type has its traits (the value record, the type name the variant reports and the type's
// equality rule) and one variant-data class that holds its own copy of a value (lists deep).
// Images use the toolkit's own variant data, which shares the picture and compares equal only
// for the very same shared picture.
#ifndef ORV_DESIGNER_PROPERTIES_PROPERTY_VARIANT_H
#define ORV_DESIGNER_PROPERTIES_PROPERTY_VARIANT_H

#include <wx/propgrid/property.h>
#include <wx/variant.h>

#include "designer/core/property_text.h"
#include "designer/core/property_text_lists.h"

template <typename Traits>
class PropertyVariantData : public wxVariantData {
public:
    using Value = typename Traits::Value;

    explicit PropertyVariantData(const Value& value) : value_(value) {}

    wxString GetType() const override { return Traits::kTypeName; }
    // False for data of any other type.
    bool Eq(wxVariantData& other) const override {
        const auto* same = dynamic_cast<const PropertyVariantData*>(&other);
        return same != nullptr && Traits::Equal(value_, same->value_);
    }
    wxVariantData* Clone() const override { return new PropertyVariantData(value_); }
    const Value& GetValue() const { return value_; }

    // A variant holding a copy of the value.
    static wxVariant MakeVariant(const Value& value) {
        return wxVariant(new PropertyVariantData(value));
    }
    // The value the variant holds, or null for an empty variant or one of another type.
    static const Value* ValueOf(const wxVariant& variant) {
        const auto* data = dynamic_cast<const PropertyVariantData*>(variant.GetData());
        return data != nullptr ? &data->value_ : nullptr;
    }

private:
    const Value value_;
};

// A value type: its record, the type name its variants report, and its equality rule (the
// PropertyValuesEqual of the record).
template <typename Record, const char* TypeName>
struct PropertyValueTraits {
    using Value = Record;
    static constexpr const char* kTypeName = TypeName;
    static bool Equal(const Value& a, const Value& b) { return PropertyValuesEqual(a, b); }
};

inline constexpr char kPGSizeTypeName[] = "PGSize";
inline constexpr char kPGPointTypeName[] = "PGPoint";
inline constexpr char kPGRectTypeName[] = "PGRect";
inline constexpr char kVector3dTypeName[] = "wxVector3d";
inline constexpr char kPointListTypeName[] = "wxArrayPGPoint";
inline constexpr char kPathTypeName[] = "ZandelPathStructArray";
inline constexpr char kColorStopsTypeName[] = "ZandelColorStopArray";
inline constexpr char kUint32ListTypeName[] = "PArrayUint32";
inline constexpr char kFloat64ListTypeName[] = "PArrayFloat64";

using PGSizeTraits = PropertyValueTraits<PGSize, kPGSizeTypeName>;
using PGPointTraits = PropertyValueTraits<PGPoint, kPGPointTypeName>;
using PGRectTraits = PropertyValueTraits<PGRect, kPGRectTypeName>;
using wxVector3dTraits = PropertyValueTraits<wxVector3d, kVector3dTypeName>;
using wxArrayPGPointTraits = PropertyValueTraits<wxArrayPGPoint, kPointListTypeName>;
using ZandelPathStructArrayTraits = PropertyValueTraits<ZandelPathStructArray, kPathTypeName>;
using ZandelColorStopArrayTraits = PropertyValueTraits<ZandelColorStopArray, kColorStopsTypeName>;
using PArrayUint32Traits = PropertyValueTraits<PArrayUint32, kUint32ListTypeName>;
using PArrayFloat64Traits = PropertyValueTraits<PArrayFloat64, kFloat64ListTypeName>;

using wxVariantData_PGSize = PropertyVariantData<PGSizeTraits>;
using wxVariantData_PGPoint = PropertyVariantData<PGPointTraits>;
using wxVariantData_PGRect = PropertyVariantData<PGRectTraits>;
using wxVariantData_wxVector3d = PropertyVariantData<wxVector3dTraits>;
using wxVariantData_wxArrayPGPoint = PropertyVariantData<wxArrayPGPointTraits>;
using wxVariantData_ZandelPathStructArray = PropertyVariantData<ZandelPathStructArrayTraits>;
using wxVariantData_ZandelColorStopArray = PropertyVariantData<ZandelColorStopArrayTraits>;
using wxVariantData_PArrayUint32 = PropertyVariantData<PArrayUint32Traits>;
using wxVariantData_PArrayFloat64 = PropertyVariantData<PArrayFloat64Traits>;

// A typed text that a list row refused, carried from the row's parse to its validation, which
// hands the message to the grid's own display of a failed validation.
class PropertyRefusalData : public wxVariantData {
public:
    explicit PropertyRefusalData(const wxString& message) : message_(message) {}
    wxString GetType() const override { return "PropertyRefusal"; }
    bool Eq(wxVariantData& other) const override {
        const auto* same = dynamic_cast<const PropertyRefusalData*>(&other);
        return same != nullptr && same->message_ == message_;
    }
    wxVariantData* Clone() const override { return new PropertyRefusalData(message_); }
    const wxString& GetMessage() const { return message_; }

    // The refusal the variant carries, or null.
    static const PropertyRefusalData* Of(const wxVariant& variant) {
        return dynamic_cast<const PropertyRefusalData*>(variant.GetData());
    }

private:
    const wxString message_;
};

// A grid row that holds one value of its type beside the grid's variant. Base is the grid's
// property class the row derives from.
template <typename Traits, typename Base>
class CustomValueProperty : public Base {
public:
    using Value = typename Traits::Value;
    using VariantData = PropertyVariantData<Traits>;

    const Value& GetValueRecord() const { return value_; }

protected:
    using Base::Base;

    // The record the variant holds, or the row's own for a variant of another type.
    const Value& RecordOf(const wxVariant& variant) const {
        const Value* record = VariantData::ValueOf(variant);
        return record != nullptr ? *record : value_;
    }
    // After the grid set the variant: the row takes its record, or, for a variant of another
    // type, puts its own value back, so that nothing else ever becomes the value. True when
    // it took a record.
    bool TakeVariantRecord() {
        const Value* record = VariantData::ValueOf(this->m_value);
        if (record == nullptr) {
            this->m_value = VariantData::MakeVariant(value_);
            return false;
        }
        value_ = *record;
        return true;
    }

    Value value_{};
};

#endif
