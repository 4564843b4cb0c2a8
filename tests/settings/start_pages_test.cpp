// The five start pages in a main frame that keeps the twenty fixed tabs as the real one does
// (the start pages first, the other fifteen out of the notebook), a Tools menu with its update
// rule, and a configuration file: the pages' layout and pictures, the rows the edition hides,
// the scroll bars, every show-tab row (also after its tab was closed), the Tools rows and the
// disabled Script Editor, and the dashboard tabs the Dashboards page makes and the
// configuration saves.
#include "settings/start_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "app/core/global_accessors.h"
#include "app/tab_host.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "settings/config/configuration_file.h"
#include "settings/config/configuration_frame.h"
#include "settings/config/configuration_stand_ins.h"
#include "tests/resources/builtin_images_fixture.h"
#include "tests/settings/settings_gui_fixture.h"

namespace {

using settingstest::Pump;

// In build order: the test tables below are matched to this array by index, and TestMainFrame uses
// each value as the page's place among its fixed tabs.
constexpr StartPage kPages[] = {StartPage::kDiagnostics, StartPage::kPerformance,
                                StartPage::kDashboards, StartPage::kTools, StartPage::kSettings};

// The fifteen fixed tabs after the start pages, in build order.
const char* const kOtherFixedTabs[] = {
    "Console",        "OBD-II Settings", "Vehicle Info",      "Owner Info", "Data View",
    "Monitor Status", "Trouble Codes",   "Freeze Frame Data", "PID Config", "OBD-II Terminal",
    "Dyno",           "Drag Strip",      "Oxygen Sensors",    "Alerts",     "Tire Management",
};

// A dashboard tab as the configuration file makes and saves it.
class TestDashboardTab : public KestrixChildFrame, public ConfigurationTab {
public:
    // The tab has two halves: the window made by Create, and state_, which answers for the type
    // and the saved XML. Both get the title at the start.
    TestDashboardTab(wxAuiMDIParentFrame* parent, uint32_t type, int id, const wxString& title)
        : state_(type, title) {
        KestrixChildFrame::Create(parent, id, title);
    }
    // The qualified call is needed, as a plain GetTitle would call this override again without
    // end.
    wxString GetTitle() const override { return KestrixChildFrame::GetTitle(); }
    // Both halves must hear of a new title. A tab made as "Dashboard" and renamed "Graphs" shows
    // the window's title, while SaveTabState works from state_, which would otherwise still hold
    // "Dashboard".
    void SetTitle(const wxString& title) override {
        KestrixChildFrame::SetTitle(title);
        state_.SetTitle(title);
    }
    uint32_t GetTabType() const override { return state_.GetTabType(); }
    void SaveTabState(XmlElementHandle element) override { state_.SaveTabState(element); }
    void LoadTabState(XmlElementHandle element) override { state_.LoadTabState(element); }
    void ReadLayout(XmlElementHandle element) override { state_.ReadLayout(element); }

private:
    PlaceholderTab state_;
};

// Answers at once instead of opening a dialog, since a modal box that no test closes would hold
// the run. Saving the current configuration is declined and a password request counts as
// cancelled.
class NoPrompts : public ConfigurationPrompts {
public:
    SaveAnswer AskSaveCurrent() override { return SaveAnswer::kNo; }
    void ShowError(const wxString&, const wxString&) override {}
    void ShowWarning(const wxString&, const wxString&) override {}
    bool AskPassword(wxString&) override { return false; }
};

// The main frame's tab rules, its Tools menu (the Script Editor disabled while logging) and
// its configuration.
class TestMainFrame : public wxAuiMDIParentFrame, public KestrixTabHost, public ConfigurationFrame {
public:
    explicit TestMainFrame(bool withMenus)
        : wxAuiMDIParentFrame(nullptr, wxID_ANY, "Main", wxPoint(0, 0), wxSize(800, 640)),
          configuration_(this, &prompts_) {
        // Without menus the frame has neither a menu bar nor the two handlers, which is the case
        // the test without a menu bar needs.
        if (withMenus) {
            auto* tools = new wxMenu;
            // The Tools rows are expected to issue the first four of these ids; 10009 is in the
            // menu but in no expected list.
            for (int id : {10353, 10342, 10377, 10096, 10009}) tools->Append(id, "Item");
            auto* bar = new wxMenuBar;
            bar->Append(tools, "&Tools");
            SetMenuBar(bar);
            Bind(wxEVT_MENU, [this](wxCommandEvent& event) { commands.push_back(event.GetId()); });
            // The rule reads logging each time an update event arrives, so a test switches the
            // item off and on by setting the flag, with no call on the menu itself.
            Bind(
                wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!logging); }, 10377);
        }
        using Factory =
            KestrixChildFrame* (*)(wxAuiMDIParentFrame*, int, const wxString&, const wxSize&);
        // The order must follow the StartPage values, because Page uses the value as an index into
        // fixed_. The id could not serve for that: 21500 belongs to three of the five pages.
        const struct {
            Factory make;
            const char* title;
            int id;
        } pages[] = {{&DiagnosticsStartFrame::Make, "Diagnostics", 21522},
                     {&PerformanceStartFrame::Make, "Performance", 21500},
                     {&DashboardsStartFrame::Make, "Dashboards", 21530},
                     {&ToolsStartFrame::Make, "Tools", 21500},
                     {&SettingsStartFrame::Make, "Settings", 21500}};
        for (const auto& page : pages) {
            fixed_.push_back(page.make(this, page.id, page.title, wxSize(600, 500)));
        }
        // These tabs take the places after the start pages, so "Console" is fixed_[5] and "Tire
        // Management" is fixed_[19]. A show-tab row's Target is an index into this same list, so
        // moving a title here sends rows to the wrong tab.
        for (const char* title : kOtherFixedTabs) {
            auto* tab = new KestrixChildFrame;
            tab->Create(this, wxID_ANY, title);
            fixed_.push_back(tab);
        }
        // Create puts each tab into the notebook, so all twenty are pages at this point. Closing
        // those from index 5 on leaves the five start pages, while the closed tabs live on in
        // fixed_.
        for (size_t i = kStartPageCount; i < fixed_.size(); ++i) CloseTab(fixed_[i], false);
        // This already counts as one activation, so a test compares activations with a value it
        // read earlier and not with zero.
        ActivateTab(fixed_[0]);
    }

    // The tabs go before the frame, as the main frame destroys them at its close.
    ~TestMainFrame() override {
        for (KestrixChildFrame* tab : fixed_) delete tab;
        for (KestrixChildFrame* tab : dynamic_) delete tab;
    }

    StartPageFrame* Page(StartPage page) const {
        return dynamic_cast<StartPageFrame*>(fixed_[static_cast<size_t>(page)]);
    }
    const std::vector<KestrixChildFrame*>& Fixed() const { return fixed_; }
    ConfigurationFile& Configuration() { return configuration_; }
    int PageCount() const { return static_cast<int>(GetNotebook()->GetPageCount()); }

    // KestrixTabHost.
    void ActivateTab(wxWindow* tab) override {
        wxAuiNotebook* notebook = GetNotebook();
        int index = notebook->GetPageIndex(tab);
        // A tab that is out of the notebook is added again under its present title. It is added
        // unselected because SetSelection below does the selecting on both paths, and the index
        // has to be looked up again after the add.
        if (index == wxNOT_FOUND) {
            auto* child = dynamic_cast<wxAuiMDIChildFrame*>(tab);
            if (child == nullptr) return;
            notebook->AddPage(child, child->GetTitle(), false);
            index = notebook->GetPageIndex(tab);
        }
        notebook->SetSelection(index);
        ++activations;
    }
    void CloseTab(wxWindow* tab, bool) override {
        auto dynamic = std::find(dynamic_.begin(), dynamic_.end(), tab);
        if (dynamic != dynamic_.end()) {
            // The tab leaves the list before it is destroyed, so that neither the tab lists nor
            // the frame's destructor, which deletes everything in dynamic_, meets it again.
            dynamic_.erase(dynamic);
            tab->Destroy();
            return;
        }
        wxAuiNotebook* notebook = GetNotebook();
        const int index = notebook->GetPageIndex(tab);
        // RemovePage takes the page out but keeps the window alive. That is what lets a fixed tab
        // be closed and later shown again by ActivateTab as the same object.
        if (index != wxNOT_FOUND) notebook->RemovePage(index);
        tab->Hide();
    }
    void AddDynamicTab(KestrixChildFrame* tab) override {
        dynamic_.push_back(tab);
        // Tabs made by either overload pass through here, so this is the frame's one place that
        // marks the configuration as changed. The tests read that mark to tell whether a row made
        // a tab.
        configuration_.SetModified(true);
    }
    void CloseDynamicTabs() override {}
    std::vector<KestrixChildFrame*> GetAllTabs() const override {
        std::vector<KestrixChildFrame*> all = fixed_;
        all.insert(all.end(), dynamic_.begin(), dynamic_.end());
        return all;
    }
    std::vector<KestrixChildFrame*> GetDynamicTabList() const override { return dynamic_; }
    wxWindow* GetActiveTab() const override {
        // With no page selected the index is wxNOT_FOUND, which must not reach GetPage; the answer
        // is null then.
        const int selection = GetNotebook()->GetSelection();
        return selection == wxNOT_FOUND ? nullptr : GetNotebook()->GetPage(selection);
    }
    void ShowDiagnosticsStartPage() override { ActivateTab(fixed_[0]); }
    void ShowObdiiSettingsTab() override {}
    void RefreshAllTabs(bool) override {}
    void NotifyLogFileChanged() override {}
    bool TabHasReport(wxWindow*) const override { return false; }
    wxHtmlPrintout* CreateTabPrintout(wxWindow*) const override { return nullptr; }
    bool IsPlaybackActive() const override { return false; }
    void UpdateTitle() override {}
    bool IsStatusCancelled(const StatusInfo&) const override { return false; }

    // ConfigurationFrame.
    std::vector<ConfigurationTab*> GetDynamicTabs() override {
        // The cast goes sideways from one base of TestDashboardTab to the other. It works because
        // the dynamic tabs are the ones CreateDynamicTab makes, which derive from both.
        std::vector<ConfigurationTab*> tabs;
        for (KestrixChildFrame* tab : dynamic_)
            tabs.push_back(dynamic_cast<ConfigurationTab*>(tab));
        return tabs;
    }
    ConfigurationTab* CreateDynamicTab(uint32_t type, int id, const wxString& title) override {
        // Records the title as it was asked for, before any renaming. The new tab is not in
        // dynamic_ yet; it gets there when it is handed to AddDynamicTab.
        created.push_back({type, id, title.utf8_string()});
        return new TestDashboardTab(this, type, id, title);
    }
    void AddDynamicTab(ConfigurationTab* tab) override {
        // Each of the two interfaces has its own AddDynamicTab. The cast picks the window
        // overload, so both share one list and one change mark.
        AddDynamicTab(dynamic_cast<KestrixChildFrame*>(tab));
    }
    void NotifyTabsConfigurationChanged() override {}
    void ProcessMenuCommand(int) override {}
    void ReadAlerts(XmlElementHandle) override {}
    XmlElementHandle WriteAlerts() override { return XmlCreateElement("alerts_list"); }
    void DeleteAllAlerts() override {}
    void ReloadVehiclePidInfo(bool, bool) override {}

    struct Created {
        uint32_t type;
        int id;
        std::string title;
    };
    std::vector<Created> created;  // what CreateDynamicTab was asked for
    std::vector<int> commands;     // the menu commands that reached the frame
    bool logging = false;
    int activations = 0;

