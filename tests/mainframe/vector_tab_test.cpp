// The vector dashboard tab in the program's main frame: without the worker, the tab the frame
// makes for type 2, the Gauges row with the shipped default dashboard and vector tabs kept in a
// saved configuration file; with the worker and the simulated ELM327, the default dashboard's
// needles following live values on the screen.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/image.h>

#include "app/core/global_accessors.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/obdii_worker.h"
#include "base/paths.h"
#include "mainframe/gaugix_callbacks.h"
#include "base/xml/tinyxml_settings_node.h"
#include "mainframe/fixed_tabs.h"
#include "mainframe/kestrix_frame.h"
#include "settings/config/configuration_file.h"
#include "settings/core/global_settings.h"
#include "settings/start_pages.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_entry.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_password.h"
#include "vector/core/vector_shapes.h"
#include "vector/gaugix_frame.h"

namespace {

using progtest::Utf8;

// The needles of the tree, depth first.
void VectorTabNeedles(ZandelObject* object, std::vector<ZandelNeedle*>& needles) {
    // A needle goes in before its own children are searched, and siblings follow in tree order, so
    // the result's order is fixed by the tree. The callers rely on this when they take index 0 as
    // engine speed and index 1 as vehicle speed.
    if (auto* needle = dynamic_cast<ZandelNeedle*>(object)) needles.push_back(needle);
    for (ZandelObject* child = object->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        VectorTabNeedles(child, needles);
    }
}

// Runs the frame without a worker, with a temporary folder for the files a test saves. The tests
// drive the frame through its tabs and its configuration file.
class VectorTabTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartIdleProgram(&prompts_));
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array,
        // and folder_ takes its value only after the call has succeeded.
        char pattern[] = "/tmp/orv-vector-tab.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        NewFrame(nullptr, nullptr);
        ShowFrame(wxSize(900, 640));
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp stopped at a failed assertion, so the program
        // and the folder are each undone only if SetUp got as far as making them.
        if (program_) EndIdleProgram();
        if (!folder_.empty()) {
            EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
        }
    }
    // Makes a vector tab, titles it, adds it to the frame and leaves it active. A tab of another
    // class is recorded as a failure and returned as null, because the ASSERT macros cannot be
    // used in a function that returns a value; callers check the result themselves.
    GaugixFrame* AddTab(const wxString& title) {
        ConfigurationTab* made = frame_->CreateDynamicTab(kVectorDashboardTabType, 19600, "Gaugix");
        auto* tab = dynamic_cast<GaugixFrame*>(made);
        EXPECT_NE(nullptr, tab);
        if (tab == nullptr) return nullptr;
        tab->SetTitle(title);
        frame_->AddDynamicTab(made);
        frame_->ActivateTab(tab);
        Pump();
        return tab;
    }
    // Keeps the order of the frame's dynamic tab list and passes over tabs of other kinds, so an
    // index here counts vector tabs only.
    std::vector<GaugixFrame*> VectorTabs() const {
        std::vector<GaugixFrame*> tabs;
        for (KestrixChildFrame* tab : frame_->GetDynamicTabList()) {
            if (auto* vector = dynamic_cast<GaugixFrame*>(tab)) tabs.push_back(vector);
        }
        return tabs;
    }
    ConfigurationFile& Configuration() { return frame_->GetConfigurationFile(); }

    QuietCommandPrompts prompts_;
    progtest::ModalAnswers dialogs_;
    std::string folder_;
};

