/*
 * Checks how a vehicle record is saved to XML, loaded back, cleared and when its setters report a
 * modification. Two tables pair each field with its getter, setter and a sample value, and the
 * tests loop over them instead of naming the accessors. Most tests fill a record from the tables
 * first, so that a field which a load or clear fails to touch still holds its sample value and is
 * noticed.
 */
#include "session/core/vehicle_info_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

using sessiontest::ChildNames;
using sessiontest::ModifiedRecorder;
using sessiontest::OwnedElement;
using sessiontest::XmlDoc;

// The accessors are member pointers, called as (record.*f.get)(), which lets one loop reach every
// field. The name labels failures, but two tests also compare it with "type" and "vin", so
// renaming those rows changes what is expected of them.
struct TextField {
    const char* name;
    wxString (VehicleInfoData::*get)() const;
    void (VehicleInfoData::*set)(const wxString&);
    const char* value;  // UTF-8, non-ASCII in most
};

// Sample values must not be empty, or the checks for cleared fields would pass without any
// clearing. The markup characters, line break, double spaces and non-ASCII letters are there to be
// carried through the XML text unchanged.
const TextField kTextFields[] = {
    {"vin", &VehicleInfoData::GetVin, &VehicleInfoData::SetVin, "wba3a5c5xdf123456"},
    {"registration", &VehicleInfoData::GetRegistration, &VehicleInfoData::SetRegistration,
     "M-ÄÖ 123"},
    {"year", &VehicleInfoData::GetYear, &VehicleInfoData::SetYear, "2009"},
    {"make", &VehicleInfoData::GetMake, &VehicleInfoData::SetMake, "Škoda"},
    {"model", &VehicleInfoData::GetModel, &VehicleInfoData::SetModel, "Octavia <RS> & \"co\""},
    {"type", &VehicleInfoData::GetType, &VehicleInfoData::SetType, "Kombi"},
    {"engine", &VehicleInfoData::GetEngine, &VehicleInfoData::SetEngine, "2.0 TFSI"},
    {"transmission", &VehicleInfoData::GetTransmission, &VehicleInfoData::SetTransmission, "DSG ⚙"},
    {"vehicle notes", &VehicleInfoData::GetVehicleNotes, &VehicleInfoData::SetVehicleNotes,
     "line one\nline two  with  spaces"},
    {"owner name", &VehicleInfoData::GetOwnerName, &VehicleInfoData::SetOwnerName, "Jürgen Groß"},
    {"owner address", &VehicleInfoData::GetOwnerAddress, &VehicleInfoData::SetOwnerAddress,
     "Ελληνικά 5, Αθήνα"},
    {"owner phone", &VehicleInfoData::GetOwnerPhone, &VehicleInfoData::SetOwnerPhone, "+49 89 123"},
    {"owner fax", &VehicleInfoData::GetOwnerFax, &VehicleInfoData::SetOwnerFax, "日本 03"},
    {"owner e-mail", &VehicleInfoData::GetOwnerEmail, &VehicleInfoData::SetOwnerEmail,
     "jürgen@example.org"},
    {"owner notes", &VehicleInfoData::GetOwnerNotes, &VehicleInfoData::SetOwnerNotes,
     "🚗 emoji outside the BMP"},
};

struct NumberField {
    const char* name;
    int32_t (VehicleInfoData::*get)() const;
    void (VehicleInfoData::*set)(int32_t);
    int32_t value;
};

// Both values are nonzero for the same reason: zero is what a cleared number reads as.
const NumberField kNumberFields[] = {
    {"weight pounds", &VehicleInfoData::GetWeightPounds, &VehicleInfoData::SetWeightPounds, 3500},
    {"weight kilograms", &VehicleInfoData::GetWeightKilograms, &VehicleInfoData::SetWeightKilograms,
     1588},
};

void Fill(VehicleInfoData& record) {
    for (const TextField& f : kTextFields) (record.*f.set)(wxString::FromUTF8(f.value));
    for (const NumberField& f : kNumberFields) (record.*f.set)(f.value);
}

void ExpectCleared(const VehicleInfoData& record) {
    for (const TextField& f : kTextFields) EXPECT_TRUE((record.*f.get)().empty()) << f.name;
    for (const NumberField& f : kNumberFields) EXPECT_EQ((record.*f.get)(), 0) << f.name;
}

// Fifteen text fields and two numbers make seventeen, and leaving out the type gives the sixteen
// children. The order is that of the saved element, not of the tables: the weights stand between
// transmission and vehicle_notes.
TEST(VehicleInfoDataTest, SaveWritesSixteenChildrenInOrderWithoutTheType) {
    VehicleInfoData record;
    Fill(record);
    // SaveXml hands back an element that belongs to no document, so the test has to delete it.
    OwnedElement element(record.SaveXml());
    EXPECT_STREQ(XmlGetElementName(element.Get()), "vehicle_info_data");
    const std::vector<std::string> expected = {"vin",           "registration",  "vehicle_year",
                                               "vehicle_make",  "vehicle_model", "engine",
                                               "transmission",  "weight_pounds", "weight_kilograms",
                                               "vehicle_notes", "owner_name",    "owner_address",
                                               "owner_phone",   "owner_fax",     "owner_email",
                                               "owner_notes"};
    EXPECT_EQ(ChildNames(element.Get()), expected);
    EXPECT_STREQ(XmlGetChildText(element.Get(), "vehicle_make"), "Škoda");
    EXPECT_STREQ(XmlGetChildText(element.Get(), "weight_pounds"), "3500");
    EXPECT_STREQ(XmlGetChildText(element.Get(), "weight_kilograms"), "1588");
}

