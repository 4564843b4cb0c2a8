// The start pages in the real main frame: they are the frame's first five fixed tabs, every
// show-tab row leads to the fixed tab of the frame's table with its title (also after that tab
// was closed), and the Dashboards rows make dynamic tabs that the frame's configuration marks,
// saves and opens again in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/obdii_worker.h"
#include "mainframe/fixed_tabs.h"
#include "mainframe/frame_prompts.h"
#include "mainframe/kestrix_frame.h"
#include "settings/start_pages.h"
#include "tests/app/app_gui_fixture.h"

namespace {

// Answers yes to each question and drops errors, so no message box can stop a test while it waits
// for a user.
class SilentPrompts : public FramePrompts {
public:
    void ShowError(const wxString&, const wxString&) override {}
    bool AskYesNo(const wxString&, const wxString&) override { return true; }
};

void Press(const StartPageFrame::LinkRow& row) {
    // The event goes straight to the button's handler and is processed before the call returns.
    // Callers can therefore check the result at once, with no mouse position or focus involved.
    wxCommandEvent click(wxEVT_BUTTON, row.Button->GetId());
    click.SetEventObject(row.Button);
    row.Button->GetEventHandler()->ProcessEvent(click);
}

class StartPagesInFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
        frame_->SetPrompts(&prompts_);
        frame_->Show();
        PumpWindowEvents(true);
    }
    void TearDown() override {
        // The pointer is still null when SetUp stopped before making the frame. Destroy only
        // schedules the deletion of a top-level window, and the pumping that follows lets it
        // happen while prompts_, which the frame points to, still exists.
        if (frame_) frame_->Destroy();
        PumpWindowEvents(true);
    }
    StartPageFrame* Page(FixedTab tab) const {
        return dynamic_cast<StartPageFrame*>(frame_->GetFixedTab(tab));
    }
    // Finds a row by its exact title, and the first match wins. An unknown title fails the test,
    // but a reference must still be returned, so the page needs at least one row.
    const StartPageFrame::LinkRow& Row(FixedTab page, const std::string& title) const {
        for (const auto& row : Page(page)->GetLinkRows()) {
            if (title == row.Row->Title) return row;
        }
        ADD_FAILURE() << title;
        return Page(page)->GetLinkRows().front();
    }

    KestrixFrame* frame_ = nullptr;
    SilentPrompts prompts_;
};

TEST_F(StartPagesInFrameTest, EveryShowTabRowShowsTheFramesTabOfItsTitle) {
    // Indexed by the tab number itself, so the names must stand in the order of the fixed tabs,
    // starting with the one numbered 0.
    const char* const classes[] = {"DiagnosticsStartFrame", "PerformanceStartFrame",
                                   "DashboardsStartFrame", "ToolsStartFrame", "SettingsStartFrame"};
    const FixedTabDef* table = GetFixedTabTable();
    int rows = 0;
    for (int p = kDiagnosticsStartTab; p <= kSettingsStartTab; ++p) {
        StartPageFrame* page = Page(static_cast<FixedTab>(p));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetClassInfo()->GetClassName(), wxString(classes[p]));
        EXPECT_EQ(page->GetId(), table[p].WindowId);
        for (const auto& row : page->GetLinkRows()) {
            if (row.Row->Action != StartLinkAction::kShowFixedTab) continue;
            SCOPED_TRACE(row.Row->Title);
            ++rows;
            // The target indexes the table on the next line, so a value out of range has to end
            // the test here.
            ASSERT_LT(row.Row->Target, kFixedTabCount);
            EXPECT_STREQ(table[row.Row->Target].Title, row.Row->Title);
            // The pointer is taken before the tab is closed and compared again afterwards: closing
            // must only take the page out of the notebook, and the second press must bring the
            // same object back.
            KestrixChildFrame* tab = frame_->GetFixedTab(static_cast<FixedTab>(row.Row->Target));
            Press(row);
            EXPECT_EQ(frame_->GetActiveTab(), tab);
            frame_->CloseTab(tab, true);
            ASSERT_EQ(frame_->GetNotebook()->GetPageIndex(tab), wxNOT_FOUND);
            // Makes the start page active again, so the second press has a real change of tab to
            // cause.
            frame_->ActivateTab(page);
            Press(row);
            EXPECT_EQ(frame_->GetActiveTab(), tab) << "back after it was closed";
            EXPECT_EQ(frame_->GetNotebook()->GetPageText(frame_->GetNotebook()->GetPageIndex(tab)),
                      wxString(row.Row->Title));
        }
    }
    // The exact count keeps the loop from passing when rows are missing or carry another action.
    EXPECT_EQ(rows, 15);
    // Showing and closing fixed tabs is not a change to the configuration, unlike the dashboard
    // rows in the next test.
    EXPECT_FALSE(frame_->GetConfigurationFile().IsModified());
}

