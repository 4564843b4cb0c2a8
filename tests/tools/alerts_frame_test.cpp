// The Alerts tab in a stand-in main frame: adding alerts and conditions, their texts, colours
// and property pages, editing through the grid, deleting after the question, the enabling
// of the buttons and the grid, the sound file's error box, the configuration's modified flag,
// and the actions over the program's log file and session with a recording sound output.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "base/xml/xml_helper_api.h"
#include "session/core/configuration_modified.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/app/tab_host_fixture.h"
#include "tests/tools/core/alert_sound_fixture.h"
#include "tools/alerts/alerts_frame.h"

namespace {

using Strings = std::vector<std::string>;

// The modified hook is given as a plain function with no state of its own, so the count lives
// outside the fixture and SetUp zeroes it for each test. Only calls with true are counted; a reset
// of the flag leaves the number alone.
std::atomic<int> gAlertsModifiedCount{0};
void AlertsCountModified(bool modified) {
    if (modified) ++gAlertsModifiedCount;
}

// The host's playback flag as the test sets it; the bookmarks it was told of.
class AlertsHostFrame : public StandInTabHostFrame {
public:
    AlertsHostFrame() : StandInTabHostFrame(wxSize(760, 560)) {}
    bool IsPlaybackActive() const override { return playback; }
    void OnLogBookmarkAdded() override { ++bookmarksAdded; }

