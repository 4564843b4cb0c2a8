#include "mainframe/kestrix_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/cmndata.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "app/child_frame.h"
#include "app/core/global_accessors.h"
#include "mainframe/frame_prompts.h"
#include "mainframe/placeholder_tabs.h"
#include "app/status_bar.h"
#include "logging/log_file_control_panel.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"

namespace {

// Takes the place of the message boxes, so no modal loop stops a test. Each call is stored as a
// pair of text and caption, and AskYesNo returns whatever answer holds, which is No until a test
// changes it.
class FrameRecordingPrompts : public FramePrompts {
public:
    void ShowError(const wxString& text, const wxString& caption) override {
        errors.emplace_back(text, caption);
    }
    bool AskYesNo(const wxString& text, const wxString& caption) override {
        questions.emplace_back(text, caption);
        return answer;
    }
    std::vector<std::pair<wxString, wxString>> errors;
    std::vector<std::pair<wxString, wxString>> questions;
    bool answer = false;
};

// A tab that records the notifications it gets, in order, into a shared list.
class FrameRecordingTab : public KestrixChildFrame {
public:
    // The list is borrowed, not owned, so several tabs can write to the same one and the order of
    // calls across tabs becomes visible. Both members are set before Create makes the window.
    FrameRecordingTab(wxAuiMDIParentFrame* parent, const wxString& name,
                      std::vector<std::string>* log)
        : name_(name.ToStdString()), log_(log) {
        Create(parent, wxID_ANY, name);
    }
    void OnRefresh() override { log_->push_back(name_ + ".refresh"); }
    // The argument is part of the recorded text, so a test also sees which value the frame passed
    // on.
    void OnRedraw(bool invalidate) override {
        log_->push_back(name_ + (invalidate ? ".redraw(true)" : ".redraw(false)"));
    }
    void OnLogFileChanged() override { log_->push_back(name_ + ".log"); }
    void OnConfigurationChanged() override { log_->push_back(name_ + ".configuration"); }
    // Makes this the tab with a report, in contrast to PlainTab, which keeps the base class's
    // answer.
    bool HasReport() override { return true; }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

// A tab that overrides nothing of a child frame.
class PlainTab : public KestrixChildFrame {
public:
    // The base class is built in two steps: its default constructor runs first, then Create makes
    // the window inside the frame.
    explicit PlainTab(wxAuiMDIParentFrame* parent) { Create(parent, wxID_ANY, "plain"); }
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
        // The frame gets a pointer to a member of the fixture, so the frame has to be gone before
        // the fixture is. TearDown sees to that by destroying it and pumping events.
        frame_->SetPrompts(&prompts_);
        frame_->Show();
        Pump();
    }
    void TearDown() override {
        // Destroy sends no close event, so ending a test cannot bring up a question. The pump
        // after it lets the deferred deletion happen.
        if (frame_) frame_->Destroy();
        Pump();
    }
    static void Pump() { PumpWindowEvents(true); }
    wxAuiNotebook* Notebook() const { return frame_->GetNotebook(); }
    KestrixChildFrame* Tab(FixedTab tab) const { return frame_->GetFixedTab(tab); }
    std::vector<wxString> PageTitles() const {
        std::vector<wxString> titles;
        for (size_t i = 0; i < Notebook()->GetPageCount(); ++i) {
            titles.push_back(Notebook()->GetPageText(i));
        }
        return titles;
    }
    // A dashboard tab as the configuration makes it, added to the frame.
    KestrixChildFrame* AddDashboard(const wxString& title) {
        // Every dashboard made here gets the same window id, 19500, so tests tell them apart by
        // pointer or title. The cast at the end goes from the configuration's view of the tab to
        // its window class, and gives null if the object is not both.
        ConfigurationTab* tab = frame_->CreateDynamicTab(kClassicDashboardTabType, 19500, title);
        frame_->AddDynamicTab(tab);
        return dynamic_cast<KestrixChildFrame*>(tab);
    }
    // Sends the notebook's close-button event for the page.
    void PressCloseButton(wxWindow* page) {
        // The event is built by hand and handled synchronously, so the prompts and the notebook
        // can be checked as soon as this returns. The page must be in the notebook, since its
        // index is what names it in the event.
        wxAuiNotebookEvent event(wxEVT_AUINOTEBOOK_PAGE_CLOSE, Notebook()->GetId());
        event.SetSelection(Notebook()->GetPageIndex(page));
        event.SetEventObject(Notebook());
        Notebook()->GetEventHandler()->ProcessEvent(event);
    }
    // Watches a window for its destruction; the flag outlives the test, as the window may.
    static std::shared_ptr<bool> WatchDestroy(wxWindow* window) {
        auto destroyed = std::make_shared<bool>(false);
        // Destroy events travel up from child windows to their parents, so the handler also hears
        // of the tab's children and must compare the object before it sets the flag. The lambda
        // holds its own share of the flag, which keeps it valid if the window dies after the test
        // body has ended.
        window->Bind(wxEVT_DESTROY, [window, destroyed](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window) *destroyed = true;
            event.Skip();
        });
        return destroyed;
    }

