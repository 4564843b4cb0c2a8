// The start pages' row tables walked as data: every row leads where its title says, the ids
// a page's handlers tell apart are distinct, the dashboard rows make the tab kinds the
// configuration file stores, the edition's features hide exactly the Tire Management row, and
// the named-tab prompt's answer rule. Also the about box's title line.
#include "settings/core/start_page_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/core/about_box_text.h"
#include "settings/core/edition_profile.h"

namespace {

// Walks the row tables that GetStartPageDef returns for the five start pages and compares them
// with expected values written out here. The lists are tied by position: place i in kPages is also
// place i in kFixedTabTitles and in the tests' per-page tables, and a tab row's Target is an index
// into the same titles. A row's Action decides which of its other fields count: Target for tabs
// and menu commands, Dashboard for the two dashboard kinds. StartRowsUtf8 serves the about box
// tests at the end, which compare texts as UTF-8 bytes.
std::string StartRowsUtf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// The order matters, since loops up to kStartPageCount use the same index here and in the expected
// tables; a new page needs its entry at the same place in each of them.
constexpr StartPage kPages[] = {StartPage::kDiagnostics, StartPage::kPerformance,
                                StartPage::kDashboards, StartPage::kTools, StartPage::kSettings};

// The main frame's fixed tabs in build order, by their titles.
const char* const kFixedTabTitles[] = {
    "Diagnostics",    "Performance",     "Dashboards",        "Tools",      "Settings",
    "Console",        "OBD-II Settings", "Vehicle Info",      "Owner Info", "Data View",
    "Monitor Status", "Trouble Codes",   "Freeze Frame Data", "PID Config", "OBD-II Terminal",
    "Dyno",           "Drag Strip",      "Oxygen Sensors",    "Alerts",     "Tire Management",
};

TEST(StartPageRowsTest, PagesComeInBuildOrderWithTheirTitlesAndIds) {
    // Performance, Tools and Settings share the ids 21500 and 21501, so a window id alone does not
    // tell which of these pages it belongs to.
    const struct {
        int windowId;
        int panelId;
        size_t rows;
    } expected[] = {{21522, 21523, 7},
                    {21500, 21501, 2},
                    {21530, 21531, 5},
                    {21500, 21501, 6},
                    {21500, 21501, 4}};
    for (size_t i = 0; i < kStartPageCount; ++i) {
        const StartPageDef& def = GetStartPageDef(kPages[i]);
        SCOPED_TRACE(def.Title);
        EXPECT_EQ(def.Page, kPages[i]);
        EXPECT_STREQ(def.Title, kFixedTabTitles[i]) << "the page is the fixed tab at its place";
        EXPECT_EQ(def.WindowId, expected[i].windowId);
        EXPECT_EQ(def.PanelId, expected[i].panelId);
        EXPECT_EQ(def.RowCount, expected[i].rows);
    }
}

TEST(StartPageRowsTest, EveryRowIsWellFormedAndLeadsWhereItsTitleSays) {
    // The menu commands a Tools row may send. A row with a new command needs its id added here.
    const std::set<int> toolsMenu = {10353, 10342, 10377, 10096};
    for (StartPage page : kPages) {
        const StartPageDef& def = GetStartPageDef(page);
        // Made anew for each page: button ids have to differ within a page, while two pages may
        // use the same one.
        std::set<int> ids;
        for (size_t r = 0; r < def.RowCount; ++r) {
            const StartPageRow& row = def.Rows[r];
            SCOPED_TRACE(std::string(def.Title) + " / " + row.Title);
            EXPECT_TRUE(ids.insert(row.ButtonId).second) << "the handlers tell rows by id";
            EXPECT_NE(row.ButtonId, def.PanelId);
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // prefix test.
            EXPECT_EQ(std::string(row.Picture).rfind("images/", 0), 0u);
            EXPECT_NE(std::string(row.Description), "");
            switch (row.Action) {
                case StartLinkAction::kShowFixedTab:
                    // The first places belong to the start pages themselves, so a row may lead
                    // only to the tabs after them. Both bounds are ASSERTs because Target indexes
                    // the title array right below.
                    ASSERT_GE(row.Target, static_cast<int>(kStartPageCount));
                    ASSERT_LT(row.Target, static_cast<int>(std::size(kFixedTabTitles)));
                    EXPECT_STREQ(row.Title, kFixedTabTitles[row.Target]);
                    EXPECT_EQ(row.Dashboard, nullptr);
                    break;
                case StartLinkAction::kMenuCommand:
                    EXPECT_EQ(page, StartPage::kTools);
                    EXPECT_EQ(toolsMenu.count(row.Target), 1u) << row.Target;
                    EXPECT_EQ(row.Dashboard, nullptr);
                    break;
                case StartLinkAction::kPresetDashboard:
                case StartLinkAction::kNamedDashboard:
                    EXPECT_EQ(page, StartPage::kDashboards);
                    EXPECT_NE(row.Dashboard, nullptr);
                    break;
            }
        }
    }
}

TEST(StartPageRowsTest, DashboardRowsMakeTheTabKindsTheConfigurationStores) {
    const StartPageDef& def = GetStartPageDef(StartPage::kDashboards);
    const struct {
        const char* label;  // as the static text shows it
        uint32_t type;
        const char* tabTitle;  // preset rows
        const char* file;
        const char* message;  // named rows
        const char* initial;
    } expected[] = {
        {"Gauges", 2, "Gaugix", "gaugix/default.gxf", nullptr, nullptr},
        {"Graphs", 1, "Graphs", "vdash/metric_graphs.vdl", nullptr, nullptr},
        {"Tables & Maps", 1, "Tables & Maps", "vdash/dashboard_c.vdl", nullptr, nullptr},
        {"Gaugix", 2, nullptr, nullptr, "Please give this Gaugix tab a name:", "Gaugix"},
        {"Classic Dashboard", 1, nullptr, nullptr,
         "Please give this classic dashboard tab a name:", "My Dashboard"},
    };
    // Stops the test on a different count, since the loop uses the row number to index expected.
    ASSERT_EQ(def.RowCount, std::size(expected));
    for (size_t r = 0; r < def.RowCount; ++r) {
        const StartPageRow& row = def.Rows[r];
        const auto& e = expected[r];
        SCOPED_TRACE(e.label);
        std::string label = row.Title;
        // A doubled ampersand in a label shows as a single one. In "Tables && Maps" the pair is
        // found at 7, one character is erased, and the search goes on at 8, past the ampersand
        // that stays. Starting again at 7 would let the kept one pair up with a following one, so
        // that four ampersands would shrink to one instead of two.
        for (size_t at = label.find("&&"); at != std::string::npos; at = label.find("&&", at + 1)) {
            label.erase(at, 1);
        }
        EXPECT_EQ(label, e.label);
        ASSERT_NE(row.Dashboard, nullptr);
        const NewDashboardTab& tab = *row.Dashboard;
        EXPECT_EQ(tab.TabType, e.type);
        // Classic tabs are made as the configuration file makes them: id 19500, "Dashboard";
        // vector tabs id 20089, "Gaugix". The editions switch them by features 9 and 8.
        EXPECT_EQ(tab.WindowId, e.type == 1 ? 19500 : 20089);
        EXPECT_STREQ(tab.CreationTitle, e.type == 1 ? "Dashboard" : "Gaugix");
        EXPECT_EQ(row.Feature, e.type == 1 ? 9u : 8u);
        // An expected file marks a preset row, which carries title and file but no prompt message.
        // A named row is the reverse: its title and file are null and the prompt texts are set.
        // The row label need not be the tab title, as "Gauges" opens a tab called "Gaugix".
        if (e.file != nullptr) {
            EXPECT_EQ(row.Action, StartLinkAction::kPresetDashboard);
            EXPECT_STREQ(tab.TabTitle, e.tabTitle);
            EXPECT_STREQ(tab.PresetFile, e.file);
            EXPECT_EQ(tab.PromptMessage, nullptr);
        } else {
            EXPECT_EQ(row.Action, StartLinkAction::kNamedDashboard);
            EXPECT_EQ(tab.TabTitle, nullptr);
            EXPECT_EQ(tab.PresetFile, nullptr);
            EXPECT_STREQ(tab.PromptCaption, "Tab Name");
            EXPECT_STREQ(tab.PromptMessage, e.message);
            EXPECT_STREQ(tab.InitialName, e.initial);
        }
    }
}

TEST(StartPageRowsTest, TheEditionShowsEveryRowButTireManagement) {
    // Against the row counts 7, 2, 5, 6 and 4 checked above, Diagnostics alone loses a row.
    const size_t shown[] = {6, 2, 5, 6, 4};
    for (size_t i = 0; i < kStartPageCount; ++i) {
        const StartPageDef& def = GetStartPageDef(kPages[i]);
        size_t visible = 0;
        for (size_t r = 0; r < def.RowCount; ++r) {
            const StartPageRow& row = def.Rows[r];
            // Feature 0 means the row depends on no feature, so the edition is not asked about it.
            const bool on = row.Feature == 0 || IsEditionFeatureEnabled(row.Feature);
            visible += on;
            // Checks both directions: Tire Management must be hidden, and a row with another title
            // must not be.
            EXPECT_EQ(on, std::string(row.Title) != "Tire Management") << row.Title;
        }
        EXPECT_EQ(visible, shown[i]) << def.Title;
    }
    const StartPageDef& settings = GetStartPageDef(StartPage::kSettings);
    for (size_t r = 0; r < settings.RowCount; ++r) EXPECT_EQ(settings.Rows[r].Feature, 0u);
}

TEST(StartPageRowsTest, OnlyAnEmptyAnswerMakesNoNamedTab) {
    const struct {
        const char* answer;
        bool makes;
    } cases[] = {{"", false},       {" ", true},      {"   ", true},
                 {"\t", true},      {"Gaugix", true}, {"My Dashboard", true},
                 {" padded ", true}};
    // The answer is not trimmed: a single blank or a tab character is enough to make a tab.
    for (const auto& c : cases) {
        EXPECT_EQ(NamedDashboardAnswerMakesTab(c.answer), c.makes) << "'" << c.answer << "'";
    }
}

TEST(AboutBoxTextTest, TitleLineIsProductBlankVersion) {
    // The three escaped bytes are the trade mark sign in UTF-8. The blank after them also ends the
    // last hex escape, which would otherwise take in following hex digits.
    EXPECT_EQ(StartRowsUtf8(GetAboutTitleLine()), "Orvane\xE2\x84\xA2 Tessold v1.0.0 (Build 100)");
    EXPECT_EQ(StartRowsUtf8(GetAboutTitleLine()), StartRowsUtf8(GetEditionProductName()) + " " +
                                                      StartRowsUtf8(GetEditionVersionString()));
    // The parts are values, not formats.
    EXPECT_EQ(StartRowsUtf8(FormatAboutTitleLine("100% Tool %s", "v2 %d")), "100% Tool %s v2 %d");
    // The separating blank stays even when both parts are empty.
    EXPECT_EQ(StartRowsUtf8(FormatAboutTitleLine("", "")), " ");
    EXPECT_NE(std::string(GetAboutLegalWarning()), "");
}

}  // namespace
