// Vehicles, their columns and the stored log files of an open fleet database.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "tests/lib/fleetdb/fleetdb_fixture.h"
#include "lib/fleetdb/fleetdb.h"

namespace {

using namespace fleettest;

// Each test starts with a newly created, open database without vehicles. The helpers check with
// EXPECT rather than ASSERT, because a fatal gtest assertion can only stand in a function that
// returns void, and these return keys, bytes or text.
class FleetRecordsTest : public FleetTest {
protected:
    void SetUp() override {
        // The base part comes first, since it makes the folder and fills in database_, which Open
        // needs on the next line.
        FleetTest::SetUp();
        ASSERT_EQ(kFleetOk, fleet_.Open(database_.c_str(), kFleetOpenCreate));
    }

    uint32_t AddVehicle(const char* year = "2004", const char* make = "Make") {
        // The start value is not a key these tests expect, so a call that reports success without
        // setting the key shows up in the caller's comparison.
        uint32_t key = 0xFFFF;
        EXPECT_EQ(kFleetOk, fleet_.AddVehicle(key, "12", 1, year, make, "Model", "Type"));
        return key;
    }

    // Size and data both come from the vector, so an empty one asks for a log of size 0. Name,
    // time and comment are fixed unless the caller names the log.
    uint32_t AddLog(uint32_t vehicle, const std::vector<uint8_t>& bytes, const char* name = "log") {
        uint32_t key = 0xFFFF;
        EXPECT_EQ(kFleetOk, fleet_.AddLogFile(key, vehicle, name, 1000, "comment", bytes.size(),
                                              bytes.data()));
        return key;
    }

    // Loads a log through the stream that GetLogFileData hands out. The caller owns that stream,
    // hence the delete at the end. It must stand at position 0 when it arrives, so the first Read
    // starts at the log's first byte.
    std::vector<uint8_t> LoadLog(uint32_t key) {
        MemoryStream* stream = nullptr;
        EXPECT_EQ(kFleetOk, fleet_.GetLogFileData(key, stream));
        if (stream == nullptr) return {};
        // Starting at -1 makes a Tell or GetSize that leaves its argument alone fail the checks
        // below instead of passing as 0.
        int64_t position = -1, size = -1;
        EXPECT_EQ(kStreamOk, stream->Tell(position));
        EXPECT_EQ(0, position);
        EXPECT_EQ(kStreamOk, stream->GetSize(size));
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        uint32_t count = 0;
        // For size 0 the read is skipped and count stays 0, so the comparison of sizes after it
        // still holds.
        if (size > 0) {
            EXPECT_EQ(kStreamOk, stream->Read(bytes.data(), bytes.size(), count));
        }
        EXPECT_EQ(bytes.size(), count);
        delete stream;
        return bytes;
    }

    // Returns the first row as text, so callers compare with "2" and not 2. The query runs on a
    // second connection and therefore sees committed data only; at(0) throws if there is no row.
    std::string Count(const char* sql) { return RowsOf(database_, sql).at(0); }