    bool playback = false;
    int bookmarksAdded = 0;
};

// Each test gets its own log, host and tab. The tab is handed a recording sound output and a
// message box that answers from answer_, so tests can read what was played and asked in sound_ and
// boxes_ without a dialog waiting for the user.
class AlertsFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        apptest::SetSessionState(false, 0, 0);
        gAlertsModifiedCount = 0;
        // The hook and the log are set before the tab is built, so whatever the tab does from its
        // constructor on meets this test's counter and log rather than those of an earlier test.
        SetConfigurationModifiedHook(&AlertsCountModified);
        SetCurrentLogFile(&log_);
        host_ = new AlertsHostFrame;
        host_->Show();
        tab_ = new AlertsFrame(host_, 10189, "Alerts", wxDefaultPosition, wxSize(700, 480));
        tab_->SetSoundOutput(&sound_);
        // Records each box as "caption: text" with the icon as a suffix, then returns answer_.
        // That is wxNO by default, so a test that wants a deletion to go through must set wxYES
        // first.
        tab_->SetMessageBox([this](const wxString& text, const wxString& caption, long style) {
            boxes_.push_back(caption.utf8_string() + ": " + text.utf8_string() +
                             ((style & wxICON_WARNING) ? " (warning)" : "") +
                             ((style & wxICON_ERROR) ? " (error)" : ""));
            return answer_;
        });
        PumpWindowEvents();
    }
    void TearDown() override {
        // The tab goes before its notebook, as the main frame does it.
        delete tab_;
        // googletest runs TearDown even when SetUp ended early, and then host_ and tab_ are still
        // null. Destroy puts off the deletion of a frame, so events are pumped afterwards, before
        // the log pointer and the hook are withdrawn.
        if (host_ != nullptr) host_->Destroy();
        PumpWindowEvents(true);
        // log_ is a member of the fixture and dies after TearDown, so the global pointer to it has
        // to be cleared here.
        SetCurrentLogFile(nullptr);
        SetConfigurationModifiedHook(nullptr);
        apptest::SetSessionState(false, 0, 0);
    }

    // Sends the event straight to the tab's handler without asking whether the button is enabled.
    // A click here therefore proves nothing about enabling; tests check that with UpdateUi
    // followed by Enabled.
    void Click(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(tab_->FindWindow(id));
        tab_->GetEventHandler()->ProcessEvent(click);
        PumpWindowEvents();
    }
    // An update-UI pass over the tab, as idle time runs it.
    void UpdateUi() {
        // The recursion takes the pass down to the child windows, so the buttons and the grid are
        // updated as well as the tab itself.
        tab_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        PumpWindowEvents();
    }
    bool Enabled(int id) { return tab_->FindWindow(id)->IsEnabled(); }
    wxTreeCtrl* Tree() { return tab_->GetTree(); }
    wxPropertyGrid* Grid() { return tab_->GetGrid(); }
    wxTreeItemId Selected() { return Tree()->GetSelection(); }
    // Alerts are the direct children of the root and conditions the children of their alert. With
    // no alerts the returned id is not OK.
    wxTreeItemId FirstAlert() {
        wxTreeItemIdValue cookie;
        return Tree()->GetFirstChild(Tree()->GetRootItem(), cookie);
    }
    std::string Text(const wxTreeItemId& item) { return Tree()->GetItemText(item).utf8_string(); }
    // Gives the background as "red,green,blue". The tests expect white for an alert without
    // conditions, yellow when there is no data, red for an unmet condition and green for a met
    // one.
    std::string Colour(const wxTreeItemId& item) {
        const wxColour c = Tree()->GetItemBackgroundColour(item);
        return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
               std::to_string(c.Blue());
    }
    // The texts of the alerts, each followed by its conditions' indented.
    Strings Items() {
        Strings lines;
        // The inner walk over the conditions runs while the outer one is under way, so each needs
        // its own cookie; a shared one would lose the place among the alerts.
        wxTreeItemIdValue a, c;
        const wxTreeItemId root = Tree()->GetRootItem();
        for (wxTreeItemId alert = Tree()->GetFirstChild(root, a); alert.IsOk();
             alert = Tree()->GetNextChild(root, a)) {
            lines.push_back(Text(alert));
            for (wxTreeItemId cond = Tree()->GetFirstChild(alert, c); cond.IsOk();
                 cond = Tree()->GetNextChild(alert, c)) {
                lines.push_back("  " + Text(cond));
            }
        }
        return lines;
    }
    // Changes the property as the user does, which sends the grid's change event.
    void Edit(const char* name, const wxVariant& value) {
        // ChangePropertyValue validates the value and sends the change event, which
        // SetPropertyValue does not. A failed ASSERT leaves only this helper, so the test goes on
        // after it.
        ASSERT_TRUE(Grid()->ChangePropertyValue(name, value)) << name;
        PumpWindowEvents();
    }
    // A committed frame of the log holding the engine speed.
    void Frame(double rpm) {
        ObdiiPidValue value;
        value.UniqueId = "SAE.RPM";
        value.PidValueType = ObdiiPidValue::kTypeNumber;
        // Both units get the same number, so switching a condition between Metric and English
        // changes its text but not the value it compares.
        value.MetricValue = value.EnglishValue = rpm;
        // The time grows with the frame count: the first frame gets 1000, the second 1001.
        log_.BeginFrame(1000 + log_.GetFrameCount());
        log_.AddPidValue(value);
        log_.EndFrame();
        // The new frame becomes the log's current one. Nothing here tells the tab, so a test needs
        // an edit or OnRefresh before the alerts follow the new value.
        log_.SetCurrentFrameIndex(log_.GetFrameCount() - 1);
    }
    // One alert with a condition SAE.RPM > 2500, the alert selected.
    wxTreeItemId AlertOverRev() {
        Click(AlertsFrame::kAddAlertId);
        const wxTreeItemId alert = Selected();
        Click(AlertsFrame::kAddConditionId);
        // Operators are set by their choice number: 2 is "greater than" and 3, used further down,
        // is "less than".
        Edit("ConditionOperator", 2L);
        Edit("ConditionValue", "2500");
        // Adding the condition left it selected with its own page in the grid. Selecting the alert
        // brings back the alert's properties, which the callers edit next.
        Tree()->SelectItem(alert);
        PumpWindowEvents();
        return alert;
    }

    LogFile log_;
    alerttest::RecordingSoundOutput sound_;
    AlertsHostFrame* host_ = nullptr;
    AlertsFrame* tab_ = nullptr;
    Strings boxes_;
    int answer_ = wxNO;
};

