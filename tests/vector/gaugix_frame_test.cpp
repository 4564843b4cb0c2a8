// The vector dashboard tab in a stand-in main frame: its toolbar, the empty picture, the zoom
// choice and the configuration's modified mark, files loaded, saved and kept in the tab state,
// the recent list, the image export and the printout.
#include "vector/gaugix_frame.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/aui/tabmdi.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/cmndata.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_events.h"
#include "app/report_printout.h"
#include "base/xml/tinyxml_settings_node.h"
#include "base/xml/xml_helper_api.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_entry.h"
#include "vector/core/vector_password.h"

namespace {

std::string GaugixUtf8(const wxString& text) { return text.utf8_string(); }

// Every message box noted as "caption: message" and answered OK; other dialogs cancelled.
class GaugixModalAnswers : public wxModalDialogHook {
public:
    // The hook works from construction to destruction of this object. As a member of the fixture
    // it thus covers SetUp and TearDown as well as the test body.
    GaugixModalAnswers() { Register(); }
    ~GaugixModalAnswers() override { Unregister(); }
    // Hands over the notes and empties the list, so each check sees just the dialogs shown since
    // the last call. A test that expects a message must take it before a later check for none.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(shown_);
        return taken;
    }

protected:
    // An answer other than wxID_NONE makes ShowModal return it at once without showing the dialog,
    // so a test cannot hang waiting for a user.
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box == nullptr) {
            shown_.push_back(GaugixUtf8(dialog->GetTitle()));
            return wxID_CANCEL;
        }
        shown_.push_back(GaugixUtf8(box->GetCaption()) + ": " + GaugixUtf8(box->GetMessage()));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<std::string> shown_;
};

// The main frame's place: counts the configuration's modified marks.
class GaugixModifiedCounter : public wxEvtHandler {
public:
    GaugixModifiedCounter() {
        // Counts events when they are handled, not when they are posted. Posted ones wait in the
        // queue of this handler, which TakeModified runs before it reads the count.
        Bind(wxEventTypeTag<ConfigurationModifiedEvent>(EVT_CONFIGURATION_MODIFIED),
             [this](ConfigurationModifiedEvent&) { ++count; });
    }
    int count = 0;
};

wxColour GaugixPixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// One layer's window cache: the surface, its size and how often it was drawn.
struct GaugixCacheState {
    // The address is kept for comparison and not owned. It is never drawn on or released through
    // this record.
    cairo_surface_t* surface;
    int width, height;
    uint64_t redraws;
    // All four parts are needed: a cache may be made anew at the same size, or keep its surface
    // and be drawn again, and the redraw count catches the second case.
    bool operator==(const GaugixCacheState& other) const {
        return surface == other.surface && width == other.width && height == other.height &&
               redraws == other.redraws;
    }
};

std::vector<GaugixCacheState> GaugixWindowCaches(ZandelDashboard& root) {
    std::vector<GaugixCacheState> caches;
    // Goes through the direct children in order and leaves out those that are not layers, so two
    // snapshots of an unchanged dashboard can be compared item by item.
    for (ZandelObject* child = root.GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        auto* layer = dynamic_cast<ZandelLayer*>(child);
        if (layer == nullptr) continue;
        const ZandelLayerCache& cache = layer->GetLayerCache();
        caches.push_back({cache.surface, cache.width, cache.height, cache.redraws});
    }
    return caches;
}

class GaugixFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // wxFileSystem keeps its handlers for the whole process and owns them. The static makes
        // the first test add the memory handler and the others skip it, which avoids duplicates.
        static const bool memoryFiles = [] {
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
            return true;
        }();
        (void)memoryFiles;
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/orv-gaugix-tab.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        // Set after the folder exists. If the assertion above ends SetUp, the name stays empty and
        // TearDown removes nothing.
        folder_ = pattern;
        settings_.Reset("gaugix_tab_test");
        // Settings and main frame are in place before the windows are made, and TearDown takes
        // them back after the windows are gone, so window code does not meet a missing or dead
        // object in between.
        SetGlobalSettings(&settings_);
        SetMainFrame(&modified_);
        parent_ = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Gaugix Host", wxDefaultPosition,
                                          wxSize(900, 650));
        tab_ = new GaugixFrame(parent_, 20600, "Vector Dashboard", wxDefaultPosition,
                               wxSize(500, 400));
        parent_->Show();
        PumpWindowEvents();
        // Marks that arrived while the windows were made and shown do not count for the test,
        // which starts from 0.
        modified_.count = 0;
    }
    void TearDown() override {
        // SetUp may have stopped early, so both pointers can still be null here: delete accepts
        // that, and the parent is checked. The tab goes before the parent that holds it.
        delete tab_;
        if (parent_ != nullptr) {
            // Destroy on a top-level window only schedules the deletion. The events have to be
            // pumped for it to happen before the globals are cleared.
            parent_->Destroy();
            PumpWindowEvents(true);
        }
        SetMainFrame(nullptr);
        SetGlobalSettings(nullptr);
        if (!folder_.empty()) {
            const std::string command = "rm -rf '" + folder_ + "'";
            EXPECT_EQ(0, std::system(command.c_str()));
        }
    }

    // A dashboard file: a red rectangle on the lower layer, a blue one on the upper, and
    // optionally an open password and the kept aspect ratio.
    std::string WriteDashboard(const std::string& name, bool keepAspect,
                               const char* openPassword = nullptr) {
        // A new dashboard already has its two layers, child 0 below and child 1 above, so the
        // rectangles can be added without making any.
        ZandelDashboard root;
        root.SetMaintainAspectRatio(keepAspect);
        root.GetChild(0)->AddChild(vectortest::FilledRectangle({40, 50}, 40, 20, {255, 0, 0, 255}));
        root.GetChild(1)->AddChild(vectortest::FilledRectangle({70, 30}, 20, 20, {0, 0, 255, 255}));
        // The file setting takes the hash of the password, not its clear text.
        if (openPassword != nullptr) root.SetOpenPassword(ZandelHashPassword(openPassword));
        const std::string path = folder_ + "/" + name;
        // An expectation, since the fatal assertions of the test library return without a value
        // and cannot stand in a function that returns a string.
        EXPECT_TRUE(ZandelSaveFile(&root, path.c_str()));
        return path;
    }
    // Gives null both when no dashboard is loaded and when the object is of another type, so tests
    // assert on it before they follow it.
    ZandelDashboard* Dashboard() { return dynamic_cast<ZandelDashboard*>(tab_->GetDashboard()); }
    std::string Zoom() { return GaugixUtf8(tab_->GetZoomChoice()->GetStringSelection()); }
    void ChooseZoom(const char* entry) {
        // Setting the selection from code sends no event in wxWidgets. The event a user's choice
        // would cause is therefore built and processed by hand, with the index of the entry in it.
        tab_->GetZoomChoice()->SetStringSelection(entry);
        wxCommandEvent chosen(wxEVT_CHOICE, GaugixFrame::kZoomChoice);
        chosen.SetEventObject(tab_->GetZoomChoice());
        chosen.SetInt(tab_->GetZoomChoice()->GetSelection());
        tab_->GetZoomChoice()->GetEventHandler()->ProcessEvent(chosen);
    }
    bool ToolEnabled(int id) {
        // Asks the handlers as the toolkit does in idle time. If none of them calls Enable,
        // GetSetEnabled is false and the tool counts as enabled, since nothing would grey it.
        wxUpdateUIEvent update(id);
        update.SetEventObject(tab_);
        tab_->ProcessWindowEvent(update);
        return update.GetSetEnabled() ? update.GetEnabled() : true;
    }
    // The marks posted to the stand-in main frame since the last call.
    int TakeModified() {
        // Runs the posted events now, without the main loop. The count is then set back, so each
        // call reports just the marks since the previous one.
        modified_.ProcessPendingEvents();
        const int count = modified_.count;
        modified_.count = 0;
        return count;
    }

    std::string folder_;
    GlobalSettings settings_;
    GaugixModifiedCounter modified_;
    // Lives as long as the fixture. Tests that expect no message check that Take returns an empty
    // list.
    GaugixModalAnswers answers_;
    wxAuiMDIParentFrame* parent_ = nullptr;
    // Created in SetUp and deleted in TearDown, so a test may use it but must not delete it.
    GaugixFrame* tab_ = nullptr;
};

