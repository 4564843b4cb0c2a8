// The classic dashboard tab in the program's main frame, without the worker: the tab the frame
// makes for a configuration, its toolbar and what each tool does, printing through the frame's
// print commands after the print options (Cancel prints nothing), the tab kept in a saved
// configuration file, the four dashboards of a version-1 file, and the Dashboards page's two
// preset rows, which load their layout files from the program's data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/print.h>
#include <wx/toolbar.h>

#include "app/core/frame_menu_tables.h"
#include "base/paths.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_frame.h"
#include "gauges/virtual_graph.h"
#include "logging/data_view_frame.h"
#include "mainframe/fixed_tabs.h"
#include "mainframe/kestrix_frame.h"
#include "settings/config/configuration_file.h"
#include "settings/core/edition_profile.h"
#include "settings/start_pages.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

using progtest::Utf8;

// The print questions and the printing itself, noted; the options question answers `answer`
// (none: Cancel).
class DashboardPrintPrompts : public QuietCommandPrompts {
public:
    bool AskDashPrintOptions(DashPrintOptions& options) override {
        asked.push_back(options);
        if (!answer) return false;
        options = *answer;
        return true;
    }
    void Print(wxPrintout& printout, wxPrintDialogData&) override {
        printed.push_back(Utf8(printout.GetTitle()));
        if (onPrint) onPrint();
    }
    void ShowPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData&,
                          const wxString&) override {
        printed.push_back("preview " + Utf8(preview->GetTitle()) + " / " +
                          Utf8(printing->GetTitle()));
        if (onPrint) onPrint();
        delete preview;
        delete printing;
    }

    std::optional<DashPrintOptions> answer;
    std::vector<DashPrintOptions> asked;
    std::vector<std::string> printed;
    std::function<void()> onPrint;
};

// A dashboard tab that notes the layout files it is given and whether its view loaded them.
class NotingDashboardFrame : public DashboardFrame {
public:
    NotingDashboardFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title)
        : DashboardFrame(parent, id, title, wxDefaultPosition, wxSize(400, 300)) {}
    void LoadLayoutFile(const wxString& path) override {
        files.push_back(Utf8(path));
        loaded.push_back(GetView()->LoadLayoutFile(path));
    }
    std::vector<std::string> files;
    std::vector<bool> loaded;
};

// The main frame whose classic dashboard tabs note their layout files.
class NotingFrame : public KestrixFrame {
public:
    NotingFrame() : KestrixFrame(nullptr, kMainFrameId, "KESTRIX") {}
    ConfigurationTab* CreateDynamicTab(uint32_t tabType, int windowId,
                                       const wxString& title) override {
        if (tabType != kClassicDashboardTabType)
            return KestrixFrame::CreateDynamicTab(tabType, windowId, title);
        return new NotingDashboardFrame(this, windowId, title);
    }
};

// Saved beside the test program's other pictures.
bool DashTabScreenshot(wxWindow* window, const std::string& name) {
    return SaveWindowScreenshotAs(window, std::string(ORV_TEST_BINARY_DIR) + "/" + name);
}

std::string DashTabPercentText(const PercentRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%g,%g,%g,%g", r.X, r.Y, r.Width, r.Height);
    return text;
}

// Every box of the view as "kind caption parameter @ percent rectangle".
std::vector<std::string> DashTabBoxes(const DashBoard* view) {
    std::vector<std::string> boxes;
    for (int i = 0; i < view->GetBoxCount(); ++i) {
        const DashboardBox* box = view->GetBoxAt(i);
        const auto* item = dynamic_cast<const ValueTextDashboardItem*>(box->GetItemInfo());
        std::string text = std::to_string(box->GetItemInfo()->GetKind());
        if (item != nullptr)
            text += " " + Utf8(item->caption) + " " + Utf8(item->parameter.unique_id);
        boxes.push_back(text + " @ " + DashTabPercentText(box->GetPercentRect()));
    }
    return boxes;
}

class DashboardTabTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        for (int32_t kind = 1; kind <= 4; ++kind) {
            kinds_.push_back(
                std::make_unique<ScopedDashboardItemKind>(ValueTextDashboardKind(kind)));
        }
        ASSERT_NO_FATAL_FAILURE(StartIdleProgram(&prompts_));
        char pattern[] = "/tmp/orv-dashboard-tab.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override {
        if (program_) EndIdleProgram();
        if (!folder_.empty()) {
            EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
        }
    }
    void StartFrame(KestrixFrame* frame = nullptr) {
        NewFrame(nullptr, frame);
        ShowFrame(wxSize(900, 640));
    }
    // A classic dashboard tab as the configuration makes one, titled, added and shown.
    DashboardFrame* AddTab(const wxString& title) {
        ConfigurationTab* made =
            frame_->CreateDynamicTab(kClassicDashboardTabType, DashboardFrame::kTabId, "Dashboard");
        auto* tab = dynamic_cast<DashboardFrame*>(made);
        EXPECT_NE(nullptr, tab);
        if (tab == nullptr) return nullptr;
        tab->SetTitle(title);
        frame_->AddDynamicTab(made);
        frame_->ActivateTab(tab);
        Pump();
        return tab;
    }
    std::vector<DashboardFrame*> DashboardTabs() const {
        std::vector<DashboardFrame*> tabs;
        for (KestrixChildFrame* tab : frame_->GetDynamicTabList()) {
            if (auto* dashboard = dynamic_cast<DashboardFrame*>(tab)) tabs.push_back(dashboard);
        }
        return tabs;
    }
    // A box of the kind at the percent rectangle showing the parameter.
    static void AddValueBox(DashBoard* view, int32_t kind, const PercentRect& at,
                            const char* caption, const char* parameter) {
        DashboardBox* box = view->AddBox(kind);
        box->SetPixelRect(view->PercentToPixelRect(at), false, false);
        box->SetPercentRect(at);
        ValueTextDashboardItem item(kind);
        item.caption = caption;
        item.parameter.unique_id = parameter;
        view->SetItemInfo(view->GetBoxCount() - 1, item);
    }
    static void Click(DashboardFrame* tab, int id) {
        wxToolBar* bar = tab->GetDashboardToolBar();
        ASSERT_NE(nullptr, bar->FindById(id)) << id;
        bar->OnLeftClick(id, false);
    }
    ConfigurationFile& Configuration() { return frame_->GetConfigurationFile(); }

    DashboardPrintPrompts prompts_;
    progtest::ModalAnswers dialogs_;
    std::vector<std::unique_ptr<ScopedDashboardItemKind>> kinds_;
    std::string folder_;
};