// The buttons are checked once with an empty tree and once with an alert selected, each time after
// UpdateUi. The missing ConditionPid property shows that the grid holds the alert's page and not a
// condition's.
TEST_F(AlertsFrameTest, ANewAlertIsWhiteSelectedAndShowsItsPage) {
    UpdateUi();
    EXPECT_FALSE(Enabled(AlertsFrame::kAddConditionId));
    EXPECT_FALSE(Enabled(AlertsFrame::kDeleteItemId));
    EXPECT_TRUE(Enabled(AlertsFrame::kAddAlertId));

    Click(AlertsFrame::kAddAlertId);
    const wxTreeItemId alert = Selected();
    ASSERT_TRUE(alert.IsOk());
    EXPECT_TRUE(tab_->IsAlertItem(alert));
    EXPECT_EQ("Alert: New Alert", Text(alert));
    EXPECT_EQ("255,255,255", Colour(alert));
    EXPECT_EQ(1, gAlertsModifiedCount.load());
    ASSERT_NE(nullptr, Grid()->GetProperty("AlertSettings"));
    EXPECT_EQ("New Alert", Grid()->GetPropertyValueAsString("AlertName").utf8_string());
    EXPECT_TRUE(Grid()->GetPropertyValueAsBool("LoopSound"));
    EXPECT_FALSE(Grid()->GetPropertyValueAsBool("PlaySound"));
    EXPECT_FALSE(Grid()->GetPropertyValueAsBool("AddBookmark"));
    EXPECT_EQ(nullptr, Grid()->GetProperty("ConditionPid"));
    UpdateUi();
    EXPECT_TRUE(Enabled(AlertsFrame::kAddConditionId));
    EXPECT_TRUE(Enabled(AlertsFrame::kDeleteItemId));
    EXPECT_TRUE(Grid()->IsEnabled());
}

TEST_F(AlertsFrameTest, AddConditionWithAConditionSelectedAppendsToItsAlert) {
    Click(AlertsFrame::kAddAlertId);
    Click(AlertsFrame::kAddConditionId);
    // The first condition gets another PID than the default SAE.RPM, so the order of the two shows
    // in the list.
    Edit("ConditionPid", "SAE.ECT");
    // The second alert stays empty to the end. If the new condition went to the newest alert
    // instead of the parent of the selected condition, Items would show it there.
    Click(AlertsFrame::kAddAlertId);
    // Back to the first alert's condition, then Add Condition.
    const wxTreeItemId first = FirstAlert();
    wxTreeItemIdValue cookie;
    Tree()->SelectItem(Tree()->GetFirstChild(first, cookie));
    PumpWindowEvents();
    ASSERT_TRUE(tab_->IsConditionItem(Selected()));
    Click(AlertsFrame::kAddConditionId);

    EXPECT_EQ(Items(), (Strings{"Alert: New Alert", "  Condition: SAE.ECT (Metric) == 0",
                                "  Condition: SAE.RPM (Metric) == 0", "Alert: New Alert"}));
    EXPECT_EQ(Tree()->GetLastChild(first), Selected());
    EXPECT_EQ("SAE.RPM", Grid()->GetPropertyValueAsString("ConditionPid").utf8_string());
    EXPECT_TRUE(Grid()->GetPropertyValueAsBool("MetricValue"));
    EXPECT_EQ(0, Grid()->GetPropertyValueAsLong("ConditionOperator"));
    EXPECT_EQ("0", Grid()->GetPropertyValueAsString("ConditionValue").utf8_string());
    // No frame in the log: the conditions have no data, so the alert is yellow.
    EXPECT_EQ("255,255,0", Colour(first));
}

