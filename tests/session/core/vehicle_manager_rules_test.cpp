// The vehicle manager's rules over a real fleet database file: the last-diagnosis text, the
// description, the info line, the connection settings, the settings form's writes and the
// VIN check's decision table with scripted answers.
#include "session/core/vehicle_manager_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/session/core/fleet_file_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::FleetFile;
using sessiontest::FleetVehicle;
using sessiontest::StoredDefaultSystem;
using sessiontest::StoredVin;

// This is the upper-case form in which the database stores the VIN. Tests pass lower-case or
// padded variants of it and compare the stored result with this text.
const char kVin[] = "1HGCM82633A004352";
const char kOtherVin[] = "JH4KA7561PC008269";

class VehicleRulesTest : public testing::Test {
protected:
    // A failed open ends SetUp with a fatal failure, and the test body then does not run, so tests
    // can take an open database for granted.
    void SetUp() override { ASSERT_TRUE(file_.Open(db_)); }

    // Members are destroyed in reverse order, so the database goes before the file object it was
    // opened from. Keep this order of declaration.
    FleetFile file_;
    FleetDatabase db_;
};

// Sets TZ for the scope of the test and restores it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // The value is copied because the setenv call below may overwrite or free the text that
        // getenv returned.
        if (had_) old_ = old;
        setenv("TZ", zone, 1);
        // The C library caches the zone rules; tzset makes it read the changed TZ, so later
        // local-time conversions use the new zone.
        tzset();
    }
    ~ScopedTimeZone() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            // An absent TZ has to be removed again. Setting it to an empty text would select UTC
            // instead of the system's own zone.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