TEST_F(DashboardTabTest, TheTabIsItsToolbarOverItsView) {
    StartFrame();
    DashboardFrame* tab = AddTab("My Dash");
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ("DashboardFrame", wxString(tab->GetClassInfo()->GetClassName()));
    EXPECT_EQ(DashboardFrame::kTabId, tab->GetId());
    EXPECT_EQ("frame", tab->GetName());
    EXPECT_EQ(kClassicDashboardTabType, tab->GetTabType());
    EXPECT_EQ("My Dash", tab->GetTitle());
    wxAuiNotebook* notebook = frame_->GetNotebook();
    EXPECT_EQ("My Dash", notebook->GetPageText(notebook->GetPageIndex(tab)));
    EXPECT_TRUE(frame_->TabHasReport(tab));

    wxToolBar* bar = tab->GetDashboardToolBar();
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(DashboardFrame::kToolBarId, bar->GetId());
    EXPECT_EQ("toolbar", bar->GetName());
    EXPECT_TRUE(bar->HasFlag(wxTB_FLAT));
    EXPECT_TRUE(bar->HasFlag(wxTB_NODIVIDER));
    EXPECT_FALSE(bar->HasFlag(wxTB_VERTICAL));
    EXPECT_EQ(wxSize(16, 16), bar->GetToolBitmapSize());
    const struct {
        int id;
        const char* label;
        const char* longHelp;
    } tools[] = {
        {19502, "Load Dashboard Layout", "Opens an existing dashboard layout file"},
        {19503, "Save Dashboard Layout", "Saves this dashboard layout to a file"},
        {19509, "Print Dashboard", "Prints this dashboard"},
        {wxID_SEPARATOR, "", ""},
        {19504, "Add Gauge", "Adds a new gauge to the dashboard"},
        {19505, "Add Graph", "Adds a new graph to the dashboard"},
        {19506, "Add Table", "Adds a new table to the dashboard"},
        {19507, "Add Map", "Adds a new map to the dashboard"},
    };
    ASSERT_EQ(8u, bar->GetToolsCount());
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(tools[i].label);
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        ASSERT_NE(nullptr, tool);
        if (tools[i].id == wxID_SEPARATOR) {
            EXPECT_TRUE(tool->IsSeparator());
            continue;
        }
        EXPECT_EQ(tools[i].id, tool->GetId());
        EXPECT_EQ(wxITEM_NORMAL, tool->GetKind());
        EXPECT_EQ(tools[i].label, tool->GetLabel());
        EXPECT_EQ(tools[i].label, tool->GetShortHelp());
        EXPECT_EQ(tools[i].longHelp, tool->GetLongHelp());
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
        EXPECT_EQ(wxSize(16, 16), tool->GetNormalBitmap().GetSize());
        EXPECT_FALSE(tool->GetDisabledBitmap().IsOk());
    }

    // The toolbar across the top, the view filling the rest.
    DashBoard* view = tab->GetView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(DashboardFrame::kViewId, view->GetId());
    EXPECT_EQ("DashBoard", wxString(view->GetClassInfo()->GetClassName()));
    EXPECT_EQ(tab, view->GetParent());
    EXPECT_FALSE(view->IsPreview());
    const wxSize client = tab->GetClientSize();
    EXPECT_EQ(wxRect(0, 0, client.x, bar->GetSize().y), bar->GetRect());
    EXPECT_EQ(wxRect(0, bar->GetSize().y, client.x, client.y - bar->GetSize().y), view->GetRect());
    EXPECT_GT(view->GetSize().y, 300);
    EXPECT_TRUE(DashTabScreenshot(frame_, "dashboard_tab_empty.png"));
}

// Each Add tool adds a box of its kind a quarter of the view in size; Add Gauge pressed twelve
// times steps from the top left by 5 percent up to 50 and starts again at the corner.
TEST_F(DashboardTabTest, AddToolsCascadeTheirKindsOfBoxes) {
    StartFrame();
    DashboardFrame* tab = AddTab("Cascade");
    ASSERT_NE(nullptr, tab);
    DashBoard* view = tab->GetView();
    Configuration().SetModified(false);
    for (int i = 0; i < 12; ++i) Click(tab, DashboardFrame::kAddGaugeTool);
    EXPECT_TRUE(Configuration().IsModified());
    ASSERT_EQ(12, view->GetBoxCount());
    const wxSize client = view->GetClientSize();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const double at = i < 11 ? 5.0 * i : 0;
        const BoxRect r = view->GetBoxAt(i)->GetPixelRect();
        EXPECT_EQ(1, view->GetBoxAt(i)->GetItemInfo()->GetKind());
        EXPECT_EQ(static_cast<int>(client.x * at * 0.01), r.X);
        EXPECT_EQ(static_cast<int>(client.y * at * 0.01), r.Y);
        EXPECT_EQ(static_cast<int>(client.x * 25 * 0.01), r.Width);
        EXPECT_EQ(static_cast<int>(client.y * 25 * 0.01), r.Height);
    }

    // Graph, table and map carry on from the next place, 5 percent on.
    Configuration().SetModified(false);
    Click(tab, DashboardFrame::kAddGraphTool);
    Click(tab, DashboardFrame::kAddTableTool);
    Click(tab, DashboardFrame::kAddMapTool);
    EXPECT_TRUE(Configuration().IsModified());
    ASSERT_EQ(15, view->GetBoxCount());
    for (int i = 12; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i - 10, view->GetBoxAt(i)->GetItemInfo()->GetKind());
        EXPECT_EQ(static_cast<int>(client.x * 5 * (i - 11) * 0.01),
                  view->GetBoxAt(i)->GetPixelRect().X);
    }
    EXPECT_TRUE(DashTabScreenshot(frame_, "dashboard_tab_cascade.png"));
}