TEST_F(AlertsFrameTest, EditingTheOperatorChangesTheTextAndEvaluatesAtOnce) {
    Frame(1000);
    Click(AlertsFrame::kAddAlertId);
    const wxTreeItemId alert = Selected();
    Click(AlertsFrame::kAddConditionId);
    const wxTreeItemId condition = Selected();
    Edit("ConditionValue", "2000");
    EXPECT_EQ("Condition: SAE.RPM (Metric) == 2000", Text(condition));
    // The frame holds 1000, so "== 2000" fails and both items turn red. With "< 2000" below, the
    // same frame meets the condition and both turn green without a refresh.
    EXPECT_EQ("255,0,0", Colour(condition));
    EXPECT_EQ("255,0,0", Colour(alert));

    const int modified = gAlertsModifiedCount.load();
    // SetPropertyValue sends no change event, so this only reads the label of choice 3. The tab
    // learns of the operator from the Edit that follows, which is where the single modified notice
    // comes from.
    Grid()->SetPropertyValue("ConditionOperator", 3L);
    ASSERT_EQ("Less Than (<)", Grid()->GetPropertyValueAsString("ConditionOperator").utf8_string());
    Edit("ConditionOperator", 3L);
    EXPECT_EQ("Condition: SAE.RPM (Metric) < 2000", Text(condition));
    EXPECT_EQ("0,255,0", Colour(condition));
    EXPECT_EQ("0,255,0", Colour(alert));
    EXPECT_EQ(modified + 1, gAlertsModifiedCount.load());

    Edit("MetricValue", false);
    EXPECT_EQ("Condition: SAE.RPM (English) < 2000", Text(condition));
}

TEST_F(AlertsFrameTest, DeleteAsksFirstAndTheLastDeletionEmptiesAndDisables) {
    Click(AlertsFrame::kAddAlertId);
    // The new condition is left selected, so the first question is about a condition and not about
    // the whole alert.
    Click(AlertsFrame::kAddConditionId);
    const int modified = gAlertsModifiedCount.load();

    answer_ = wxNO;
    Click(AlertsFrame::kDeleteItemId);
    EXPECT_EQ(boxes_, (Strings{"Confirm Delete: Are you sure you want to delete this condition? "
                               "(warning)"}));
    EXPECT_EQ(2u, Items().size()) << "No keeps the item";
    EXPECT_EQ(modified, gAlertsModifiedCount.load());

    answer_ = wxYES;
    Click(AlertsFrame::kDeleteItemId);
    EXPECT_EQ(Items(), (Strings{"Alert: New Alert"}));
    // Having lost its only condition, the alert goes back to the white of a new one.
    EXPECT_EQ("255,255,255", Colour(FirstAlert()));
    EXPECT_EQ(modified + 1, gAlertsModifiedCount.load());

    // The alert is selected explicitly, so the next question does not depend on where the
    // selection went after the deletion.
    Tree()->SelectItem(FirstAlert());
    PumpWindowEvents();
    boxes_.clear();
    Click(AlertsFrame::kDeleteItemId);
    EXPECT_EQ(boxes_, (Strings{"Confirm Delete: Are you sure you want to delete this alert and "
                               "all its conditions? (warning)"}));
    EXPECT_EQ(Items(), Strings{});
    UpdateUi();
    EXPECT_EQ(0u, Grid()->GetRoot()->GetChildCount());
    EXPECT_FALSE(Grid()->IsEnabled());
    EXPECT_FALSE(Enabled(AlertsFrame::kAddConditionId));
    EXPECT_FALSE(Enabled(AlertsFrame::kDeleteItemId));
}

TEST_F(AlertsFrameTest, ASoundFileThatIsNoWaveGivesTheErrorBoxAndKeepsTheSound) {
    const std::string good = std::string(ORV_TEST_BINARY_DIR) + "/alerts_good.wav";
    const std::string bad = std::string(ORV_TEST_BINARY_DIR) + "/alerts_bad.wav";
    const auto wave = alerttest::MakeWave(8000, 1, 8, 100);
    FILE* f = std::fopen(good.c_str(), "wb");
    std::fwrite(wave.data(), 1, wave.size(), f);
    std::fclose(f);
    f = std::fopen(bad.c_str(), "wb");
    std::fputs("plain text", f);
    std::fclose(f);

    Click(AlertsFrame::kAddAlertId);
    AlertRecord* record = tab_->GetRecord(Selected());
    Edit("SoundFileName", wxString::FromUTF8(good));
    EXPECT_EQ(boxes_, Strings{});
    ASSERT_NE(nullptr, record->GetSound());
    // The address of the loaded clip is kept to show later that the failed load left the very same
    // object in place, not an equal copy.
    const SoundClip* sound = record->GetSound().get();

    Edit("SoundFileName", wxString::FromUTF8(bad));
    EXPECT_EQ(boxes_, (Strings{"Error: Error loading sound file! (error)"}));
    EXPECT_EQ(bad, record->soundFileName.utf8_string()) << "the name stays stored";
    EXPECT_EQ(sound, record->GetSound().get());
    // The stored bytes are still those of the good file, so after a failed load the name and the
    // sound belong to different files.
    EXPECT_EQ(wave.size(), record->GetSoundBytes().Size());
}