TEST_F(StartPagesInFrameTest, DashboardRowsMakeTabsTheConfigurationSavesAndOpens) {
    ConfigurationFile& configuration = frame_->GetConfigurationFile();
    ASSERT_FALSE(configuration.IsModified());
    // Three presses of the same row must make three tabs rather than activate the first one again.
    for (int i = 0; i < 3; ++i) Press(Row(kDashboardsStartTab, "Graphs"));
    EXPECT_TRUE(configuration.IsModified());
    Press(Row(kDashboardsStartTab, "Gauges"));
    // The Classic Dashboard row opens a modal text dialog, and Press does not return until it
    // closes. The answer is therefore queued beforehand and runs inside the dialog's own event
    // loop, where it presses OK and accepts the suggested name.
    frame_->CallAfter([] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxTextEntryDialog*>(window);
            if (dialog == nullptr || !dialog->IsModal()) continue;
            wxWindow* ok = dialog->FindWindow(wxID_OK);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
        }
    });
    Press(Row(kDashboardsStartTab, "Classic Dashboard"));
    const std::vector<ConfigurationTab*> made = frame_->GetDynamicTabs();
    // Three Graphs, one Gauges and one Classic Dashboard tab make five, and the newest comes last
    // and is active.
    ASSERT_EQ(made.size(), 5u);
    EXPECT_EQ(frame_->GetActiveTab(), dynamic_cast<wxWindow*>(made.back()));

    // mkdtemp writes the folder's real name over the X characters, so this must be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/start_pages_config.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/tabs.cfg";
    ASSERT_TRUE(configuration.Save(path));
    // With the tabs closed and the list checked to be empty, whatever is found after Open can only
    // have come from the file.
    frame_->CloseDynamicTabs();
    PumpWindowEvents(true);
    ASSERT_TRUE(frame_->GetDynamicTabs().empty());
    ASSERT_TRUE(configuration.Open(path));
    std::vector<std::string> tabs;
    for (ConfigurationTab* tab : frame_->GetDynamicTabs()) {
        tabs.push_back(tab->GetTitle().utf8_string() + "|" + std::to_string(tab->GetTabType()));
    }
    // Each entry is title|type in the order of creation. Graphs and the classic dashboard share
    // type 1, so only the title tells them apart, and the Gauges row yields a tab with the title
    // Gaugix.
    EXPECT_EQ(tabs, (std::vector<std::string>{"Graphs|1", "Graphs|1", "Graphs|1", "Gaugix|2",
                                              "My Dashboard|1"}));
    const std::string command = std::string("rm -rf '") + pattern + "'";
    ASSERT_EQ(0, system(command.c_str()));
}

// The Tools rows go through the frame's menu: the Tools menu's update rules decide, so the
// Script Editor row does nothing while a session logs.
TEST_F(StartPagesInFrameTest, ToolsRowsIssueTheFramesMenuCommands) {
    std::vector<int> issued;
    // Handlers bound at run time are tried before the frame's static event table, and as they do
    // not call Skip, the event ends with them.
    for (int id : {kCmdCalculator, kCmdGaugixEditor, kCmdScriptEditor, kCmdPluginManager}) {
        frame_->Bind(
            wxEVT_MENU,
            // Taken here, so that the commands' own dialogs (their tests) do not open.
            [&issued](wxCommandEvent& event) { issued.push_back(event.GetId()); }, id);
    }
    // The lock lasts only for the write and is released on return, so no row is pressed while it
    // is held.
    const auto setSession = [](uint32_t type) {
        ObdiiScopedLock lock;
        GetObdiiSession().SessionType = type;
    };
    std::vector<int> expected;
    for (const auto& row : Page(kToolsStartTab)->GetLinkRows()) {
        if (row.Row->Action != StartLinkAction::kMenuCommand) continue;
        Press(row);
        expected.push_back(row.Row->Target);
    }
    EXPECT_EQ(issued, expected);
    // Two empty lists would also be equal, so the number of commands is checked separately.
    EXPECT_EQ(issued.size(), 4u);

    issued.clear();
    for (uint32_t type : {kLogSessionRecording, kLogSessionMonitoring}) {
        setSession(type);
        Press(Row(kToolsStartTab, "Script Editor"));
        Press(Row(kToolsStartTab, "Calculator"));
    }
    setSession(kLogSessionNone);
    Press(Row(kToolsStartTab, "Script Editor"));
    // In each of the two logging sessions Script Editor adds nothing and Calculator adds its
    // command, which gives the first two entries. The third comes from Script Editor once the
    // session is back to none.
    EXPECT_EQ(issued, (std::vector<int>{kCmdCalculator, kCmdCalculator, kCmdScriptEditor}));
}