// The print tool, the menu's Print and its Print Preview ask for the dashboard's print options
// first, showing the view's own; OK stores the chosen ones before the printout is made, Cancel
// prints nothing and keeps them. A tab that is no dashboard is printed without the question.
TEST_F(DashboardTabTest, PrintingADashboardAsksForItsOptionsFirst) {
    StartFrame();
    DashboardFrame* tab = AddTab("My Dash");
    ASSERT_NE(nullptr, tab);
    AddValueBox(tab->GetView(), 1, PercentRect{0, 0, 40, 40}, "Engine", "SAE.RPM");
    const std::string title = Utf8(wxString::Format("%s - %s", GetEditionProductName(), "My Dash"));
    std::vector<DashPrintOptions> optionsAtPrint;
    prompts_.onPrint = [&] { optionsAtPrint.push_back(tab->GetView()->GetPrintOptions()); };

    DashPrintOptions chosen;
    chosen.Text = 1;
    chosen.Background = 1;
    chosen.PrintType = 1;
    chosen.Border = true;
    const struct {
        const char* way;
        std::function<void()> run;
        std::string printed;
    } ways[] = {
        {"print tool", [&] { Click(tab, DashboardFrame::kPrintTool); }, title},
        {"menu print", [&] { frame_->ProcessMenuCommand(kCmdPrint); }, title},
        {"menu preview", [&] { frame_->ProcessMenuCommand(kCmdPrintPreview); },
         "preview " + title + " / " + title},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        tab->GetView()->SetPrintOptions(DashPrintOptions());
        prompts_.asked.clear();
        prompts_.printed.clear();
        optionsAtPrint.clear();

        prompts_.answer.reset();
        way.run();
        Pump();
        ASSERT_EQ(1u, prompts_.asked.size());
        EXPECT_TRUE(prompts_.asked[0] == DashPrintOptions());
        EXPECT_TRUE(prompts_.printed.empty());
        EXPECT_TRUE(tab->GetView()->GetPrintOptions() == DashPrintOptions());

        prompts_.answer = chosen;
        way.run();
        Pump();
        EXPECT_EQ(std::vector<std::string>{way.printed}, prompts_.printed);
        ASSERT_EQ(1u, optionsAtPrint.size());
        EXPECT_TRUE(optionsAtPrint[0] == chosen);
        EXPECT_TRUE(tab->GetView()->GetPrintOptions() == chosen);

        // Asked again, the question shows the options chosen last.
        prompts_.answer.reset();
        way.run();
        Pump();
        ASSERT_EQ(3u, prompts_.asked.size());
        EXPECT_TRUE(prompts_.asked[2] == chosen);
        EXPECT_EQ(1u, prompts_.printed.size());
    }
    EXPECT_TRUE(dialogs_.shown.empty());

    // The Data View tab has a report and no print options.
    prompts_.asked.clear();
    prompts_.printed.clear();
    DataViewFrame* dataView = nullptr;
    for (KestrixChildFrame* other : frame_->GetAllTabs()) {
        if (auto* found = dynamic_cast<DataViewFrame*>(other)) dataView = found;
    }
    ASSERT_NE(nullptr, dataView);
    frame_->ActivateTab(dataView);
    Pump();
    frame_->ProcessMenuCommand(kCmdPrint);
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(1u, prompts_.printed.size());
}