// While recording: the sound loops and one bookmark marks the frame; editing Add Bookmark
// stops the sound and the evaluation after the edit starts it again; deleting the alert
// silences it.
TEST_F(AlertsFrameTest, ActionsOverTheLogFileAndTheSession) {
    apptest::SetSessionState(true, 1, 0);
    ASSERT_TRUE(IsRecording());
    // 1000 is not above 2500, so the alert stays unmet while its sound and bookmark settings are
    // being edited.
    Frame(1000);
    const wxTreeItemId alert = AlertOverRev();
    Edit("PlaySound", true);
    AlertRecord* record = tab_->GetRecord(alert);
    const auto wave = alerttest::MakeWave(8000, 1, 8, 100);
    record->SetSoundBytes(wave.data(), static_cast<uint32_t>(wave.size()));
    Edit("AddBookmark", true);
    // Take also empties the record, so the next expectation sees only what happens from here on.
    sound_.Take();

    // 3000 > 2500 meets the condition, but the sound and the bookmark come only with the
    // evaluation in OnRefresh.
    Frame(3000);
    tab_->OnRefresh();
    EXPECT_EQ(sound_.Take(), (Strings{"play 1 loop"}));
    EXPECT_EQ("0,255,0", Colour(alert));
    // Frames are numbered from zero; with two frames in the log the marked one is 1.
    const uint32_t marked = log_.GetFrameCount() - 1;
    EXPECT_TRUE(log_.IsBookmarkFrame(marked));
    EXPECT_EQ("ALERT: New Alert", log_.GetBookmarkNote(marked).utf8_string());
    EXPECT_EQ(1, host_->bookmarksAdded);

    Edit("AddBookmark", false);
    EXPECT_EQ(sound_.Take(), (Strings{"stop", "play 1 loop"}));
    EXPECT_EQ(1, host_->bookmarksAdded);

    answer_ = wxYES;
    Click(AlertsFrame::kDeleteItemId);
    EXPECT_EQ(sound_.Take(), (Strings{"stop"}));
    // Deleting the alert stops its sound but leaves the bookmark it set in the log.
    EXPECT_EQ(1u, log_.GetBookmarkList().Count());
}

// A playback of the log lets the sound run without logging, and bookmarks nothing; once it
// ends, the next refresh silences the sound.
TEST_F(AlertsFrameTest, PlaybackPlaysTheSoundAndItsEndStopsIt) {
    Frame(3000);
    const wxTreeItemId alert = AlertOverRev();
    AlertRecord* record = tab_->GetRecord(alert);
    const auto wave = alerttest::MakeWave(8000, 1, 8, 100);
    record->SetSoundBytes(wave.data(), static_cast<uint32_t>(wave.size()));
    // With looping off the expected record reads "once" where the test above has "loop".
    Edit("LoopSound", false);
    Edit("PlaySound", true);
    Edit("AddBookmark", true);
    // The frame already meets the condition (3000 > 2500), so the silence comes from the missing
    // session and playback and not from the value.
    EXPECT_EQ(sound_.Take(), Strings{}) << "nothing runs: no logging, no playback";

    host_->playback = true;
    tab_->OnRefresh();
    EXPECT_EQ(sound_.Take(), (Strings{"play 1 once"}));
    host_->playback = false;
    tab_->OnRefresh();
    EXPECT_EQ(sound_.Take(), (Strings{"stop"}));
    EXPECT_EQ(0u, log_.GetBookmarkList().Count());
    EXPECT_EQ(0, host_->bookmarksAdded);
}