    FleetDatabase fleet_;
};

using TextGetter = int (FleetDatabase::*)(uint32_t, BaseString&);
using TextSetter = int (FleetDatabase::*)(uint32_t, const BaseString&);
// One table row ties a column to its getter and setter, so the tests can loop over the columns
// with (fleet_.*c.get)(...). The name labels failures and picks out columns that need other
// treatment; it is not used to build SQL.
struct TextColumn {
    const char* column;
    TextGetter get;
    TextSetter set;
};
const TextColumn kTextColumns[] = {
    {"OBDII_KEY", &FleetDatabase::GetObdiiKey, &FleetDatabase::SetObdiiKey},
    {"YEAR", &FleetDatabase::GetYear, &FleetDatabase::SetYear},
    {"MAKE", &FleetDatabase::GetMake, &FleetDatabase::SetMake},
    {"MODEL", &FleetDatabase::GetModel, &FleetDatabase::SetModel},
    {"TYPE", &FleetDatabase::GetType, &FleetDatabase::SetType},
    {"REGISTRATION", &FleetDatabase::GetRegistration, &FleetDatabase::SetRegistration},
    {"ENGINE", &FleetDatabase::GetEngine, &FleetDatabase::SetEngine},
    {"TRANSMISSION", &FleetDatabase::GetTransmission, &FleetDatabase::SetTransmission},
    {"VEHICLE_NOTES", &FleetDatabase::GetVehicleNotes, &FleetDatabase::SetVehicleNotes},
    {"OWNER_NAME", &FleetDatabase::GetOwnerName, &FleetDatabase::SetOwnerName},
    {"OWNER_ADDRESS", &FleetDatabase::GetOwnerAddress, &FleetDatabase::SetOwnerAddress},
    {"OWNER_PHONE", &FleetDatabase::GetOwnerPhone, &FleetDatabase::SetOwnerPhone},
    {"OWNER_FAX", &FleetDatabase::GetOwnerFax, &FleetDatabase::SetOwnerFax},
    {"OWNER_EMAIL", &FleetDatabase::GetOwnerEmail, &FleetDatabase::SetOwnerEmail},
    {"OWNER_NOTES", &FleetDatabase::GetOwnerNotes, &FleetDatabase::SetOwnerNotes},
    {"PID_INFO", &FleetDatabase::GetPidInfo, &FleetDatabase::SetPidInfo},
    {"MODULE_INFO", &FleetDatabase::GetModuleInfo, &FleetDatabase::SetModuleInfo},
    {"DEFAULT_DIAGNOSTIC_SYSTEM", &FleetDatabase::GetDefaultDiagnosticSystem,
     &FleetDatabase::SetDefaultDiagnosticSystem},
};

using NumberGetter = int (FleetDatabase::*)(uint32_t, uint32_t&);
using NumberSetter = int (FleetDatabase::*)(uint32_t, uint32_t);
struct NumberColumn {
    const char* column;
    NumberGetter get;
    NumberSetter set;
    uint32_t initial;  // what a new vehicle holds
};
// DIAGNOSTIC_TYPE is 1 here because the test that compares these values adds its vehicle with 1.
// The 3000 and 200 match the defaults in the table's schema, while WEIGHT_POUNDS and
// PRIMARY_ECU_ADDRESS have no default there and must still read as 0.
const NumberColumn kNumberColumns[] = {
    {"DIAGNOSTIC_TYPE", &FleetDatabase::GetDiagnosticType, &FleetDatabase::SetDiagnosticType, 1},
    {"WEIGHT_POUNDS", &FleetDatabase::GetWeightPounds, &FleetDatabase::SetWeightPounds, 0},
    {"ISO_KWP_KEEPALIVE_INTERVAL", &FleetDatabase::GetIsoKwpKeepaliveInterval,
     &FleetDatabase::SetIsoKwpKeepaliveInterval, 3000},
    {"OBDII_RESPONSE_TIMEOUT", &FleetDatabase::GetObdiiResponseTimeout,
     &FleetDatabase::SetObdiiResponseTimeout, 200},
    {"PRIMARY_ECU_ADDRESS", &FleetDatabase::GetPrimaryEcuAddress,
     &FleetDatabase::SetPrimaryEcuAddress, 0},
};

// Texts that break careless SQL or formatting: single and double quotes, UTF-8 sequences of two,
// three and four bytes, an empty string, a line break followed by a second statement, and printf
// conversions.
const char* const kTexts[] = {
    "O'Brien's \"garage\"",
    "''",
    "Z\xC3\xBCndung \xE2\x82\xAC \xF0\x9F\x9A\x97",
    "",
    "line one\nline two; DROP TABLE VEHICLE_LIST; --",
    "%s %d %u",
};

// Keys come from a counter stored in the master row and not from the highest key in the table. The
// steps below delete the newest vehicle, then all of them, and the numbering must go on
// regardless.
TEST_F(FleetRecordsTest, VehicleKeysCountUpAndAreNeverReused) {
    EXPECT_EQ(0u, AddVehicle());
    EXPECT_EQ(1u, AddVehicle());
    EXPECT_EQ(2u, AddVehicle());
    // Three vehicles, 0 to 2, leave the vehicle counter at 3, the next key to hand out. The log
    // counter is separate and still 0.
    EXPECT_EQ(std::vector<std::string>{"0|3"},
              RowsOf(database_, "SELECT NEXT_LOGFILE_KEY, NEXT_VEHICLE_KEY FROM "
                                "_FLEET_MASTER_LIST_;"));
    EXPECT_EQ(kFleetOk, fleet_.DeleteVehicle(2, true));
    EXPECT_EQ(kFleetQueryFailed, fleet_.VehicleExists(2));
    // Key 2 was the highest and has just been deleted; taking the highest remaining key plus one
    // would hand out 2 again.
    EXPECT_EQ(3u, AddVehicle());
    EXPECT_EQ(kFleetOk, fleet_.DeleteVehicle(0, false));
    EXPECT_EQ(kFleetOk, fleet_.DeleteVehicle(1, false));
    EXPECT_EQ(kFleetOk, fleet_.DeleteVehicle(3, false));
    fleet_.Close();
    ASSERT_EQ(kFleetOk, fleet_.Open(database_.c_str(), 0));
    // The table is empty and the file was closed and reopened, so 4 can only come from the counter
    // kept in the file.
    EXPECT_EQ(4u, AddVehicle());
    IntArray keys;
    ASSERT_EQ(kFleetOk, fleet_.GetVehicleKeyList(keys));
    ASSERT_EQ(1u, keys.Count());
    EXPECT_EQ(4, *keys.ItemPtr(0));
    EXPECT_EQ(kFleetOk, fleet_.VehicleExists(4));
}

TEST_F(FleetRecordsTest, NewVehicleHoldsWhatWasAddedAndTheDefaults) {
    uint32_t key = 0;
    ASSERT_EQ(kFleetOk, fleet_.AddVehicle(key, "0042", 1, "O'99", "Mak\xC3\xA9's", "M'", "'T"));
    BaseString text;
    EXPECT_EQ(kFleetOk, fleet_.GetObdiiKey(key, text));
    EXPECT_STREQ("42", text.c_str());  // the column's INTEGER affinity
    EXPECT_EQ(kFleetOk, fleet_.GetYear(key, text));
    EXPECT_STREQ("O'99", text.c_str());
    EXPECT_EQ(kFleetOk, fleet_.GetMake(key, text));
    EXPECT_STREQ("Mak\xC3\xA9's", text.c_str());
    EXPECT_EQ(kFleetOk, fleet_.GetModel(key, text));
    EXPECT_STREQ("M'", text.c_str());
    EXPECT_EQ(kFleetOk, fleet_.GetType(key, text));
    EXPECT_STREQ("'T", text.c_str());
    for (const NumberColumn& c : kNumberColumns) {
        // A value that is none of the expected defaults, so a getter that returns success without
        // writing is noticed.
        uint32_t value = 12345;
        EXPECT_EQ(kFleetOk, (fleet_.*c.get)(key, value)) << c.column;
        EXPECT_EQ(c.initial, value) << c.column;
    }
    for (const TextColumn& c : kTextColumns) {
        // These five were passed to AddVehicle and checked above. The remaining text columns were
        // given nothing and must read as empty text with a success code, not as a failed query.
        if (std::string(c.column) == "YEAR" || std::string(c.column) == "MAKE" ||
            std::string(c.column) == "MODEL" || std::string(c.column) == "TYPE" ||
            std::string(c.column) == "OBDII_KEY") {
            continue;
        }
        // Old content in the output must be replaced even when the column holds nothing.
        text = "stale";
        EXPECT_EQ(kFleetOk, (fleet_.*c.get)(key, text)) << c.column;
        EXPECT_STREQ("", text.c_str()) << c.column;
    }
    bool disabled = true;
    EXPECT_EQ(kFleetOk, fleet_.GetDisableMode09Support(key, disabled));
    EXPECT_FALSE(disabled);
    uint64_t time = 5;
    EXPECT_EQ(kFleetOk, fleet_.GetLastDiagnosticTime(key, time));
    EXPECT_EQ(0u, time);
}

TEST_F(FleetRecordsTest, EveryTextColumnRoundTripsQuotesAndNonAsciiText) {
    uint32_t key = AddVehicle();
    // The second vehicle shows that a setter touches the row of its own key only; an UPDATE
    // without the key condition would change this one as well.
    uint32_t other = AddVehicle();
    for (const TextColumn& c : kTextColumns) {
        for (const char* text : kTexts) {
            SCOPED_TRACE(std::string(c.column) + ": " + text);
            ASSERT_EQ(kFleetOk, (fleet_.*c.set)(key, text));
            BaseString back;
            ASSERT_EQ(kFleetOk, (fleet_.*c.get)(key, back));
            EXPECT_EQ(std::string(text), back.c_str());
        }
        BaseString untouched;
        EXPECT_EQ(kFleetOk, (fleet_.*c.get)(other, untouched));
        // AddVehicle gave these five columns a value, so they are not expected to be empty on the
        // untouched vehicle.
        if (std::string(c.column) != "MAKE" && std::string(c.column) != "YEAR" &&
            std::string(c.column) != "MODEL" && std::string(c.column) != "TYPE" &&
            std::string(c.column) != "OBDII_KEY") {
            EXPECT_STREQ("", untouched.c_str()) << c.column;
        }
    }
    EXPECT_EQ("2", Count("SELECT count(*) FROM VEHICLE_LIST;"));
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(FleetRecordsTest, NumberColumnsKeepEveryBit) {
    uint32_t key = AddVehicle();
    // The middle pair lies on both sides of the signed 32-bit limit. The last value stays in the
    // column and is read raw after the loop: 0xFFFFFFFF must show as 4294967295, where a signed
    // 32-bit binding would have stored -1.
    const uint32_t values[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (const NumberColumn& c : kNumberColumns) {
        for (uint32_t value : values) {
            SCOPED_TRACE(std::string(c.column) + " " + std::to_string(value));
            ASSERT_EQ(kFleetOk, (fleet_.*c.set)(key, value));
            // The complement differs from the expected value in each bit, so an output that is not
            // written, or only in part, cannot match.
            uint32_t back = ~value;
            ASSERT_EQ(kFleetOk, (fleet_.*c.get)(key, back));
            EXPECT_EQ(value, back);
        }
    }
    // Stored as unsigned numbers, as other programs read them.
    EXPECT_EQ("4294967295", Count("SELECT WEIGHT_POUNDS FROM VEHICLE_LIST;"));
    // SQLite integers are signed 64-bit numbers, so the last two values, above 0x7FFFFFFFFFFFFFFF,
    // test that the top bit survives the way in and out.
    const uint64_t times[] = {0,
                              1,
                              1700000000123ull,
                              0x7FFFFFFFFFFFFFFFull,
                              0x8000000000000001ull,
                              0xFFFFFFFFFFFFFFFFull};
    for (uint64_t time : times) {
        ASSERT_EQ(kFleetOk, fleet_.SetLastDiagnosticTime(key, time));
        uint64_t back = ~time;
        ASSERT_EQ(kFleetOk, fleet_.GetLastDiagnosticTime(key, back));
        EXPECT_EQ(time, back);
    }
    // A new vehicle starts at false, so each step is a real change. Ending on true leaves the 1
    // that the raw query below looks for.
    for (bool value : {true, false, true}) {
        ASSERT_EQ(kFleetOk, fleet_.SetDisableMode09Support(key, value));
        bool back = !value;
        ASSERT_EQ(kFleetOk, fleet_.GetDisableMode09Support(key, back));
        EXPECT_EQ(value, back);
    }
    EXPECT_EQ("1", Count("SELECT DISABLE_MODE_09_SUPPORT FROM VEHICLE_LIST;"));
    // A 7 cannot come from the bool setter, so it is written past it. It must read as true, which
    // a comparison with exactly 1 would get wrong.
    Execute(database_, "UPDATE VEHICLE_LIST SET DISABLE_MODE_09_SUPPORT = 7;");
    bool disabled = false;
    EXPECT_EQ(kFleetOk, fleet_.GetDisableMode09Support(key, disabled));
    EXPECT_TRUE(disabled);
}

TEST_F(FleetRecordsTest, VinIsStoredUpperCaseAndFoundInEitherCase) {
    uint32_t first = AddVehicle();
    uint32_t second = AddVehicle();
    // The second vehicle gets its VIN first, and the two VINs differ in their letters' case here,
    // so neither insertion order nor input case can explain a correct lookup.
    ASSERT_EQ(kFleetOk, fleet_.SetVin(second, "1hgcm82633a004352"));
    ASSERT_EQ(kFleetOk, fleet_.SetVin(first, "WVW'ZZZ1JZ3W386752"));
    BaseString vin;
    ASSERT_EQ(kFleetOk, fleet_.GetVin(second, vin));
    EXPECT_STREQ("1HGCM82633A004352", vin.c_str());
    // Besides the case variants there is a VIN one character short, which must not match as a
    // prefix, and a text that would turn a pasted-together WHERE clause into one that is true for
    // each row.
    const struct {
        const char* vin;
        int result;
        uint32_t key;
    } cases[] = {
        {"1hgcm82633a004352", kFleetOk, second},
        {"1HGCM82633A004352", kFleetOk, second},
        {"1HgCm82633A004352", kFleetOk, second},
        {"wvw'zzz1jz3w386752", kFleetOk, first},
        {"1HGCM82633A00435", kFleetQueryFailed, 0},
        {"' OR ''='", kFleetQueryFailed, 0},
        {"", kFleetQueryFailed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vin);
        // A miss must reset the key from 77 to 0. As 0 is also the key of the first vehicle, only
        // the result code tells a hit from a miss.
        uint32_t key = 77;
        EXPECT_EQ(c.result, fleet_.FindVehicleByVin(c.vin, key));
        EXPECT_EQ(c.key, key);
    }
    // Not finding a VIN is an answer, not a failure.
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(FleetRecordsTest, MissingVehicleIsNeverReportedAsRead) {
    uint32_t key = AddVehicle();
    // The one vehicle has key 0, so 5 names no row.
    const uint32_t missing = key + 5;
    for (const TextColumn& c : kTextColumns) {
        SCOPED_TRACE(c.column);
        // On failure the output is emptied, so a caller who ignores the result does not go on with
        // the text of an earlier vehicle.
        BaseString text = "stale";
        EXPECT_EQ(kFleetQueryFailed, (fleet_.*c.get)(missing, text));
        EXPECT_STREQ("", text.c_str());
        // An UPDATE that matches no row is no error to SQLite; the setter has to report it from
        // the number of changed rows. The odd value is searched for in the sink lines below.
        EXPECT_EQ(kFleetUpdateFailed, (fleet_.*c.set)(missing, "secret-17"));
    }
    for (const NumberColumn& c : kNumberColumns) {
        SCOPED_TRACE(c.column);
        uint32_t value = 9;
        EXPECT_EQ(kFleetQueryFailed, (fleet_.*c.get)(missing, value));
        EXPECT_EQ(0u, value);
        EXPECT_EQ(kFleetUpdateFailed, (fleet_.*c.set)(missing, 4));
    }
    uint64_t time = 9;
    EXPECT_EQ(kFleetQueryFailed, fleet_.GetLastDiagnosticTime(missing, time));
    EXPECT_EQ(0u, time);
    EXPECT_EQ(kFleetUpdateFailed, fleet_.SetLastDiagnosticTime(missing, 4));
    EXPECT_EQ(kFleetUpdateFailed, fleet_.SetVin(missing, "abc"));
    EXPECT_EQ(kFleetUpdateFailed, fleet_.SetDisableMode09Support(missing, true));
    EXPECT_EQ(kFleetQueryFailed, fleet_.VehicleExists(missing));

    // The failed setters must not have inserted a row for the missing key.
    EXPECT_EQ("1", Count("SELECT count(*) FROM VEHICLE_LIST;"));
    std::vector<std::string> lines = SinkLines();
    ASSERT_FALSE(lines.empty());
    // Readers and writers each have their own message for a key without a row. The value that was
    // to be written must not appear in either.
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.find("No values returned.") != std::string::npos ||
                    line.find("No row was changed.") != std::string::npos)
            << line;
        EXPECT_EQ(std::string::npos, line.find("secret-17")) << line;
    }
}

// The comments give the key each vehicle gets. 1999 comes first, then within 2004 Audi before the
// three spellings of Volvo, which count as equal. Among those, model A and a tie and come before
// B, and type W comes before x, so 4 precedes 3. Byte order would put "VOLVO" (3) ahead of "Volvo"
// (4).
TEST_F(FleetRecordsTest, VehicleListIsOrderedByYearMakeModelAndTypeIgnoringCase) {
    uint32_t key = 0;
    ASSERT_EQ(kFleetOk, fleet_.AddVehicle(key, "", 0, "2004", "volvo", "B", ""));   // 0
    ASSERT_EQ(kFleetOk, fleet_.AddVehicle(key, "", 0, "1999", "Saab", "A", ""));    // 1
    ASSERT_EQ(kFleetOk, fleet_.AddVehicle(key, "", 0, "2004", "Audi", "Z", ""));    // 2
    ASSERT_EQ(kFleetOk, fleet_.AddVehicle(key, "", 0, "2004", "VOLVO", "a", "x"));  // 3
    ASSERT_EQ(kFleetOk, fleet_.AddVehicle(key, "", 0, "2004", "Volvo", "A", "W"));  // 4
    IntArray keys;
    // The stray entry shows that the call replaces the content of the list; if it appended, 99
    // would lead the order below.
    keys.Add(99);
    ASSERT_EQ(kFleetOk, fleet_.GetVehicleKeyList(keys));
    std::vector<int> order;
    for (uint32_t i = 0; i < keys.Count(); ++i) order.push_back(*keys.ItemPtr(i));
    EXPECT_EQ((std::vector<int>{1, 2, 4, 3, 0}), order);
}

TEST_F(FleetRecordsTest, OneMegabyteLogRoundTripsByteForByte) {
    uint32_t vehicle = AddVehicle();
    // 1 << 20 is 1048576 bytes. The pattern has zeros from its first byte on, so data handled as a
    // C string at any stage would come back cut short.
    const std::vector<uint8_t> bytes = PatternBytes(1 << 20, 7);
    // The top bit is set, so the time does not fit a signed 64-bit number, the same edge as for
    // the diagnostic time.
    const uint64_t time = 0x8000000000000123ull;
    uint32_t key = 99;
    ASSERT_EQ(kFleetOk, fleet_.AddLogFile(key, vehicle, "Run 'one'", time, "Z\xC3\xBCrich",
                                          bytes.size(), bytes.data()));
    EXPECT_EQ(0u, key);
    EXPECT_EQ(bytes, LoadLog(key));

    uint32_t owner = 99;
    BaseString name, comment;
    uint64_t storedTime = 0, size = 0;
    ASSERT_EQ(kFleetOk, fleet_.GetLogFileInfo(key, owner, name, storedTime, comment, size));
    EXPECT_EQ(vehicle, owner);
    EXPECT_STREQ("Run 'one'", name.c_str());
    EXPECT_EQ(time, storedTime);
    EXPECT_STREQ("Z\xC3\xBCrich", comment.c_str());
    EXPECT_EQ(bytes.size(), size);

    IntArray keys;
    ASSERT_EQ(kFleetOk, fleet_.GetLogFileKeyList(keys));
    ASSERT_EQ(1u, keys.Count());
    // The second log gets key 1. With one vehicle added, the master row then holds the counters 2
    // and 1.
    EXPECT_EQ(1u, AddLog(vehicle, {1, 2, 3}));
    EXPECT_EQ(std::vector<std::string>{"2|1"},
              RowsOf(database_, "SELECT NEXT_LOGFILE_KEY, NEXT_VEHICLE_KEY FROM "
                                "_FLEET_MASTER_LIST_;"));
}

TEST_F(FleetRecordsTest, EmptyLogIsStoredButCannotBeLoaded) {
    uint32_t vehicle = AddVehicle();
    uint32_t key = AddLog(vehicle, {});
    // A dummy that is not null and is never dereferenced: the call must set the pointer to null
    // itself when it fails, or a caller might delete garbage.
    MemoryStream* stream = reinterpret_cast<MemoryStream*>(1);
    EXPECT_EQ(kFleetQueryFailed, fleet_.GetLogFileData(key, stream));
    EXPECT_EQ(nullptr, stream);
    // The row exists, but SQLite returns a null pointer for a blob of length zero, so loading
    // fails with a message of its own. A key without a row gives a different one further down.
    ASSERT_EQ(1u, SinkLines().size());
    EXPECT_NE(std::string::npos, SinkLines()[0].find("NULL blob data value pointer returned."));

    // Without clearing, the line from the first failure would still be counted in the size check
    // below.
    ClearSinkLines();
    EXPECT_EQ(kFleetQueryFailed, fleet_.GetLogFileData(key + 1, stream));
    EXPECT_EQ(nullptr, stream);
    ASSERT_EQ(1u, SinkLines().size());
    EXPECT_NE(std::string::npos, SinkLines()[0].find("No values returned."));
}

TEST_F(FleetRecordsTest, UpdatesChangeOnlyLogsThatExist) {
    uint32_t vehicle = AddVehicle();
    uint32_t other = AddVehicle();
    uint32_t key = AddLog(vehicle, {1, 2, 3}, "before");
    const std::vector<uint8_t> replacement = PatternBytes(5000, 3);
    // The update replaces the whole record, owner included: the log moves from one vehicle to the
    // other and grows from 3 to 5000 bytes, so the stored size has to change along with the data.
    ASSERT_EQ(kFleetOk, fleet_.UpdateLogFile(key, other, "after's", 77, "new", replacement.size(),
                                             replacement.data()));
    EXPECT_EQ(replacement, LoadLog(key));
    uint32_t owner = 0;
    BaseString name, comment;
    uint64_t time = 0, size = 0;
    ASSERT_EQ(kFleetOk, fleet_.GetLogFileInfo(key, owner, name, time, comment, size));
    EXPECT_EQ(other, owner);
    EXPECT_STREQ("after's", name.c_str());
    EXPECT_EQ(77u, time);
    EXPECT_STREQ("new", comment.c_str());
    EXPECT_EQ(replacement.size(), size);

    // Renaming goes through a call that takes no data, so the name can change without handing the
    // log over again.
    ASSERT_EQ(kFleetOk, fleet_.RenameLogFile(key, "O'Neil \xE2\x82\xAC"));
    ASSERT_EQ(kFleetOk, fleet_.GetLogFileInfo(key, owner, name, time, comment, size));
    EXPECT_STREQ("O'Neil \xE2\x82\xAC", name.c_str());

    // A log deleted meanwhile is not "saved".
    ASSERT_EQ(kFleetOk, fleet_.DeleteLogFile(key));
    ClearSinkLines();
    // Both calls name a key whose rows are gone. Each must fail with one sink line, and neither
    // may bring the log back, which the two counts of 0 confirm.
    EXPECT_EQ(kFleetUpdateFailed, fleet_.UpdateLogFile(key, vehicle, "x", 1, "", 3, "abc"));
    EXPECT_EQ(kFleetUpdateFailed, fleet_.RenameLogFile(key, "x"));
    EXPECT_EQ(2u, SinkLines().size());
    EXPECT_EQ("0", Count("SELECT count(*) FROM LOG_FILE_INFO;"));
    EXPECT_EQ("0", Count("SELECT count(*) FROM LOG_FILE_DATA;"));
    EXPECT_EQ(kFleetQueryFailed, fleet_.GetLogFileInfo(key, owner, name, time, comment, size));

    // Info row without data row: the update fails as a whole.
    uint32_t half = AddLog(vehicle, {9}, "half");
    // The first log had key 0, so this one has key 1. Its data row is removed behind the
    // database's back, leaving the info row alone.
    Execute(database_, "DELETE FROM LOG_FILE_DATA WHERE LOGFILE_KEY = " + std::to_string(half));
    EXPECT_EQ(kFleetUpdateFailed, fleet_.UpdateLogFile(half, vehicle, "changed", 1, "", 1, "z"));
    // The old name is still there, so the change to the info row was rolled back when the data row
    // turned out to be missing.
    ASSERT_EQ(kFleetOk, fleet_.GetLogFileInfo(half, owner, name, time, comment, size));
    EXPECT_STREQ("half", name.c_str());
    // Keys 0 and 1 were handed out before, one of them to a deleted log, so the counter gives 2.
    EXPECT_EQ(2u, AddLog(vehicle, {1}));  // keys are not reused either
}

TEST_F(FleetRecordsTest, LogsTooLargeForTheBlobBindingAreRefused) {
    uint32_t vehicle = AddVehicle();
    uint32_t key = AddLog(vehicle, {1, 2});
    const uint8_t small[8] = {};
    // The first size is one more than a signed 32-bit length can hold. The second becomes 5 when
    // cut to 32 bits, which would fit the 8-byte buffer and store a truncated log as if it had
    // worked.
    const uint64_t sizes[] = {0x80000000ull, 0x100000005ull};
    for (uint64_t size : sizes) {
        SCOPED_TRACE(size);
        uint32_t added = 55;
        // The buffer holds 8 bytes, far less than the size claims, so the refusal has to come
        // before the data is read.
        EXPECT_EQ(kFleetUpdateFailed, fleet_.AddLogFile(added, vehicle, "big", 1, "", size, small));
        EXPECT_EQ(kFleetUpdateFailed,
                  fleet_.UpdateLogFile(key, vehicle, "big", 1, "", size, small));
    }
    uint32_t added = 0;
    // A null pointer with a size other than 0 is refused as well.
    EXPECT_EQ(kFleetUpdateFailed, fleet_.AddLogFile(added, vehicle, "none", 1, "", 4, nullptr));
    EXPECT_EQ("1", Count("SELECT count(*) FROM LOG_FILE_INFO;"));
    EXPECT_EQ("1", Count("SELECT count(*) FROM LOG_FILE_DATA;"));
    // One log was stored, so the next key is 1: the refused additions did not use up keys.
    EXPECT_EQ("1", Count("SELECT NEXT_LOGFILE_KEY FROM _FLEET_MASTER_LIST_;"));
    EXPECT_EQ((std::vector<uint8_t>{1, 2}), LoadLog(key));
}

TEST_F(FleetRecordsTest, DeletingAVehicleRemovesOnlyItsRowsAndLogs) {
    uint32_t a = AddVehicle("2001", "A");
    uint32_t b = AddVehicle("2002", "B");
    // The logs of the two vehicles alternate, giving a the keys 0 and 2 and b the keys 1 and 3.
    // Deleting a range of keys instead of going by vehicle would take b1 along.
    uint32_t a1 = AddLog(a, {1});
    uint32_t b1 = AddLog(b, {2});
    uint32_t a2 = AddLog(a, {3, 3});
    uint32_t b2 = AddLog(b, {4, 4});
    IntArray keys;
    ASSERT_EQ(kFleetOk, fleet_.GetVehicleLogFileKeyList(a, keys));
    ASSERT_EQ(2u, keys.Count());
    // IntArray holds signed ints while the keys are unsigned, hence the casts. The list comes in
    // key order.
    EXPECT_EQ(static_cast<int>(a1), *keys.ItemPtr(0));
    EXPECT_EQ(static_cast<int>(a2), *keys.ItemPtr(1));

    ASSERT_EQ(kFleetOk, fleet_.DeleteVehicle(a, true));
    EXPECT_EQ(kFleetQueryFailed, fleet_.VehicleExists(a));
    EXPECT_EQ(kFleetOk, fleet_.VehicleExists(b));
    // Info and data rows live in separate tables, so both are checked: keys 1 and 3 must remain in
    // each.
    EXPECT_EQ((std::vector<std::string>{std::to_string(b1), std::to_string(b2)}),
              RowsOf(database_, "SELECT LOGFILE_KEY FROM LOG_FILE_INFO ORDER BY 1;"));
    EXPECT_EQ((std::vector<std::string>{std::to_string(b1), std::to_string(b2)}),
              RowsOf(database_, "SELECT LOGFILE_KEY FROM LOG_FILE_DATA ORDER BY 1;"));
    EXPECT_EQ((std::vector<uint8_t>{4, 4}), LoadLog(b2));

    // Without the flag the logs stay.
    ASSERT_EQ(kFleetOk, fleet_.DeleteVehicle(b, false));
    EXPECT_EQ("0", Count("SELECT count(*) FROM VEHICLE_LIST;"));
    EXPECT_EQ("2", Count("SELECT count(*) FROM LOG_FILE_DATA;"));
    // The vehicle is gone by now; its logs are found by the vehicle key kept in their info rows,
    // so they can still be deleted.
    ASSERT_EQ(kFleetOk, fleet_.DeleteVehicleLogFiles(b, true));
    EXPECT_EQ("0", Count("SELECT count(*) FROM LOG_FILE_INFO;"));
    EXPECT_EQ("0", Count("SELECT count(*) FROM LOG_FILE_DATA;"));
}

TEST_F(FleetRecordsTest, FailureWhileDeletingLogsKeepsTheVehicleAndAllItsLogs) {
    uint32_t a = AddVehicle();
    uint32_t a1 = AddLog(a, {1});
    uint32_t a2 = AddLog(a, {2});
    // The trigger refuses to delete the data row of the second log, key 1, and leaves the first
    // one alone. A deletion that works through the logs can thus get part of the way before it
    // fails, and that part has to be undone.
    Execute(database_,
            "CREATE TRIGGER refuse BEFORE DELETE ON LOG_FILE_DATA WHEN old.LOGFILE_KEY = " +
                std::to_string(a2) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_EQ(kFleetUpdateFailed, fleet_.DeleteVehicle(a, true));
    // The vehicle, both info rows and the first log's data must be back, so the logs and the
    // vehicle are deleted in one transaction.
    EXPECT_EQ(kFleetOk, fleet_.VehicleExists(a));
    EXPECT_EQ("2", Count("SELECT count(*) FROM LOG_FILE_INFO;"));
    EXPECT_EQ((std::vector<uint8_t>{1}), LoadLog(a1));
    EXPECT_EQ(kFleetUpdateFailed, fleet_.DeleteVehicleLogFiles(a, true));
    EXPECT_EQ(kFleetUpdateFailed, fleet_.DeleteLogFile(a2));
    EXPECT_EQ("2", Count("SELECT count(*) FROM LOG_FILE_DATA;"));
    // The connection is usable afterwards: no transaction was left open.
    EXPECT_EQ(kFleetOk, fleet_.DeleteLogFile(a1));
    EXPECT_EQ(1u, AddVehicle());
}

TEST_F(FleetRecordsTest, FailingWritesNeverLogOwnerData) {
    uint32_t key = AddVehicle();
    // With both triggers in place, any update of a vehicle and any new vehicle fails inside SQLite
    // with the text 'refused', while the values of the call are already bound or written into the
    // statement.
    Execute(database_, "CREATE TRIGGER refuse_update BEFORE UPDATE ON VEHICLE_LIST BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END;"
                       "CREATE TRIGGER refuse_insert BEFORE INSERT ON VEHICLE_LIST BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END;");
    const struct {
        TextSetter set;
        const char* value;
    } owner[] = {
        {&FleetDatabase::SetOwnerName, "Jane Quimby-O'Hara"},
        {&FleetDatabase::SetOwnerAddress, "12 Larkspur Lane, Dunmore"},
        {&FleetDatabase::SetOwnerPhone, "+44 1632 960123"},
        {&FleetDatabase::SetOwnerFax, "+44 1632 960999"},
        {&FleetDatabase::SetOwnerEmail, "jane.quimby@example.org"},
        {&FleetDatabase::SetOwnerNotes, "pays cash, drives a blue van"},
    };
    for (const auto& c : owner) EXPECT_EQ(kFleetUpdateFailed, (fleet_.*c.set)(key, c.value));
    uint32_t added = 0;
    EXPECT_EQ(kFleetUpdateFailed,
              fleet_.AddVehicle(added, "1", 0, "2001", "Jane Quimby-O'Hara", "M", "T"));
    std::vector<std::string> lines = SinkLines();
    // Six setters and one insert, each leaving one line.
    ASSERT_EQ(7u, lines.size());
    for (const std::string& line : lines) {
        EXPECT_NE(std::string::npos, line.find("refused")) << line;
        for (const auto& c : owner) {
            EXPECT_EQ(std::string::npos, line.find(c.value)) << line;
        }
        // Looking for the full value is not enough: in SQL text the apostrophe in the name would
        // be doubled and the comparison above would miss it. A fragment without a quote, and a
        // part common to both phone numbers, catch that.
        EXPECT_EQ(std::string::npos, line.find("Quimby")) << line;
        EXPECT_EQ(std::string::npos, line.find("1632")) << line;
    }
    // The setter failed before the row changed, so the name is still the empty one of a new
    // vehicle.
    BaseString name;
    EXPECT_EQ(kFleetOk, fleet_.GetOwnerName(key, name));
    EXPECT_STREQ("", name.c_str());
    // The failed insert did not use up its key.
    EXPECT_EQ("1", Count("SELECT NEXT_VEHICLE_KEY FROM _FLEET_MASTER_LIST_;"));
}

TEST_F(FleetRecordsTest, ClosedDatabaseAnswersNotOpen) {
    fleet_.Close();
    uint32_t key = 0;
    uint32_t number = 0;
    uint64_t wide = 0;
    bool flag = false;
    BaseString text;
    IntArray keys;
    MemoryStream* stream = nullptr;
    // The calls are stored first and run in the loop below. They capture the locals by reference,
    // so those must outlive the list; the index printed on failure tells which call it was. A new
    // public call that needs an open database belongs here too.
    const std::vector<std::function<int()>> calls = {
        [&] { return fleet_.AddVehicle(key, "", 0, "", "", "", ""); },
        [&] { return fleet_.DeleteVehicle(0, true); },
        [&] { return fleet_.GetVehicleKeyList(keys); },
        [&] { return fleet_.VehicleExists(0); },
        [&] { return fleet_.FindVehicleByVin("X", key); },
        [&] { return fleet_.GetMake(0, text); },
        [&] { return fleet_.SetOwnerName(0, "x"); },
        [&] { return fleet_.GetWeightPounds(0, number); },
        [&] { return fleet_.SetWeightPounds(0, 1); },
        [&] { return fleet_.GetLastDiagnosticTime(0, wide); },
        [&] { return fleet_.SetLastDiagnosticTime(0, 1); },
        [&] { return fleet_.GetDisableMode09Support(0, flag); },
        [&] { return fleet_.SetDisableMode09Support(0, true); },
        [&] { return fleet_.GetLogFileKeyList(keys); },
        [&] { return fleet_.GetVehicleLogFileKeyList(0, keys); },
        [&] { return fleet_.GetLogFileInfo(0, key, text, wide, text, wide); },
        [&] { return fleet_.GetLogFileData(0, stream); },
        [&] { return fleet_.AddLogFile(key, 0, "", 0, "", 1, "x"); },
        [&] { return fleet_.UpdateLogFile(0, 0, "", 0, "", 1, "x"); },
        [&] { return fleet_.RenameLogFile(0, ""); },
        [&] { return fleet_.DeleteLogFile(0); },
        [&] { return fleet_.DeleteVehicleLogFiles(0, true); },
        [&] { return fleet_.Upgrade(); },
    };
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(kFleetNotOpen, calls[i]()) << i;
    // These two have no result code to return, so a closed database answers with false and 0.
    EXPECT_FALSE(fleet_.HasUnsupportedFeatures());
    EXPECT_EQ(0u, fleet_.ReadCompatibilityLevel());
    // A call on a closed database is answered by its result code alone and writes nothing to the
    // sink.
    EXPECT_TRUE(SinkLines().empty());
}

}  // namespace