TEST(StartPagesTranslationTest, TitlesAndDescriptionsAppearInTheUsersLanguage) {
    ORV_NEED_DISPLAY();
    // Installed before the frame is built, since the labels are read right after construction with
    // nothing in between to refresh them.
    ScopedTestTranslations german(
        {{"Trouble Codes", "Fehlercodes"},
         {"Read and clear stored or pending trouble codes",
          "Gespeicherte oder anstehende Fehlercodes lesen und l\xC3\xB6schen"},
         {"Tables && Maps", "Tabellen && Karten"}});
    auto* frame = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
    // Returns a copy of the row, but its control pointers still belong to the frame and are valid
    // only until Destroy.
    const auto row = [frame](FixedTab page, size_t index) {
        return dynamic_cast<StartPageFrame*>(frame->GetFixedTab(page))->GetLinkRows()[index];
    };
    EXPECT_EQ(row(kDiagnosticsStartTab, 0).Title->GetLabel(), "Fehlercodes");
    // Compared as UTF-8 bytes, in which \xC3\xB6 is the o with umlaut.
    EXPECT_EQ(row(kDiagnosticsStartTab, 0).Description->GetLabel().utf8_string(),
              "Gespeicherte oder anstehende Fehlercodes lesen und l\xC3\xB6schen");
    // In a label && stands for one visible ampersand. GetLabelText removes that escaping, while
    // GetLabel would return the text with both characters.
    EXPECT_EQ(row(kDashboardsStartTab, 2).Title->GetLabelText(), "Tabellen & Karten");
    // Without a translation the English text stands.
    EXPECT_EQ(row(kDiagnosticsStartTab, 1).Title->GetLabel(), "Data View");
    frame->Destroy();
    PumpWindowEvents(true);
}

// The picture read back shows the frame's first start page as the user sees it: the page's
// grey around its rows, and the first row's title and blue description where the controls are.
TEST_F(StartPagesInFrameTest, Screenshot) {
    frame_->SetClientSize(700, 640);
    ASSERT_TRUE(SaveWindowScreenshot(frame_, "main_frame_start_page.png"));
    // The window fixture keeps its pictures in its own build folder.
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/../app/main_frame_start_page.png";
    wxImage shot;
    ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
    const wxRect area = frame_->GetScreenRect();
    // The picture must cover exactly the frame's screen rectangle, because the pixel positions
    // below are worked out from that rectangle.
    ASSERT_EQ(area.GetSize(), shot.GetSize());

    StartPageFrame* page = Page(kDiagnosticsStartTab);
    ASSERT_EQ(frame_->GetActiveTab(), page);
    // Turns screen coordinates into picture coordinates: with the frame at (100, 50), a control at
    // (130, 90) lies at (30, 40) in the picture.
    const auto place = [&](wxWindow* window) {
        wxRect rect = window->GetScreenRect();
        rect.Offset(-area.GetPosition());
        return rect;
    };
    const wxRect pageRect = place(page);
    // Also keeps the pixel reads below within the image, as they all fall inside the page.
    ASSERT_TRUE(wxRect(shot.GetSize()).Contains(pageRect)) << "the page is all in the window";
    const StartPageFrame::LinkRow& row = page->GetLinkRows().front();
    EXPECT_EQ(row.Title->GetLabel(), "Trouble Codes");
    EXPECT_EQ(row.Description->GetLabel(), "Read and clear stored or pending trouble codes");
    const wxRect title = place(row.Title), description = place(row.Description);
    ASSERT_TRUE(pageRect.Contains(title));
    ASSERT_TRUE(pageRect.Contains(description));
    // The button stands left of the text, and the title ends no lower than the description begins,
    // so the two text areas can be judged separately.
    EXPECT_LT(place(row.Button).GetRight(), title.GetLeft());
    EXPECT_LE(title.GetBottom(), description.GetTop());

    const auto colour = [&](int x, int y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    const wxColour grey(128, 128, 128);
    EXPECT_EQ(colour(pageRect.GetLeft() + 8, pageRect.GetTop() + 8), grey);
    EXPECT_EQ(colour(pageRect.GetLeft() + 8, title.GetTop()), grey) << "left of the row";
    // Letters: dark in the title, blue in the description.
    int dark = 0, blue = 0;
    // Scans one box around both texts, as wide as the wider of them, and the Contains tests assign
    // each pixel to its text.
    for (int y = title.GetTop(); y <= description.GetBottom(); ++y) {
        for (int x = title.GetLeft(); x <= std::max(title.GetRight(), description.GetRight());
             ++x) {
            const wxColour c = colour(x, y);
            // The limits leave a gap for smoothed letter edges: (0, 0, 255) is blue, (40, 40, 40)
            // is dark, and the page's grey at 128 is neither.
            const bool isBlue = c.Blue() > 180 && c.Red() < 90 && c.Green() < 90;
            const bool isDark = c.Red() < 90 && c.Green() < 90 && c.Blue() < 90;
            if (isDark && title.Contains(x, y)) ++dark;
            if (isBlue && description.Contains(x, y)) ++blue;
            EXPECT_FALSE(isBlue && title.Contains(x, y)) << "a blue title at " << x << "," << y;
        }
    }
    // More than 50 pixels of each colour shows that letters were really drawn, without depending
    // on the exact font.
    EXPECT_GT(dark, 50);
    EXPECT_GT(blue, 50);
}

}  // namespace
