/*
 * Checks the vehicle and owner records from the database columns to the finished HTML pages. The
 * conversion, description and page tests call free functions on fixed inputs and need no database.
 * The record tests share a fixture that opens a fleet file and adds two vehicles, so a write to
 * one row can be checked against the other. They write a values struct, read it back into a new
 * one and compare, then try keys without a row and a closed database. The page tests spell the
 * expected HTML out in full, so even a changed space in the markup fails them.
 */
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/core/vehicle_owner_records.h"
#include "lib/fleetdb/fleetdb.h"
#include "tests/session/core/fleet_file_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::FleetFile;

// Both directions drop the fraction instead of rounding: 2 lb is about 0.91 kg and gives 0, 3 lb
// is about 1.36 kg and gives 1. Converting there and back therefore loses weight, as 100 lb
// becomes 45 kg and then 99 lb.
TEST(VehicleWeightTest, ConversionsTruncateAndDoNotRoundTrip) {
    struct Case {
        uint32_t pounds;
        uint32_t kilograms;
    };
    // The last two rows take the signed and the unsigned 32-bit maximum. Even the largest pound
    // value gives 1948164396 kg, which still fits a signed 32-bit integer.
    const Case toKilograms[] = {{0, 0},
                                {1, 0},
                                {2, 0},
                                {3, 1},
                                {100, 45},
                                {3000, 1360},
                                {2147483647u, 974082197u},
                                {4294967295u, 1948164396u}};
    for (const Case& c : toKilograms)
        EXPECT_EQ(c.kilograms, PoundsToKilograms(c.pounds)) << c.pounds;

    // Signed, unlike the struct above, because a negative kilogram value is a case of its own: -5
    // gives 0 pounds.
    struct Back {
        int32_t kilograms;
        int32_t pounds;
    };
    const Back toPounds[] = {
        {0, 0},
        {45, 99},  // 100 lb gave 45 kg; 45 kg gives 99 lb
        {1, 2},
        {1360, 2998},
        {-5, 0},
        {974082197, 2147483645},
        {974082198, kMaxWeight},  // 2147483647.45: just the range's end
        {974082199, kMaxWeight},  // 2147483649.65: past it, held at the end
        {kMaxWeight, kMaxWeight},
    };
    for (const Back& c : toPounds)
        EXPECT_EQ(c.pounds, KilogramsToPounds(c.kilograms)) << c.kilograms;
}

// The separators are written whether or not their parts are filled: an owner alone is followed by
// the dash and four spaces. The one exception is the last case, where five empty parts give an
// empty string and not a lone dash.
TEST(VehicleDescriptionTest, OwnerDashYearMakeModelType) {
    struct Case {
        const char *owner, *year, *make, *model, *type;
        const char* expected;
    };
    const Case cases[] = {
        {"Ann Lee", "2004", "Tessla", "Vero", "Sedan", "Ann Lee - 2004 Tessla Vero Sedan"},
        {"", "2004", "", "", "", " - 2004   "},  // year only: the four empty parts stay
        {"Ann Lee", "", "", "", "", "Ann Lee -    "},
        {"", "", "", "", "Van", " -    Van"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The quotes in the failure message make leading and trailing spaces visible, which is
        // where several of these cases differ.
        EXPECT_EQ(c.expected,
                  DescribeVehicleForStatus(c.owner, c.year, c.make, c.model, c.type).ToStdString())
            << "'" << c.expected << "'";
    }
}

// Two vehicles with different values in each column, so a write that reached the wrong row, or
// both rows, would show. The members are destroyed in reverse order, so db_ goes before file_.
class VehicleRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file_.Open(db_));
        key_ = AddFleetVehicle(db_, {"1999", "Orla", "Comet", "Wagon", "Ben Ode", "VIN0001"});
        other_ = AddFleetVehicle(db_, {"2011", "Kade", "Ridge", "Pickup", "Cal Ray", "VIN0002"});
        // A negative key means that the vehicle was not added. The fatal checks stop the test
        // here, before -1 is used as if it were a row.
        ASSERT_GE(key_, 0);
        ASSERT_GE(other_, 0);
    }
    FleetFile file_;
    FleetDatabase db_;
    int32_t key_ = -1;
    int32_t other_ = -1;
};