    KestrixFrame* frame_ = nullptr;
    FrameRecordingPrompts prompts_;
};

// In notebook order, since the test compares the whole list with the page titles from left to
// right.
const char* const kStartPages[] = {"Diagnostics", "Performance", "Dashboards", "Tools", "Settings"};

TEST_F(MainFrameTest, BuildsTheFiveStartPagesWithDiagnosticsSelectedAndTwentyFixedTabs) {
    EXPECT_EQ("frame", frame_->GetName());
    EXPECT_EQ(KestrixFrame::kMainFrameId, frame_->GetId());
    EXPECT_EQ(GetEditionApplicationTitle(), frame_->GetTitle());
    EXPECT_EQ(std::vector<wxString>(std::begin(kStartPages), std::end(kStartPages)), PageTitles());
    EXPECT_EQ(0, Notebook()->GetSelection());
    EXPECT_EQ(Tab(kDiagnosticsStartTab), frame_->GetActiveTab());

    // Every fixed tab is built, in table order, with the table's title and id; those closed
    // at start are out of the notebook and hidden.
    const std::vector<KestrixChildFrame*> tabs = frame_->GetAllTabs();
    // Fatal on a mismatch, because the loop below indexes this vector by table row.
    ASSERT_EQ(20u, tabs.size());
    const FixedTabDef* table = GetFixedTabTable();
    for (int i = 0; i < kFixedTabCount; ++i) {
        SCOPED_TRACE(table[i].Title);
        ASSERT_NE(nullptr, tabs[i]);
        EXPECT_EQ(Tab(table[i].Tab), tabs[i]);
        EXPECT_EQ(table[i].Title, tabs[i]->GetTitle());
        EXPECT_EQ(table[i].WindowId, tabs[i]->GetId());
        EXPECT_EQ("frame", tabs[i]->GetName());
        EXPECT_TRUE(tabs[i]->IsKindOf(wxCLASSINFO(KestrixChildFrame)));
        // The start tabs come first in the table, so rows up to kSettingsStartTab, 0 to 4, are the
        // pages open at start. The other 15 rows must be absent from the notebook.
        const bool startPage = i <= kSettingsStartTab;
        EXPECT_EQ(startPage, Notebook()->GetPageIndex(tabs[i]) != wxNOT_FOUND);
        if (!startPage) {
            EXPECT_FALSE(tabs[i]->IsShown());
        }
    }
    EXPECT_TRUE(frame_->GetDynamicTabList().empty());

    // The status bar with its four fields and the data control panel's pane.
    ASSERT_NE(nullptr, frame_->GetKestrixStatusBar());
    EXPECT_EQ(frame_->GetKestrixStatusBar(), frame_->GetStatusBar());
    EXPECT_EQ(KestrixFrame::kStatusBarId, frame_->GetKestrixStatusBar()->GetId());
    EXPECT_EQ(4, frame_->GetKestrixStatusBar()->GetFieldsCount());
    ASSERT_NE(nullptr, frame_->GetDataControlPanel());
    const wxAuiPaneInfo& panel = frame_->GetPaneManager().GetPane(frame_->GetDataControlPanel());
    // GetPane answers an unknown window with an invalid pane rather than null, so IsOk has to hold
    // before the pane's fields mean anything.
    ASSERT_TRUE(panel.IsOk());
    EXPECT_EQ("Data Control Panel", panel.caption);
    EXPECT_EQ(wxAUI_DOCK_BOTTOM, panel.dock_direction);
    EXPECT_EQ(1, panel.dock_layer);
    const wxAuiPaneInfo& notebook = frame_->GetPaneManager().GetPane(Notebook());
    ASSERT_TRUE(notebook.IsOk());
    EXPECT_EQ(wxAUI_DOCK_CENTRE, notebook.dock_direction);
    EXPECT_FALSE(notebook.HasCaption());
    EXPECT_NE(nullptr, frame_->GetStatusDialog());
    // The global accessor must return this very frame, as other code reaches the main window
    // through it.
    EXPECT_EQ(frame_, GetKestrixFrame());
}