// The tab's own configuration element: read, shown and written back as it was.
TEST_F(AlertsFrameTest, ReadXmlShowsTheAlertsAndWriteXmlGivesThemBack) {
    XmlElementHandle data = XmlCreateElement("alerts_data");
    XmlElementHandle list = XmlAddChildElement(data, "alerts_list");
    XmlElementHandle alert = XmlAddChildElement(list, "alert");
    XmlSetChildText(alert, "alert_name", "Cold");
    XmlSetChildBool(alert, "play_sound", 0);
    XmlSetChildBool(alert, "loop_sound", 1);
    XmlSetChildText(alert, "sound_file_name", "");
    XmlSetChildBool(alert, "add_bookmark", 0);
    // The alert has no sound: an empty file name and a blob of zero bytes. Reading it must cope
    // with both.
    XmlWriteBlob(alert, "sound_data", nullptr, 0);
    XmlElementHandle condition = XmlAddChildElement(alert, "condition");
    XmlSetChildText(condition, "pid", "SAE.RPM");
    XmlSetChildBool(condition, "metric", 1);
    XmlSetChildUInt32(condition, "condition_operator", 3);
    XmlSetChildText(condition, "condition_value", "800");
    // With 700 in the log the stored condition "< 800" is met, so the alert must be green as soon
    // as it is read.
    Frame(700);
    // This alert is there to be replaced: after ReadXml the list holds only "Cold". The count is
    // taken after the click, so the click's own notice does not matter.
    Click(AlertsFrame::kAddAlertId);
    const int modified = gAlertsModifiedCount.load();

    tab_->ReadXml(data);
    EXPECT_EQ(Items(), (Strings{"Alert: Cold", "  Condition: SAE.RPM (Metric) < 800"}));
    const wxTreeItemId read = FirstAlert();
    EXPECT_EQ("0,255,0", Colour(read));
    EXPECT_TRUE(Tree()->IsExpanded(read));
    EXPECT_EQ(modified, gAlertsModifiedCount.load()) << "reading is no edit";

    XmlElementHandle written = tab_->WriteXml();
    XmlElementHandle wrapper = XmlCreateElement("alerts_data");
    // Once linked, the written element belongs to the wrapper and goes with it. The second one is
    // never linked, so it is deleted on its own.
    XmlLinkChildElement(wrapper, written);
    // Both forms printed through a parse of the tab's reading.
    tab_->ReadXml(wrapper);
    EXPECT_EQ(Items(), (Strings{"Alert: Cold", "  Condition: SAE.RPM (Metric) < 800"}));
    XmlElementHandle again = tab_->WriteXml();
    // Seven children: the name, play, loop, file name, bookmark and sound data elements, and the
    // one condition.
    EXPECT_EQ(XmlCountChildElements(XmlFindChildElement(again, "alert")), 7u);
    XmlDeleteElement(again);
    XmlDeleteElement(wrapper);
    XmlDeleteElement(data);

    // Unlike the Delete button, this empties the tree without reporting a modification.
    tab_->DeleteAllAlerts();
    EXPECT_EQ(Items(), Strings{});
    EXPECT_EQ(modified, gAlertsModifiedCount.load());
}

// The frame holds only SAE.RPM at 3000, so the picture shows several states: the first alert has a
// met condition (3000 > 2500) and one on SAE.VSS without data, "Idle" fails 3000 < 800, and
// "Empty" has no conditions.
TEST_F(AlertsFrameTest, Screenshot) {
    Frame(3000);
    AlertOverRev();
    Click(AlertsFrame::kAddConditionId);
    Edit("ConditionPid", "SAE.VSS");
    Click(AlertsFrame::kAddAlertId);
    Edit("AlertName", "Idle");
    Click(AlertsFrame::kAddConditionId);
    Edit("ConditionOperator", 3L);
    Edit("ConditionValue", "800");
    Click(AlertsFrame::kAddAlertId);
    Edit("AlertName", "Empty");
    UpdateUi();
    host_->SetSize(wxSize(760, 560));
    PumpWindowEvents();
    EXPECT_TRUE(SaveWindowScreenshot(host_, "alerts_tab.png"));
}

}  // namespace