TEST_F(VectorTabTest, TheGaugesRowOpensTheShippedDefaultDashboard) {
    auto* page = dynamic_cast<StartPageFrame*>(frame_->GetFixedTab(kDashboardsStartTab));
    ASSERT_NE(nullptr, page);
    const StartPageFrame::LinkRow* link = nullptr;
    // The loop variable is a reference because its address is kept past the loop; a copy made for
    // each pass would be gone by then.
    for (const auto& candidate : page->GetLinkRows()) {
        if (std::string(candidate.Row->Title) == "Gauges") link = &candidate;
    }
    ASSERT_NE(nullptr, link);
    // Taken before the click, so that the comparison further down shows that opening the shipped
    // dashboard leaves the list of recent dashboards as it was.
    const wxArrayString recentBefore = GetGlobalSettings()->GetRecentDashboards();
    wxCommandEvent click(wxEVT_BUTTON, link->Button->GetId());
    click.SetEventObject(link->Button);
    // ProcessEvent runs the button's handler before it returns; the Pump after it lets the events
    // that handler queued be handled too.
    link->Button->GetEventHandler()->ProcessEvent(click);
    Pump();

    auto* tab = dynamic_cast<GaugixFrame*>(frame_->GetActiveTab());
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ("Gaugix", Utf8(tab->GetTitle()));
    auto* root = dynamic_cast<ZandelDashboard*>(tab->GetDashboard());
    ASSERT_NE(nullptr, root);
    EXPECT_TRUE(root->GetMaintainAspectRatio());
    EXPECT_EQ("Auto", Utf8(tab->GetZoomChoice()->GetStringSelection()));
    // IsThisEnabled looks at the control's own flag, while IsEnabled also needs every parent
    // window to be enabled. Checking both tells a disabled choice from a disabled panel around it.
    EXPECT_TRUE(tab->GetZoomChoice()->IsThisEnabled());
    EXPECT_TRUE(tab->GetZoomChoice()->IsEnabled());
    std::vector<ZandelNeedle*> needles;
    VectorTabNeedles(root, needles);
    // ASSERT rather than EXPECT, since the lines below index both needles.
    ASSERT_EQ(2u, needles.size());
    EXPECT_EQ("SAE.RPM", std::string(needles[0]->GetValue().GetPid().c_str()));
    EXPECT_EQ("SAE.VSS", std::string(needles[1]->GetValue().GetPid().c_str()));
    // Both needles on the top layer, the dials below.
    EXPECT_EQ(root->GetChild(1), needles[0]->GetParent());
    EXPECT_EQ(root->GetChild(1), needles[1]->GetParent());
    EXPECT_GT(root->GetChild(0)->GetChildCount(), 4u);
    EXPECT_EQ(recentBefore, GetGlobalSettings()->GetRecentDashboards());
    ASSERT_TRUE(guitest::WaitUntilPainted(tab->GetRenderPanel()));
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/vector_tab_default_dashboard.png"));
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(VectorTabTest, TwoVectorTabsComeBackFromASavedConfiguration) {
    GaugixFrame* first = AddTab("Locked gauges");
    // Kept outside the block, as the same hash is compared with the one in the reopened dashboard:
    // saving and loading must carry it unchanged, not hash it again.
    const BaseString stored = ZandelHashPassword("secret");
    ASSERT_NE(nullptr, first);
    {
        // A password-protected dashboard enters the tab as a configuration's tab state does.
        ZandelDashboard locked;
        locked.SetOpenPassword(stored);
        // A newly constructed dashboard already has its layers; the needle goes on the second,
        // where the shipped dashboard has its needles too. It is the one needle the reopened tree
        // must contain.
        locked.GetChild(1)->AddChild(new ZandelNeedle);
        TinyXmlSettingsNode node;
        node.NewDocument();
        XmlElementHandle data = node.CreateRootElement("dynamic_tab_item_data");
        // The tree is written below the root element, and LoadTabState then reads it from that
        // same element, so the tab gets its dashboard through XML and not from the local object.
        ASSERT_TRUE(ZandelSaveNode(&locked, data));
        first->LoadTabState(data);
        ASSERT_NE(nullptr, first->GetDashboard());
    }
    // Setting the selection in code sends no wxEVT_CHOICE, so the event is sent by hand; without
    // it the choice would show 150% with the tab's handler never told.
    first->GetZoomChoice()->SetStringSelection("150%");
    wxCommandEvent chosen(wxEVT_CHOICE, GaugixFrame::kZoomChoice);
    chosen.SetEventObject(first->GetZoomChoice());
    first->GetZoomChoice()->GetEventHandler()->ProcessEvent(chosen);
    // The second tab never gets a dashboard, which covers saving and reopening an empty one: it
    // must come back with a null dashboard and the zoom at 100%.
    ASSERT_NE(nullptr, AddTab("Empty gauges"));

    const std::string path = folder_ + "/gauges.kcf";
    ASSERT_TRUE(Configuration().Save(wxString::FromUTF8(path)));
    // The tabs are closed before the file is opened, and the check below proves none is left, so
    // the two found afterwards can only come from the file. The pointer to the first tab must not
    // be used from here on.
    frame_->CloseDynamicTabs();
    Pump();
    ASSERT_TRUE(VectorTabs().empty());
    ASSERT_TRUE(Configuration().Open(wxString::FromUTF8(path)));
    Pump();

    const std::vector<GaugixFrame*> tabs = VectorTabs();
    ASSERT_EQ(2u, tabs.size());
    EXPECT_EQ("Locked gauges", Utf8(tabs[0]->GetTitle()));
    EXPECT_EQ("Empty gauges", Utf8(tabs[1]->GetTitle()));
    auto* root = dynamic_cast<ZandelDashboard*>(tabs[0]->GetDashboard());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(std::string(stored.c_str()), std::string(root->GetOpenPassword().c_str()));
    std::vector<ZandelNeedle*> needles;
    VectorTabNeedles(root, needles);
    EXPECT_EQ(1u, needles.size());
    EXPECT_EQ("150%", Utf8(tabs[0]->GetZoomChoice()->GetStringSelection()));
    // The zoom is checked in the control and in the tree: 150% in the choice has to be a factor of
    // 1.5 on the dashboard.
    EXPECT_DOUBLE_EQ(1.5, root->GetZoom());
    EXPECT_EQ(nullptr, tabs[1]->GetDashboard());
    EXPECT_EQ("100%", Utf8(tabs[1]->GetZoomChoice()->GetStringSelection()));
    // No password prompt and no error box on the way.
    EXPECT_TRUE(dialogs_.shown.empty());
}

// Where the needle's blade shows in the panel at the value: the point `along` of the way from
// the hub to the blade's tip, turned as the needle's scale says and carried through the
// dashboard's window scale, letterbox and fit for the panel's size.
wxPoint VectorTabBladePoint(ZandelDashboard& root, ZandelNeedle& needle, double value, double along,
                            const wxSize& panel) {
    const ZandelPoint hub = needle.GetCircularCenterPoint();
    const auto* blade = dynamic_cast<const ZandelPolygon*>(needle.GetChild(0));
    // Starts at the hub, so any point of the polygon farther out replaces it. Without a polygon
    // the tip stays on the hub and the result is the same point for every value, which
    // ShowsNeedlesAt can then never accept.
    ZandelPoint tip = hub;
    for (uint32_t i = 0; blade != nullptr && i < blade->GetPoints().Count(); ++i) {
        const ZandelPoint* p = blade->GetPoints().Item(i);
        if (std::hypot(p->x - hub.x, p->y - hub.y) > std::hypot(tip.x - hub.x, tip.y - hub.y)) {
            tip = *p;
        }
    }
    // Linear over the needle's range and not clamped: 2400 on a scale of 0 to 8000 with a sweep of
    // 270 degrees gives 0.3 * 270 = 81 degrees. The range's start and end must differ.
    const double degrees = (value - needle.GetCircularRangeStart()) /
                           (needle.GetCircularRangeEnd() - needle.GetCircularRangeStart()) *
                           needle.GetCircularSweep();
    const double turn = degrees * M_PI / 180;
    const double dx = (tip.x - hub.x) * along, dy = (tip.y - hub.y) * along;
    // Rotation about the hub from the blade's stored position, which stands for the start of the
    // range. With y growing downwards, a positive angle turns clockwise.
    double x = hub.x + dx * std::cos(turn) - dy * std::sin(turn);
    double y = hub.y + dx * std::sin(turn) + dy * std::cos(turn);
    // Nothing is drawn on this one-pixel surface; it is there because a cairo context is needed to
    // hold the transformation.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // 100 dashboard units span the panel on each axis, so a panel 800 pixels wide has 8 pixels to
    // a unit. Cairo applies the last added transformation to a point first: the fit, then the
    // aspect ratio, then this scale. Changing the order of the calls moves the point.
    cairo_scale(cr, panel.x * 0.01, panel.y * 0.01);
    root.ApplyAspectRatio(cr, panel.x, panel.y);
    root.ApplyFit(cr);
    cairo_user_to_device(cr, &x, &y);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // floor gives the pixel that contains the point. A plain cast rounds towards zero and would
    // put -0.5 into pixel 0, inside the image, instead of -1, outside it.
    return wxPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool VectorTabIsNeedleRed(const wxImage& image, const wxPoint& at) {
    // A point off the image counts as not red, so its pixel is never read.
    if (!wxRect(image.GetSize()).Contains(at)) return false;
    // Limits instead of one exact colour leave room for blended edges: 200, 60, 60 passes, while
    // white fails on its green and blue.
    return image.GetRed(at.x, at.y) > 150 && image.GetGreen(at.x, at.y) < 90 &&
           image.GetBlue(at.x, at.y) < 90;
}

// One layer's window cache: its surface and how often it was drawn.
struct VectorTabCache {
    // Held only to compare addresses between two snapshots; it is neither referenced nor destroyed
    // here.
    cairo_surface_t* surface;
    uint64_t redraws;
};

// The default dashboard in the running program, through the real worker from the simulated
// ELM327: each needle turns to the simulator's value (270 degrees over its scale), on the
// screen as in the tree, and a frame's repaint redraws the needles' layer alone.
class VectorTabRecordingTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        RegisterGaugixCallbacks();
        // The simulator has its first values before the program connects, so the first readings
        // already match what the tests wait for.
        vehicle_.SetRpm(800);
        vehicle_.SetSpeed(0);
        ASSERT_NO_FATAL_FAILURE(StartConnectedProgram(&prompts_, "/tmp/orv-vector-recording.XXXXXX",
                                                      &notices_, wxSize(900, 700)));
        ConfigurationTab* made = frame_->CreateDynamicTab(kVectorDashboardTabType, 19600, "Gaugix");
        tab_ = dynamic_cast<GaugixFrame*>(made);
        ASSERT_NE(nullptr, tab_);
        frame_->AddDynamicTab(made);
        // The two parts are joined without a separator, so the data folder's path has to end in
        // one.
        tab_->LoadLayoutFile(wxString::FromUTF8(GetProgramDataFolder(true).c_str()) +
                             "gaugix/default.gxf");
        ASSERT_NE(nullptr, tab_->GetDashboard());
        frame_->ActivateTab(tab_);
        Pump();
        // These pointers belong to the tab's tree and hold only while the tab keeps this
        // dashboard; loading another layout would call for collecting them again.
        VectorTabNeedles(tab_->GetDashboard(), needles_);
        ASSERT_EQ(2u, needles_.size());
    }
    void TearDown() override {
        if (program_) EndProgram();
    }

    // Checks the tree, not the screen. 800 rpm is 800 / 8000 * 270 = 27 degrees and 88 km/h is 88
    // / 240 * 270 = 99 degrees; the tolerance of 0.01 degrees is about 0.3 rpm.
    bool NeedlesAt(double rpm, double kmh) const {
        return std::abs(needles_[0]->GetAngle() - rpm / 8000 * 270) < 0.01 &&
               std::abs(needles_[1]->GetAngle() - kmh / 240 * 270) < 0.01;
    }
    // The panel on the screen shows both blades at the values, from the hub out to near the
    // tips, and neither at the other values.
    bool ShowsNeedlesAt(double rpm, double kmh, double otherRpm, double otherKmh) {
        auto& root = *dynamic_cast<ZandelDashboard*>(tab_->GetDashboard());
        GaugixRenderPanel* panel = tab_->GetRenderPanel();
        const wxSize size = panel->GetClientSize();
        // Read from the screen, hence the conversion to screen coordinates: a needle turned in the
        // tree but not yet painted does not count.
        const wxImage shown = ScreenImageOf(wxRect(panel->ClientToScreen(wxPoint(0, 0)), size));
        // One row for each needle, in the order of needles_: the value wanted, then the one that
        // must be gone.
        const double values[2][2] = {{rpm, otherRpm}, {kmh, otherKmh}};
        for (int i = 0; i < 2; ++i) {
            for (double along : {0.5, 0.75}) {
                const auto at = [&](double value) {
                    return VectorTabBladePoint(root, *needles_[i], value, along, size);
                };
                if (!VectorTabIsNeedleRed(shown, at(values[i][0]))) return false;
                // Rules out a blade left at the old place. The two values must lie far enough
                // apart for the blades not to overlap, as 27 and 81 degrees do; with equal values
                // the function could never return true.
                if (VectorTabIsNeedleRed(shown, at(values[i][1]))) return false;
            }
        }
        return true;
    }
    // The dials' layer, then the needles'.
    std::vector<VectorTabCache> Caches() {
        std::vector<VectorTabCache> caches;
        for (int i = 0; i < 2; ++i) {
            auto* layer = dynamic_cast<ZandelLayer*>(tab_->GetDashboard()->GetChild(i));
            caches.push_back({layer->GetLayerCache().surface, layer->GetLayerCache().redraws});
        }
        return caches;
    }

    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    progtest::ModalAnswers dialogs_;
    GaugixFrame* tab_ = nullptr;
    std::vector<ZandelNeedle*> needles_;
};

