// The graph item on a memory DC: lines and markers in their colours over the frames of the
// current log file, the current-frame line as a colour difference, the print options, the Y
// ranges widening within one draw and starting afresh after ResetData, an empty log, text-area
// caches, the description and parameter list, and the registered kind with its zoom in a box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_item_kinds.h"
#include "gauges/core/graph_layout.h"
#include "gauges/virtual_graph.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

namespace {

struct GraphRgb {
    int r, g, b;
};

const GraphRgb kGraphRed{255, 0, 0}, kGraphMagenta{255, 0, 255}, kGraphNavy{0, 0, 128},
    kGraphBlack{0, 0, 0}, kGraphWhite{255, 255, 255}, kGraphHighlight{224, 224, 96};

bool GraphPixelIs(const wxImage& image, int x, int y, GraphRgb c, int tolerance = 24) {
    return std::abs(image.GetRed(x, y) - c.r) + std::abs(image.GetGreen(x, y) - c.g) +
               std::abs(image.GetBlue(x, y) - c.b) <=
           tolerance;
}

std::string GraphPixelText(const wxImage& image, int x, int y) {
    return "(" + std::to_string(image.GetRed(x, y)) + ", " + std::to_string(image.GetGreen(x, y)) +
           ", " + std::to_string(image.GetBlue(x, y)) + ") at " + std::to_string(x) + ", " +
           std::to_string(y);
}

#define EXPECT_GRAPH_PIXEL(image, x, y, colour) \
    EXPECT_TRUE(GraphPixelIs(image, x, y, colour)) << GraphPixelText(image, x, y)

// The default graph at (0, 0, 400, 400) with engine speed and vehicle speed on slots 0 and 1,
// drawn on a 400 x 400 bitmap; P is (80, 0, 240, 400).
class VirtualGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        LogFileApiClear();
        ObdiiPidInfo* table = new ObdiiPidInfo[2];
        table[0] = logviewtest::Describe("SAE.RPM", "Engine RPM", 0, "rpm", 0, "rpm", 0);
        table[1] = logviewtest::Describe("SAE.VSS", "Vehicle Speed", 0, "mph", 0, "km/h", 0);
        configuration_.SetPidInfoTable(2, table);
        SetPidConfiguration(&configuration_);
        SetCurrentLogFile(&log_);
        GraphInfo& info = graph_.GetGraphInfo();
        info.parameters[0].unique_id = "SAE.RPM";
        info.parameters[1].unique_id = "SAE.VSS";
        graph_.SetRect(DashRect{0, 0, 400, 400});
        bitmap_ = std::make_unique<wxBitmap>(400, 400, 24);
        dc_ = std::make_unique<wxMemoryDC>(*bitmap_);
        dc_->SetBackground(*wxWHITE_BRUSH);
        dc_->Clear();
    }
    void TearDown() override {
        if (host_ != nullptr) {
            host_->Destroy();
            PumpWindowEvents(true);
        }
        dc_.reset();
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        LogFileApiClear();
    }
    // n frames of both speeds.
    void Frames(int n, double rpm, double speed) {
        for (int i = 0; i < n; ++i) {
            log_.BeginFrame(1700000000000ll + 100 * frames_++);
            log_.AddPidValue(logviewtest::Number("SAE.RPM", rpm, rpm));
            log_.AddPidValue(logviewtest::Number("SAE.VSS", speed * 0.62, speed));
            log_.EndFrame();
        }
    }
    GraphParameterInfo& Line(int slot) { return graph_.GetGraphInfo().line2d_parameter_info[slot]; }
    wxImage Draw(bool printing = false, bool transparent = false) {
        graph_.Draw(*dc_, printing, transparent, false);
        dc_->SelectObject(wxNullBitmap);
        wxImage image = bitmap_->ConvertToImage();
        dc_->SelectObject(*bitmap_);
        return image;
    }
    void Save(const wxImage& image, const char* name) {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        EXPECT_TRUE(
            image.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/" + name, wxBITMAP_TYPE_PNG));
    }
    std::string LabelShown(int area) {
        return std::string(graph_.GetGraphInfo().text_areas[area].cache.text.utf8_str());
    }

    LogFile log_;
    PidConfiguration configuration_;
    int frames_ = 0;
    VirtualGraph graph_;
    std::unique_ptr<wxBitmap> bitmap_;
    std::unique_ptr<wxMemoryDC> dc_;
    // The frame of the boxes a test makes, destroyed after it.
    DashboardHostFrame* host_ = nullptr;
};