TEST_F(MainFrameTest, AStartPageIsNeverClosed) {
    // The three ways a close reaches the frame: the rule itself, the notebook's close button
    // and the tab's own close.
    enum Way { kCloseTab, kCloseButton, kOwnClose };
    // Three ways times five pages gives 15 refused closes. The errors are cleared on each round,
    // so exactly one message must come from each attempt.
    for (Way way : {kCloseTab, kCloseButton, kOwnClose}) {
        for (int page = kDiagnosticsStartTab; page <= kSettingsStartTab; ++page) {
            SCOPED_TRACE(testing::Message() << "way " << way << " page " << page);
            prompts_.errors.clear();
            KestrixChildFrame* tab = Tab(static_cast<FixedTab>(page));
            // Selecting the page first lets the last check of the round prove that a refused close
            // leaves the selection alone.
            frame_->ActivateTab(tab);
            if (way == kCloseTab) frame_->CloseTab(tab, false);
            if (way == kCloseButton) PressCloseButton(tab);
            if (way == kOwnClose) {
                // A false result means that the close event was vetoed, so the window stays.
                EXPECT_FALSE(tab->Close(false));
            }
            ASSERT_EQ(1u, prompts_.errors.size());
            EXPECT_EQ("You cannot close this tab!", prompts_.errors[0].first);
            EXPECT_EQ("Error", prompts_.errors[0].second);
            EXPECT_EQ(5u, Notebook()->GetPageCount());
            EXPECT_EQ(page, Notebook()->GetPageIndex(tab));
            EXPECT_EQ(tab, frame_->GetActiveTab());
        }
    }
    // The questions are not cleared in the loop, so this covers all 15 attempts: a start page is
    // refused outright, without a Yes or No.
    EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(MainFrameTest, ClosingTheSelectedFixedTabAtIndexZeroSelectsTheNewFirstPage) {
    KestrixChildFrame* console = Tab(kConsoleTab);
    // Puts the console in front and selects it, which moves Diagnostics from index 0 to 1. Closing
    // the console brings Diagnostics back to 0, so the selected index is 0 before and after while
    // the page behind it changes. The frame must still activate and show the new first page.
    Notebook()->InsertPage(0, console, console->GetTitle(), true);
    ASSERT_EQ(0, Notebook()->GetSelection());
    ASSERT_EQ(console, frame_->GetActiveTab());
    frame_->CloseTab(console, true);
    EXPECT_EQ(wxNOT_FOUND, Notebook()->GetPageIndex(console));
    EXPECT_EQ(0, Notebook()->GetSelection());
    EXPECT_EQ(Tab(kDiagnosticsStartTab), frame_->GetActiveTab());
    EXPECT_TRUE(Tab(kDiagnosticsStartTab)->IsShown());
    EXPECT_FALSE(console->IsShown());
    EXPECT_TRUE(prompts_.errors.empty());
    EXPECT_TRUE(prompts_.questions.empty()) << "a fixed tab closes without asking";
}

TEST_F(MainFrameTest, ClosingOtherFixedTabsTakesThemOutOfTheNotebookOnly) {
    KestrixChildFrame* dyno = Tab(kDynoTab);
    KestrixChildFrame* terminal = Tab(kObdiiTerminalTab);
    const std::shared_ptr<bool> destroyed = WatchDestroy(dyno);
    frame_->ActivateTab(terminal);
    frame_->ActivateTab(dyno);  // selected, at index 6
    frame_->CloseTab(dyno, true);
    // Closing the selected page goes back to the first page, not to the neighbour: the terminal is
    // still at index 5, yet the selection becomes 0.
    EXPECT_EQ(0, Notebook()->GetSelection());
    EXPECT_EQ(wxNOT_FOUND, Notebook()->GetPageIndex(dyno));

    frame_->ActivateTab(Tab(kToolsStartTab));  // the terminal is not selected
    frame_->CloseTab(terminal, false);
    EXPECT_EQ(wxNOT_FOUND, Notebook()->GetPageIndex(terminal));
    // Closing a page that is not selected leaves the selection where it was, here on Tools.
    EXPECT_EQ(Tab(kToolsStartTab), frame_->GetActiveTab());

    frame_->CloseTab(dyno, true);  // not in the notebook: nothing changes
    EXPECT_EQ(5u, Notebook()->GetPageCount());
    // Without the pump, a deferred destruction would not have run yet and the check of the flag
    // would prove nothing.
    Pump();
    EXPECT_FALSE(*destroyed) << "a fixed tab lives on";
    EXPECT_EQ(20u, frame_->GetAllTabs().size());
}

TEST_F(MainFrameTest, ActivateTabPutsAClosedTabBackAsTheLastPage) {
    KestrixChildFrame* codes = Tab(kTroubleCodesTab);
    frame_->ActivateTab(codes);
    ASSERT_EQ(6u, Notebook()->GetPageCount());
    // The five start pages hold the indices 0 to 4, so a tab put back at the end gets 5. The same
    // index is expected after it has been closed and activated a second time.
    EXPECT_EQ(5, Notebook()->GetPageIndex(codes));
    EXPECT_EQ("Trouble Codes", Notebook()->GetPageText(5));
    EXPECT_EQ(codes, frame_->GetActiveTab());
    EXPECT_TRUE(codes->IsShown());

    frame_->CloseTab(codes, false);
    EXPECT_EQ(5u, Notebook()->GetPageCount());
    frame_->ActivateTab(codes);
    EXPECT_EQ(5, Notebook()->GetPageIndex(codes));

    // Activating a page already there only selects it; other windows are ignored.
    frame_->ActivateTab(Tab(kPerformanceStartTab));
    EXPECT_EQ(1, Notebook()->GetSelection());
    EXPECT_EQ(6u, Notebook()->GetPageCount());
    // A child of the frame that is not a tab. Neither it nor null may add a page or move the
    // selection.
    wxPanel* stranger = new wxPanel(frame_);
    frame_->ActivateTab(stranger);
    frame_->ActivateTab(nullptr);
    EXPECT_EQ(6u, Notebook()->GetPageCount());
    EXPECT_EQ(1, Notebook()->GetSelection());
    frame_->ShowObdiiSettingsTab();
    EXPECT_EQ(Tab(kObdiiSettingsTab), frame_->GetActiveTab());
    frame_->ShowDiagnosticsStartPage();
    EXPECT_EQ(Tab(kDiagnosticsStartTab), frame_->GetActiveTab());
}

TEST_F(MainFrameTest, ADynamicTabIsClosedOnlyAfterYes) {
    KestrixChildFrame* dashboard = AddDashboard("Dashboard");
    ASSERT_NE(nullptr, dashboard);
    const std::shared_ptr<bool> destroyed = WatchDestroy(dashboard);
    // Adding the dashboard may itself count as a change, so the flag is reset here. Whatever it
    // shows later comes from the closing.
    frame_->GetConfigurationFile().SetModified(false);

    prompts_.answer = false;
    PressCloseButton(dashboard);
    ASSERT_EQ(1u, prompts_.questions.size());
    EXPECT_EQ("This operation cannot be undone. Are you sure you want to close this tab?",
              prompts_.questions[0].first);
    EXPECT_EQ("Confirm", prompts_.questions[0].second);
    Pump();
    EXPECT_FALSE(*destroyed);
    EXPECT_EQ(1u, frame_->GetDynamicTabList().size());
    EXPECT_FALSE(frame_->GetConfigurationFile().IsModified()) << "No changes nothing";

    prompts_.answer = true;
    // The call returns false although the tab does go away: the close event is vetoed, the frame
    // asks its question, and on Yes it destroys the tab itself. The destruction shows only after
    // the pump.
    EXPECT_FALSE(dashboard->Close(false)) << "its own close is vetoed and asks";
    // The list is not cleared between the two attempts, so 2 means one question for each.
    EXPECT_EQ(2u, prompts_.questions.size());
    Pump();
    EXPECT_TRUE(*destroyed);
    EXPECT_TRUE(frame_->GetDynamicTabList().empty());
    EXPECT_TRUE(frame_->GetConfigurationFile().IsModified());
    EXPECT_EQ(5u, Notebook()->GetPageCount());
}

TEST_F(MainFrameTest, AForcedCloseDestroysWithoutAsking) {
    // A dynamic tab and a tab of any kind that the frame does not list.
    KestrixChildFrame* dashboard = AddDashboard("Dashboard");
    std::vector<std::string> log;
    // Created in the notebook but never passed to AddDynamicTab, so a forced close has to work
    // without an entry in the frame's list.
    FrameRecordingTab* loose = new FrameRecordingTab(frame_, "loose", &log);
    const std::shared_ptr<bool> dashboardDestroyed = WatchDestroy(dashboard);
    const std::shared_ptr<bool> looseDestroyed = WatchDestroy(loose);
    EXPECT_TRUE(dashboard->Close(true));
    EXPECT_TRUE(loose->Close(true));
    Pump();
    EXPECT_TRUE(*dashboardDestroyed);
    EXPECT_TRUE(*looseDestroyed);
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_TRUE(prompts_.errors.empty());
    EXPECT_EQ(5u, Notebook()->GetPageCount());

    // CloseDynamicTabs closes every one with force and shows the Diagnostics page.
    const std::shared_ptr<bool> first = WatchDestroy(AddDashboard("A"));
    const std::shared_ptr<bool> second = WatchDestroy(AddDashboard("B"));
    // Selects another page first, so that ending up on Diagnostics shows that CloseDynamicTabs
    // selected it.
    frame_->ActivateTab(Tab(kSettingsStartTab));
    frame_->CloseDynamicTabs();
    Pump();
    EXPECT_TRUE(*first);
    EXPECT_TRUE(*second);
    EXPECT_TRUE(frame_->GetDynamicTabs().empty());
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_EQ(Tab(kDiagnosticsStartTab), frame_->GetActiveTab());
}

TEST_F(MainFrameTest, ReportsOnlyOfChildFramesThatHaveThem) {
    std::vector<std::string> log;
    FrameRecordingTab* reporting = new FrameRecordingTab(frame_, "reporting", &log);
    wxPanel* panel = new wxPanel(frame_);
    // A bare panel is not a child frame, so it has no report to ask for, and null is answered in
    // the same way. CreateTabPrintout gives null rather than an empty printout.
    EXPECT_FALSE(frame_->TabHasReport(panel));
    EXPECT_EQ(nullptr, frame_->CreateTabPrintout(panel));
    EXPECT_FALSE(frame_->TabHasReport(nullptr));
    PlainTab* plain = new PlainTab(frame_);
    EXPECT_FALSE(frame_->TabHasReport(plain)) << "a tab overriding nothing";
    EXPECT_EQ(nullptr, frame_->CreateTabPrintout(plain));
    EXPECT_TRUE(frame_->TabHasReport(reporting));
}

TEST_F(MainFrameTest, NotificationsReachFixedTabsThenDynamicTabsInOrder) {
    std::vector<std::string> log;
    FrameRecordingTab* first = new FrameRecordingTab(frame_, "first", &log);
    FrameRecordingTab* second = new FrameRecordingTab(frame_, "second", &log);
    frame_->AddDynamicTab(first);
    frame_->AddDynamicTab(second);
    std::vector<KestrixChildFrame*> all = frame_->GetAllTabs();
    // 20 fixed tabs plus the two added here. The fixed ones keep the indices 0 to 19 and the
    // dynamic ones follow in the order they were added, at 20 and 21.
    ASSERT_EQ(22u, all.size());
    EXPECT_EQ(Tab(kDiagnosticsStartTab), all[0]);
    EXPECT_EQ(Tab(kTireManagementTab), all[19]);
    EXPECT_EQ(first, all[20]);
    EXPECT_EQ(second, all[21]);
    EXPECT_EQ(2u, frame_->GetDynamicTabList().size());
    // GetDynamicTabList holds both added tabs, while GetDynamicTabs gives only those that are a
    // ConfigurationTab, which these are not. Code that needs every dynamic tab has to use the
    // former.
    EXPECT_TRUE(frame_->GetDynamicTabs().empty()) << "not tabs a configuration stores";

    frame_->RefreshAllTabs(true);
    frame_->NotifyLogFileChanged();
    frame_->NotifyTabsConfigurationChanged();
    // A refresh finishes one tab before it goes on to the next: refresh then redraw for the first,
    // then both for the second. The other two notifications are a single call for each tab.
    EXPECT_EQ((std::vector<std::string>{"first.refresh", "first.redraw(true)", "second.refresh",
                                        "second.redraw(true)", "first.log", "second.log",
                                        "first.configuration", "second.configuration"}),
              log);
}

TEST_F(MainFrameTest, TitleFollowsTheConfigurationAndTheLogFile) {
    const wxString prefix = GetEditionApplicationTitle() + " - ";
    frame_->UpdateTitle();
    // Both files start untitled, so placeholder names stand in the title until a file name is set
    // and the untitled flag is cleared.
    EXPECT_EQ(prefix + "New Configuration - [New Log File]", frame_->GetTitle());

    ConfigurationFile& configuration = frame_->GetConfigurationFile();
    configuration.SetFileName("/home/user/car.cfg");
    configuration.SetUntitled(false);
    configuration.SetModified(true);
    frame_->UpdateTitle();
    // The asterisk for unsaved changes follows the configuration's name directly, while the one
    // for the log, tested below, stands inside the brackets.
    EXPECT_EQ(prefix + "/home/user/car.cfg* - [New Log File]", frame_->GetTitle());

    LogFileManager& logs = frame_->GetLogFileManager();
    logs.SetFileName("drive.lgf");
    logs.SetUntitled(false);
    logs.SetModified(true);
    configuration.SetModified(false);
    frame_->UpdateTitle();
    EXPECT_EQ(prefix + "/home/user/car.cfg - [drive.lgf*]", frame_->GetTitle());
}

TEST_F(MainFrameTest, PrintableSizeOfA4WithTheTenMillimetreMargins) {
    wxPageSetupDialogData* setup = frame_->GetPageSetupData();
    ASSERT_NE(nullptr, setup);
    EXPECT_EQ(wxPoint(10, 10), setup->GetMarginTopLeft());
    EXPECT_EQ(wxPoint(10, 10), setup->GetMarginBottomRight());
    setup->SetPaperId(wxPAPER_A4);
    // The dialog data is in millimetres, so margins of 10 on every side leave 190 by 277 of the
    // sheet. Setting the paper here keeps the result independent of the default paper. The
    // expected size below is in the method's own units, not millimetres.
    setup->SetPaperSize(wxSize(210, 297));
    EXPECT_EQ(wxSize(672, 771), frame_->GetPrintablePageSize());
}

TEST_F(MainFrameTest, DashboardTabsOfAConfigurationSurviveASaveAndOpen) {
    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place and the path is then built from the result.
    char pattern[] = "/tmp/frame_config.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/two.cfg";
    AddDashboard("Left");
    AddDashboard("Right");
    ConfigurationFile& configuration = frame_->GetConfigurationFile();
    ASSERT_TRUE(configuration.Save(path));
    frame_->CloseDynamicTabs();
    Pump();
    ASSERT_TRUE(frame_->GetDynamicTabs().empty());
    // Closing one tab after a Yes marks the configuration as changed, but closing them all through
    // CloseDynamicTabs after a save does not.
    ASSERT_FALSE(configuration.IsModified());
    ASSERT_TRUE(configuration.Open(path));
    std::vector<ConfigurationTab*> tabs = frame_->GetDynamicTabs();
    ASSERT_EQ(2u, tabs.size());
    EXPECT_EQ("Left", tabs[0]->GetTitle());
    EXPECT_EQ("Right", tabs[1]->GetTitle());
    EXPECT_EQ(kClassicDashboardTabType, tabs[0]->GetTabType());
    // The five start pages plus the two dashboards that Open made again from the file.
    EXPECT_EQ(7u, Notebook()->GetPageCount());
    EXPECT_TRUE(prompts_.questions.empty());
    std::string command = std::string("rm -rf '") + pattern + "'";
    ASSERT_EQ(0, system(command.c_str()));
}

// Does not use the fixture, because the stored placement has to be in the global settings before
// the frame is constructed, and the fixture builds its frame in SetUp.
TEST(MainFramePlacementTest, RestoresTheStoredPlacementAndSavesItAgain) {
    ORV_NEED_DISPLAY();
    GlobalSettings settings;
    settings.Reset(GetEditionGlobalSettingsName());
    settings.SaveMainFrameWindow(30, 40, 520, 410, false, false);
    SetGlobalSettings(&settings);
    KestrixFrame* frame = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
    EXPECT_EQ(wxRect(30, 40, 520, 410), frame->GetRect());
    EXPECT_FALSE(frame->IsMaximized());
    // Differs from the stored rectangle in all four numbers, so the values read back below cannot
    // be left over from the first save.
    frame->SetSize(60, 70, 480, 380);
    frame->SaveWindowPlacement();
    int32_t x = 0, y = 0, width = 0, height = 0;
    // Both flags start as true, so finding them false proves that the load wrote them.
    bool maximized = true, fullScreen = true;
    settings.LoadMainFrameWindow(x, y, width, height, maximized, fullScreen);
    EXPECT_EQ(wxRect(60, 70, 480, 380), wxRect(x, y, width, height));
    EXPECT_FALSE(maximized);
    EXPECT_FALSE(fullScreen);
    // The global pointer refers to a local object, so the order matters: the frame is destroyed
    // and the events pumped while the settings still exist, and only then is the pointer reset.
    frame->Destroy();
    PumpWindowEvents(true);
    SetGlobalSettings(nullptr);
}

}  // namespace