private:
    // Must stay declared before configuration_, which is given its address: members are built in
    // the order of declaration and destroyed in reverse, so the prompts outlive the configuration.
    NoPrompts prompts_;
    ConfigurationFile configuration_;
    std::vector<KestrixChildFrame*> fixed_;
    std::vector<KestrixChildFrame*> dynamic_;
};

std::string StartPagesUtf8(const wxString& text) { return text.utf8_string(); }

// The row's button pressed: the click travels from the button up to the page.
void Press(const StartPageFrame::LinkRow& row) {
    // The whole action of the row runs inside ProcessEvent, including a modal name prompt. For a
    // row that asks for a name, Press therefore returns only after the dialog is closed, and the
    // answer has to be queued beforehand.
    wxCommandEvent click(wxEVT_BUTTON, row.Button->GetId());
    click.SetEventObject(row.Button);
    row.Button->GetEventHandler()->ProcessEvent(click);
}

// Compares with the title as the row table spells it, so the ampersand of "Tables && Maps" is
// doubled. An unknown title is recorded as a failure, and the first row is returned because the
// caller needs a valid reference; the page must have at least one row.
const StartPageFrame::LinkRow& RowTitled(const StartPageFrame* page, const std::string& title) {
    for (const auto& row : page->GetLinkRows()) {
        if (row.Row->Title == title) return row;
    }
    ADD_FAILURE() << "no row " << title;
    return page->GetLinkRows().front();
}

class StartPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new TestMainFrame(true);
        SetMainFrame(frame_);
        frame_->Show();
        Pump();
        // Clears any mark left by building and showing the frame, so that a later one comes from
        // the test's own presses.
        frame_->Configuration().SetModified(false);
    }
    void TearDown() override {
        // The global pointer is cleared before the frame goes, so that nothing run by Pump can
        // reach a destroyed frame through it.
        SetMainFrame(nullptr);
        if (frame_ != nullptr) {
            frame_->Destroy();
            Pump();
        }
    }

    // Answers the next text prompt: its caption, message and initial text are recorded, then
    // the text is typed (null: left as it is) and the button pressed.
    void AnswerPrompt(const char* text, int button) {
        // The call is queued now and runs when events are next handled, which is inside the
        // prompt's own modal loop. AnswerPrompt must therefore come before the Press that opens
        // the prompt. Only the pointer to the text is captured, so the text has to live until
        // then; the tests pass literals.
        frame_->CallAfter([this, text, button] {
            wxTextEntryDialog* dialog = nullptr;
            for (wxWindow* window : wxTopLevelWindows) {
                // Asking for a modal dialog passes over a text dialog that is closed but not yet
                // deleted from an earlier prompt.
                if (auto* d = dynamic_cast<wxTextEntryDialog*>(window); d && d->IsModal())
                    dialog = d;
            }
            ASSERT_NE(dialog, nullptr);
            prompt_.caption = StartPagesUtf8(dialog->GetTitle());
            prompt_.initial = StartPagesUtf8(dialog->GetValue());
            prompt_.parent = dialog->GetParent();
            prompt_.rect = dialog->GetScreenRect();
            // The record is used again for each prompt and the labels below are appended, so the
            // last prompt's message has to go first. Appending also joins a message that is spread
            // over several labels.
            prompt_.message.clear();
            for (wxWindow* child : dialog->GetChildren()) {
                if (auto* label = dynamic_cast<wxStaticText*>(child)) {
                    prompt_.message += StartPagesUtf8(label->GetLabel());
                }
            }
            // Null and "" differ: null keeps the initial text, while "" empties the field.
            if (text != nullptr) dialog->SetValue(wxString::FromUTF8(text));
            wxWindow* pressed = dialog->FindWindow(button);
            ASSERT_NE(pressed, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, button);
            click.SetEventObject(pressed);
            pressed->GetEventHandler()->ProcessEvent(click);
        });
    }

    // Holds copies, because the dialog has closed by the time the test looks. The parent is kept
    // only to be compared with the frame.
    struct Prompt {
        std::string caption, message, initial;
        wxWindow* parent = nullptr;
        wxRect rect;
    } prompt_;
    TestMainFrame* frame_ = nullptr;
};