TEST_F(VirtualGraphTest, LinesAndMarkersInTheirColours) {
    // A window of 10 frames: 11 points 24 pixels apart. Engine speed at half of 0..8000 on
    // the row 399 - 200; vehicle speed at a quarter of 0..200 with magenta squares on the row
    // 399 - 100.
    GraphInfo& info = graph_.GetGraphInfo();
    info.zoom_factor = 0.1;
    info.x_axis_info.active = true;
    Line(0).active = true;
    Line(0).y_axis_info.range_maximum = 8000;
    Line(1).active = true;
    Line(1).y_axis_info.range_maximum = 200;
    Line(1).show_marker = true;
    Line(1).marker_size = 9;
    Line(1).marker_color = DashColor{255, 0, 255};
    Frames(60, 4000, 50);
    const wxImage image = Draw();
    Save(image, "graph_lines_and_markers.png");

    EXPECT_GRAPH_PIXEL(image, 150, 199, kGraphRed);
    EXPECT_FALSE(GraphPixelIs(image, 150, 195, kGraphRed, 60)) << GraphPixelText(image, 150, 195);
    // Point 1 at x = 80 + 24: its square spans 100..108 across the green line.
    EXPECT_GRAPH_PIXEL(image, 101, 296, kGraphMagenta);
    EXPECT_GRAPH_PIXEL(image, 107, 302, kGraphMagenta);
    EXPECT_GRAPH_PIXEL(image, 116, 299, (GraphRgb{0, 255, 0}));
    EXPECT_GRAPH_PIXEL(image, 116, 296, kGraphBlack);
    // The plot and the background left of the axes, black.
    EXPECT_GRAPH_PIXEL(image, 150, 60, kGraphBlack);
    EXPECT_GRAPH_PIXEL(image, 2, 398, kGraphBlack);
    EXPECT_EQ(graph_.GetDescription(), "10% SAE.RPM [Engine RPM], SAE.VSS [Vehicle Speed]");
}

TEST_F(VirtualGraphTest, TheCurrentFrameLineIsTheColourDifference) {
    GraphInfo& info = graph_.GetGraphInfo();
    info.graph_area_color = DashColor{0, 0, 128};
    Line(0).active = true;
    Line(0).y_axis_info.range_maximum = 8000;
    Frames(60, 4000, 0);
    // Playback at frame 30: its column is 80 + trunc(30 / 100 x 240) = 152, two pixels wide.
    log_.SetCurrentFrameIndex(30);
    wxImage image = Draw();
    Save(image, "graph_current_frame_line.png");
    EXPECT_GRAPH_PIXEL(image, 151, 50, kGraphHighlight);
    EXPECT_GRAPH_PIXEL(image, 152, 350, kGraphHighlight);
    EXPECT_GRAPH_PIXEL(image, 149, 50, kGraphNavy);
    EXPECT_GRAPH_PIXEL(image, 154, 50, kGraphNavy);
    // Over the red line the difference is (224 - 255, 224, 224) in magnitude.
    EXPECT_GRAPH_PIXEL(image, 152, 199, (GraphRgb{31, 224, 224}));

    // An odd width lies on the point's own column.
    for (uint32_t width : {1u, 0u}) {
        info.highlight_width = width;
        image = Draw();
        EXPECT_GRAPH_PIXEL(image, 152, 50, kGraphHighlight) << width;
        EXPECT_GRAPH_PIXEL(image, 151, 50, kGraphNavy) << width;
        EXPECT_GRAPH_PIXEL(image, 153, 50, kGraphNavy) << width;
    }
    info.highlight_width = 2;

    // Direction 1 mirrors the column; without the highlighter there is none.
    info.x_axis_info.direction = 1;
    image = Draw();
    EXPECT_GRAPH_PIXEL(image, 247, 50, kGraphHighlight);
    EXPECT_GRAPH_PIXEL(image, 151, 50, kGraphNavy);
    info.show_highlighter = false;
    image = Draw();
    EXPECT_GRAPH_PIXEL(image, 247, 50, kGraphNavy);
}