TEST(VehicleInfoDataTest, SaveAndLoadReproduceEveryFieldButTheType) {
    VehicleInfoData first;
    Fill(first);
    XmlDoc saved;
    XmlElementHandle root = XmlCreateRootElement(saved.Handle(), "configuration");
    // Once linked, the element belongs to the document's tree, so it is not wrapped in an
    // OwnedElement here.
    XmlLinkChildElement(root, first.SaveXml());
    auto reread = saved.Reparsed();

    VehicleInfoData second;
    // The saved element has no child for the type, so this text can disappear only if LoadXml
    // clears the record before reading.
    second.SetType("stale");
    second.LoadXml(XmlFindChildElement(reread->Root(), "vehicle_info_data"));
    for (const TextField& f : kTextFields) {
        wxString expected =
            std::string(f.name) == "type" ? wxString() : wxString::FromUTF8(f.value);
        EXPECT_EQ((second.*f.get)(), expected) << f.name;
    }
    for (const NumberField& f : kNumberFields) EXPECT_EQ((second.*f.get)(), f.value) << f.name;
}

// The rejected elements hold readable children on purpose: if the element name were not checked,
// or checked without regard to letter case, the vin would come back as X1 instead of empty.
TEST(VehicleInfoDataTest, NullOrWronglyNamedElementLeavesTheRecordCleared) {
    XmlDoc good("<vehicle_info_data><vin>X1</vin><weight_pounds>7</weight_pounds>"
                "</vehicle_info_data>");
    const struct {
        const char* name;
        const char* xml;  // null: no element
    } cases[] = {
        {"null element", nullptr},
        {"other name", "<vehicle_info><vin>X1</vin><weight_pounds>7</weight_pounds>"
                       "</vehicle_info>"},
        {"name in other letter case", "<Vehicle_Info_Data><vin>X1</vin></Vehicle_Info_Data>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleInfoData record;
        Fill(record);
        // For the null case the document is just a placeholder that parses; LoadXml gets a null
        // element.
        XmlDoc doc(c.xml != nullptr ? c.xml : "<unused/>");
        record.LoadXml(c.xml != nullptr ? doc.Root() : nullptr);
        ExpectCleared(record);
    }
}

TEST(VehicleInfoDataTest, MissingChildrenLoadAsEmptyAndZero) {
    XmlDoc doc("<vehicle_info_data><vin>X1</vin><weight_kilograms>900</weight_kilograms>"
               "</vehicle_info_data>");
    VehicleInfoData record;
    Fill(record);
    record.LoadXml(doc.Root());
    EXPECT_EQ(record.GetVin(), "X1");
    EXPECT_EQ(record.GetWeightKilograms(), 900);
    // The two weights are independent: 900 kilograms are not converted, and the 3500 pounds from
    // Fill are gone.
    EXPECT_EQ(record.GetWeightPounds(), 0);
    for (const TextField& f : kTextFields) {
        if (std::string(f.name) != "vin") {
            EXPECT_TRUE((record.*f.get)().empty()) << f.name;
        }
    }
}

// The record is shared by all rows and each field starts out empty, so the count per field runs 1,
// 1, 2, 3: first text, equal text, other letter case, longer text. The last step keeps "ABC" as a
// prefix, which a comparison over the shorter length would take for equal.
TEST(VehicleInfoDataTest, OnlyAChangedValueSetsTheModifiedFlag) {
    ModifiedRecorder recorder;
    VehicleInfoData record;
    for (const TextField& f : kTextFields) {
        SCOPED_TRACE(f.name);
        recorder.Restart();
        (record.*f.set)("Abc");
        EXPECT_EQ(recorder.Marked(), 1);
        (record.*f.set)("Abc");
        EXPECT_EQ(recorder.Marked(), 1) << "an equal text";
        (record.*f.set)("ABC");
        EXPECT_EQ(recorder.Marked(), 2) << "a text differing only in letter case";
        EXPECT_EQ((record.*f.get)(), "ABC");
        (record.*f.set)("ABCD");
        EXPECT_EQ(recorder.Marked(), 3) << "a longer text";
        EXPECT_EQ(recorder.Unmarked(), 0);
    }
    for (const NumberField& f : kNumberFields) {
        SCOPED_TRACE(f.name);
        recorder.Restart();
        (record.*f.set)(0);
        EXPECT_EQ(recorder.Marked(), 0) << "equal to the cleared value";
        (record.*f.set)(-5);
        (record.*f.set)(-5);
        // The first -5 replaces 0 and counts; the second equals the stored value and does not.
        // Negative weights are kept as given.
        EXPECT_EQ(recorder.Marked(), 1);
        EXPECT_EQ((record.*f.get)(), -5);
    }
}

TEST(VehicleInfoDataTest, ClearAndLoadNeverSetTheModifiedFlag) {
    VehicleInfoData record;
    Fill(record);
    OwnedElement element(record.SaveXml());
    // Created only after Fill, whose setters change every field and would otherwise be counted.
    ModifiedRecorder recorder;
    record.Clear();
    ExpectCleared(record);
    record.LoadXml(element.Get());
    EXPECT_EQ(record.GetOwnerName(), wxString::FromUTF8("Jürgen Groß"));
    // A null element takes the path that only clears, here on a record that has just been loaded
    // with values.
    record.LoadXml(nullptr);
    EXPECT_EQ(recorder.Marked(), 0);
    EXPECT_EQ(recorder.Unmarked(), 0);
}

}  // namespace