TEST_F(VehicleRecordsTest, EveryVehicleColumnIsWrittenAndReadBack) {
    VehicleInfoValues values;
    // Written in lower case on purpose, to be compared with the upper-case form below.
    values.Vin = "1hgcm82633a004352";
    values.Year = "2003";
    values.Make = "Hondo";
    values.Model = "Acord";
    values.Type = "Coupe";
    values.Registration = "AB-123";
    values.Engine = "2.4 L I4";
    values.Transmission = "5-speed";
    values.WeightPounds = 3197;
    values.Notes = "Lowered\nNew exhaust";
    // A value that must not arrive: WriteVehicleInfo leaves the owner's name alone, so the read
    // below still finds "Ben Ode" from SetUp.
    values.OwnerName = "not written by the vehicle tab";
    ASSERT_EQ(kFleetOk, WriteVehicleInfo(db_, key_, values));

    const VehicleInfoValues back = ReadVehicleInfo(db_, key_);
    EXPECT_EQ("1HGCM82633A004352", back.Vin);  // the database stores VINs upper-cased
    EXPECT_EQ("2003", back.Year);
    EXPECT_EQ("Hondo", back.Make);
    EXPECT_EQ("Acord", back.Model);
    EXPECT_EQ("Coupe", back.Type);
    EXPECT_EQ("AB-123", back.Registration);
    EXPECT_EQ("2.4 L I4", back.Engine);
    EXPECT_EQ("5-speed", back.Transmission);
    EXPECT_EQ(3197u, back.WeightPounds);
    EXPECT_EQ("Lowered\nNew exhaust", back.Notes);
    EXPECT_EQ("Ben Ode", back.OwnerName);
    // The other vehicle is untouched.
    EXPECT_EQ("Kade", ReadVehicleInfo(db_, other_).Make);
}

// The counterpart for the owner's columns. The markup characters in the name and the line break in
// the address must come back unchanged, since escaping belongs to the page builders and not to
// storage.
TEST_F(VehicleRecordsTest, EveryOwnerColumnIsWrittenAndReadBack) {
    OwnerInfoValues values;
    values.Name = "Dee <Dot> & Co";
    values.Address = "1 Long Road\nFarville";
    values.Phone = "555-0101";
    values.Fax = "555-0102";
    values.Email = "dee@example.org";
    values.Notes = "Prefers mornings";
    ASSERT_EQ(kFleetOk, WriteOwnerInfo(db_, key_, values));

    const OwnerInfoValues back = ReadOwnerInfo(db_, key_);
    EXPECT_EQ(values.Name, back.Name);
    EXPECT_EQ(values.Address, back.Address);
    EXPECT_EQ(values.Phone, back.Phone);
    EXPECT_EQ(values.Fax, back.Fax);
    EXPECT_EQ(values.Email, back.Email);
    EXPECT_EQ(values.Notes, back.Notes);
    EXPECT_EQ("Cal Ray", ReadOwnerInfo(db_, other_).Name);
}

// A key that matches no row is reported as a failed update, while a read of such a key gives
// default values: empty texts and a weight of 0. A caller that must tell an empty record from a
// missing one cannot do so from the values alone.
TEST_F(VehicleRecordsTest, WritesWithoutARowOrDatabaseFailAndReadsGiveEmptyValues) {
    VehicleInfoValues vehicle;
    vehicle.Make = "Lost";
    OwnerInfoValues owner;
    owner.Name = "Lost";
    EXPECT_EQ(kFleetUpdateFailed, WriteVehicleInfo(db_, -1, vehicle));  // no vehicle selected
    EXPECT_EQ(kFleetUpdateFailed, WriteOwnerInfo(db_, -1, owner));
    EXPECT_EQ(kFleetUpdateFailed, WriteVehicleInfo(db_, other_ + 10, vehicle));  // no such row
    EXPECT_EQ(kFleetUpdateFailed, WriteOwnerInfo(db_, other_ + 10, owner));
    // The failed writes carried the make "Lost"; the first vehicle still has its own, so a bad key
    // changed nothing here.
    EXPECT_EQ("Orla", ReadVehicleInfo(db_, key_).Make);

    const VehicleInfoValues none = ReadVehicleInfo(db_, other_ + 10);
    EXPECT_TRUE(none.Vin.empty() && none.Make.empty() && none.Notes.empty());
    EXPECT_EQ(0u, none.WeightPounds);
    EXPECT_TRUE(ReadOwnerInfo(db_, -1).Name.empty());

    db_.Close();
    EXPECT_EQ(kFleetNotOpen, WriteVehicleInfo(db_, key_, vehicle));
    EXPECT_EQ(kFleetNotOpen, WriteOwnerInfo(db_, key_, owner));
    // With the database closed, key -1 gives kFleetNotOpen and no longer kFleetUpdateFailed: the
    // open check takes precedence over the key.
    EXPECT_EQ(kFleetNotOpen, WriteVehicleInfo(db_, -1, vehicle));
    EXPECT_TRUE(ReadVehicleInfo(db_, key_).Make.empty());
}