TEST_F(VehicleRulesTest, LastDiagnosticTimeIsNeverOrTheLocalTimeOnATwelveHourClock) {
    ScopedTimeZone utc("UTC");
    const int32_t key = AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX"});
    ASSERT_GE(key, 0);
    struct Case {
        uint64_t ms;
        const char* text;
    };
    // A stored 0 reads as no diagnosis. 1700000000000 ms is 22:13:20 UTC on Nov 14 2023, shown as
    // 10:13 PM with the seconds dropped. Twelve hours more moves the day to the 15th and the
    // suffix to AM. The last case is 23:59:59, which must not round up into 2024.
    const Case cases[] = {
        {0, "Never"},
        {1700000000000ULL, "Nov 14 2023 10:13 PM"},
        {1700000000000ULL + 12 * 3600 * 1000ULL, "Nov 15 2023 10:13 AM"},
        {1704067199000ULL, "Dec 31 2023 11:59 PM"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(kFleetOk, db_.SetLastDiagnosticTime(key, c.ms));
        EXPECT_EQ(c.text, FormatLastDiagnosticTime(db_, key).utf8_string()) << c.ms;
    }
    // Without a row, or without an open database, nothing can be read: "Never".
    EXPECT_EQ("Never", FormatLastDiagnosticTime(db_, key + 1).utf8_string());
    EXPECT_EQ("Never", FormatLastDiagnosticTime(db_, kNoVehicleKey).utf8_string());
    // The row still exists in the file, so this separates a closed database from a missing row;
    // both give the same text.
    db_.Close();
    EXPECT_EQ("Never", FormatLastDiagnosticTime(db_, key).utf8_string());
}

TEST_F(VehicleRulesTest, LastDiagnosticTimeFollowsTheLocalTimeZone) {
    // EST5 means five hours behind UTC with no summer time, so 22:13 UTC becomes 17:13 local,
    // written as 05:13 PM with a leading zero. The rule is spelled out in the text, so no zone
    // database is needed.
    ScopedTimeZone zone("EST5");
    const int32_t key = AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX"});
    ASSERT_EQ(kFleetOk, db_.SetLastDiagnosticTime(key, 1700000000000ULL));
    EXPECT_EQ("Nov 14 2023 05:13 PM", FormatLastDiagnosticTime(db_, key).utf8_string());
}

TEST_F(VehicleRulesTest, DescriptionKeepsTheParenthesesAndNamesAnInvalidVehicle) {
    const int32_t plain = AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX"});
    const int32_t owned = AddFleetVehicle(db_, {"1999", "Marlin", "Tern", "GT 2.0", "O'Brien"});
    // The owner is empty for this row, yet the pair of parentheses stays. The info line tested
    // below drops them instead, so the two formats cannot share this part.
    EXPECT_EQ("2004 Kestrel Sable LX ()", DescribeVehicle(db_, plain).utf8_string());
    EXPECT_EQ("1999 Marlin Tern GT 2.0 (O'Brien)", DescribeVehicle(db_, owned).utf8_string());
    // owned is the last key added, so the next number has no row. A missing row, the no-vehicle
    // key and a closed database all give the same text.
    EXPECT_EQ("Invalid Vehicle", DescribeVehicle(db_, owned + 1).utf8_string());
    EXPECT_EQ("Invalid Vehicle", DescribeVehicle(db_, kNoVehicleKey).utf8_string());
    db_.Close();
    EXPECT_EQ("Invalid Vehicle", DescribeVehicle(db_, plain).utf8_string());
}

// The line is built from plain strings, so no fixture or database is involved. Owner and VIN are
// varied independently: each one brings its own brackets and leading space, and an empty one
// leaves neither behind.
TEST(VehicleInfoLine, OwnerAndVinFollowTheTypeOnlyWhenGiven) {
    struct Case {
        const char* owner;
        const char* vin;
        const char* line;
    };
    const Case cases[] = {
        {"", "", "Selected vehicle: 2004 Kestrel Sable LX"},
        {"O'Brien", "", "Selected vehicle: 2004 Kestrel Sable LX (O'Brien)"},
        {"", kVin, "Selected vehicle: 2004 Kestrel Sable LX [1HGCM82633A004352]"},
        {"O'Brien", kVin, "Selected vehicle: 2004 Kestrel Sable LX (O'Brien) [1HGCM82633A004352]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line,
                  FormatSelectedVehicleLine("2004", "Kestrel", "Sable", "LX", c.owner, c.vin)
                      .utf8_string());
    }
}

TEST_F(VehicleRulesTest, ConnectionSettingsComeFromTheRowOrStayAtTheDefaults) {
    const int32_t key = AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX"});
    const VehicleConnectionSettings fresh = ReadVehicleConnectionSettings(db_, key);
    EXPECT_EQ(3000u, fresh.isoKwpKeepAliveInterval);
    EXPECT_EQ(200u, fresh.obdiiResponseTimeout);
    EXPECT_EQ(0u, fresh.primaryEcuAddress);
    EXPECT_FALSE(fresh.disableMode09Support);

    // Every value written here differs from its default, so reading it back shows that it came
    // from the row and not from the fallback.
    ASSERT_EQ(kFleetOk, db_.SetIsoKwpKeepaliveInterval(key, 4500));
    ASSERT_EQ(kFleetOk, db_.SetObdiiResponseTimeout(key, 350));
    ASSERT_EQ(kFleetOk, db_.SetPrimaryEcuAddress(key, 0x7E8));
    ASSERT_EQ(kFleetOk, db_.SetDisableMode09Support(key, true));
    const VehicleConnectionSettings stored = ReadVehicleConnectionSettings(db_, key);
    EXPECT_EQ(4500u, stored.isoKwpKeepAliveInterval);
    EXPECT_EQ(350u, stored.obdiiResponseTimeout);
    EXPECT_EQ(0x7E8u, stored.primaryEcuAddress);
    EXPECT_TRUE(stored.disableMode09Support);

    // Neither key has a row. The reader reports no error for that; the caller just gets the same
    // defaults as for a fresh row.
    for (int32_t missing : {key + 1, kNoVehicleKey}) {
        const VehicleConnectionSettings none = ReadVehicleConnectionSettings(db_, missing);
        EXPECT_EQ(3000u, none.isoKwpKeepAliveInterval);
        EXPECT_EQ(200u, none.obdiiResponseTimeout);
        EXPECT_EQ(0u, none.primaryEcuAddress);
        EXPECT_FALSE(none.disableMode09Support);
    }
}

// Builds one filled-in form in which only the diagnostic type varies. The VIN is lower-case on
// purpose, so a test that reads it back also sees the conversion to upper case.
VehicleSettingsValues FormValues(uint32_t diagnosticType) {
    VehicleSettingsValues values;
    values.obdiiKey = "OBDII_GENERIC";
    values.diagnosticType = diagnosticType;
    values.year = "2004";
    values.make = "Kestrel";
    values.model = "Sable";
    values.type = "LX";
    values.ownerName = "O'Brien";
    values.vin = "1hgcm82633a004352";
    return values;
}

// When adding, the key is an output: it goes in as kNoVehicleKey and comes back as the key of the
// new row, which the reads below use.
TEST_F(VehicleRulesTest, AddingStoresTheFormAndTheGenericSystemOnlyForObdiiVehicles) {
    int32_t key = kNoVehicleKey;
    ASSERT_EQ(kFleetOk, WriteVehicleSettings(db_, key, true, FormValues(1)));
    ASSERT_GE(key, 0);
    VehicleSettingsValues read;
    ASSERT_EQ(kFleetOk, ReadVehicleSettings(db_, key, read));
    EXPECT_EQ("OBDII_GENERIC", read.obdiiKey);
    EXPECT_EQ(1u, read.diagnosticType);
    EXPECT_EQ("2004 Kestrel Sable LX",
              read.year + " " + read.make + " " + read.model + " " + read.type);
    EXPECT_EQ("O'Brien", read.ownerName);
    EXPECT_EQ(kVin, read.vin);  // upper-cased by the database
    EXPECT_EQ("OBDII_GENERIC", StoredDefaultSystem(db_, key));

    // The form is the same except for type 2, so the empty default system can come only from the
    // diagnostic type.
    int32_t other = kNoVehicleKey;
    ASSERT_EQ(kFleetOk, WriteVehicleSettings(db_, other, true, FormValues(2)));
    EXPECT_NE(key, other);
    EXPECT_EQ("", StoredDefaultSystem(db_, other));
}

TEST_F(VehicleRulesTest, EditingRewritesTheFormButNeverTheDefaultSystem) {
    int32_t key = AddFleetVehicle(db_, {"1999", "Marlin", "Tern", "GT", "Ann", kOtherVin, "K1"});
    // The form below has type 1, which stores OBDII_GENERIC when a vehicle is added. A different
    // system is set first, so an edit that wrote the generic one would show.
    ASSERT_EQ(kFleetOk, db_.SetDefaultDiagnosticSystem(key, "MAKER_SYSTEM"));
    const int32_t before = key;
    ASSERT_EQ(kFleetOk, WriteVehicleSettings(db_, key, false, FormValues(1)));
    EXPECT_EQ(before, key);
    VehicleSettingsValues read;
    ASSERT_EQ(kFleetOk, ReadVehicleSettings(db_, key, read));
    EXPECT_EQ("OBDII_GENERIC", read.obdiiKey);
    EXPECT_EQ("2004", read.year);
    EXPECT_EQ("Kestrel", read.make);
    EXPECT_EQ("Sable", read.model);
    EXPECT_EQ("LX", read.type);
    EXPECT_EQ("O'Brien", read.ownerName);
    EXPECT_EQ(kVin, read.vin);
    EXPECT_EQ("MAKER_SYSTEM", StoredDefaultSystem(db_, key));
    // One key in the list means that the edit updated the existing row and did not add a second
    // one.
    IntArray keys;
    ASSERT_EQ(kFleetOk, db_.GetVehicleKeyList(keys));
    EXPECT_EQ(1u, keys.Count());
}

TEST_F(VehicleRulesTest, WritesStopAtTheFirstFailureWithItsCode) {
    // A key without a row: the first setter answers 106 and nothing is added.
    int32_t missing = 7;
    EXPECT_EQ(kFleetUpdateFailed, WriteVehicleSettings(db_, missing, false, FormValues(1)));
    IntArray keys;
    ASSERT_EQ(kFleetOk, db_.GetVehicleKeyList(keys));
    EXPECT_EQ(0u, keys.Count());

    db_.Close();
    // A failed add must leave the caller's key alone, so that it does not look like the key of a
    // stored vehicle.
    int32_t key = kNoVehicleKey;
    EXPECT_EQ(kFleetNotOpen, WriteVehicleSettings(db_, key, true, FormValues(1)));
    EXPECT_EQ(kNoVehicleKey, key);
    // This key has no row either, but the closed database is reported first: kFleetNotOpen and not
    // kFleetUpdateFailed.
    int32_t edited = 0;
    EXPECT_EQ(kFleetNotOpen, WriteVehicleSettings(db_, edited, false, FormValues(1)));
}

// Scripted answers of the VIN check; records every question.
class ScriptedVinCheck : public VinCheckInteractions {
public:
    explicit ScriptedVinCheck(int32_t selected) : selected(selected) {}

    // Returns the current value, which ShowVehicleManager and SelectVehicle change, so a check
    // that asks again sees the new choice.
    int32_t GetSelectedVehicleKey() override { return selected; }
    void ShowSelectVehiclePrompt() override { calls.push_back("prompt"); }
    // Each visit takes one pick. With none left the selection stays as it was, so a script that
    // starts without a valid vehicle must end its picks with a valid key, or the check would have
    // nothing to end its waiting on.
    void ShowVehicleManager() override {
        calls.push_back("manager");
        if (!managerPicks.empty()) {
            selected = managerPicks.front();
            managerPicks.pop_front();
        }
    }
    int AskWrongVin(bool match) override {
        calls.push_back(match ? "ask match" : "ask");
        if (answers.empty()) return kIgnore;  // a script that ran out ends the check
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void SelectVehicle(int32_t key) override {
        calls.push_back("select " + std::to_string(key));
        selected = key;
    }

    int32_t selected;
    // Answers are consumed from the front. Any left at the end show that the check asked fewer
    // questions than the test expected.
    std::deque<int> answers;
    std::deque<int32_t> managerPicks;
    // Holds the calls in the order they came, so tests can compare the whole dialogue and not just
    // its outcome. GetSelectedVehicleKey is not recorded.
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// One row of the decision table. The detected text is passed on raw, with its blanks and
// lower-case letters, and empty answers and calls mean that the user must not be asked anything.
struct VinCase {
    const char* name;
    const char* storedVin;  // of the selected vehicle
    const char* detected;
    std::vector<int> answers;
    Calls calls;  // "<other>" stands for the other vehicle's key in a select
    const char* storedAfter;
};

TEST_F(VehicleRulesTest, VinCheckDecisionTable) {
    // The scripted answers are 1 to choose the matching vehicle, 2 to update the stored VIN and 3
    // to ignore the difference. 5101 is none of these and must change nothing, just like 3.
    const VinCase cases[] = {
        {"empty stored VIN is filled silently", "", " 1hgcm82633a004352 ", {}, {}, kVin},
        {"case-only difference ends the check", kVin, "1hgcm82633a004352", {}, {}, kVin},
        {"mismatch without a match, ignored",
         "WDB1240221A123456",
         kVin,
         {3},
         {"ask"},
         "WDB1240221A123456"},
        {"mismatch, the dialog ended without OK",
         "WDB1240221A123456",
         kVin,
         {5101},
         {"ask"},
         "WDB1240221A123456"},
        {"mismatch, the VIN updated upper-cased",
         "WDB1240221A123456",
         " 1hgcm82633a004352",
         {2},
         {"ask"},
         kVin},
        {"another vehicle has the VIN: the match is offered and chosen",
         "",
         kOtherVin,
         {1},
         {"ask match", "select <other>"},
         ""},
        {"another vehicle has the VIN, stored VIN differs: ignored",
         "WDB1240221A123456",
         kOtherVin,
         {3},
         {"ask match"},
         "WDB1240221A123456"},
        {"another vehicle has the VIN: updated all the same",
         "",
         "jh4ka7561pc008269",
         {2},
         {"ask match"},
         kOtherVin},
        {"blank VIN asks nothing", "WDB1240221A123456", "   ", {}, {}, "WDB1240221A123456"},
    };
    for (const VinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file and database in place of the fixture's, so a VIN written by
        // one case cannot become a match in the next.
        FleetFile file;
        FleetDatabase db;
        ASSERT_TRUE(file.Open(db));
        const int32_t selected =
            AddFleetVehicle(db, {"2004", "Kestrel", "Sable", "LX", "", c.storedVin});
        const int32_t other = AddFleetVehicle(db, {"1999", "Marlin", "Tern", "GT", "", kOtherVin});
        ScriptedVinCheck ui(selected);
        ui.answers.assign(c.answers.begin(), c.answers.end());
        CheckConnectedVehicle(db, ui, c.detected);

        Calls expected = c.calls;
        // The other vehicle's key is known only once its row is added, so the placeholder is
        // replaced here and not in the table.
        for (std::string& call : expected) {
            if (call == "select <other>") call = "select " + std::to_string(other);
        }
        EXPECT_EQ(expected, ui.calls);
        EXPECT_TRUE(ui.answers.empty()) << "answers left over";
        EXPECT_EQ(c.storedAfter, StoredVin(db, selected));
        // The other vehicle keeps its VIN in every case, even where the selected one is updated to
        // the same text. Two rows may therefore hold one VIN.
        EXPECT_EQ(kOtherVin, StoredVin(db, other));
    }
}

// The detected VIN belongs to the second vehicle, so the question offers the match, but answer 0
// opens the manager. Picking that vehicle there makes the next comparison equal, which ends the
// check without a second question and without writing either VIN.
TEST_F(VehicleRulesTest, ChoosingAnotherVehicleThatMatchesEndsAfterTheNextComparison) {
    const int32_t selected =
        AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX", "", kOtherVin});
    const int32_t matching = AddFleetVehicle(db_, {"1999", "Marlin", "Tern", "GT", "", kVin});
    ScriptedVinCheck ui(selected);
    ui.answers = {0};
    ui.managerPicks = {matching};
    CheckConnectedVehicle(db_, ui, kVin);
    EXPECT_EQ((Calls{"ask match", "manager"}), ui.calls);
    EXPECT_EQ(matching, ui.selected);
    EXPECT_EQ(kOtherVin, StoredVin(db_, selected));
    EXPECT_EQ(kVin, StoredVin(db_, matching));
}

// No row has the detected VIN, so the plain question comes first. After the pick the check
// compares again, finds an empty VIN and fills it silently; the vehicle selected before keeps its
// own.
TEST_F(VehicleRulesTest, ChoosingAnotherVehicleWithoutAVinFillsItOnTheNextPass) {
    const int32_t selected =
        AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX", "", "WDB1240221A123456"});
    const int32_t blank = AddFleetVehicle(db_, {"1999", "Marlin", "Tern", "GT"});
    ScriptedVinCheck ui(selected);
    ui.answers = {0};
    ui.managerPicks = {blank};
    CheckConnectedVehicle(db_, ui, kVin);
    EXPECT_EQ((Calls{"ask", "manager"}), ui.calls);
    EXPECT_EQ(kVin, StoredVin(db_, blank));
    EXPECT_EQ("WDB1240221A123456", StoredVin(db_, selected));
}

// key + 5 has no row, so a pick of it counts as no selection and the prompt and manager come once
// more. The VIN is then filled into the vehicle picked second.
TEST_F(VehicleRulesTest, WithoutASelectedVehicleThePromptAndTheManagerComeUntilOneIsChosen) {
    const int32_t key = AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX"});
    ScriptedVinCheck ui(kNoVehicleKey);
    // The first manager visit leaves no valid selection, the second chooses the vehicle.
    ui.managerPicks = {key + 5, key};
    CheckConnectedVehicle(db_, ui, kVin);
    EXPECT_EQ((Calls{"prompt", "manager", "prompt", "manager"}), ui.calls);
    EXPECT_EQ(kVin, StoredVin(db_, key));

    // An empty VIN still asks for a vehicle first, then ends.
    ScriptedVinCheck none(kNoVehicleKey);
    none.managerPicks = {key};
    CheckConnectedVehicle(db_, none, "");
    EXPECT_EQ((Calls{"prompt", "manager"}), none.calls);
}

// Neither the missing selection nor the key that was valid before the close may lead to a prompt,
// although a pick is scripted in case the manager is opened.
TEST_F(VehicleRulesTest, AClosedDatabaseEndsTheCheckAtOnce) {
    const int32_t key = AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX", "", kOtherVin});
    db_.Close();
    for (int32_t selected : {kNoVehicleKey, key}) {
        ScriptedVinCheck ui(selected);
        ui.managerPicks = {key};
        CheckConnectedVehicle(db_, ui, kVin);
        EXPECT_TRUE(ui.calls.empty()) << ui.calls.size() << " calls for key " << selected;
    }
    // The VIN can be read only from an open database, so the same file is opened again. It shows
    // that the check left the row unchanged.
    ASSERT_TRUE(file_.Open(db_));
    EXPECT_EQ(kOtherVin, StoredVin(db_, key));
}

}  // namespace
