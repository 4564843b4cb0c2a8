// The plugin manager's rules over the real command queue: exact path matching, the rows of a
// list reply, the commands of Add, Remove and Settings, and the Close sequence with the
// frame's PID reload between the two worker commands and the stored plugin list.
#include "settings/config/plugin_manager_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/settings/config/settings_config_fixture.h"

namespace {

// The strings are read as UTF-8, and an empty vector gives an empty array, which the Close test
// uses for "every plugin removed".
wxArrayString Paths(const std::vector<std::string>& paths) {
    wxArrayString result;
    for (const std::string& p : paths) result.Add(wxString::FromUTF8(p.c_str()));
    return result;
}

// Pops until PopObdiiCommand returns null, so the queue is empty afterwards and the commands stand
// in the order they were popped. Each popped event is owned by the returned vector and deleted
// with it, so references cast from its elements must not outlive it.
std::vector<std::unique_ptr<wxEvent>> TakeCommands() {
    std::vector<std::unique_ptr<wxEvent>> commands;
    while (wxEvent* command = PopObdiiCommand()) commands.emplace_back(command);
    return commands;
}

// The frame's PID reload as the program has it until the PID configuration tab exists.
class PostingFrame : public configtest::FakeFrame {
public:
    // Records the call first and then posts to the real queue. One reload can therefore be checked
    // twice: as text in calls and by its place among the worker commands.
    void ReloadVehiclePidInfo(bool loadPidInfo, bool reapplyPidSettings) override {
        FakeFrame::ReloadVehiclePidInfo(loadPidInfo, reapplyPidSettings);
        PostVehiclePidInfoReload(loadPidInfo, reapplyPidSettings);
    }
};

// The command queue lives outside the fixture, so it is drained before and after each test.
// Without that, a leftover command would shift the indexes the tests use to pick commands.
class PluginManagerRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        TakeCommands();
        settings_.Reset(GetEditionGlobalSettingsName());
    }
    void TearDown() override { TakeCommands(); }

    // Reads the stored text under the "ObdiiPlugin" section directly instead of through the plugin
    // getters, so the key names themselves are checked. A key that cannot be read gives
    // "<missing>", which differs from a key that holds empty text.
    std::string Raw(const char* key) {
        BaseString text;
        if (!settings_.ReadString("ObdiiPlugin", key, text)) return "<missing>";
        return text.c_str();
    }

    GlobalSettings settings_;
    // Serves only as an address to compare with the reply window in the posted commands.
    wxEvtHandler dialog_;
};

TEST_F(PluginManagerRulesTest, APathIsListedOnlyWhenItMatchesExactly) {
    wxArrayString listed;
    listed.Add("/usr/lib/orv/plugins/Wideband.so");
    listed.Add("/home/user/plugins/boost.so");
    struct Case {
        const char* path;
        bool listed;
    } cases[] = {
        {"/usr/lib/orv/plugins/Wideband.so", true},  {"/home/user/plugins/boost.so", true},
        {"/usr/lib/orv/plugins/wideband.so", false},  // another file on a case-sensitive system
        {"/HOME/USER/PLUGINS/BOOST.SO", false},      {"/home/user/plugins/boost.so ", false},
        {"/home/user/plugins/boost", false},         {"", false},
    };
    // The rejected paths differ from a listed one by letter case, a trailing space or a missing
    // extension, so neither trimming nor prefix matching may creep into the rule.
    for (const Case& c : cases) EXPECT_EQ(c.listed, IsPluginListed(listed, c.path)) << c.path;
    EXPECT_FALSE(IsPluginListed(wxArrayString(), "/home/user/plugins/boost.so"));
}

TEST_F(PluginManagerRulesTest, AListReplyGivesOneRowPerPathInItsOrder) {
    StringArray paths, names;
    paths.Add("/p/b.so");
    paths.Add("/p/a.so");
    paths.Add(BaseString("/p/\xc3\xbc.so"));
    names.Add("Bee");
    names.Add("Ay");
    // Three paths meet two names, so the number of rows must follow the paths. The third path
    // holds a two-byte UTF-8 character and must arrive decoded as one.
    std::vector<PluginListRow> rows = PluginListRows(paths, names);
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("/p/b.so", rows[0].path);
    EXPECT_EQ("Bee", rows[0].name);
    EXPECT_EQ("/p/a.so", rows[1].path);
    EXPECT_EQ("Ay", rows[1].name);
    EXPECT_EQ(wxString::FromUTF8("/p/\xc3\xbc.so"), rows[2].path);
    EXPECT_EQ("", rows[2].name) << "a path without a name";
    // Names alone make no rows: with no paths the two names are ignored.
    EXPECT_TRUE(PluginListRows(StringArray(), names).empty());
}