TEST_F(GaugixFrameTest, TheToolbarHoldsItsToolsAndControlsInOrder) {
    const struct {
        int id;
        const char* label;
        const char* longHelp;
    } tools[] = {
        {20091, "Open Dashboard", "Opens an existing Gaugix file"},
        {20092, "Save Dashboard", "Saves this dashboard to a file"},
        {20000, "Print Dashboard", "Prints this dashboard"},
        {20001, "Export Dashboard Image", "Saves this dashboard image to a file"},
    };
    wxToolBar* bar = tab_->GetGaugixToolBar();
    ASSERT_EQ(20090, bar->GetId());
    // Four buttons from the table and three controls after them. An assertion, because the loops
    // below fetch tools by position.
    ASSERT_EQ(7u, bar->GetToolsCount());
    for (size_t i = 0; i < std::size(tools); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        ASSERT_NE(nullptr, tool);
        EXPECT_EQ(tools[i].id, tool->GetId());
        EXPECT_EQ(tools[i].label, GaugixUtf8(tool->GetLabel()));
        EXPECT_EQ(tools[i].label, GaugixUtf8(tool->GetShortHelp()));
        EXPECT_EQ(tools[i].longHelp, GaugixUtf8(tool->GetLongHelp()));
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << tools[i].label;
        EXPECT_EQ(wxSize(16, 16), tool->GetNormalBitmap().GetSize()) << tools[i].label;
    }
    const int controls[] = {20093, 5105, 20081};
    for (int i = 0; i < 3; ++i) {
        // The controls follow the buttons, at positions 4 to 6. GetControl is valid for control
        // tools alone, hence the assertion before it.
        const wxToolBarToolBase* tool = bar->GetToolByPos(4 + i);
        ASSERT_TRUE(tool->IsControl());
        EXPECT_EQ(controls[i], tool->GetControl()->GetId());
    }
    EXPECT_EQ(350, tab_->GetRecentCombo()->GetSize().x);
    // The prompt is the text of the combo box and not one of its entries, so the list is empty
    // while the text is shown.
    EXPECT_EQ(0u, tab_->GetRecentCombo()->GetCount());
    EXPECT_EQ("Recent Dashboards...", GaugixUtf8(tab_->GetRecentCombo()->GetValue()));
    wxChoice* zoom = tab_->GetZoomChoice();
    ASSERT_EQ(17u, zoom->GetCount());
    EXPECT_EQ("Auto", GaugixUtf8(zoom->GetString(0)));
    for (unsigned i = 1; i < zoom->GetCount(); ++i) {
        // Entry 1 is 40 + 10 = 50% and entry 16 is 40 + 160 = 200%. With "Auto" in front that
        // makes 17.
        EXPECT_EQ(std::to_string(40 + 10 * i) + "%", GaugixUtf8(zoom->GetString(i)));
    }
    EXPECT_EQ("100%", Zoom());
    EXPECT_EQ(GaugixFrame::kPanelId, tab_->GetRenderPanel()->GetId());

    // Without a dashboard there is nothing to save, but the export stays available, as it can draw
    // the empty picture. Loading a file turns the save tool on.
    EXPECT_FALSE(ToolEnabled(GaugixFrame::kSaveTool));
    EXPECT_TRUE(ToolEnabled(GaugixFrame::kExportTool));
    tab_->LoadDashboardFile(WriteDashboard("plain.gxf", false), false);
    EXPECT_TRUE(ToolEnabled(GaugixFrame::kSaveTool));
    EXPECT_TRUE(answers_.Take().empty());
}