TEST_F(StartPagesTest, PagesShowTheLogoAndTheirRowsWithTheEditionsRowsHidden) {
    const struct {
        const char* className;
        int id;
        int panelId;
        // Rows that are visible, not rows that exist: a page with a hidden row has more link rows
        // than this number.
        size_t shown;
    } expected[] = {{"DiagnosticsStartFrame", 21522, 21523, 6},
                    {"PerformanceStartFrame", 21500, 21501, 2},
                    {"DashboardsStartFrame", 21530, 21531, 5},
                    {"ToolsStartFrame", 21500, 21501, 6},
                    {"SettingsStartFrame", 21500, 21501, 4}};
    const wxCursor hand(wxCURSOR_HAND);
    const wxFont& normal = *wxNORMAL_FONT;
    EXPECT_EQ(frame_->PageCount(), 5) << "only the start pages are in the notebook";
    for (size_t p = 0; p < kStartPageCount; ++p) {
        StartPageFrame* page = frame_->Page(kPages[p]);
        ASSERT_NE(page, nullptr);
        SCOPED_TRACE(expected[p].className);
        EXPECT_EQ(page->GetClassInfo()->GetClassName(), wxString(expected[p].className));
        // The class information names KestrixChildFrame as the direct base, although the C++
        // object is also a StartPageFrame, as the cast in Page shows. A class macro naming another
        // base would fail here.
        EXPECT_EQ(page->GetClassInfo()->GetBaseClassName1(), wxString("KestrixChildFrame"));
        EXPECT_TRUE(page->IsKindOf(wxCLASSINFO(KestrixChildFrame)));
        EXPECT_EQ(page->GetId(), expected[p].id);
        EXPECT_EQ(page->GetName(), "frame");
        EXPECT_EQ(StartPagesUtf8(page->GetTitle()), page->GetDef().Title);

        auto* panel = dynamic_cast<wxScrolledWindow*>(page->FindWindow(expected[p].panelId));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetName(), "panel");
        EXPECT_EQ(panel->GetBackgroundColour(), wxColour(128, 128, 128));
        // With units of one pixel, scroll ranges and positions can be read directly as pixels.
        int unitX = 0, unitY = 0;
        panel->GetScrollPixelsPerUnit(&unitX, &unitY);
        EXPECT_EQ(unitX, 1);
        EXPECT_EQ(unitY, 1);

        wxStaticBitmap* logo = page->GetLogo();
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->GetName(), "staticBitmap");
        EXPECT_EQ(logo->GetBitmap().GetSize(), wxSize(416, 80)) << "the edition's logo";
        EXPECT_EQ(logo->GetMinSize(), wxSize(416, 80)) << "not the 412x65 of its creation";
        EXPECT_EQ(logo->GetBackgroundColour(), *wxWHITE);
        EXPECT_TRUE(logo->HasFlag(wxSIMPLE_BORDER));

        ASSERT_NE(page->GetLinkGrid(), nullptr);
        // Only visible rows have an item in the grid. A hidden row keeps its button and texts but
        // gets no sizer, which is why it leaves no gap in the column.
        EXPECT_EQ(page->GetLinkGrid()->GetItemCount(), expected[p].shown);
        size_t shown = 0;
        // Carries the bottom edge of the last thing seen down the column. It starts at the logo,
        // so the first row is checked against the logo and each later one against the visible row
        // above it.
        int lastBottom = logo->GetRect().GetBottom();
        for (const auto& row : page->GetLinkRows()) {
            SCOPED_TRACE(row.Row->Title);
            // Feature 16 is the one value this test takes as hidden; rows with any other value
            // must be visible.
            const bool on = row.Row->Feature != 16;
            const std::vector<wxStaticText*> texts = {row.Title, row.Description};
            ASSERT_NE(row.Title, nullptr);
            ASSERT_NE(row.Description, nullptr);
            // Beside the button in the panel's window order.
            EXPECT_EQ(row.Title->GetParent(), row.Button->GetParent());
            EXPECT_EQ(row.Title->GetPrevSibling(), row.Button);
            EXPECT_EQ(row.Description->GetPrevSibling(), row.Title);
            EXPECT_EQ(row.Button->IsShown(), on);
            EXPECT_EQ(texts[0]->IsShown(), on);
            EXPECT_EQ(texts[1]->IsShown(), on);
            EXPECT_EQ(row.Sizer != nullptr, on);
            // A hidden row ends here, so it is not counted and does not move lastBottom.
            if (!on) continue;
            ++shown;
            EXPECT_EQ(row.Button->GetName(), "button");
            EXPECT_EQ(row.Button->GetId(), row.Row->ButtonId);
            EXPECT_EQ(row.Button->GetBitmap().GetSize(), wxSize(32, 32)) << row.Row->Picture;
            // Compares the native cursor handles behind the two wxCursor objects.
            EXPECT_EQ(row.Button->GetCursor().GetCursor(), hand.GetCursor());
            for (wxStaticText* text : texts) {
                EXPECT_EQ(text->GetName(), "staticText");
                EXPECT_FALSE(text->GetCursor().IsOk()) << "only the buttons show the hand";
            }
            std::string shownTitle = row.Row->Title;
            // A label needs "&&" to show one ampersand, and GetLabelText returns the text as
            // shown. The table's "Tables && Maps" therefore has to be compared as "Tables & Maps".
            if (shownTitle == "Tables && Maps") shownTitle = "Tables & Maps";
            EXPECT_EQ(StartPagesUtf8(texts[0]->GetLabelText()), shownTitle);
            EXPECT_EQ(texts[0]->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
            // Size and face stay those of the normal font, so the title differs from it in weight
            // alone.
            EXPECT_EQ(texts[0]->GetFont().GetPointSize(), normal.GetPointSize());
            EXPECT_EQ(texts[0]->GetFont().GetFaceName(), normal.GetFaceName());
            EXPECT_EQ(StartPagesUtf8(texts[1]->GetLabel()), row.Row->Description);
            EXPECT_EQ(texts[1]->GetForegroundColour(), wxColour(0, 0, 255));
            EXPECT_NE(texts[1]->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
            // Rows follow one another down the column, below the logo, without gaps for
            // hidden ones.
            const wxRect rect = row.Button->GetRect();
            // The top must lie strictly between the two limits: after a bottom edge at 100, a row
            // may start from 101 to 159. Less would be an overlap, and more would be a gap such as
            // a hidden row could leave.
            EXPECT_GT(rect.GetTop(), lastBottom);
            EXPECT_LT(rect.GetTop(), lastBottom + 60);
            lastBottom = rect.GetBottom();
        }
        EXPECT_EQ(shown, expected[p].shown);
    }
}