// Saved in a configuration file and opened again, every dashboard tab comes back with its
// title and its boxes in order: kind, item record and percent rectangle, fractions included.
// A new configuration then has no dynamic tabs at all.
TEST_F(DashboardTabTest, ATabAndItsBoxesComeBackFromASavedConfiguration) {
    StartFrame();
    DashboardFrame* first = AddTab("Track day");
    ASSERT_NE(nullptr, first);
    AddValueBox(first->GetView(), 1, PercentRect{2.5, 10, 30, 40.25}, "Engine", "SAE.RPM");
    AddValueBox(first->GetView(), 4, PercentRect{50, 0, 25.5, 25}, "Where", "SAE.VSS");
    AddValueBox(first->GetView(), 2, PercentRect{12.125, 60, 70, 33.5}, "Heat", "SAE.ECT");
    DashboardFrame* second = AddTab("Empty one");
    ASSERT_NE(nullptr, second);
    const std::vector<std::string> before = DashTabBoxes(first->GetView());
    ASSERT_EQ(3u, before.size());
    EXPECT_EQ("1 Engine SAE.RPM @ 2.5,10,30,40.25", before[0]);

    const std::string path = folder_ + "/dashboards.kcf";
    ASSERT_TRUE(Configuration().Save(wxString::FromUTF8(path)));
    frame_->CloseDynamicTabs();
    Pump();
    ASSERT_TRUE(DashboardTabs().empty());
    ASSERT_TRUE(Configuration().Open(wxString::FromUTF8(path)));
    Pump();
    EXPECT_FALSE(Configuration().IsModified()) << "as opened";

    const std::vector<DashboardFrame*> tabs = DashboardTabs();
    ASSERT_EQ(2u, tabs.size());
    EXPECT_EQ("Track day", tabs[0]->GetTitle());
    EXPECT_EQ("Empty one", tabs[1]->GetTitle());
    EXPECT_EQ(DashboardFrame::kTabId, tabs[0]->GetId());
    EXPECT_EQ(before, DashTabBoxes(tabs[0]->GetView()));
    EXPECT_EQ(0, tabs[1]->GetView()->GetBoxCount());
    frame_->ActivateTab(tabs[0]);
    Pump();
    EXPECT_TRUE(DashTabScreenshot(frame_, "dashboard_tab_reopened.png"));

    ASSERT_TRUE(Configuration().New());
    Pump();
    EXPECT_TRUE(frame_->GetDynamicTabList().empty());
    EXPECT_TRUE(dialogs_.shown.empty());
}

// A version-1 configuration keeps four fixed dashboards; they open as four tabs, "Dashboard A"
// to "Dashboard D", each with the boxes of its element.
TEST_F(DashboardTabTest, AVersionOneFileOpensAsDashboardsAToD) {
    StartFrame();
    AddTab("Before");  // closed by the opening
    const auto box = [](const char* element, double x, const char* caption, const char* pid) {
        return std::string("<") + element + "><rect_double><x>" + std::to_string(x) +
               "</x><y>5</y><width>20</width><height>30</height></rect_double>"
               "<value_text_info><caption>" +
               caption +
               "</caption><dashboard_parameter>"
               "<unique_id>" +
               pid +
               "</unique_id><unit_system>0</unit_system>"
               "</dashboard_parameter></value_text_info></" +
               element + ">";
    };
    const std::string path = folder_ + "/old.kcf";
    {
        std::ofstream file(path);
        file << "<?xml version=\"1.0\" ?>\n<" << Utf8(GetEditionConfigurationRoot())
             << " password=\"\"><kestrix_configuration_data><version major=\"1\" minor=\"0\" />"
             << "<dashboard_a><virtual_dashboard_layout>" << box("gauge", 10, "A1", "SAE.RPM")
             << "</virtual_dashboard_layout></dashboard_a>"
             << "<dashboard_b><virtual_dashboard_layout>" << box("graph", 20, "B1", "SAE.VSS")
             << box("map", 40, "B2", "SAE.ECT") << "</virtual_dashboard_layout></dashboard_b>"
             << "<dashboard_c />"
             << "<dashboard_d><virtual_dashboard_layout>" << box("table", 0, "D1", "SAE.MAF")
             << "</virtual_dashboard_layout></dashboard_d>"
             << "</kestrix_configuration_data></" << Utf8(GetEditionConfigurationRoot()) << ">\n";
    }
    Configuration().SetModified(false);
    ASSERT_TRUE(Configuration().Open(wxString::FromUTF8(path)));
    Pump();

    const std::vector<DashboardFrame*> tabs = DashboardTabs();
    ASSERT_EQ(4u, tabs.size());
    EXPECT_EQ(4u, frame_->GetDynamicTabList().size());
    const std::vector<std::vector<std::string>> expected = {
        {"1 A1 SAE.RPM @ 10,5,20,30"},
        {"2 B1 SAE.VSS @ 20,5,20,30", "4 B2 SAE.ECT @ 40,5,20,30"},
        {},
        {"3 D1 SAE.MAF @ 0,5,20,30"},
    };
    const char* const titles[] = {"Dashboard A", "Dashboard B", "Dashboard C", "Dashboard D"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(titles[i], tabs[i]->GetTitle());
        EXPECT_EQ(DashboardFrame::kTabId, tabs[i]->GetId());
        EXPECT_EQ(expected[i], DashTabBoxes(tabs[i]->GetView()));
    }
    EXPECT_TRUE(dialogs_.shown.empty());
}

