// The preferences' options between the global settings and the dialog's record: what fresh
// settings show, the keys every option is stored under, and where the database-path notice
// comes, with and without the vehicle manager.
#include "settings/core/preferences_mapping.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lib/fleetdb/fleetdb.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "tests/base/xml/xml_test_fixture.h"

namespace {

// Runs LoadPreferences and StorePreferences against a real GlobalSettings object and checks both
// the record they fill and the text that ends up under each key. SetUp points XDG_DATA_HOME into
// the test's temporary folder before the settings are loaded, and TearDown puts the old state
// back. Raw reads the stored text beneath the typed setters, so a wrong key or format shows even
// when loading and storing agree with each other. Changed supplies a record whose values differ
// from the fresh ones. The last argument of StorePreferences is a callback, which the tests use to
// count notices and to look at the settings halfway through a store.
class PreferencesMappingTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The text is copied into a string because the pointer getenv returns may not survive the
        // setenv below.
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedData_ = v;
        hadData_ = std::getenv("XDG_DATA_HOME") != nullptr;
        setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
        ASSERT_TRUE(settings_.Load(GetEditionGlobalSettingsName()));
    }
    void TearDown() override {
        // An unset variable and one set to "" both leave savedData_ empty, so hadData_ decides
        // between restoring and unsetting. TearDown also runs when the ASSERT in SetUp fails, so
        // the environment is put back then too.
        if (hadData_)
            setenv("XDG_DATA_HOME", savedData_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        TempFolderTest::TearDown();
    }

    // "<missing>" tells a key that cannot be read from one stored as empty text, which the
    // "emptied" path case below relies on.
    std::string Raw(const char* section, const char* key) {
        BaseString text;
        if (!settings_.ReadString(section, key, text)) return "<missing>";
        return text.c_str();
    }

    // Every option away from its default.
    static PreferencesValues Changed() {
        PreferencesValues values;
        values.playbackSpeed = -7;
        values.loopPlayback = true;
        values.pauseDelayTime = 60000;
        values.privatizeVin = false;
        values.saveVehicleInfo = false;
        values.saveOwnerInfo = true;
        values.autoSaveNewLogFiles = true;
        values.priority2Wait = 100;
        values.priority3Wait = 1;
        // The blank and the two-byte UTF-8 letter make the path test the conversion between
        // wxString and the stored bytes.
        values.databasePath = wxString::FromUTF8("/home/user/fahrzeuge \xc3\xa4.vdb");
        return values;
    }

    GlobalSettings settings_;

private:
    std::string savedData_;
    bool hadData_ = false;
};

TEST_F(PreferencesMappingTest, FreshSettingsShowTheDefaultsAndTheEditionsDatabasePath) {
    PreferencesValues values = Changed();  // so that every field must be loaded
    LoadPreferences(settings_, true, values);
    EXPECT_TRUE(values.privatizeVin);
    EXPECT_TRUE(values.saveVehicleInfo);
    EXPECT_FALSE(values.saveOwnerInfo);
    EXPECT_FALSE(values.autoSaveNewLogFiles);
    EXPECT_EQ(10u, values.priority2Wait);
    EXPECT_EQ(5u, values.priority3Wait);
    EXPECT_EQ(0, values.playbackSpeed);
    EXPECT_FALSE(values.loopPlayback);
    EXPECT_EQ(500u, values.pauseDelayTime);
    const wxString defaultPath = wxString::FromUTF8(GetDefaultFleetDatabasePath().c_str());
    // Guards the next comparison, which would also hold if both paths were empty.
    EXPECT_FALSE(defaultPath.empty());
    EXPECT_EQ(defaultPath, values.databasePath);
    // Raw has to come after LoadPreferences: nothing here writes the key explicitly, and the load
    // itself puts the default path there.
    EXPECT_EQ(std::string(defaultPath.utf8_str()), Raw("VehicleManager", "DatabasePath"))
        << "reading the default path stores it";
}