TEST_F(StartPagesTest, ScrollBarsOnlyWhileTheTabIsSmallerThanItsContent) {
    StartPageFrame* page = frame_->Page(StartPage::kDiagnostics);
    auto* panel = dynamic_cast<wxScrolledWindow*>(page->FindWindow(21523));
    ASSERT_NE(panel, nullptr);
    // The sizer's minimum is the space the logo and the rows need, so the test follows the fonts
    // of the machine instead of fixed numbers.
    const wxSize content = panel->GetSizer()->GetMinSize();
    // The thumb stands for the visible part of the range. A range of 500 with a thumb of 250 can
    // scroll; when the two are equal there is nothing to scroll.
    const auto scrolls = [panel](int orientation) {
        return panel->GetScrollRange(orientation) > panel->GetScrollThumb(orientation);
    };

    frame_->SetClientSize(content.x + 200, content.y + 200);
    Pump();
    // The size was set on the frame, and the notebook takes some of it for its tabs. These checks
    // make sure that the panel itself ended up larger than its content.
    ASSERT_GT(panel->GetClientSize().x, content.x);
    ASSERT_GT(panel->GetClientSize().y, content.y);
    EXPECT_FALSE(scrolls(wxHORIZONTAL));
    EXPECT_FALSE(scrolls(wxVERTICAL));
    // The column stays centred across the grey panel.
    const wxRect logo = page->GetLogo()->GetRect();
    // Compares the two middles; the tolerance of 8 pixels covers halves rounded down and borders.
    EXPECT_NEAR(logo.GetX() + logo.GetWidth() / 2, panel->GetClientSize().x / 2, 8);

    frame_->SetClientSize(content.x / 2, content.y / 2);
    Pump();
    EXPECT_TRUE(scrolls(wxHORIZONTAL));
    EXPECT_TRUE(scrolls(wxVERTICAL));
    // The scrollable area must keep the full content size although the window shows only a part of
    // it, or the last rows could not be reached.
    EXPECT_GE(panel->GetVirtualSize().x, content.x);
    EXPECT_GE(panel->GetVirtualSize().y, content.y);
}

// One picture per test: under xvfb the screen reads back as it was at a process's first
// screenshot, and the tests run in processes of their own. Overlay scroll bars are turned off so
// that the small tab's picture shows them.
class StartPageScreenshotTest : public ::testing::TestWithParam<int> {};