TEST_F(VectorTabRecordingTest, TheDefaultNeedlesFollowTheSimulator) {
    frame_->ProcessMenuCommand(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return NeedlesAt(800, 0); })) << "800 rpm, 0 km/h";
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/vector_tab_recording_800.png"));
    vehicle_.SetRpm(2400);
    vehicle_.SetSpeed(88);
    ASSERT_TRUE(PumpUntil([&] { return NeedlesAt(2400, 88); })) << "2400 rpm, 88 km/h";
    // The wait above sees only the angles in the tree, so the panel has to be painted before the
    // picture is taken.
    ASSERT_TRUE(guitest::WaitUntilPainted(tab_->GetRenderPanel()));
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/vector_tab_recording_2400.png"));
    frame_->ProcessMenuCommand(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    EXPECT_TRUE(dialogs_.shown.empty());
}

// While monitoring, the blades on the screen move from 800 rpm and 0 km/h to 2400 rpm and
// 88 km/h; the paints on the way redraw the needles' cache at most once each and never the
// dials' below it, and remake neither.
TEST_F(VectorTabRecordingTest, WhileMonitoringOnlyTheNeedleLayerIsRedrawn) {
    int paints = 0;
    tab_->GetRenderPanel()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        // Skip passes the event on to the panel's own paint handler; without it the counter would
        // swallow the paint and the dashboard would not be drawn.
        event.Skip();
    });
    frame_->ProcessMenuCommand(kCmdMonitor);
    ASSERT_TRUE(PumpUntil([&] { return IsMonitoring(); }));
    // Waiting for the blades on the screen means that both layers have been drawn once before
    // their caches are noted.
    ASSERT_TRUE(PumpUntil([&] { return ShowsNeedlesAt(800, 0, 2400, 88); }))
        << "800 rpm, 0 km/h on the screen";
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/vector_tab_monitoring_800.png"));
    // No events are pumped between the two snapshots, so the redraw counts and the paint count
    // belong to the same moment.
    const std::vector<VectorTabCache> before = Caches();
    const int paintsBefore = paints;
    ASSERT_NE(nullptr, before[0].surface);
    ASSERT_NE(nullptr, before[1].surface);

    vehicle_.SetRpm(2400);
    vehicle_.SetSpeed(88);
    ASSERT_TRUE(PumpUntil([&] { return ShowsNeedlesAt(2400, 88, 800, 0); }))
        << "2400 rpm, 88 km/h on the screen";
    const std::vector<VectorTabCache> after = Caches();
    const int framePaints = paints - paintsBefore;
    EXPECT_EQ(before[0].surface, after[0].surface);
    EXPECT_EQ(before[0].redraws, after[0].redraws) << "the dials were redrawn";
    EXPECT_EQ(before[1].surface, after[1].surface);
    // The blades have moved, so at least one redraw is due. Should the count ever fall, the
    // unsigned difference below would wrap to a huge number and fail as well.
    EXPECT_GE(after[1].redraws, before[1].redraws + 1);
    EXPECT_LE(after[1].redraws - before[1].redraws, static_cast<uint64_t>(framePaints));
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/vector_tab_monitoring_2400.png"));
    frame_->ProcessMenuCommand(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