TEST(VehicleOwnerPagesTest, VehiclePageWithEscapedValuesAndTwoLineNotes) {
    VehicleInfoValues values;
    values.Vin = "VIN0001";
    values.Year = "1999";
    values.Make = "Orla & Sons";
    values.Model = "<Comet>";
    values.Type = "Wagon";
    // An empty value keeps its row; the cell then holds just the leading &nbsp;.
    values.Registration = "";
    values.Engine = "V6";
    values.Transmission = "Auto";
    values.WeightPounds = 100;
    values.Notes = "first line\nsecond <line>";
    const std::string cell = "    <td width=\"70%\" valign=middle align=left>&nbsp;";
    // Builds one table row in the page's exact spacing. The value is inserted as given, so the
    // expected texts below must already be escaped.
    auto row = [&](const std::string& label, const std::string& value) {
        return "   <tr>    <td width=\"30%\" valign=middle align=right><b>" + label + "</b></td>" +
               cell + value + "    </td>   </tr>";
    };
    // The weight row shows both units from the one stored value, 100 lb and the truncated 45 kg.
    // In the notes the line break becomes <br>&nbsp;, which indents the second line like the
    // first.
    const std::string expected =
        "<html> <head> <title></title> </head> <body>"
        "  <h3><u>Vehicle&nbsp;Info</u></h3><br>  <br>  <font face=Verdana>"
        "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">" +
        row("VIN", "VIN0001") + row("Year", "1999") + row("Make", "Orla &amp; Sons") +
        row("Model", "&lt;Comet&gt;") + row("Type", "Wagon") + row("Registration", "") +
        row("Engine", "V6") + row("Transmission", "Auto") +
        row("Weight", "Pounds: 100 Kilograms: 45") +
        row("Notes", "first line<br>&nbsp;second &lt;line&gt;") +
        "  </table>  </font> </body></html>";
    EXPECT_EQ(expected, BuildVehicleInfoPageHtml(values).ToStdString());
}

TEST(VehicleOwnerPagesTest, OwnerPageWithEscapedValuesAndTwoLineAddressAndNotes) {
    OwnerInfoValues values;
    values.Name = "Dee <Dot>";
    values.Address = "1 Long Road\nFarville";
    values.Phone = "555-0101";
    values.Fax = "";
    values.Email = "a&b@example.org";
    values.Notes = "gate code 12\nring twice";
    const std::string cell = "    <td width=\"70%\" valign=middle align=left>&nbsp;";
    auto row = [&](const std::string& label, const std::string& value) {
        return "   <tr>    <td width=\"30%\" valign=middle align=right><b>" + label + "</b></td>" +
               cell + value + "    </td>   </tr>";
    };
    // The closing part differs from the vehicle page: here a <br> stands between the font's end
    // and the body's end.
    const std::string expected =
        "<html> <head> <title></title> </head> <body>"
        "  <h3><u>Owner&nbsp;Info</u></h3><br>  <br>  <font face=Verdana>"
        "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">" +
        row("Name", "Dee &lt;Dot&gt;") + row("Address", "1 Long Road<br>&nbsp;Farville") +
        row("Phone", "555-0101") + row("Fax", "") + row("Email", "a&amp;b@example.org") +
        row("Notes", "gate code 12<br>&nbsp;ring twice") +
        "  </table>  </font>  <br> </body></html>";
    EXPECT_EQ(expected, BuildOwnerInfoPageHtml(values).ToStdString());
}

TEST(VehicleOwnerPagesTest, EscapingComesBeforeTheLineBreaks) {
    // A break written by the page itself is not escaped; one typed as text is.
    EXPECT_EQ("a<br>&nbsp;&lt;br&gt;", PageCellText("a\n<br>", true).ToStdString());
    // With false the line break stays a plain newline, but the text is still escaped. Were breaks
    // inserted before escaping, the true case above would show its own <br> as text.
    EXPECT_EQ("a\n&lt;br&gt;", PageCellText("a\n<br>", false).ToStdString());
}

}  // namespace