// The Graphs and Tables & Maps rows of the Dashboards page make their tab and load its preset
// layout, a file of the program's data folder, before the tab is shown: four graphs of two
// metric parameters each, and an empty layout.
TEST_F(DashboardTabTest, BothPresetRowsLoadTheirLayoutFiles) {
    // The graphs as the program registers them.
    RegisterGraphItemKind();
    auto* frame = new NotingFrame;
    StartFrame(frame);
    auto* page = dynamic_cast<StartPageFrame*>(frame_->GetFixedTab(kDashboardsStartTab));
    ASSERT_NE(nullptr, page);
    const std::string data = GetProgramDataFolder(true).c_str();
    const struct {
        const char* row;
        const char* title;
        std::string file;
        std::vector<std::string> boxes;     // kind and rectangle of each box, for other rows
        std::vector<std::string> captions;  // the graph boxes' captions, for the graphs row
    } rows[] = {
        {"Graphs",
         "Graphs",
         data + "vdash/metric_graphs.vdl",
         {},
         {"100% SAE.RPM, SAE.VSS", "100% SAE.ECT, SAE.IAT", "100% SAE.LOAD_PCT, SAE.TP",
          "100% SAE.MAF, SAE.MAP"}},
        // Two tables side by side in the top half, a map below them.
        {"Tables && Maps",
         "Tables & Maps",
         data + "vdash/dashboard_c.vdl",
         {"3   @ 0,0,50,50", "3   @ 50,0,50,50", "4   @ 0,50,100,50"},
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        const StartPageFrame::LinkRow* link = nullptr;
        for (const auto& candidate : page->GetLinkRows()) {
            if (std::string(candidate.Row->Title) == row.row) link = &candidate;
        }
        ASSERT_NE(nullptr, link);
        wxCommandEvent click(wxEVT_BUTTON, link->Button->GetId());
        click.SetEventObject(link->Button);
        link->Button->GetEventHandler()->ProcessEvent(click);
        Pump();

        auto* tab = dynamic_cast<NotingDashboardFrame*>(frame_->GetActiveTab());
        ASSERT_NE(nullptr, tab);
        EXPECT_EQ(row.title, tab->GetTitle());
        EXPECT_EQ(std::vector<std::string>{row.file}, tab->files);
        EXPECT_EQ(std::vector<bool>{true}, tab->loaded);
        DashBoard* view = tab->GetView();
        if (row.captions.empty()) {
            EXPECT_EQ(row.boxes, DashTabBoxes(view));
            continue;
        }
        std::vector<std::string> captions;
        for (int i = 0; i < view->GetBoxCount(); ++i) {
            auto* graph = dynamic_cast<VirtualGraph*>(view->GetBoxAt(i)->GetItemInfo());
            ASSERT_NE(nullptr, graph) << i;
            const GraphInfo& info = graph->GetGraphInfo();
            EXPECT_EQ(info.zoom_factor, 1) << i;
            for (int k = 0; k < 2; ++k) EXPECT_EQ(info.parameters[k].unit_system, 0) << i;
            captions.push_back(Utf8(view->GetBoxAt(i)->GetCaption()));
        }
        EXPECT_EQ(row.captions, captions);
        ASSERT_TRUE(guitest::WaitUntilPainted(view->GetBoxAt(0)));
        EXPECT_TRUE(DashTabScreenshot(frame_, "dashboard_graphs_preset.png"));
    }
    EXPECT_EQ(2u, DashboardTabs().size());
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