TEST_F(PluginManagerRulesTest, TheActionsPostTheirCommandsWithTheDialogAsReplyWindow) {
    RequestPluginList(&dialog_);
    RequestPluginLoad("/p/new.so", &dialog_);
    RequestPluginUnload("/p/old.so", &dialog_);
    RequestPluginSettings("/p/kept.so");
    auto commands = TakeCommands();
    // Four requests give five commands because the unload request posts two: the unload and a
    // fresh list request.
    ASSERT_EQ(5u, commands.size());
    EXPECT_EQ(EVT_CMD_GET_PLUGIN_LIST, commands[0]->GetEventType());
    EXPECT_EQ(&dialog_, static_cast<GetPluginListCommandEvent&>(*commands[0]).GetReplyWindow());
    // The static_cast below checks nothing at run time, so the type is asserted first and a wrong
    // command ends the test before it is read as the wrong class.
    ASSERT_EQ(EVT_CMD_LOAD_PLUGIN, commands[1]->GetEventType());
    const auto& load = static_cast<LoadPluginCommandEvent&>(*commands[1]);
    EXPECT_EQ("/p/new.so", load.GetPluginPath());
    EXPECT_EQ(&dialog_, load.GetReplyWindow());
    // Unload first, then the list that no longer holds the plugin.
    ASSERT_EQ(EVT_CMD_UNLOAD_PLUGIN, commands[2]->GetEventType());
    EXPECT_EQ("/p/old.so", static_cast<UnloadPluginCommandEvent&>(*commands[2]).GetPluginPath());
    ASSERT_EQ(EVT_CMD_GET_PLUGIN_LIST, commands[3]->GetEventType());
    EXPECT_EQ(&dialog_, static_cast<GetPluginListCommandEvent&>(*commands[3]).GetReplyWindow());
    ASSERT_EQ(EVT_CMD_PLUGIN_SETTINGS, commands[4]->GetEventType());
    EXPECT_EQ("/p/kept.so", static_cast<PluginSettingsCommandEvent&>(*commands[4]).GetPluginPath());
}

TEST_F(PluginManagerRulesTest, CloseReloadsThePidsInOrderAndStoresTheList) {
    // Starts with three stored paths so that the first case has to bring the count from 3 down to
    // 0. The second case then grows it from 0 to 2, in an order that differs from the one stored
    // here.
    settings_.SetPluginPaths(Paths({"/p/x.so", "/p/y.so", "/p/z.so"}));
    struct Case {
        const char* name;
        std::vector<std::string> paths;
    } cases[] = {
        {"every plugin removed", {}},
        {"two left", {"/p/z.so", "/p/x.so"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PostingFrame frame;
        ClosePluginManager(&frame, settings_, Paths(c.paths));

        // The digits are loadPidInfo and reapplyPidSettings, so "01" means settings are reapplied
        // without loading PID info.
        EXPECT_EQ(std::vector<std::string>{"reload 01"}, frame.calls);
        auto commands = TakeCommands();
        // Two commands come from the close itself and the middle one from PostingFrame, which
        // proves that the frame is called between the two posts.
        ASSERT_EQ(3u, commands.size());
        EXPECT_EQ(EVT_CMD_RELOAD_PLUGIN_PIDS, commands[0]->GetEventType());
        ASSERT_EQ(EVT_CMD_PID_INFO_CHANGED, commands[1]->GetEventType());
        const auto& changed = static_cast<PidInfoChangedCommandEvent&>(*commands[1]);
        EXPECT_STREQ("", changed.GetPidInfo().c_str());
        EXPECT_FALSE(changed.IsLoadPidInfo());
        EXPECT_TRUE(changed.IsReapplyPidSettings());
        EXPECT_EQ(EVT_CMD_REQUEST_PID_INFO_TABLE, commands[2]->GetEventType());

        EXPECT_EQ(std::to_string(c.paths.size()), Raw("PluginCount"));
        // The sizes must agree before the loop reads paths by index; for the empty case the loop
        // does not run.
        ASSERT_EQ(c.paths.size(), settings_.GetPluginCount());
        for (size_t i = 0; i < c.paths.size(); ++i) {
            EXPECT_EQ(c.paths[i], settings_.GetPluginPath(static_cast<uint32_t>(i)));
        }
    }

    // Without a frame the two worker commands still go, and the list is stored.
    ClosePluginManager(nullptr, settings_, Paths({"/p/only.so"}));
    auto commands = TakeCommands();
    // With no frame nothing posts the PID info change, so the two worker commands become
    // neighbours.
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(EVT_CMD_RELOAD_PLUGIN_PIDS, commands[0]->GetEventType());
    EXPECT_EQ(EVT_CMD_REQUEST_PID_INFO_TABLE, commands[1]->GetEventType());
    EXPECT_EQ("1", Raw("PluginCount"));
    // Path keys are numbered from zero, so a single plugin is stored under PluginPath0.
    EXPECT_EQ("/p/only.so", Raw("PluginPath0"));
}

}  // namespace