TEST_F(VirtualGraphTest, TransparentPrintingFillsItemAndPlotWhite) {
    GraphInfo& info = graph_.GetGraphInfo();
    info.graph_area_color = DashColor{0, 0, 128};
    wxImage image = Draw();
    EXPECT_GRAPH_PIXEL(image, 2, 398, kGraphBlack);
    EXPECT_GRAPH_PIXEL(image, 150, 50, kGraphNavy);
    image = Draw(true, true);
    EXPECT_GRAPH_PIXEL(image, 2, 398, kGraphWhite);
    EXPECT_GRAPH_PIXEL(image, 150, 50, kGraphWhite);
    EXPECT_GRAPH_PIXEL(image, 390, 398, kGraphWhite);
    // Printing without the option keeps the colours, and the screen has them back.
    image = Draw(true, false);
    EXPECT_GRAPH_PIXEL(image, 150, 50, kGraphNavy);
    image = Draw();
    EXPECT_GRAPH_PIXEL(image, 2, 398, kGraphBlack);
}

// The plot rectangle is filled one pixel wider and taller than P: with P at (80, 0, 240, 200)
// its fill covers columns 80 to 320 and rows 0 to 200.
TEST_F(VirtualGraphTest, ThePlotAreaCoversOnePixelPastP) {
    GraphInfo& info = graph_.GetGraphInfo();
    info.graph_area_color = DashColor{0, 0, 128};
    info.graph_area_percent_rect = DashRect{20, 0, 60, 50};
    info.vertical_grid_lines.count = 0;
    info.horizontal_grid_lines.count = 0;
    for (GraphParameterInfo& line : info.line2d_parameter_info) line.y_axis_info.active = false;
    ASSERT_EQ(GraphPlotRect(info), (DashRect{80, 0, 240, 200}));
    const wxImage image = Draw();
    EXPECT_GRAPH_PIXEL(image, 80, 100, kGraphNavy);
    EXPECT_GRAPH_PIXEL(image, 320, 100, kGraphNavy);
    EXPECT_GRAPH_PIXEL(image, 321, 100, kGraphBlack);
    EXPECT_GRAPH_PIXEL(image, 79, 100, kGraphBlack);
    EXPECT_GRAPH_PIXEL(image, 200, 200, kGraphNavy);
    EXPECT_GRAPH_PIXEL(image, 200, 201, kGraphBlack);
    // An outline of width 2 in white frames it.
    info.graph_area_outline_width = 2;
    graph_.SetDirty(true);
    const wxImage outlined = Draw();
    EXPECT_GRAPH_PIXEL(outlined, 200, 200, kGraphWhite);
    EXPECT_GRAPH_PIXEL(outlined, 200, 100, kGraphNavy);
}

// The labels of slot 0's axis are opaque here, so that their caches keep the text last drawn;
// the last label drawn is the top one, the range's maximum.
TEST_F(VirtualGraphTest, AValueOutsideTheRangeWidensItWithinTheSameDraw) {
    graph_.GetGraphInfo().text_areas[GraphYTickLabelsArea(0)].transparent_background = false;
    graph_.GetGraphInfo().show_highlighter = false;
    Line(0).active = true;
    Frames(20, 50, 0);
    Draw();
    EXPECT_EQ(LabelShown(GraphYTickLabelsArea(0)), "100");
    const wxBitmap before = graph_.GetStaticLayer();

    Frames(1, 123.4, 0);
    Draw();
    // One draw: the dynamic layer widened the range, the static layer was rebuilt with it.
    EXPECT_FALSE(graph_.IsDirty());
    EXPECT_FALSE(graph_.GetStaticLayer().IsSameAs(before));
    EXPECT_EQ(Line(0).y_axis_info.current_maximum, 130);
    EXPECT_EQ(LabelShown(GraphYTickLabelsArea(0)), "130");
    // The value plots on the widened range: 123.4 of 130 is row 399 - 379.
    const wxImage image = Draw();
    Save(image, "graph_widened_range.png");
    const int x = GraphPointX(graph_.GetGraphInfo(), GraphPlotRect(graph_.GetGraphInfo()),
                              GraphPointPercent(graph_.ReadWindow(), 20));
    EXPECT_EQ(x, 128);
    EXPECT_TRUE(GraphPixelIs(image, x, 20, kGraphRed, 60)) << GraphPixelText(image, x, 20);

    // A new log: back to 0..100 at the next draw.
    graph_.ResetData();
    log_.Clear();
    frames_ = 0;
    Frames(5, 40, 0);
    Draw();
    EXPECT_EQ(Line(0).y_axis_info.current_maximum, 100);
    EXPECT_EQ(LabelShown(GraphYTickLabelsArea(0)), "100");

    // Increment 0 moves the bound to the value; the axis labels it.
    Line(0).y_axis_info.auto_adjust_increment = 0;
    Frames(1, -7.5, 0);
    Draw();
    EXPECT_EQ(Line(0).y_axis_info.current_minimum, -7.5);
    // Auto adjust off: the range stays, the value is clipped away.
    Line(0).y_axis_info.auto_adjust_range = false;
    graph_.ResetData();
    Frames(1, 1e12, 0);
    Draw();
    EXPECT_EQ(Line(0).y_axis_info.current_maximum, 100);
}