TEST_F(PreferencesMappingTest, EveryOptionGoesUnderItsKeyAndComesBack) {
    const PreferencesValues values = Changed();
    int notices = 0;
    StorePreferences(settings_, true, values, [&] { ++notices; });
    // One notice is due because the path in Changed differs from the one the fresh settings give.
    EXPECT_EQ(1, notices);

    struct Key {
        const char* section;
        const char* key;
        const char* text;
    } keys[] = {
        {"Playback", "PlaybackSpeed", "-7"},
        {"Playback", "LoopPlayback", "yes"},
        {"Playback", "PauseDelayTime", "60000"},
        {"Logging", "PrivatizeVin", "no"},
        {"Logging", "SaveVehicleInfo", "no"},
        {"Logging", "SaveOwnerInfo", "yes"},
        {"Logging", "AutoSaveNewLogFiles", "yes"},
        {"OBD-II", "Priority2PidFrameWaitCount", "100"},
        {"OBD-II", "Priority3PidFrameWaitCount", "1"},
        {"VehicleManager", "DatabasePath", "/home/user/fahrzeuge \xc3\xa4.vdb"},
    };
    for (const Key& k : keys) EXPECT_EQ(k.text, Raw(k.section, k.key)) << k.section << "/" << k.key;

    // The next showing, after a save and a new start, shows what was stored.
    ASSERT_TRUE(settings_.Save());
    // A second object has to get its values from what Save wrote; reading through settings_ again
    // would prove nothing about the file.
    GlobalSettings next;
    ASSERT_TRUE(next.Load(GetEditionGlobalSettingsName()));
    PreferencesValues shown;
    LoadPreferences(next, true, shown);
    EXPECT_EQ(values.playbackSpeed, shown.playbackSpeed);
    EXPECT_EQ(values.loopPlayback, shown.loopPlayback);
    EXPECT_EQ(values.pauseDelayTime, shown.pauseDelayTime);
    EXPECT_EQ(values.privatizeVin, shown.privatizeVin);
    EXPECT_EQ(values.saveVehicleInfo, shown.saveVehicleInfo);
    EXPECT_EQ(values.saveOwnerInfo, shown.saveOwnerInfo);
    EXPECT_EQ(values.autoSaveNewLogFiles, shown.autoSaveNewLogFiles);
    EXPECT_EQ(values.priority2Wait, shown.priority2Wait);
    EXPECT_EQ(values.priority3Wait, shown.priority3Wait);
    EXPECT_EQ(values.databasePath, shown.databasePath);
}

TEST_F(PreferencesMappingTest, TheNoticeComesOnlyForAChangedPathAfterTheOtherOptionsAreStored) {
    settings_.SetVehicleDatabasePath("/data/Fleet.vdb");
    struct Case {
        const char* name;
        const char* path;
        bool notice;
    } cases[] = {
        {"unchanged", "/data/Fleet.vdb", false},
        {"letter case only", "/data/fleet.vdb", true},
        {"another file", "/data/other.vdb", true},
        {"emptied", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // settings_ lives across the cases, so each one starts again from the same three values.
        // Without this, "another file" would be compared with the /data/fleet.vdb left by the case
        // before it.
        settings_.SetVehicleDatabasePath("/data/Fleet.vdb");
        settings_.SetPauseDelayTime(500);
        settings_.SetPriority3PidFrameWaitCount(5);
        PreferencesValues values;
        values.pauseDelayTime = 1234;
        values.priority3Wait = 42;
        values.databasePath = c.path;
        int notices = 0;
        // The callback reads the settings while StorePreferences is still running, which makes the
        // order visible: 1234 and 42 have already replaced 500 and 5, while the path is still the
        // old one.
        StorePreferences(settings_, true, values, [&] {
            ++notices;
            // Every other option is stored already; the path is not yet.
            EXPECT_EQ("1234", Raw("Playback", "PauseDelayTime"));
            EXPECT_EQ("42", Raw("OBD-II", "Priority3PidFrameWaitCount"));
            EXPECT_EQ("/data/Fleet.vdb", Raw("VehicleManager", "DatabasePath"));
        });
        // Checked outside the callback, whose own expectations do not run when no notice comes.
        // "letter case only" expects 1, so the path comparison is case-sensitive.
        EXPECT_EQ(c.notice ? 1 : 0, notices);
        // Stored whether or not it changed.
        EXPECT_EQ(c.path, Raw("VehicleManager", "DatabasePath"));
    }
}

TEST_F(PreferencesMappingTest, WithoutTheVehicleManagerAutosaveAndThePathStayOut) {
    settings_.SetAutoSaveNewLogFiles(true);
    settings_.SetVehicleDatabasePath("/data/Fleet.vdb");

    PreferencesValues shown;
    // A marker no setting holds: if the load touched the path despite the false flag, the marker
    // would be gone.
    shown.databasePath = "untouched";
    LoadPreferences(settings_, false, shown);
    EXPECT_FALSE(shown.autoSaveNewLogFiles) << "the hidden box keeps its initial state";
    EXPECT_EQ("untouched", shown.databasePath);

    PreferencesValues values = Changed();
    // The opposite of the stored "yes", so that a write of the hidden option would show up as "no"
    // below. The path in Changed differs from the stored one as well, yet neither a notice nor a
    // write may follow.
    values.autoSaveNewLogFiles = false;
    int notices = 0;
    StorePreferences(settings_, false, values, [&] { ++notices; });
    EXPECT_EQ(0, notices);
    EXPECT_EQ("yes", Raw("Logging", "AutoSaveNewLogFiles"));
    EXPECT_EQ("/data/Fleet.vdb", Raw("VehicleManager", "DatabasePath"));
    EXPECT_EQ("-7", Raw("Playback", "PlaybackSpeed")) << "the other options are stored";
    EXPECT_EQ("100", Raw("OBD-II", "Priority2PidFrameWaitCount"));
}

TEST(PreferencesNoticeTest, TheRestartNoticeText) {
    EXPECT_EQ(wxString("You have just changed the vehicle manager database path.\nYou must "
                       "restart the application for this change to take effect."),
              DatabasePathChangedNotice());
}

}  // namespace