TEST_F(GaugixFrameTest, WithoutADashboardTheMessageIsCentredInRedOnWhite) {
    wxBitmap bitmap(300, 200, 24);
    {
        wxMemoryDC dc(bitmap);
        // Black to begin with, so any pixel the panel leaves unpainted fails the test of the red
        // channel below. The white has to come from DrawDashboard itself.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        tab_->GetRenderPanel()->DrawDashboard(dc, wxRect(0, 0, 300, 200));
    }
    const wxImage image = bitmap.ConvertToImage();
    image.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/gaugix_empty_300x200.png",
                   wxBITMAP_TYPE_PNG);
    // The bounds start inside out, so the first coloured pixel sets all four. If no text was
    // drawn, right stays at -1 and the comparison with left fails.
    int left = 300, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            const wxColour c = GaugixPixel(image, x, y);
            if (c == *wxWHITE) continue;
            // Anti-aliased text leaves only reds between red and white.
            ASSERT_EQ(255, c.Red()) << x << ", " << y;
            ASSERT_EQ(c.Green(), c.Blue()) << x << ", " << y;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GT(right, left);
    ASSERT_GT(bottom, top);
    EXPECT_GT(right - left, 60);  // a line of text, not a dot
    // The + 1 counts the last pixel in full: ink from column 100 to 199 has its middle at (100 +
    // 199 + 1) / 2 = 150. The vertical tolerance is wider because the ink of a line need not fill
    // its height evenly.
    EXPECT_NEAR(150.0, (left + right + 1) / 2.0, 2.0);
    EXPECT_NEAR(100.0, (top + bottom + 1) / 2.0, 4.0);
    EXPECT_TRUE(SaveWindowScreenshot(tab_, "gaugix_empty_tab.png"));
}

TEST_F(GaugixFrameTest, ChoosingAZoomMarksTheConfigurationWithOrWithoutADashboard) {
    // Chosen before any file is loaded. The tab keeps the factor itself and hands it to the
    // dashboard it loads later, which the check after the load confirms.
    ChooseZoom("150%");
    EXPECT_DOUBLE_EQ(1.5, tab_->GetZoomFactor());
    EXPECT_EQ(1, TakeModified());
    tab_->LoadDashboardFile(WriteDashboard("plain.gxf", false), false);
    // Loading a file marks the configuration once, apart from the choice of a zoom.
    EXPECT_EQ(1, TakeModified());
    ASSERT_NE(nullptr, Dashboard());
    EXPECT_DOUBLE_EQ(1.5, Dashboard()->GetZoom());
    ChooseZoom("70%");
    EXPECT_DOUBLE_EQ(0.7, Dashboard()->GetZoom());
    EXPECT_EQ(1, TakeModified());
    ChooseZoom("Auto");
    // "Auto" is stored as the factor 0.
    EXPECT_DOUBLE_EQ(0.0, Dashboard()->GetZoom());
}

TEST_F(GaugixFrameTest, TabStatesRestoreTheNearestZoomEntry) {
    const std::string path = WriteDashboard("plain.gxf", false);
    // Factors off the list go to the nearest entry, and those beyond its ends go to 50% or 200%.
    // 1.25 lies midway between 1.2 and 1.3 and takes the lower. The pair at 1e300 covers values
    // whose percentage does not fit in an integer.
    const struct {
        double stored;
        const char* entry;
        double reached;
    } cases[] = {
        {0.25, "50%", 0.5},  {2.5, "200%", 2.0},   {0.0, "Auto", 0.0},
        {1.25, "120%", 1.2}, {1e300, "200%", 2.0}, {-1e300, "50%", 0.5},
    };
    for (const auto& c : cases) {
        tab_->LoadDashboardFile(path, false);
        // Back to 100%, which no case expects, so the entry found afterwards must come from
        // LoadTabState and not from the pass before.
        tab_->SetZoom(1.0);
        TinyXmlSettingsNode node;
        node.NewDocument();
        XmlElementHandle data = node.CreateRootElement("dynamic_tab_item_data");
        tab_->SaveTabState(data);
        // The tab writes a complete state first and just the factor is replaced, so the path to
        // the dashboard file and the rest of the state stay as the tab writes them.
        XmlSetElementDouble(XmlFindChildElement(XmlFindChildElement(data, "gaugix_settings"),
                                                "zoom_factor"),
                            c.stored);
        tab_->LoadTabState(data);
        ASSERT_NE(nullptr, Dashboard()) << c.stored;
        EXPECT_EQ(c.entry, Zoom()) << c.stored;
        EXPECT_DOUBLE_EQ(c.reached, Dashboard()->GetZoom()) << c.stored;
    }
    EXPECT_TRUE(answers_.Take().empty());
}