TEST_F(VirtualGraphTest, AnEmptyLogDrawsNoPointsAndNoCurrentFrameLine) {
    GraphInfo& info = graph_.GetGraphInfo();
    info.graph_area_color = DashColor{0, 0, 128};
    Line(0).active = true;
    Line(0).show_marker = true;
    const wxImage image = Draw();
    Save(image, "graph_empty_log.png");
    // A point would sit at the axis start on the minimum's row.
    EXPECT_GRAPH_PIXEL(image, 81, 398, kGraphNavy);
    for (int x = 81; x < 318; x += 7) ASSERT_TRUE(GraphPixelIs(image, x, 50, kGraphNavy)) << x;
    // The range is the configured one.
    EXPECT_EQ(Line(0).y_axis_info.current_maximum, 100);
}

TEST_F(VirtualGraphTest, ZoomsFromAFileStillDraw) {
    Line(0).active = true;
    Line(0).show_marker = true;
    graph_.GetGraphInfo().x_axis_info.active = true;
    Frames(30, 50, 0);
    for (double zoom : {0.005, 0.0, -1.0, 1e300}) {
        SCOPED_TRACE(zoom);
        graph_.GetGraphInfo().zoom_factor = zoom;
        graph_.SetDirty(true);
        const wxImage image = Draw();
        // The points sit on row 199; below one frame the current frame alone at the start.
        EXPECT_GRAPH_PIXEL(image, 82, 199, kGraphRed);
    }
}

TEST_F(VirtualGraphTest, SetDirtyDiscardsTheTextAreaCaches) {
    // The value area, drawn over the cached static layer, is cached while it is opaque.
    DashboardTextArea& value = graph_.GetGraphInfo().text_areas[GraphValueArea(0)];
    value.transparent_background = false;
    Frames(1, 1234, 0);
    Draw();
    ASSERT_TRUE(value.cache.valid);
    EXPECT_EQ(std::string(value.cache.text.utf8_str()), "1234");
    graph_.SetDirty(false);
    EXPECT_FALSE(value.cache.valid);
    EXPECT_FALSE(graph_.IsDirty());
    // A move keeps the static layer, a new size marks it.
    Draw();
    graph_.SetRect(DashRect{10, 10, 400, 400});
    EXPECT_FALSE(graph_.IsDirty());
    EXPECT_EQ(graph_.GetGraphInfo().area, (DashRect{10, 10, 400, 400}));
    graph_.SetRect(DashRect{10, 10, 300, 400});
    EXPECT_TRUE(graph_.IsDirty());
    EXPECT_EQ(graph_.GetGraphInfo().area, (DashRect{10, 10, 300, 400}));
}

