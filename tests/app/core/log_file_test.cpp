/*
 * Checks how LogFile stores frames, formats times, reports changes and copies vehicle details. The
 * tests share a fixture whose log reports to a counting sink and whose settings are published
 * through a global accessor. Frames go in by setting a start time and then calling BeginFrame,
 * AddPidValue and EndFrame in that order, and are read back by frame index. Settings, PID
 * configuration, vehicle data and log storage are reached through process-wide calls, so the
 * fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "engine/core/obdii_pid_info.h"
#include "base/clock.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/pid_configuration.h"
#include "session/core/vehicle_info_data.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using apptest::Utf8;

// Counts the marks of the log.
class CountingSink : public LogModifiedSink {
public:
    // Calls with false are ignored, so the count tells how often the log was flagged as changed,
    // not how often the flag was touched.
    void SetModified(bool modified) override {
        if (modified) ++marks;
    }
    int marks = 0;
};

// Both unit systems get the same number, so values built here suit tests about presence, time or
// count, not tests that must tell English from metric.
ObdiiPidValue LogFileValue(const char* id, double number) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = number;
    value.MetricValue = number;
    return value;
}

// A process time zone for the scope of a test.
class ScopedTimeZone {
public:
    // The old TZ text is copied before setenv runs, because the pointer from getenv may no longer
    // be valid once the environment changes. tzset then makes the C library take up the new zone.
    explicit ScopedTimeZone(const char* zone) {
        const char* old = getenv("TZ");
        hadOld_ = old != nullptr;
        if (hadOld_) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // An unset TZ and an empty one mean different things to the C library, so hadOld_ decides
    // between writing the old text back and removing the variable.
    ~ScopedTimeZone() {
        if (hadOld_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// FixedUtc takes no argument, so the time it returns has to live outside it. A test assigns this
// before it installs the clock.
int64_t gFixedUtc = 0;
int64_t FixedUtc() { return gFixedUtc; }

class LogFileTest : public ::testing::Test {
protected:
    // The published settings are the fixture's own object, so a test that changes an option
    // through settings_ changes what the log reads.
    void SetUp() override {
        apptest::StartToolkit();
        settings_.Reset("test_settings");
        SetGlobalSettings(&settings_);
    }
    // The published pointers refer to objects that belong to one test, so they are reset here.
    // Clearing the log storage lets the next test start with no frames.
    void TearDown() override {
        SetGlobalSettings(nullptr);
        SetPidConfiguration(nullptr);
        SetVehicleInfoData(nullptr);
        LogFileApiClear();
    }
    // Frames at the relative times, each with one RPM value.
    void Record(uint64_t start, const std::vector<uint64_t>& times) {
        // The start time comes first and the entries are offsets from it. Each RPM value equals
        // its offset, so an entry of 500 gives a frame at start + 500 with an RPM of 500.
        log_.SetStartTime(static_cast<int64_t>(start));
        for (uint64_t t : times) {
            log_.BeginFrame(static_cast<int64_t>(start + t));
            log_.AddPidValue(LogFileValue("SAE.RPM", static_cast<double>(t)));
            log_.EndFrame();
        }
    }

    GlobalSettings settings_;
    // Declared before log_, which takes its address. Members are built in this order and destroyed
    // in reverse, so the sink exists for the whole life of the log.
    CountingSink sink_;
    LogFile log_{&sink_};
};

TEST_F(LogFileTest, TimesReadAsTextAndAnEmptyLogAnswersZeros) {
    EXPECT_EQ(0u, log_.GetFrameCount());
    // An index past the end is moved to the last frame. With no frames there is no last one, so 5
    // becomes 0 here, while 10 becomes 2 once three frames are recorded below.
    log_.SetCurrentFrameIndex(5);
    EXPECT_EQ(0u, log_.GetCurrentFrameIndex());
    EXPECT_EQ("00:00:00.000", Utf8(log_.FormatFrameTime(0)));
    EXPECT_EQ("00:00:00.000", Utf8(log_.FormatFrameAbsoluteTime(0)));
    EXPECT_EQ("Never", Utf8(log_.FormatStartTime()));
    EXPECT_EQ(0u, log_.GetBookmarkList().Count());

    const struct {
        uint64_t ms;
        const char* text;
    } cases[] = {
        {0, "00:00:00.000"},
        {999, "00:00:00.999"},
        {59999, "00:00:59.999"},
        {3600000 + 2 * 60000 + 3 * 1000 + 4, "01:02:03.004"},
        {25 * 3600000ull + 60000 + 1000 + 1, "01:01:01.001"},
        {24 * 3600000ull - 1, "23:59:59.999"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, Utf8(LogFile::FormatClockTime(c.ms))) << c.ms;

    // The relative and delta times of recorded frames, hours wrapping at 24.
    const uint64_t start = 1700000000000ull;
    // The last offset is 90061001 ms, which is 25 h 1 min 1.001 s and reads as 01:01:01.001. Its
    // delta to the frame at 500 is 90060501 ms, which wraps in the same way to 01:01:00.501.
    Record(start, {0, 500, 25 * 3600000ull + 60000 + 1000 + 1});
    EXPECT_EQ("00:00:00.500", Utf8(log_.FormatFrameTime(1)));
    EXPECT_EQ("01:01:01.001", Utf8(log_.FormatFrameTime(2)));
    EXPECT_EQ("01:01:00.501", Utf8(log_.FormatFrameDeltaTime(2)));
    EXPECT_EQ(start + 500, log_.GetFrameAbsoluteTime(1));
    log_.SetCurrentFrameIndex(10);
    EXPECT_EQ(2u, log_.GetCurrentFrameIndex());
}

// With the clock in January and the zone of Berlin, a frame stamped in July shows summer time
// (UTC+2) and one stamped in January winter time (UTC+1).
TEST_F(LogFileTest, EveryShownTimeUsesTheOffsetOfItsOwnInstant) {
    // The two offsets differ by an hour, which makes a mix-up visible: applying the January offset
    // to the July stamp would show 13:00:00.250 instead of 14:00:00.250.
    ScopedTimeZone berlin("Europe/Berlin");
    gFixedUtc = 1768478400000;  // 2026-01-15 12:00:00 UTC
    const ClockSource january = {&FixedUtc, nullptr};
    SetClockSource(&january);
    const uint64_t july = 1784116800000ull;  // 2026-07-15 12:00:00 UTC
    log_.SetStartTime(static_cast<int64_t>(july));
    log_.BeginFrame(static_cast<int64_t>(july + 250));
    log_.EndFrame();
    // This frame lies months before the start time. Only its absolute time is checked, so the
    // negative distance plays no part.
    log_.BeginFrame(static_cast<int64_t>(1768478400000 + 7));
    log_.EndFrame();
    EXPECT_EQ("14:00:00.250", Utf8(log_.FormatFrameAbsoluteTime(0)));
    EXPECT_EQ("13:00:00.007", Utf8(log_.FormatFrameAbsoluteTime(1)));
    EXPECT_EQ("Jul 15 2026 02:00 PM", Utf8(log_.FormatStartTime()));
    // Takes the fixed clock out again, so that later tests in the process do not run in January.
    SetClockSource(nullptr);
}

TEST_F(LogFileTest, SettersMarkOnlyARealChangeAndCaseCounts) {
    log_.SetNotes("Trip to the coast");
    EXPECT_EQ(1, sink_.marks);
    log_.SetNotes("Trip to the coast");
    EXPECT_EQ(1, sink_.marks);
    log_.SetNotes("Trip to the Coast");
    EXPECT_EQ(2, sink_.marks);
    EXPECT_EQ("Trip to the Coast", Utf8(log_.GetNotes()));
    // Weight, engine and VIN are each set twice to the same content, so each pair adds one mark: 2
    // from the notes plus 3 makes 5.
    log_.SetWeightPounds(3000);
    log_.SetWeightPounds(3000);
    log_.SetEngine("V6");
    log_.SetEngine("V6");
    log_.SetVin("1HGCM82633A004352");
    log_.SetVin("1HGCM82633A004352");
    EXPECT_EQ(5, sink_.marks);
    EXPECT_EQ(3000, log_.GetWeightPounds());
    EXPECT_EQ("V6", Utf8(log_.GetEngine()));
    // Clear neither marks nor keeps anything.
    log_.Clear();
    EXPECT_EQ(5, sink_.marks);
    EXPECT_EQ("", Utf8(log_.GetNotes()));
    EXPECT_EQ(0, log_.GetWeightPounds());
}

TEST_F(LogFileTest, RecordingCallsWithoutAPendingFrameStoreNothingButMark) {
    // Without BeginFrame there is nowhere to put a value, yet each of the three calls still flags
    // the log. The frame count stays 0 while the marks reach 3.
    log_.AddPidValue(LogFileValue("SAE.RPM", 800));
    log_.MarkPauseFrame();
    log_.EndFrame();
    EXPECT_EQ(0u, log_.GetFrameCount());
    EXPECT_EQ(3, sink_.marks);
    // A value whose id differs only in case replaces the pending one.
    log_.BeginFrame(1000);
    log_.AddPidValue(LogFileValue("SAE.RPM", 800));
    log_.AddPidValue(LogFileValue("sae.rpm", 900));
    EXPECT_EQ(1u, log_.GetCurrentFramePidCount());
    log_.EndFrame();
    ObdiiPidValue read;
    ASSERT_TRUE(log_.GetFramePidValue(0, "SAE.RPM", read));
    EXPECT_EQ(900, read.EnglishValue);
}

TEST_F(LogFileTest, BookmarksAreTheFlaggedFramesInOrder) {
    Record(1000, {0, 100, 200, 300, 400});
    log_.AddBookmark(3, "overtaking");
    log_.AddBookmark(1, "junction");
    // Five frames have the indexes 0 to 4, so 9 is dropped without an error and its note reads
    // back as empty text.
    log_.AddBookmark(9, "past the end");
    const IntArray& list = log_.GetBookmarkList();
    ASSERT_EQ(2u, list.Count());
    EXPECT_EQ(1, *list.ItemPtr(0));
    EXPECT_EQ(3, *list.ItemPtr(1));
    EXPECT_EQ("overtaking", Utf8(log_.GetBookmarkNote(3)));
    EXPECT_EQ("", Utf8(log_.GetBookmarkNote(9)));
    EXPECT_TRUE(log_.IsBookmarkFrame(1));
    EXPECT_FALSE(log_.IsPauseFrame(1));
    log_.Clear();
    EXPECT_EQ(0u, log_.GetBookmarkList().Count());
}

TEST_F(LogFileTest, PrivatizedVinsAndTruncatedKilograms) {
    const struct {
        const char* vin;
        const char* privatized;
    } vins[] = {
        {"1HGCM82633A004352", "1HGCM82633Axxxxxx"},
        {"1HGCM82633A004", "1HGCM82633Axxx"},
        {"1HGCM82633A", "1HGCM82633A"},
        {"", ""},
    };
    // The first 11 characters stay and each later one becomes an x, so the length is kept: 17
    // characters end in six x, 14 in three, and 11 or fewer come back unchanged.
    for (const auto& c : vins) EXPECT_EQ(c.privatized, Utf8(LogFile::PrivatizeVin(c.vin)));
    // The fraction is cut off, not rounded. Two pounds are about 0.907 kg and give 0.
    EXPECT_EQ(1360, LogFile::PoundsToKilograms(3000));  // 1360.777...
    EXPECT_EQ(0, LogFile::PoundsToKilograms(2));
}

// The fleet row's vehicle, the configuration's owner; registration withheld while the VIN is
// privatized.
TEST_F(LogFileTest, CopyVehicleInfoTakesTheFleetRowAndTheConfiguredOwner) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/log_file_test.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string path = std::string(folder) + "/fleet.db";
    FleetDatabase fleet;
    ASSERT_EQ(0, fleet.Open(BaseString(path.c_str()), kFleetOpenCreate | kFleetOpenUpgrade));
    VehicleSettingsValues values;
    values.year = "2004";
    values.make = "Make";
    values.model = "Model";
    values.vin = "1HGCM82633A004352";
    // The key goes in as kNoVehicleKey and serves as the row number right after, so the write has
    // to fill it in before the three row setters run.
    int32_t key = kNoVehicleKey;
    ASSERT_EQ(0, WriteVehicleSettings(fleet, key, true, values));
    const uint32_t row = static_cast<uint32_t>(key);
    ASSERT_EQ(0, fleet.SetWeightPounds(row, 3000));
    ASSERT_EQ(0, fleet.SetRegistration(row, "AB-123"));
    ASSERT_EQ(0, fleet.SetEngine(row, "2.4 L"));
    VehicleInfoData configured;
    configured.SetOwnerName("Ada Owner");
    configured.SetOwnerEmail("ada@example.org");
    SetVehicleInfoData(&configured);

    // The VIN is copied in each row, even in the last one where vehicle saving is off; privatizing
    // only masks its tail. Registration needs vehicle saving on and privatizing off, so only the
    // middle row has it. The owner depends on its own switch alone.
    const struct {
        bool privatize, vehicle, owner;
        const char* vin;
        const char* registration;
        int kilograms;
        const char* ownerName;
    } cases[] = {
        {true, true, false, "1HGCM82633Axxxxxx", "", 1360, ""},
        {false, true, true, "1HGCM82633A004352", "AB-123", 1360, "Ada Owner"},
        {true, false, true, "1HGCM82633Axxxxxx", "", 0, "Ada Owner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vin);
        log_.Clear();
        settings_.SetPrivatizeVin(c.privatize);
        settings_.SetSaveVehicleInfo(c.vehicle);
        settings_.SetSaveOwnerInfo(c.owner);
        const int before = sink_.marks;
        log_.CopyVehicleInfo(&fleet, key);
        // Only a rise is required, because the number of marks depends on how many fields really
        // change in the row.
        EXPECT_LT(before, sink_.marks);
        EXPECT_EQ(c.vin, Utf8(log_.GetVin()));
        EXPECT_EQ(c.registration, Utf8(log_.GetRegistration()));
        EXPECT_EQ(c.kilograms, log_.GetWeightKilograms());
        EXPECT_EQ(c.vehicle ? 3000 : 0, log_.GetWeightPounds());
        EXPECT_EQ(c.vehicle ? "2004" : "", Utf8(log_.GetVehicleYear()));
        EXPECT_EQ(c.vehicle ? "2.4 L" : "", Utf8(log_.GetEngine()));
        EXPECT_EQ(c.ownerName, Utf8(log_.GetOwnerName()));
        EXPECT_EQ(c.owner ? "ada@example.org" : "", Utf8(log_.GetOwnerEmail()));
    }
    // No selected vehicle: empty texts and weights of 0, only the mark.
    log_.Clear();
    settings_.SetPrivatizeVin(false);
    settings_.SetSaveVehicleInfo(true);
    log_.CopyVehicleInfo(&fleet, kNoVehicleKey);
    EXPECT_EQ("", Utf8(log_.GetVin()));
    EXPECT_EQ(0, log_.GetWeightPounds());
    // The database is closed before its folder is removed, so no open file is left behind in it.
    fleet.Close();
    EXPECT_EQ(0, system((std::string("rm -rf ") + folder).c_str()));
}

TEST_F(LogFileTest, ResolvePidInfoDescribesTheLastFramesKnownPidsOnce) {
    PidConfiguration pids;
    ObdiiPidInfo* table = new ObdiiPidInfo[1];
    ObdiiCopyPidInfoText(table[0].UniqueId, sizeof table[0].UniqueId, "SAE.RPM");
    ObdiiCopyPidInfoText(table[0].Name, sizeof table[0].Name, "Engine RPM");
    ObdiiCopyPidInfoText(table[0].EnglishUnits, sizeof table[0].EnglishUnits, "rpm");
    ObdiiCopyPidInfoText(table[0].MetricUnits, sizeof table[0].MetricUnits, "1/min");
    table[0].EnglishPrecision = 1;
    table[0].MetricPrecision = 2;
    pids.SetPidInfoTable(1, table);
    SetPidConfiguration(&pids);

    // Nothing to do on an empty log.
    log_.ResolvePidInfo();
    EXPECT_EQ(0, sink_.marks);

    log_.SetStartTime(1000);
    log_.BeginFrame(1000);
    log_.AddPidValue(LogFileValue("SAE.VSS", 1));  // only in the first frame
    log_.EndFrame();
    log_.BeginFrame(1100);
    ObdiiPidValue rpm = LogFileValue("SAE.RPM", 800);
    // The configuration entry gets no data id in this test. The "0C" expected later can therefore
    // only come from the recorded value, while name, units and precisions come from the table.
    rpm.DataId = "0C";
    log_.AddPidValue(rpm);
    log_.AddPidValue(LogFileValue("X.UNKNOWN", 2));
    log_.EndFrame();
    // Recording has raised marks of its own, so the count restarts here to isolate those of
    // ResolvePidInfo.
    sink_.marks = 0;
    log_.ResolvePidInfo();
    EXPECT_EQ(1, sink_.marks);
    LogPidInfo info;
    ASSERT_TRUE(log_.GetPidInfo("SAE.RPM", info));
    EXPECT_STREQ("Engine RPM", info.name.c_str());
    EXPECT_STREQ("0C", info.data_id.c_str());
    EXPECT_STREQ("rpm", info.english_units.c_str());
    EXPECT_STREQ("1/min", info.metric_units.c_str());
    EXPECT_EQ(1u, info.english_precision);
    EXPECT_EQ(2u, info.metric_precision);
    // X.UNKNOWN is in the last frame but not in the configuration. SAE.VSS is in neither, as it
    // was recorded only in the first frame. Both stay without a description.
    EXPECT_FALSE(log_.HasPidInfo("X.UNKNOWN"));
    EXPECT_FALSE(log_.HasPidInfo("SAE.VSS"));
    // Described now: a second pass stores nothing and leaves the flag alone.
    log_.ResolvePidInfo();
    EXPECT_EQ(1, sink_.marks);
}

}  // namespace