TEST_F(GaugixFrameTest, AFileKeepingItsAspectRatioSwitchesToAuto) {
    tab_->SetZoom(1.3);
    tab_->LoadDashboardFile(WriteDashboard("free.gxf", false), false);
    EXPECT_EQ("130%", Zoom());
    EXPECT_DOUBLE_EQ(1.3, Dashboard()->GetZoom());
    tab_->LoadDashboardFile(WriteDashboard("kept.gxf", true), false);
    EXPECT_EQ("Auto", Zoom());
    EXPECT_DOUBLE_EQ(0.0, Dashboard()->GetZoom());
    // The switch to Auto lasts: a later file that does not keep its aspect ratio does not bring
    // the earlier 130% back.
    tab_->LoadDashboardFile(WriteDashboard("free2.gxf", false), false);
    EXPECT_EQ("Auto", Zoom());
}

TEST_F(GaugixFrameTest, FailedLoadsAndSavesNameThePath) {
    const std::string good = WriteDashboard("good.gxf", false);
    // The second argument enters the file in the recent list. The missing file below is loaded
    // with it too, yet it is not listed, so the entry is made after a successful load.
    tab_->LoadDashboardFile(good, true);
    ASSERT_NE(nullptr, Dashboard());
    const std::string missing = folder_ + "/missing.gxf";
    tab_->LoadDashboardFile(missing, true);
    // The dashboard loaded before is gone as well: a failed load leaves the tab empty rather than
    // with the old picture.
    EXPECT_EQ(nullptr, tab_->GetDashboard());
    EXPECT_EQ(std::vector<std::string>{"Error: Error loading dashboard file: " + missing},
              answers_.Take());
    const wxArrayString recent = settings_.GetRecentDashboards();
    ASSERT_EQ(1u, recent.size());
    EXPECT_EQ(good, GaugixUtf8(recent[0]));

    // A save into a folder that cannot be written keeps the old file.
    tab_->LoadDashboardFile(good, false);
    const std::string locked = folder_ + "/locked";
    ASSERT_EQ(0, mkdir(locked.c_str(), 0755));
    const std::string kept = locked + "/kept.gxf";
    { std::ofstream(kept) << "old"; }
    // Takes the right to write from the folder but not from the file. A save that wrote straight
    // into kept.gxf could succeed and destroy its text, whereas one that first needs a new file in
    // the folder fails and leaves it whole.
    ASSERT_EQ(0, chmod(locked.c_str(), 0555));
    const bool saved = tab_->SaveDashboardFile(kept);
    // The rights come back before any check, so TearDown can remove the folder whatever the
    // outcome.
    chmod(locked.c_str(), 0755);
    // Root is not bound by these rights and its save could succeed, so the checks are left out for
    // it.
    if (geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(std::vector<std::string>{"Error: Error saving dashboard file: " + kept},
                  answers_.Take());
        std::ifstream in(kept);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ("old", text.str());
    }
}

TEST_F(GaugixFrameTest, ARecentEntryLoadsAndMovesToTheTop) {
    const std::string a = WriteDashboard("a.gxf", false);
    const std::string b = WriteDashboard("b.gxf", false);
    // The latest entry stands on top: after both calls b is at index 0 and a at index 1, which is
    // the one chosen below.
    settings_.AddRecentDashboard(a);
    settings_.AddRecentDashboard(b);
    wxComboBox* combo = tab_->GetRecentCombo();
    // The combo box takes its entries from the settings while handling an update event. The event
    // is sent by hand so that the test need not wait for idle time.
    wxUpdateUIEvent update(GaugixFrame::kRecentCombo);
    update.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(update);
    ASSERT_EQ(2u, combo->GetCount());
    EXPECT_TRUE(combo->IsEnabled());

    // As with the zoom, selecting from code sends no event, so the matching one is made here with
    // the text and the index of the entry.
    combo->SetSelection(1);
    wxCommandEvent chosen(wxEVT_COMBOBOX, GaugixFrame::kRecentCombo);
    chosen.SetEventObject(combo);
    chosen.SetString(combo->GetString(1));
    chosen.SetInt(1);
    combo->GetEventHandler()->ProcessEvent(chosen);
    // Waits with the event loop running, so the test holds whether the load runs in the handler or
    // after it.
    ASSERT_TRUE(
        guitest::WaitFor([&] { return tab_->GetDashboard() != nullptr; }, "the recent load"));
    const wxArrayString recent = settings_.GetRecentDashboards();
    // Still two entries: the loaded one moves up and is not listed a second time.
    ASSERT_EQ(2u, recent.size());
    EXPECT_EQ(a, GaugixUtf8(recent[0]));
    // The same update puts the prompt back in place of the chosen path and leaves the entries.
    combo->GetEventHandler()->ProcessEvent(update);
    EXPECT_EQ("Recent Dashboards...", GaugixUtf8(combo->GetValue()));
    EXPECT_EQ(2u, combo->GetCount());
}