TEST_F(VirtualGraphTest, DescriptionAndParameterList) {
    EXPECT_EQ(graph_.GetDescription(), "100% (none)");
    EXPECT_TRUE(graph_.GetParameterList().empty());
    Line(0).active = true;
    Line(2).active = true;
    Line(2).parameter_index = 0;
    Line(5).active = true;
    Line(5).parameter_index = 9;  // outside the record: neither listed nor drawn
    graph_.GetGraphInfo().parameters[0].unique_id = "X.BOOST";
    const std::vector<wxString> list = graph_.GetParameterList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "X.BOOST");
    EXPECT_EQ(list[1], "X.BOOST");
    graph_.ZoomOut();
    graph_.ZoomOut();
    graph_.ZoomOut();
    EXPECT_EQ(graph_.GetDescription(), "130% X.BOOST, X.BOOST");
    EXPECT_TRUE(graph_.IsDirty());
    EXPECT_EQ(graph_.GetKind(), 2);
    // Drawing the slot whose index is outside the record does nothing.
    Frames(10, 50, 0);
    Draw();
}

// Through the registry: a box of kind 2 holds a graph, zooms it, copies take the whole record
// and a layout element carries graph_info beside the box's own rectangle.
TEST_F(VirtualGraphTest, RegisteredKindZoomsCopiesAndStoresGraphs) {
    ScopedDashboardItemKind guard(CountingDashboardItemKind(kDashKindGraph));
    RegisterGraphItemKind();
    const DashboardItemKind* kind = FindDashboardItemKind(2);
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->runSettings);
    EXPECT_EQ(kind->dialogTitle, "Graph Settings");
    EXPECT_EQ(kind->dialogId, 20000);
    EXPECT_EQ(kind->dialogSize, wxSize(400, 300));
    ASSERT_TRUE(kind->zoomIn);
    ASSERT_TRUE(kind->zoomOut);

    std::unique_ptr<DashboardItemInfo> made = kind->create();
    auto* copy = dynamic_cast<VirtualGraph*>(made.get());
    ASSERT_NE(copy, nullptr);
    Line(3).active = true;
    Line(3).parameter_index = 0;
    Draw();
    Line(3).y_axis_info.current_maximum = 777;
    kind->copy(*copy, graph_);
    EXPECT_TRUE(copy->GetGraphInfo().line2d_parameter_info[3].active);
    EXPECT_EQ(copy->GetGraphInfo().line2d_parameter_info[3].y_axis_info.current_maximum, 777);
    EXPECT_TRUE(copy->GetStaticLayer().IsSameAs(graph_.GetStaticLayer()));

    host_ = new DashboardHostFrame;
    ASSERT_TRUE(host_->ShowAndWait());
    DashboardBox* box = host_->AddBox(2, BoxRect{10, 10, 240, 200});
    auto* boxGraph = dynamic_cast<VirtualGraph*>(box->GetItemInfo());
    ASSERT_NE(boxGraph, nullptr);
    EXPECT_TRUE(box->CanZoom());
    for (int i = 0; i < 9; ++i) box->ZoomIn();
    EXPECT_NEAR(boxGraph->GetGraphInfo().zoom_factor, 0.1, 1e-9);
    box->ZoomIn();
    EXPECT_EQ(boxGraph->GetGraphInfo().zoom_factor, 0.05);
    box->ZoomOut();
    EXPECT_NEAR(boxGraph->GetGraphInfo().zoom_factor, 0.15, 1e-9);

    box->SetItemInfo(*copy);
    XmlElementHandle layout = XmlCreateElement("layout");
    box->WriteXml(layout);
    XmlElementHandle element = XmlFindChildElement(layout, "graph");
    ASSERT_NE(element, nullptr);
    EXPECT_NE(XmlFindChildElement(element, "rect_double"), nullptr);
    EXPECT_NE(XmlFindChildElement(element, "graph_info"), nullptr);
    DashboardBox* second = host_->AddBox(2, BoxRect{260, 10, 240, 200});
    ASSERT_TRUE(second->ReadXml(element));
    auto* read = dynamic_cast<VirtualGraph*>(second->GetItemInfo());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetGraphInfo().line2d_parameter_info[3].active);
    EXPECT_EQ(read->GetGraphInfo().line2d_parameter_info[3].y_axis_info.current_maximum, 0);
    EXPECT_EQ(std::string(second->GetCaption().utf8_str()), "100% SAE.RPM [Engine RPM]");
    XmlDeleteElement(layout);
}

}  // namespace