// The picture read back shows the page's grey beside its first row, the row's title drawn in
// dark letters and its description in blue, where the controls are (the small tab shows the
// part that fits, with scroll bars).
TEST_P(StartPageScreenshotTest, Picture) {
    ORV_NEED_DISPLAY();
    // Set before the frame and its scrolled panels are made, replacing any value from the
    // environment.
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    const char* const names[] = {"diagnostics", "performance", "dashboards",
                                 "tools",       "settings",    "small_tab"};
    const char* const firstRows[] = {"Trouble Codes",   "Dyno",         "Gauges", "Console",
                                     "OBD-II Settings", "Trouble Codes"};
    // Parameters 0 to 4 are places in kPages. Parameter 5 equals kStartPageCount and stands for
    // the small tab, which shows the Diagnostics page again; hence "Trouble Codes" is both first
    // and last in firstRows.
    const size_t p = static_cast<size_t>(GetParam());
    const bool small = p == kStartPageCount;
    auto* frame = new TestMainFrame(true);
    frame->SetClientSize(small ? wxSize(320, 260) : wxSize(640, 600));
    // Only the chosen side of the conditional is evaluated, so kPages is not read at index 5, one
    // past its end.
    StartPageFrame* page = frame->Page(small ? StartPage::kDiagnostics : kPages[p]);
    // Only the selected tab is drawn, so the page has to be chosen before the picture is taken.
    frame->ActivateTab(page);
    frame->Show();
    const std::string file = std::string("start_page_") + names[p] + ".png";
    const wxRect area = frame->GetScreenRect();
    const std::string path = settingstest::SaveScreenshot(area, file);
    ASSERT_NE(path, "") << file;
    wxImage shot;
    ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
    // Equal sizes mean that one screen pixel is one picture pixel, which the conversion of places
    // below relies on.
    ASSERT_EQ(shot.GetSize(), area.GetSize());

    // Where a window is in the picture, cut to the page's visible part.
    const auto place = [&](wxWindow* window) {
        // Moves screen coordinates to the picture's origin: with the frame at (10, 20), a button
        // at (110, 220) on the screen is at (100, 200) in the picture.
        wxRect rect = window->GetScreenRect();
        rect.Offset(-area.GetPosition());
        return rect;
    };
    // Clipping to the picture also keeps the pixel reads in count within the image.
    const wxRect pageRect = place(page).Intersect(wxRect(shot.GetSize()));
    const StartPageFrame::LinkRow& row = page->GetLinkRows().front();
    EXPECT_EQ(row.Title->GetLabelText(), firstRows[p]);
    const wxRect button = place(row.Button), title = place(row.Title);
    const wxRect description = place(row.Description);
    EXPECT_LT(button.GetRight(), title.GetLeft()) << "the picture button, then the text";
    EXPECT_LE(title.GetBottom(), description.GetTop()) << "the title over its description";
    // Only the upper left corners have to be visible, because in the small tab the rest of a text
    // may be cut off.
    ASSERT_TRUE(pageRect.Contains(title.GetTopLeft()));
    ASSERT_TRUE(pageRect.Contains(description.GetTopLeft()));

    const auto pixel = [&](int x, int y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    // The page's grey left of the row's button.
    EXPECT_EQ(pixel(button.GetLeft() - 4, button.GetTop() + button.GetHeight() / 2),
              wxColour(128, 128, 128));
    const auto count = [&](const wxRect& rect, const std::function<bool(const wxColour&)>& is) {
        int n = 0;
        // GetRight and GetBottom are the last column and row inside a wxRect, hence the <= in the
        // loops: a top of 10 and a height of 3 give the rows 10, 11 and 12. Text outside the
        // visible part gives an empty rectangle and a count of 0.
        const wxRect seen = rect.Intersect(pageRect);
        for (int y = seen.GetTop(); y <= seen.GetBottom(); ++y) {
            for (int x = seen.GetLeft(); x <= seen.GetRight(); ++x) n += is(pixel(x, y)) ? 1 : 0;
        }
        return n;
    };
    // The limits keep the colours apart. The page's grey (128, 128, 128) is too light to count as
    // dark, and the description's blue (0, 0, 255) fails the limit on blue. More than 20 pixels
    // are asked for, so a few stray ones do not pass for letters.
    EXPECT_GT(count(title, [](const wxColour& c) { return c.Red() < 90 && c.Blue() < 90; }), 20)
        << "dark letters of the title";
    EXPECT_GT(
        count(description,
              [](const wxColour& c) { return c.Blue() > 180 && c.Red() < 90 && c.Green() < 90; }),
        20)
        << "blue letters of the description";
    EXPECT_EQ(
        count(title,
              [](const wxColour& c) { return c.Blue() > 180 && c.Red() < 90 && c.Green() < 90; }),
        0)
        << "the title is not blue";
    frame->Destroy();
    Pump();
}

// The end of the range is left out, so this gives 0 to 5, one for each entry of names and
// firstRows.
INSTANTIATE_TEST_SUITE_P(Pages, StartPageScreenshotTest, ::testing::Range(0, 6));

TEST_F(StartPagesTest, EveryShowTabRowShowsItsTabAlsoAfterItWasClosed) {
    int rows = 0;
    for (StartPage p : kPages) {
        StartPageFrame* page = frame_->Page(p);
        for (const auto& row : page->GetLinkRows()) {
            if (row.Row->Action != StartLinkAction::kShowFixedTab) continue;
            SCOPED_TRACE(row.Row->Title);
            ++rows;
            KestrixChildFrame* tab = frame_->Fixed()[row.Row->Target];
            // Read anew for each row, because every row leaves its tab in the notebook: there are
            // 5 pages before the first row and 20 after the fifteenth. The check for one page more
            // also needs each row to have a target of its own.
            const int pages = frame_->PageCount();
            Press(row);
            EXPECT_EQ(frame_->GetActiveTab(), tab);
            EXPECT_EQ(StartPagesUtf8(tab->GetTitle()), row.Row->Title);
            EXPECT_EQ(frame_->PageCount(), pages + 1) << "first press: it joins the notebook";
            // Going back to the start page first means that the second press has to change the
            // selection; otherwise the tab would be active already and the check would prove
            // nothing.
            frame_->ActivateTab(page);
            Press(row);
            EXPECT_EQ(frame_->GetActiveTab(), tab);
            EXPECT_EQ(frame_->PageCount(), pages + 1) << "second press only selects it";

            frame_->CloseTab(tab, true);
            // Confirms that the tab is really out of the notebook, so the third press tests the
            // return of a closed tab. The pointer stays valid because a fixed tab is removed and
            // not destroyed.
            ASSERT_EQ(frame_->GetNotebook()->GetPageIndex(tab), wxNOT_FOUND);
            frame_->ActivateTab(page);
            Press(row);
            EXPECT_EQ(frame_->GetActiveTab(), tab) << "back from out of the notebook";
            // CloseTab hid the window, so being selected is not enough; it has to be visible again
            // too.
            EXPECT_TRUE(tab->IsShown());
        }
    }
    EXPECT_EQ(rows, 15) << "the hidden Tire Management row still works when pressed";
    // Showing a fixed tab neither changes the configuration nor goes through the menu.
    EXPECT_FALSE(frame_->Configuration().IsModified());
    EXPECT_TRUE(frame_->commands.empty());
}

TEST_F(StartPagesTest, ToolsRowsIssueTheirCommandsAndADisabledOneDoesNothing) {
    StartPageFrame* tools = frame_->Page(StartPage::kTools);
    const int activations = frame_->activations;
    std::vector<int> expected;
    for (const auto& row : tools->GetLinkRows()) {
        if (row.Row->Action != StartLinkAction::kMenuCommand) continue;
        Press(row);
        // The ids are gathered from the rows and then checked twice: against the fixed list, which
        // pins the table's contents and order, and against what reached the frame.
        expected.push_back(row.Row->Target);
    }
    EXPECT_EQ(expected, (std::vector<int>{10353, 10342, 10377, 10096}));
    EXPECT_EQ(frame_->commands, expected);

    // While a session logs the frame disables the Script Editor; its row then does nothing,
    // though the menu was not opened since logging began.
    frame_->commands.clear();
    frame_->logging = true;
    // Both rows are pressed while logging, and only the Calculator's 10353 arrives, so the rule
    // blocks the one item and not the whole menu.
    Press(RowTitled(tools, "Script Editor"));
    Press(RowTitled(tools, "Calculator"));
    EXPECT_EQ(frame_->commands, (std::vector<int>{10353}));
    frame_->logging = false;
    Press(RowTitled(tools, "Script Editor"));
    // The list was not cleared in between, so it still begins with the 10353 from before; only
    // 10377 is new.
    EXPECT_EQ(frame_->commands, (std::vector<int>{10353, 10377}));
    EXPECT_EQ(frame_->activations, activations) << "no tab was shown";
}

TEST(StartPagesWithoutMenusTest, ToolsRowsDoNothingWithoutAMenuBar) {
    ORV_NEED_DISPLAY();
    auto* frame = new TestMainFrame(false);
    int menuEvents = 0;
    frame->Bind(wxEVT_MENU, [&menuEvents](wxCommandEvent&) { ++menuEvents; });
    // Presses every Tools row, whatever its action: the menu commands must stay silent, while the
    // show-tab rows still change the active tab. The tab checked below is the one that the last
    // such row leaves selected.
    for (const auto& row : frame->Page(StartPage::kTools)->GetLinkRows()) Press(row);
    EXPECT_EQ(menuEvents, 0);
    EXPECT_EQ(frame->GetActiveTab(), frame->Fixed()[kTargetObdiiTerminal])
        << "the show-tab rows still work";
    frame->Destroy();
    Pump();
}

TEST_F(StartPagesTest, PresetRowsMakeOneTabPerPressAndMarkTheConfiguration) {
    StartPageFrame* dashboards = frame_->Page(StartPage::kDashboards);
    // Three presses of one row must give three separate tabs; an existing tab with the same title
    // is not shown instead.
    for (int i = 0; i < 3; ++i) Press(RowTitled(dashboards, "Graphs"));
    ASSERT_EQ(frame_->GetDynamicTabList().size(), 3u);
    EXPECT_TRUE(frame_->Configuration().IsModified());
    for (KestrixChildFrame* tab : frame_->GetDynamicTabList()) {
        EXPECT_EQ(StartPagesUtf8(tab->GetTitle()), "Graphs");
        EXPECT_EQ(dynamic_cast<ConfigurationTab*>(tab)->GetTabType(), kClassicDashboardTabType);
        EXPECT_NE(frame_->GetNotebook()->GetPageIndex(tab), wxNOT_FOUND);
    }
    EXPECT_EQ(frame_->GetActiveTab(), frame_->GetDynamicTabList().back());

    Press(RowTitled(dashboards, "Gauges"));
    Press(RowTitled(dashboards, "Tables && Maps"));
    const std::vector<KestrixChildFrame*> tabs = frame_->GetDynamicTabList();
    // Stops the test here on a wrong count, since the lines below read tabs by index.
    ASSERT_EQ(tabs.size(), 5u);
    // The row's title and the tab's title differ here: the "Gauges" row makes a tab called
    // "Gaugix", of the vector type.
    EXPECT_EQ(StartPagesUtf8(tabs[3]->GetTitle()), "Gaugix");
    EXPECT_EQ(dynamic_cast<ConfigurationTab*>(tabs[3])->GetTabType(), kVectorDashboardTabType);
    EXPECT_EQ(StartPagesUtf8(tabs[4]->GetTitle()), "Tables & Maps");
    wxAuiNotebook* notebook = frame_->GetNotebook();
    // The notebook keeps its own copy of the text on the tab, so the new title must have reached
    // it as well as the window.
    EXPECT_EQ(StartPagesUtf8(notebook->GetPageText(notebook->GetPageIndex(tabs[4]))),
              "Tables & Maps");
    EXPECT_EQ(frame_->GetActiveTab(), tabs[4]);
    // Made as the configuration file makes them, then retitled.
    ASSERT_EQ(frame_->created.size(), 5u);
    // Entry 0 is the first Graphs press: it was asked for as "Dashboard" with id 19500 and only
    // then became "Graphs". Entry 3 is the Gauges press, asked for with the other id and already
    // under its final name.
    EXPECT_EQ(frame_->created[0].id, 19500);
    EXPECT_EQ(frame_->created[0].title, "Dashboard");
    EXPECT_EQ(frame_->created[3].id, 20089);
    EXPECT_EQ(frame_->created[3].title, "Gaugix");
}

TEST_F(StartPagesTest, NamedRowsAskForTheNameAndMakeNothingWithoutOne) {
    StartPageFrame* dashboards = frame_->Page(StartPage::kDashboards);
    const struct {
        const char* row;
        const char* typed;  // null: the initial text kept
        int button;
        const char* title;  // null: no tab
        uint32_t type;
    } cases[] = {
        {"Gaugix", nullptr, wxID_CANCEL, nullptr, 0},
        {"Gaugix", "typed, then cancelled", wxID_CANCEL, nullptr, 0},
        {"Classic Dashboard", "", wxID_OK, nullptr, 0},
        {"Classic Dashboard", "   ", wxID_OK, "   ", kClassicDashboardTabType},
        {"Gaugix", nullptr, wxID_OK, "Gaugix", kVectorDashboardTabType},
        {"Classic Dashboard", nullptr, wxID_OK, "My Dashboard", kClassicDashboardTabType},
        {"Gaugix", " Boost  & more ", wxID_OK, " Boost  & more ", kVectorDashboardTabType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " '" + (c.typed ? c.typed : "(initial)") + "'");
        // Tabs add up over the cases, so the count is compared with the one just before: it is 0
        // for the first four cases, then 1, 2 and 3.
        const size_t before = frame_->GetDynamicTabList().size();
        // An earlier case that made a tab has left the mark set, which would spoil the checks of
        // this one.
        frame_->Configuration().SetModified(false);
        AnswerPrompt(c.typed, c.button);
        Press(RowTitled(dashboards, c.row));
        const bool gaugix = std::string(c.row) == "Gaugix";
        EXPECT_EQ(prompt_.caption, "Tab Name");
        EXPECT_EQ(prompt_.message, gaugix ? "Please give this Gaugix tab a name:"
                                          : "Please give this classic dashboard tab a name:");
        EXPECT_EQ(prompt_.initial, gaugix ? "Gaugix" : "My Dashboard");
        // A dialog's parent is the page's top-level window; it is centred over the page.
        EXPECT_EQ(prompt_.parent, frame_);
        // Tests that the middle of the dialog lies within the page rather than at its exact
        // centre: a dialog at x 300 that is 200 wide has its middle at 400.
        EXPECT_TRUE(dashboards->GetScreenRect().Contains(
            prompt_.rect.GetX() + prompt_.rect.GetWidth() / 2,
            prompt_.rect.GetY() + prompt_.rect.GetHeight() / 2));
        const std::vector<KestrixChildFrame*> tabs = frame_->GetDynamicTabList();
        if (c.title == nullptr) {
            EXPECT_EQ(tabs.size(), before);
            EXPECT_FALSE(frame_->Configuration().IsModified());
            continue;
        }
        ASSERT_EQ(tabs.size(), before + 1);
        EXPECT_EQ(StartPagesUtf8(tabs.back()->GetTitle()), c.title);
        EXPECT_EQ(dynamic_cast<ConfigurationTab*>(tabs.back())->GetTabType(), c.type);
        EXPECT_EQ(frame_->GetActiveTab(), tabs.back());
        EXPECT_TRUE(frame_->Configuration().IsModified());
    }
}

TEST_F(StartPagesTest, ASavedConfigurationListsTheNewTabsInOrder) {
    StartPageFrame* dashboards = frame_->Page(StartPage::kDashboards);
    Press(RowTitled(dashboards, "Graphs"));
    Press(RowTitled(dashboards, "Gauges"));
    // Only the two rows that ask for a name get an answer queued, each just before its press; the
    // other three make their tab at once.
    AnswerPrompt("Track day", wxID_OK);
    Press(RowTitled(dashboards, "Classic Dashboard"));
    Press(RowTitled(dashboards, "Tables && Maps"));
    AnswerPrompt(nullptr, wxID_OK);
    Press(RowTitled(dashboards, "Gaugix"));

    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/start_pages_tabs.cfg";
    ASSERT_TRUE(frame_->Configuration().Save(path));
    // Five new tabs had marked the configuration, so a clear mark here is the work of Save.
    EXPECT_FALSE(frame_->Configuration().IsModified());
    // Reads the file with the XML functions and not through the configuration, so the element
    // names and the nesting are checked as they are on disk.
    XmlDocumentHandle document = LoadXmlDocument(path.c_str());
    ASSERT_NE(document, nullptr);
    XmlElementHandle list = XmlFindChildElement(XmlFindChildElement(XmlGetRootElement(document),
                                                                    "kestrix_configuration_data"),
                                                "dynamic_tab_list");
    std::vector<std::string> saved;
    for (XmlElementHandle item = XmlGetFirstChildElement(list); item != nullptr;
         item = XmlGetNextSiblingElement(list, item)) {
        // The texts come back in one buffer: each is copied before the next is read.
        const std::string title = XmlGetChildText(item, "tab_title");
        const std::string type = XmlGetChildText(item, "tab_type");
        saved.push_back(title + "|" + type);
    }
    // The strings in saved are copies and outlive the document. The file is removed before the
    // comparison, so it goes even when that fails.
    XmlDeleteDocument(document);
    std::remove(path.c_str());
    // The order is that of the presses, and the titles are the final ones. The classic type is
    // saved as 1 and the vector type as 2, so the Gauges row appears as "Gaugix|2".
    EXPECT_EQ(saved, (std::vector<std::string>{"Graphs|1", "Gaugix|2", "Track day|1",
                                               "Tables & Maps|1", "Gaugix|2"}));
}

}  // namespace