TEST_F(GaugixFrameTest, ATabWithoutADashboardWritesNothingAndLoadsEmpty) {
    TinyXmlSettingsNode node;
    node.NewDocument();
    XmlElementHandle data = node.CreateRootElement("dynamic_tab_item_data");
    tab_->SaveTabState(data);
    // An empty element is a valid state. Loading it gives an empty tab without an error message.
    EXPECT_EQ(0u, XmlCountChildElements(data));
    tab_->LoadTabState(data);
    EXPECT_EQ(nullptr, tab_->GetDashboard());
    EXPECT_TRUE(answers_.Take().empty());
}

TEST_F(GaugixFrameTest, TheExportIsTheUncachedPictureGreyedOnRequest) {
    tab_->LoadDashboardFile(WriteDashboard("plain.gxf", false), false);
    // The name has no extension, so the format has to come from the bitmap type passed along.
    const std::string path = folder_ + "/picture";
    ASSERT_TRUE(tab_->ExportImageTo(path, 800, 600, wxBITMAP_TYPE_PNG, false));
    wxImage colour(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(colour.IsOk());
    EXPECT_EQ(wxSize(800, 600), colour.GetSize());
    const wxImage grey = tab_->RenderExportImage(800, 600, true);
    grey.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/gaugix_export_grey.png", wxBITMAP_TYPE_PNG);
    // A coarse grid is enough: 17 rows by 20 columns give 340 samples. Equal channels mean grey,
    // black and white included.
    for (int y = 0; y < 600; y += 37) {
        for (int x = 0; x < 800; x += 41) {
            const wxColour c = GaugixPixel(grey, x, y);
            ASSERT_TRUE(c.Red() == c.Green() && c.Green() == c.Blue()) << x << ", " << y;
        }
    }
    // Stretched to 800 x 600 the scale is 8 by 6, and the pixel falls on 320 / 8 = 40, 300 / 6 =
    // 50, the point WriteDashboard gives the red rectangle. At an even scale of 6, centred with
    // 100 pixels on each side, it falls on 36.7, 50.
    const int rx = 320, ry = 300;  // within the red rectangle at any fit of the 100 x 100 view
    EXPECT_EQ(wxColour(255, 0, 0), GaugixPixel(colour, 320, 300)) << rx << ry;
    // The lambda takes the dashboard away just before drawing, so this picture is the empty one.
    // The pixel at 5, 5 is well off the centred message and shows the background.
    const wxImage empty = [&] {
        tab_->DeleteDashboard();
        return tab_->RenderExportImage(300, 200, false);
    }();
    EXPECT_EQ(*wxWHITE, GaugixPixel(empty, 5, 5));
    // The folder does not exist, so writing fails. The call returns false and also shows one
    // message with the full path.
    EXPECT_FALSE(
        tab_->ExportImageTo(folder_ + "/no/such/folder.png", 10, 10, wxBITMAP_TYPE_PNG, false));
    EXPECT_EQ(std::vector<std::string>{"Error: Error exporting dashboard image: " + folder_ +
                                       "/no/such/folder.png"},
              answers_.Take());
}

// The export and the printout draw with fits of their own: the caches of the shown dashboard are
// neither remade at the picture's size nor redrawn, and leave nothing for the next paint.
TEST_F(GaugixFrameTest, ExportAndPrintoutLeaveTheWindowCachesAlone) {
    tab_->LoadDashboardFile(WriteDashboard("plain.gxf", false), false);
    ASSERT_NE(nullptr, Dashboard());
    // The caches are made while painting, so the panel must have been drawn before the first
    // snapshot, or the surfaces could still be null.
    ASSERT_TRUE(guitest::WaitUntilPainted(tab_->GetRenderPanel()));
    const std::vector<GaugixCacheState> shown = GaugixWindowCaches(*Dashboard());
    ASSERT_EQ(2u, shown.size());
    const wxSize panel = tab_->GetRenderPanel()->GetClientSize();
    // The caches have the size of the panel and not 800 x 600, so an export that went through them
    // would have to change them.
    for (const GaugixCacheState& cache : shown) {
        ASSERT_NE(nullptr, cache.surface);
        EXPECT_EQ(panel, wxSize(cache.width, cache.height));
        EXPECT_GE(cache.redraws, 1u);
    }

    const std::string path = folder_ + "/picture.png";
    ASSERT_TRUE(tab_->ExportImageTo(path, 800, 600, wxBITMAP_TYPE_PNG, false));
    const wxImage exported(path, wxBITMAP_TYPE_PNG);
    ASSERT_EQ(wxSize(800, 600), exported.GetSize());
    EXPECT_EQ(wxColour(255, 0, 0), GaugixPixel(exported, 320, 300));
    EXPECT_TRUE(GaugixWindowCaches(*Dashboard()) == shown) << "the export remade a window cache";
    // The caller owns the returned printout. Building it already draws the picture, so it can be
    // deleted at once without printing.
    delete tab_->BuildPrintHtml();
    EXPECT_TRUE(GaugixWindowCaches(*Dashboard()) == shown) << "the printout remade a window cache";
    // Had the export or the printout marked a cache as out of date, the damage would appear at the
    // next paint. The redraw count must still be the one from before.
    ASSERT_TRUE(guitest::WaitUntilPainted(tab_->GetRenderPanel()));
    EXPECT_TRUE(GaugixWindowCaches(*Dashboard()) == shown) << "the next paint redrew a cache";
    EXPECT_TRUE(answers_.Take().empty());
}

TEST_F(GaugixFrameTest, ThePrintoutEscapesTheTitleAndDropsItsPictureAfterwards) {
    // One title with all that needs care: "<" becomes &lt;, "&" becomes &amp; and each space
    // becomes &nbsp;, as the expected page shows.
    tab_->SetTitle("A<B & C");
    tab_->LoadDashboardFile(WriteDashboard("plain.gxf", false), false);
    wxPrintout* printout = tab_->BuildPrintHtml();
    ASSERT_NE(nullptr, printout);
    const auto* content = dynamic_cast<const PictureReportPrintout*>(printout);
    ASSERT_NE(nullptr, content);
    ASSERT_EQ(1u, content->GetPictures().size());
    // The name of the picture is made by the printout, so it is read from there and put into the
    // expected page.
    const std::string name = GaugixUtf8(content->GetPictures()[0]);
    EXPECT_EQ(
        "<html> <head> <title></title> </head> <body>  <h3><u>A&lt;B&nbsp;&amp;&nbsp;C</u></h3>"
        "<br>  <br>  <font face=Verdana>  <img src=\"memory:" +
            name + "\"><br>  </font> </body></html>",
        GaugixUtf8(content->GetPageHtml()));
    wxFileSystem fs;
    {
        std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + content->GetPictures()[0]));
        ASSERT_NE(nullptr, file);
        const wxImage picture(*file->GetStream(), wxBITMAP_TYPE_BMP);
        // The page of the toolkit's page set-up: the tab lies in no main frame.
        const wxSize page = GetReportPrintablePageSize(nullptr);
        ASSERT_GT(page.x, 0);
        EXPECT_EQ(page, picture.GetSize());
        // 4 / 10 of the width and half of the height is the point 40, 50 of the 100 x 100 view,
        // inside the red rectangle.
        EXPECT_EQ(wxColour(255, 0, 0), GaugixPixel(picture, page.x * 4 / 10, page.y / 2));
    }
    // Copied before the delete, because content points to the printout and is not valid
    // afterwards.
    const wxString picture = content->GetPictures()[0];
    delete printout;
    // The memory file belongs to the printout and goes with it, so the same name can no longer be
    // opened.
    std::unique_ptr<wxFSFile> gone(fs.OpenFile("memory:" + picture));
    EXPECT_EQ(nullptr, gone);
}

}  // namespace
