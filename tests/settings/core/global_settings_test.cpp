// The global settings store in a temporary per-user folder: first run, version and example
// scripts, the key rules and a save that cannot complete.
#include "settings/core/global_settings.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/intl.h>

#include "base/xml/tinyxml_settings_node.h"
#include "settings/core/edition_profile.h"
#include "tests/base/xml/xml_test_fixture.h"

namespace {

// Runs the settings store against a real file in a temporary folder, by pointing XDG_DATA_HOME
// there for the length of each test. A test loads a store with the edition's root name, changes it
// through its setters and saves it; a second store loaded from the same folder then stands for the
// next run of the program. Some tests go past the typed getters and read the document's elements
// or raw keys, because the written form has to stay stable as well. Load comes before the getters
// and setters, since it fills in the version and the example scripts.
class GlobalSettingsTest : public TempFolderTest {
protected:
    void SetUp() override {
        // The base class goes first because dir_ is used for the new path below.
        TempFolderTest::SetUp();
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedData_ = v;
        // A variable set to an empty text differs from one that is not set, so its presence is
        // kept apart from its value and TearDown can restore either state.
        hadData_ = std::getenv("XDG_DATA_HOME") != nullptr;
        setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
    }
    void TearDown() override {
        if (hadData_)
            setenv("XDG_DATA_HOME", savedData_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        TempFolderTest::TearDown();
    }

    std::string SettingsFile() const { return UserFolder() + "/orvanetessold.cfg"; }
    static wxString Root() { return GetEditionGlobalSettingsName(); }

    // A store saved by one run and loaded by the next.
    void SaveAndReload(GlobalSettings& from, GlobalSettings& to) {
        // A failed ASSERT leaves only this helper, not the calling test, whose later checks still
        // run.
        ASSERT_TRUE(from.Save());
        ASSERT_TRUE(to.Load(Root()));
    }

    // Lists the ids in stored order and keeps duplicates, so the tests can see both the order and
    // repeated batches.
    static std::vector<std::string> ScriptIds(GlobalSettings& settings) {
        std::vector<std::string> ids;
        PidScriptInfo info;
        for (uint32_t i = 0; i < settings.GetPidScriptCount(); ++i) {
            EXPECT_TRUE(settings.GetPidScript(i, info));
            ids.push_back(info.UniqueId.c_str());
        }
        return ids;
    }

private:
    std::string savedData_;
    bool hadData_ = false;
};

const std::vector<std::string> kExampleIds = {"SCRIPT.FUEL_FR", "SCRIPT.FUEL_ECONOMY",
                                              "SCRIPT.BOOST"};

TEST_F(GlobalSettingsTest, FirstRunWritesVersionFlagsAndTheThreeExampleScripts) {
    {
        GlobalSettings settings;
        ASSERT_TRUE(settings.Load(Root()));
        ASSERT_TRUE(settings.Save());
    }
    const std::string bytes = ReadFileBytes(SettingsFile());
    // The size is asserted first because the checks below index into the header bytes.
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ("KSTF", bytes.substr(0, 4));
    EXPECT_EQ(103, static_cast<uint8_t>(bytes[69]));  // block stream, encoding 103

    // The plain document inside it.
    TinyXmlSettingsNode node(kXmlTextAnsi);
    // A separate node reads the same file, so the following checks see what was really written and
    // not what the store holds in memory.
    ASSERT_TRUE(node.LoadFromFile(SettingsFile().c_str()));
    XmlElementHandle root = node.RootElement();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("orvanetessold_global_config_settings", node.GetElementName(root));
    XmlElementHandle global = node.FindChildElement(root, "GlobalSettings");
    EXPECT_STREQ("2", node.GetChildText(global, "MajorVersion"));
    EXPECT_STREQ("0", node.GetChildText(global, "MinorVersion"));
    EXPECT_STREQ("yes", node.GetChildText(global, "ExamplePidScripts1Added"));
    EXPECT_STREQ("yes", node.GetChildText(global, "ExamplePidScripts2Added"));

    XmlElementHandle list =
        node.FindChildElement(node.FindChildElement(root, "PidScript"), "PidScriptList");
    ASSERT_NE(nullptr, list);
    struct Expected {
        const char* id;
        const char* name;
        const char* category;
        const char* english;
        const char* metric;
        const char* precision;
    };
    const Expected expected[] = {
        {"SCRIPT.FUEL_FR", "Fuel Flow Rate", "Fuel", "gal./hr", "l/hr", "3"},
        {"SCRIPT.FUEL_ECONOMY", "Instantaneous Fuel Economy", "Fuel", "mi/gal", "km/l", "1"},
        {"SCRIPT.BOOST", "Boost Pressure", "Airflow", "PSI", "BAR", "2"},
    };
    // The children are walked as siblings in this order rather than looked up by name, so a moved,
    // missing or additional element fails the test.
    const char* childOrder[] = {"UniqueId",        "Name",           "Category", "Manufacturer",
                                "EnglishUnits",    "MetricUnits",    "Priority", "EnglishPrecision",
                                "MetricPrecision", "ExecutionOrder", "PidScript"};
    XmlElementHandle item = node.FirstChildElement(list);
    for (const Expected& e : expected) {
        ASSERT_NE(nullptr, item) << e.id;
        EXPECT_STREQ("PidScriptListItem", node.GetElementName(item));
        XmlElementHandle child = node.FirstChildElement(item);
        for (const char* name : childOrder) {
            ASSERT_NE(nullptr, child) << e.id << " " << name;
            EXPECT_STREQ(name, node.GetElementName(child)) << e.id;
            child = node.NextSiblingElement(item, child);
        }
        EXPECT_EQ(nullptr, child);
        EXPECT_STREQ(e.id, node.GetChildText(item, "UniqueId"));
        EXPECT_STREQ(e.name, node.GetChildText(item, "Name"));
        EXPECT_STREQ(e.category, node.GetChildText(item, "Category"));
        // The manufacturer is the plain product name, without the trademark sign.
        EXPECT_STREQ("Orvane Tessold", node.GetChildText(item, "Manufacturer"));
        EXPECT_STREQ(e.english, node.GetChildText(item, "EnglishUnits"));
        EXPECT_STREQ(e.metric, node.GetChildText(item, "MetricUnits"));
        EXPECT_STREQ("1", node.GetChildText(item, "Priority"));
        EXPECT_STREQ(e.precision, node.GetChildText(item, "EnglishPrecision"));
        EXPECT_STREQ(e.precision, node.GetChildText(item, "MetricPrecision"));
        EXPECT_STREQ("1", node.GetChildText(item, "ExecutionOrder"));
        EXPECT_NE(nullptr, std::strstr(node.GetChildText(item, "PidScript"), "GetRequiredPids"));
        item = node.NextSiblingElement(list, item);
    }
    EXPECT_EQ(nullptr, item);

    // A second run adds nothing.
    GlobalSettings again;
    ASSERT_TRUE(again.Load(Root()));
    EXPECT_EQ(kExampleIds, ScriptIds(again));
    // The minor version starts at 9 so that the expected 0 proves GetVersion wrote it.
    uint32_t major = 0, minor = 9;
    EXPECT_TRUE(again.GetVersion(major, minor));
    EXPECT_EQ(2u, major);
    EXPECT_EQ(0u, minor);
}

TEST_F(GlobalSettingsTest, ExampleFlagsVersionAndForeignFilesDecideWhatLoadKeeps) {
    {
        GlobalSettings settings;
        ASSERT_TRUE(settings.Load(Root()));
        // Each batch of examples has its own flag. With the second one gone, the next Load takes
        // that batch as not yet added.
        settings.RemoveKey("GlobalSettings", "ExamplePidScripts2Added");
        ASSERT_TRUE(settings.Save());
    }
    {
        // The second batch comes again at the end, beside the copies already there.
        GlobalSettings settings;
        ASSERT_TRUE(settings.Load(Root()));
        // The three stored scripts stay and the second batch of two is appended, which makes five;
        // Load does not compare ids to avoid duplicates.
        EXPECT_EQ((std::vector<std::string>{"SCRIPT.FUEL_FR", "SCRIPT.FUEL_ECONOMY", "SCRIPT.BOOST",
                                            "SCRIPT.FUEL_ECONOMY", "SCRIPT.BOOST"}),
                  ScriptIds(settings));
        // A store of version 1 loses every key.
        settings.SetVersion(1, 7);
        // The locale and the delay differ from what a new store gives, so the next block can tell
        // whether they were dropped.
        settings.SetLocale("DE");
        settings.SetPauseDelayTime(900);
        ASSERT_TRUE(settings.Save());
    }
    {
        GlobalSettings settings;
        ASSERT_TRUE(settings.Load(Root()));
        BaseString locale;
        // The raw key is read because GetLocale would fall back to the system language and hide
        // whether the stored "DE" is gone.
        EXPECT_FALSE(settings.ReadString("KESTRIX", "Locale", locale));
        EXPECT_EQ(500u, settings.GetPauseDelayTime());
        // The example flags were lost with the other keys, so both batches are added afresh: three
        // scripts, not the five saved before.
        EXPECT_EQ(kExampleIds, ScriptIds(settings));
        uint32_t major = 0, minor = 9;
        EXPECT_TRUE(settings.GetVersion(major, minor));
        EXPECT_EQ(2u, major);
        EXPECT_EQ(0u, minor);
    }
    // A file with another root: false, an empty store with every default, no examples; the
    // user's file is kept aside rather than overwritten at exit.
    {
        std::remove(SettingsFile().c_str());
        GlobalSettings other;
        // The qualified call runs the base class's Load, so the file gets a foreign root and
        // neither version nor example scripts.
        ASSERT_TRUE(other.IniSettingsFile::Load("orvanetessold.cfg", "something_else"));
        ASSERT_TRUE(other.Save());
    }
    GlobalSettings settings;
    EXPECT_FALSE(settings.Load(Root()));
    EXPECT_EQ(0u, settings.GetPidScriptCount());
    EXPECT_EQ(500u, settings.GetPauseDelayTime());
    uint32_t major = 0, minor = 0;
    // The failed Load leaves the store without a version, so GetVersion reports false.
    EXPECT_FALSE(settings.GetVersion(major, minor));
    EXPECT_TRUE(FileIsThere(SettingsFile() + ".bad"));
}

TEST_F(GlobalSettingsTest, MissingKeysGiveTheirDefaults) {
    GlobalSettings settings;
    ASSERT_TRUE(settings.Load(Root()));
    EXPECT_EQ("", settings.GetDefaultConfigFile());
    EXPECT_TRUE(settings.GetShowConnectPromptDialog());
    EXPECT_TRUE(settings.GetShowDataViewPromptDialog());
    EXPECT_TRUE(settings.GetShowConnectionMessageDialog());
    EXPECT_EQ("AUTO", settings.GetObdiiInterfacePort());
    // This is the key that GetEditionDefaultInterface returns.
    EXPECT_EQ("TESSOLD", settings.GetObdiiInterfaceType());
    EXPECT_EQ(34u, settings.GetT16DestinationAddress());
    EXPECT_EQ("None", settings.GetAuxInput1Port());
    EXPECT_EQ("None", settings.GetAuxInput1Type());
    EXPECT_EQ(0, settings.GetPlaybackSpeed());
    EXPECT_FALSE(settings.GetLoopPlayback());
    EXPECT_EQ(500u, settings.GetPauseDelayTime());
    EXPECT_TRUE(settings.GetPrivatizeVin());
    EXPECT_TRUE(settings.GetSaveVehicleInfo());
    EXPECT_FALSE(settings.GetSaveOwnerInfo());
    EXPECT_FALSE(settings.GetAutoSaveNewLogFiles());
    EXPECT_EQ(1u, settings.GetNextAutoSaveLogFileNumber());
    EXPECT_EQ(10u, settings.GetPriority2PidFrameWaitCount());
    EXPECT_EQ(5u, settings.GetPriority3PidFrameWaitCount());
    EXPECT_EQ(0u, settings.GetPluginCount());
    // With a count of zero even index 0 lies beyond the list, and the answer is an empty path.
    EXPECT_EQ("", settings.GetPluginPath(0));
    EXPECT_EQ(-1, settings.GetLastSelectedVehicleKey());
    EXPECT_EQ("", settings.GetLastUsedOwnerName());
    EXPECT_TRUE(settings.GetRecentDashboards().empty());
    wxString text;
    double number = 0;
    // Plugin settings have no default; false tells the caller that the key is missing.
    EXPECT_FALSE(settings.GetPluginSettingString("plug", "name", text));
    EXPECT_FALSE(settings.GetPluginSettingNumber("plug", "name", number));

    int32_t x = 11, y = 12, width = 13, height = 14;
    // Both flags start opposite to their defaults, so the checks below show that missing keys
    // overwrite them, while the position and size are left alone.
    bool maximized = false, fullScreen = true;
    settings.LoadMainFrameWindow(x, y, width, height, maximized, fullScreen);
    EXPECT_EQ(11, x);  // the frame's own values stay
    EXPECT_EQ(12, y);
    EXPECT_EQ(13, width);
    EXPECT_EQ(14, height);
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(fullScreen);
}

TEST_F(GlobalSettingsTest, ValuesSurviveTheFile) {
    GlobalSettings first;
    ASSERT_TRUE(first.Load(Root()));
    first.SetDefaultConfigFile(wxString::FromUTF8("/home/u/caf\xC3\xA9.cfg"));
    first.SetObdiiInterfacePort("/dev/ttyUSB0");
    first.SetT16DestinationAddress(51);
    first.SetPauseDelayTime(750);
    first.SetLoopPlayback(true);
    first.SetSaveOwnerInfo(true);
    first.SetPriority3PidFrameWaitCount(2);
    // The negative x is deliberate: a window may lie partly off the left edge, and its position
    // must survive keys that hold unsigned values.
    first.SaveMainFrameWindow(-8, 30, 1024, 700, false, true);
    first.SetLastSelectedVehicleKey(-1);
    first.SetPluginSettingString("Aux", "Port", "COM3");
    first.SetPluginSettingNumber("Aux", "Gain", 1.25);

    // Signed values in unsigned keys are written as their 32-bit pattern.
    EXPECT_STREQ("4294967288", first.GetString("MainFrameWindow", "x").c_str());
    EXPECT_STREQ("4294967295", first.GetString("VehicleManager", "LastSelectedVehicleKey").c_str());
    // The window keys in their written order.
    XmlSettingsNode* node = first.Node();
    // Walking the siblings shows the order in the document: the two flags come before the position
    // and size.
    XmlElementHandle window = node->FindChildElement(first.Root(), "MainFrameWindow");
    std::string order;
    for (XmlElementHandle k = node->FirstChildElement(window); k != nullptr;
         k = node->NextSiblingElement(window, k)) {
        order += std::string(node->GetElementName(k)) + " ";
    }
    EXPECT_EQ("IsFullScreen IsMaximized x y width height ", order);

    GlobalSettings second;
    SaveAndReload(first, second);
    EXPECT_EQ(wxString::FromUTF8("/home/u/caf\xC3\xA9.cfg"), second.GetDefaultConfigFile());
    EXPECT_EQ("/dev/ttyUSB0", second.GetObdiiInterfacePort());
    EXPECT_EQ(51u, second.GetT16DestinationAddress());
    EXPECT_EQ(750u, second.GetPauseDelayTime());
    EXPECT_TRUE(second.GetLoopPlayback());
    EXPECT_TRUE(second.GetSaveOwnerInfo());
    EXPECT_EQ(2u, second.GetPriority3PidFrameWaitCount());
    EXPECT_EQ(-1, second.GetLastSelectedVehicleKey());
    // The starting values differ from the saved ones, so a load that wrote nothing would fail.
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool maximized = true, fullScreen = false;
    second.LoadMainFrameWindow(x, y, width, height, maximized, fullScreen);
    // The stored text 4294967288 is 2^32 - 8, which turns back into -8 as a signed 32-bit value.
    EXPECT_EQ(-8, x);
    EXPECT_EQ(30, y);
    EXPECT_EQ(1024, width);
    EXPECT_EQ(700, height);
    EXPECT_FALSE(maximized);
    EXPECT_TRUE(fullScreen);
    wxString text;
    double number = 0;
    EXPECT_TRUE(second.GetPluginSettingString("Aux", "Port", text));
    EXPECT_EQ("COM3", text);
    EXPECT_TRUE(second.GetPluginSettingNumber("Aux", "Gain", number));
    // 1.25 has an exact binary form, so an exact comparison is fair after the trip through text.
    EXPECT_EQ(1.25, number);
    // The key is the plugin name and the setting name joined by an underscore, in one section
    // shared by the plugins.
    EXPECT_STREQ("COM3", second.GetString("ObdiiPluginSettings", "Aux_Port").c_str());
}

TEST_F(GlobalSettingsTest, PlaybackSpeedFactors) {
    GlobalSettings settings;
    ASSERT_TRUE(settings.Load(Root()));
    const struct {
        int8_t step;
        double factor;
    } cases[] = {{2, 2.25}, {-2, 0.4444444444444444}, {0, 1.0}, {1, 1.5}, {-1, 2.0 / 3.0}};
    // The factors follow 1.5 to the power of the step: 2 gives 2.25, -2 gives 1 / 2.25 and 0 gives
    // normal speed.
    for (const auto& c : cases) {
        settings.SetPlaybackSpeed(c.step);
        EXPECT_EQ(c.step, settings.GetPlaybackSpeed());
        // EXPECT_EQ compares the doubles exactly, so a reordered calculation that rounds
        // differently can fail here. The step is cast to int because an int8_t would print as a
        // character.
        EXPECT_EQ(c.factor, settings.GetPlaybackSpeedFactor()) << int(c.step);
    }
}

TEST_F(GlobalSettingsTest, DatabasePathScriptIndexAndPluginPaths) {
    GlobalSettings settings;
    ASSERT_TRUE(settings.Load(Root()));
    const wxString defaultPath =
        wxString::FromUTF8((dir_ + "/data/orvanetessold/kst_fleetdb.vdb").c_str());
    // An empty path selects the default, and the raw key read below shows that the full default
    // path is what gets stored, not the empty text.
    settings.SetVehicleDatabasePath("");
    EXPECT_EQ(defaultPath, settings.GetVehicleDatabasePath());
    EXPECT_EQ(defaultPath,
              wxString::FromUTF8(settings.GetString("VehicleManager", "DatabasePath").c_str()));
    settings.SetVehicleDatabasePath("/srv/fleet.vdb");
    EXPECT_EQ("/srv/fleet.vdb", settings.GetVehicleDatabasePath());

    PidScriptInfo info;
    info.UniqueId = "untouched";
    info.Priority = 77;
    // The count itself is the first invalid index. The call returns false and must leave the
    // caller's structure as it was, which the two marker values check.
    EXPECT_FALSE(settings.GetPidScript(settings.GetPidScriptCount(), info));
    EXPECT_STREQ("untouched", info.UniqueId.c_str());
    EXPECT_EQ(77, info.Priority);

    // The list replaced as the script list dialog does it.
    settings.ClearPidScripts();
    EXPECT_EQ(0u, settings.GetPidScriptCount());
    PidScriptInfo mine;
    mine.UniqueId = "SCRIPT.001";
    // Markup characters in the name, and the line break and tab in the script below, must come
    // back unchanged from the XML file.
    mine.Name = "Mine <&>";
    mine.Priority = 3;
    mine.EnglishPrecision = 4;
    mine.ExecutionOrder = 12;
    mine.PidScript = "Obdii.PidValue.English = 1;\r\n\tObdii.PidValue.Metric = 2;";
    settings.AddPidScript(mine);
    GlobalSettings reloaded;
    SaveAndReload(settings, reloaded);
    ASSERT_EQ(1u, reloaded.GetPidScriptCount());
    PidScriptInfo back;
    ASSERT_TRUE(reloaded.GetPidScript(0, back));
    EXPECT_STREQ("SCRIPT.001", back.UniqueId.c_str());
    EXPECT_STREQ("Mine <&>", back.Name.c_str());
    // Category and MetricPrecision were not set above and come back as an empty text and 0.
    EXPECT_STREQ("", back.Category.c_str());
    EXPECT_EQ(3, back.Priority);
    EXPECT_EQ(4, back.EnglishPrecision);
    EXPECT_EQ(0, back.MetricPrecision);
    EXPECT_EQ(12, back.ExecutionOrder);
    EXPECT_STREQ(mine.PidScript.c_str(), back.PidScript.c_str());

    wxArrayString three;
    three.Add("/a.so");
    three.Add("/b.so");
    three.Add("/c.so");
    reloaded.SetPluginPaths(three);
    wxArrayString one;
    one.Add("/d.so");
    // The shorter list overwrites entry 0 and sets the count to 1, so the count, not the presence
    // of a key, decides which paths are valid.
    reloaded.SetPluginPaths(one);
    EXPECT_EQ(1u, reloaded.GetPluginCount());
    EXPECT_EQ("/d.so", reloaded.GetPluginPath(0));
    // Older entries stay in the document but lie beyond the count.
    EXPECT_STREQ("/b.so", reloaded.GetString("ObdiiPlugin", "PluginPath1").c_str());
}

TEST_F(GlobalSettingsTest, RecentDashboardsMoveToTheFrontAndKeepTen) {
    GlobalSettings settings;
    ASSERT_TRUE(settings.Load(Root()));
    auto list = [&] {
        std::string joined;
        for (const wxString& p : settings.GetRecentDashboards()) joined += p.ToStdString() + " ";
        return joined;
    };
    settings.AddRecentDashboard("/d/a.vdl");
    settings.AddRecentDashboard("/d/b.vdl");
    settings.AddRecentDashboard("/d/c.vdl");
    settings.AddRecentDashboard("/d/e.vdl");
    EXPECT_EQ("/d/e.vdl /d/c.vdl /d/b.vdl /d/a.vdl ", list());
    // The third entry moves to the front; only the first two shift, the fourth stays.
    settings.AddRecentDashboard("/d/b.vdl");
    EXPECT_EQ("/d/b.vdl /d/e.vdl /d/c.vdl /d/a.vdl ", list());
    // File names are case-sensitive: another letter case is another file.
    settings.AddRecentDashboard("/d/A.vdl");
    EXPECT_EQ("/d/A.vdl /d/b.vdl /d/e.vdl /d/c.vdl /d/a.vdl ", list());

    // Five entries are already there, so eleven more make sixteen; the limit of ten leaves numbers
    // 10 down to 1.
    for (int i = 0; i < 11; ++i) {
        settings.AddRecentDashboard(wxString::Format("/n/%d.vdl", i));
    }
    wxArrayString paths = settings.GetRecentDashboards();
    ASSERT_EQ(10u, paths.size());
    EXPECT_EQ("/n/10.vdl", paths[0]);
    EXPECT_EQ("/n/1.vdl", paths[9]);  // /n/0.vdl, the oldest, is gone
}

TEST_F(GlobalSettingsTest, StoredLocaleWinsElseTheSystemLanguageMaps) {
    const struct {
        int language;
        const char* code;
    } cases[] = {
        {wxLANGUAGE_ENGLISH, "EN"},         {wxLANGUAGE_GERMAN, "DE"},
        {wxLANGUAGE_RUSSIAN, "RU"},         {wxLANGUAGE_PORTUGUESE, "PT"},
        {wxLANGUAGE_DUTCH, "NL"},           {wxLANGUAGE_POLISH, "PL"},
        {wxLANGUAGE_ITALIAN, "IT"},         {wxLANGUAGE_SPANISH, "ES"},
        {wxLANGUAGE_GREEK, "EL"},           {wxLANGUAGE_SWEDISH, "SV"},
        {wxLANGUAGE_GERMAN_AUSTRIAN, "EN"}, {wxLANGUAGE_ENGLISH_US, "EN"},
        {wxLANGUAGE_FRENCH, "EN"},          {wxLANGUAGE_UNKNOWN, "EN"},
    };
    for (const auto& c : cases) {
        // Only the listed main languages have a code of their own. A regional variant is not
        // reduced to its main language, so Austrian German gives "EN" and not "DE".
        EXPECT_EQ(c.code, GlobalSettings::LanguageCode(c.language)) << c.language;
    }
    GlobalSettings settings;
    ASSERT_TRUE(settings.Load(Root()));
    // The expected code is worked out from the machine's own language, so the test doesn't depend
    // on where it runs.
    EXPECT_EQ(GlobalSettings::LanguageCode(wxLocale::GetSystemLanguage()), settings.GetLocale());
    BaseString stored;
    EXPECT_FALSE(settings.ReadString("KESTRIX", "Locale", stored));  // derived, not stored
    settings.SetLocale("PL");
    EXPECT_EQ("PL", settings.GetLocale());
}

TEST_F(GlobalSettingsTest, ASaveThatCannotCompleteKeepsThePreviousFile) {
    GlobalSettings settings;
    ASSERT_TRUE(settings.Load(Root()));
    ASSERT_TRUE(settings.Save());
    const std::string good = ReadFileBytes(SettingsFile());

    // Enough incompressible text that the new file cannot fit under the size limit.
    std::string noise(40000, 'x');
    uint32_t x = 7;
    for (char& ch : noise) {
        // The fixed seed makes the text the same on each run, and unsigned overflow wraps by
        // definition. The letter comes from the top bits, because the low bits of such a generator
        // repeat quickly.
        x = x * 1103515245u + 12345u;
        ch = static_cast<char>('A' + (x >> 24) % 26);
    }
    // Random letters carry about 4.7 bits each, so 40000 of them need some 23500 bytes even when
    // well packed, far more than the 2048 the limit adds.
    settings.SetLastUsedOwnerName(noise);
    // By default this signal ends the process when a write passes the limit; once ignored, the
    // write fails with an error that Save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = good.size() + 2048;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    // The result is kept and checked later, because the limit holds for the whole process and
    // should be lifted as soon as possible.
    bool ok = settings.Save();
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved));
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(ok);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents.
    EXPECT_TRUE(good == ReadFileBytes(SettingsFile()));
    // The folder holds just the settings file, so the failed save left no partial file behind.
    EXPECT_EQ("orvanetessold.cfg", ListFolder(UserFolder()));
}

}  // namespace
