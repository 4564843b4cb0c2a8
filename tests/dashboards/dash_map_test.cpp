// The map item on a dashboard box: its grid built from the item's bins with fixed row and
// column sizes, samples from a real current log file landing in their cell under the cursor,
// the cursor and selection across a shrinking rebuild, the window following the item's area,
// the preview's ramp, the layout element, and the grid drawn when printed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_map_info.h"
#include "dashboards/dash_map_window.h"
#include "dashboards/dashboard_box.h"
#include "engine/core/obdii_pid_info.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

namespace {

using logviewtest::Number;

std::string MapUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// A host frame with kind 4 registered as the program registers it, over a log whose frames
// hold engine speed and vehicle speed, and a configuration that describes both.
class DashMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // The guard comes before the registration below, and TearDown releases it last, after the
        // frame and its boxes are gone.
        kindGuard_ =
            std::make_unique<ScopedDashboardItemKind>(CountingDashboardItemKind(kDashKindMap));
        RegisterMapItemKind();
        LogFileApiClear();
        log_.SetStartTime(1700000000000ll);
        ObdiiPidInfo* table = new ObdiiPidInfo[2];
        table[0] = logviewtest::Describe("SAE.VSS", "Vehicle speed", 1, "mph", 1, "km/h", 0);
        table[1] = logviewtest::Describe("SAE.RPM", "Engine RPM", 0, "rpm", 0, "1/min", 0);
        configuration_.SetPidInfoTable(2, table);
        // The globals point at members of this fixture, so TearDown has to set both back to null
        // before the fixture is destroyed.
        SetCurrentLogFile(&log_);
        SetPidConfiguration(&configuration_);
        frame_ = new DashboardHostFrame(wxSize(760, 560));
        view_ = frame_->GetView();
        ASSERT_TRUE(frame_->ShowAndWait());
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp stopped early, so the frame may still be null.
        // Destroy only queues a top-level window for deletion; the drain after it lets the
        // deletion happen while the log and configuration are still installed.
        if (frame_ != nullptr) frame_->Destroy();
        guitest::DrainEvents();
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        LogFileApiClear();
        kindGuard_.reset();
    }
    // A frame of engine speed and vehicle speed (km/h) that becomes the current one.
    void Frame(double rpm, double kmh) {
        // Frames are 100 ms apart and the first falls on the log's start time, so the third is
        // stamped 200 ms after it.
        log_.BeginFrame(1700000000000ll + 100 * frames_++);
        log_.AddPidValue(Number("SAE.RPM", rpm, rpm));
        // The two numbers are the same speed in mph and km/h. For 17 km/h the first is about
        // 10.56, which would fall in row 2 (10 to 15) instead of row 3, so the cursor checks also
        // show that the km/h value picks the row.
        log_.AddPidValue(Number("SAE.VSS", kmh / 1.609344, kmh));
        log_.EndFrame();
        // UpdateData is called after this, so the newest frame has to be the current one by then.
        log_.SetCurrentFrameIndex(log_.GetFrameCount() - 1);
    }
    // A map box of engine speed over vehicle speed, recording engine speed.
    DashboardBox* AddMap(const BoxRect& rect) {
        DashboardBox* box = frame_->AddBox(kDashKindMap, rect);
        // This is a copy. The box's own item stays as it was until SetItemInfo hands the edited
        // copy over, which is the pattern the tests use for a change of settings.
        DashMapInfo edited = Map(box);
        edited.GetMap().column_pid = {"SAE.RPM", 0};
        edited.GetMap().row_pid = {"SAE.VSS", 0};
        edited.GetMap().cell_value_pid = {"SAE.RPM", 0};
        box->SetItemInfo(edited);
        return box;
    }
    // The box must hold a map item, because the cast result is dereferenced unchecked. Fetch the
    // item again after ReadXml, which replaces it along with its window.
    static DashMapInfo& Map(DashboardBox* box) {
        return *dynamic_cast<DashMapInfo*>(box->GetItemInfo());
    }
    static wxGrid* Grid(DashboardBox* box) { return Map(box).GetMapWindow()->GetGrid(); }
    // wxGrid draws its cells in a child window of its own, so a painted box does not yet mean
    // painted cells; both are waited for.
    bool Painted(DashboardBox* box) {
        return guitest::WaitUntilPainted(box) &&
               guitest::WaitUntilPainted(Grid(box)->GetGridWindow());
    }
    static wxColour Pixel(const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    std::unique_ptr<ScopedDashboardItemKind> kindGuard_;
    LogFile log_;
    PidConfiguration configuration_;
    // Counts the frames added so far and so sets the next frame's time stamp.
    int frames_ = 0;
    // A raw pointer, since wxWidgets deletes the frame after Destroy.
    DashboardHostFrame* frame_ = nullptr;
    DashboardHostView* view_ = nullptr;
    wxUIActionSimulator sim_;
};

// The default columns start at 400 rpm in steps of 400 and are labelled in thousands: column 9 is
// 400 + 9 × 400 = 4000, shown as 4.0. Rows start at 0 in steps of 5, so row 19 reads 95. The label
// column is as wide as a cell and the label row as high as one.
TEST_F(DashMapTest, TheDefaultGridHasFixedSizesAndTheBinLabels) {
    DashboardBox* box = AddMap({0, 0, 700, 500});
    ASSERT_TRUE(Painted(box));
    wxGrid* grid = Grid(box);
    ASSERT_EQ(20, grid->GetNumberRows());
    ASSERT_EQ(19, grid->GetNumberCols());
    EXPECT_EQ(25, grid->GetRowLabelSize());
    EXPECT_EQ(15, grid->GetColLabelSize());
    for (int k = 0; k < 19; ++k) EXPECT_EQ(25, grid->GetColSize(k)) << k;
    for (int r = 0; r < 20; ++r) EXPECT_EQ(15, grid->GetRowSize(r)) << r;
    EXPECT_EQ("0.4", MapUtf8(grid->GetColLabelValue(0)));
    EXPECT_EQ("4.0", MapUtf8(grid->GetColLabelValue(9)));
    EXPECT_EQ("7.6", MapUtf8(grid->GetColLabelValue(18)));
    EXPECT_EQ("0", MapUtf8(grid->GetRowLabelValue(0)));
    EXPECT_EQ("95", MapUtf8(grid->GetRowLabelValue(19)));
    EXPECT_FALSE(grid->CanDragRowSize(0));
    EXPECT_FALSE(grid->CanDragColSize(0));
    EXPECT_FALSE(grid->CanDragGridSize());
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_EQ(1, grid->GetCellHighlightPenWidth());
    EXPECT_EQ(1, grid->GetCellHighlightROPenWidth());
    int horizontal = 0, vertical = 0;
    grid->GetDefaultCellAlignment(&horizontal, &vertical);
    EXPECT_EQ(wxALIGN_RIGHT, horizontal);
    EXPECT_EQ(wxALIGN_CENTRE, vertical);
    EXPECT_EQ(*wxWHITE, grid->GetDefaultCellBackgroundColour());
    EXPECT_EQ("", MapUtf8(grid->GetCellValue(5, 5))) << "no samples, no text";
    // One label column plus 19 columns of 25 pixels, and one label row plus 20 rows of 15, each
    // with one pixel more: 501 by 316.
    EXPECT_EQ(wxSize(20 * 25 + 1, 21 * 15 + 1), Map(box).GetBestSize());

    // Other settings reach the grid.
    DashMapInfo edited = Map(box);
    DashMapRecord& map = edited.GetMap();
    // The span of 7600 rpm stays the same, so four columns widen each bin from 400 to 1900 rpm.
    map.column_count = 4;
    map.column_size = 40;
    map.row_count = 3;
    map.row_size = 22;
    map.cursor_size = 4;
    map.horizontal_alignment = 0;
    map.vertical_alignment = 0;
    map.empty_cell_color = {10, 20, 30};
    map.grid_text_color = {200, 0, 0};
    // The grid pointer fetched earlier is used again below: new settings resize the existing grid
    // and do not create another.
    box->SetItemInfo(edited);
    EXPECT_EQ(3, grid->GetNumberRows());
    EXPECT_EQ(4, grid->GetNumberCols());
    EXPECT_EQ(40, grid->GetRowLabelSize());
    EXPECT_EQ(22, grid->GetColLabelSize());
    EXPECT_EQ(40, grid->GetColSize(3));
    EXPECT_EQ(22, grid->GetRowSize(2));
    EXPECT_EQ(4, grid->GetCellHighlightPenWidth());
    grid->GetDefaultCellAlignment(&horizontal, &vertical);
    EXPECT_EQ(wxALIGN_LEFT, horizontal);
    EXPECT_EQ(wxALIGN_TOP, vertical);
    EXPECT_EQ(wxColour(10, 20, 30), grid->GetDefaultCellBackgroundColour());
    EXPECT_EQ(wxColour(200, 0, 0), grid->GetDefaultCellTextColour());
    EXPECT_EQ("2.3", MapUtf8(grid->GetColLabelValue(1))) << "(400 + 7600 / 4) / 1000";
}

TEST_F(DashMapTest, ASampleLandsInItsCellUnderTheCursor) {
    DashboardBox* box = AddMap({0, 0, 700, 500});
    ASSERT_TRUE(Painted(box));
    wxGrid* grid = Grid(box);
    // 3400 rpm lies in column 7 (3200 to 3600), 17 km/h in row 3 (15 to 20).
    Frame(3400, 17);
    box->UpdateData();
    EXPECT_EQ(3, grid->GetGridCursorRow());
    EXPECT_EQ(7, grid->GetGridCursorCol());
    EXPECT_EQ("3400.0", MapUtf8(grid->GetCellValue(3, 7)));
    EXPECT_EQ(*wxRED, grid->GetCellBackgroundColour(3, 7)) << "above the scale's maximum";
    EXPECT_EQ(1.0, Map(box).GetStatistics().Get(kMapSampleCount, Map(box).GetMap(), 3, 7));

    // A click moves the cursor until the next sample.
    const wxRect cell = grid->CellToRect(10, 2);
    sim_.MouseMove(grid->GetGridWindow()->ClientToScreen(
        wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2)));
    sim_.MouseClick();
    // The simulated click arrives through the event loop, so the cursor has to be waited for.
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return grid->GetGridCursorRow() == 10 && grid->GetGridCursorCol() == 2; },
        "the click to move the cursor"));
    // A double click opens no editor.
    sim_.MouseDblClick();
    // The events must be handled first, or the check for a missing editor would pass before the
    // double click had arrived.
    PumpWindowEvents(true);
    EXPECT_FALSE(grid->IsCellEditControlShown());
    // Falls in the same cell: (3500 - 400) / 400 = 7.75 gives column 7 and 19 / 5 = 3.8 gives row
    // 3. The cell then shows the mean, (3400 + 3500) / 2 = 3450.
    Frame(3500, 19);
    box->UpdateData();
    EXPECT_EQ(3, grid->GetGridCursorRow());
    EXPECT_EQ(7, grid->GetGridCursorCol());
    EXPECT_EQ("3450.0", MapUtf8(grid->GetCellValue(3, 7)));

    // Outside the bins nothing is recorded and the cursor stays.
    Frame(9000, 17);
    box->UpdateData();
    EXPECT_EQ(3, grid->GetGridCursorRow());
    EXPECT_EQ(7, grid->GetGridCursorCol());
    EXPECT_EQ(2.0, Map(box).GetStatistics().Get(kMapSampleCount, Map(box).GetMap(), 3, 7));

    ASSERT_TRUE(Painted(box));
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) + "/dash_map.png"));

    // The log changed: the statistics go.
    box->ResetData();
    EXPECT_EQ("", MapUtf8(grid->GetCellValue(3, 7)));
    EXPECT_EQ(*wxWHITE, grid->GetCellBackgroundColour(3, 7));
}

// The first block, rows and columns 2 to 4, lies inside the coming 10 by 10 grid, while the second
// block and the cursor lie wholly outside. The last argument of SelectBlock adds the second block
// to the first instead of replacing it.
TEST_F(DashMapTest, AShrinkingRebuildDropsACursorAndSelectionOutside) {
    DashboardBox* box = AddMap({0, 0, 700, 500});
    ASSERT_TRUE(Painted(box));
    wxGrid* grid = Grid(box);
    grid->SelectBlock(2, 2, 4, 4, false);
    grid->SelectBlock(15, 16, 17, 18, true);
    grid->SetGridCursor(15, 18);

    DashMapInfo edited = Map(box);
    edited.GetMap().column_count = 10;
    edited.GetMap().row_count = 10;
    box->SetItemInfo(edited);
    ASSERT_EQ(10, grid->GetNumberRows());
    ASSERT_EQ(10, grid->GetNumberCols());
    EXPECT_TRUE(grid->IsInSelection(2, 2));
    EXPECT_TRUE(grid->IsInSelection(4, 4));
    EXPECT_FALSE(grid->IsInSelection(5, 5));
    int blocks = 0;
    for (const wxGridBlockCoords& block : grid->GetSelectedBlocks())
        blocks += block.GetTopRow() >= 0 ? 1 : 0;
    EXPECT_EQ(1, blocks) << "the block outside went";
    // The bound also holds for -1, wxGrid's row for no cursor, so the test does not fix where a
    // dropped cursor ends up.
    EXPECT_LT(grid->GetGridCursorRow(), 10);
    EXPECT_FALSE(grid->GetGridCursorRow() == 15 && grid->GetGridCursorCol() == 18);

    // A cursor inside the smaller grid is kept.
    grid->SetGridCursor(6, 8);
    // The edited copy still has 10 rows from before, so this rebuild changes the column count
    // alone, from 10 to 12.
    edited.GetMap().column_count = 12;
    box->SetItemInfo(edited);
    EXPECT_EQ(6, grid->GetGridCursorRow());
    EXPECT_EQ(8, grid->GetGridCursorCol());
}

TEST_F(DashMapTest, APureMoveReachesTheWindowAtTheNextDraw) {
    DashboardBox* box = AddMap({0, 0, 500, 400});
    ASSERT_TRUE(Painted(box));
    DashMapInfo& map = Map(box);
    DashMapWindow* window = map.GetMapWindow();
    // Copied by value, because SetRect changes the item's own area and the checks below need the
    // old one.
    const DashRect area = map.GetMap().area;
    ASSERT_EQ(wxRect(area.x, area.y, area.width, area.height), window->GetRect());

    // Cleared first, so that the flag afterwards tells whether the move itself set it.
    map.SetDirty(false);
    map.SetRect({area.x + 20, area.y + 10, area.width, area.height});
    EXPECT_FALSE(map.IsDirty());
    EXPECT_EQ(area.x + 20, map.GetMap().area.x);
    EXPECT_EQ(wxRect(area.x, area.y, area.width, area.height), window->GetRect())
        << "not moved yet";
    // Just a target to draw on; its pixels are not examined. What counts is that drawing the
    // dynamic layer brings the window to the stored area.
    wxBitmap bitmap(600, 500, 24);
    {
        wxMemoryDC dc(bitmap);
        map.DrawDynamicLayer(dc);
    }
    EXPECT_EQ(wxRect(area.x + 20, area.y + 10, area.width, area.height), window->GetRect());

    // A new size moves and sizes the window at once and marks the item dirty.
    map.SetRect({5, 6, 300, 200});
    EXPECT_TRUE(map.IsDirty());
    EXPECT_EQ(wxRect(5, 6, 300, 200), window->GetRect());
}

TEST_F(DashMapTest, APreviewShowsTheRampInTheInnerCells) {
    // Set before the box is added, so the item is already in a preview when its grid is first
    // built. No frame is logged, so the values come from the ramp and not from samples.
    view_->preview = true;
    DashboardBox* box = frame_->AddBox(kDashKindMap, {0, 0, 700, 500});
    wxGrid* grid = Grid(box);
    ASSERT_EQ(20, grid->GetNumberRows());
    for (int r = 0; r < 20; ++r) {
        for (int k = 0; k < 19; ++k) {
            // Leaves out the outermost rows and columns: 18 × 17 = 306 of the 380 cells carry a
            // value. Comparing two booleans checks the filled and the empty cells alike.
            const bool inner = r >= 1 && r <= 18 && k >= 1 && k <= 17;
            EXPECT_EQ(inner, !grid->GetCellValue(r, k).empty()) << r << "," << k;
        }
    }
    // 0 + i / 380 × 40 for cell i = r × 19 + k.
    EXPECT_EQ("2.1", MapUtf8(grid->GetCellValue(1, 1)));
    EXPECT_EQ("37.8", MapUtf8(grid->GetCellValue(18, 17)));
    // Green at the low end of the ramp, near red at its high end, white around it.
    const wxColour low = grid->GetCellBackgroundColour(1, 1);
    EXPECT_EQ(255, low.Green());
    EXPECT_LT(low.Red(), 60);
    const wxColour high = grid->GetCellBackgroundColour(18, 17);
    EXPECT_EQ(255, high.Red());
    EXPECT_LT(high.Green(), 40);
    EXPECT_EQ(*wxWHITE, grid->GetCellBackgroundColour(0, 3)) << "outer rows stay empty";
    EXPECT_EQ(*wxWHITE, grid->GetCellBackgroundColour(7, 18)) << "outer columns stay empty";
    ASSERT_TRUE(Painted(box));
    EXPECT_TRUE(
        SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) + "/dash_map_preview.png"));
}

TEST_F(DashMapTest, DescriptionAndParameters) {
    DashboardBox* box = frame_->AddBox(kDashKindMap, {0, 0, 300, 200});
    EXPECT_EQ("(none) x (none) x (none) [(none) x (none) x (none)]", MapUtf8(box->GetCaption()));
    DashMapInfo edited = Map(box);
    edited.GetMap().column_pid = {"SAE.RPM", 0};
    edited.GetMap().row_pid = {"A.B", 0};
    edited.GetMap().cell_value_pid = {"SAE.VSS", 1};
    box->SetItemInfo(edited);
    // The caption goes value, column, row, first as identifiers and then as names in brackets. A.B
    // is not in the configuration, so its name is left empty, whereas an unset parameter reads
    // (none).
    EXPECT_EQ("SAE.VSS x SAE.RPM x A.B [Vehicle speed x Engine RPM x ]",
              MapUtf8(box->GetCaption()));
    // The parameter list has another order than the caption: column, row, value.
    EXPECT_EQ((std::vector<wxString>{"SAE.RPM", "A.B", "SAE.VSS"}), Map(box).GetParameterList());
}

TEST_F(DashMapTest, TheLayoutElementRoundTripsAndKeepsOneWindow) {
    DashboardBox* box = AddMap({0, 0, 400, 300});
    DashMapInfo edited = Map(box);
    edited.GetMap().column_count = 7;
    edited.GetMap().row_label_format_string = "%.2f";
    box->SetItemInfo(edited);
    XmlDocumentHandle document = XmlNewDocument();
    XmlElementHandle root = XmlCreateRootElement(document, "layout");
    box->WriteXml(root);
    XmlElementHandle element = XmlGetChildElement(root, 0);
    ASSERT_NE(nullptr, XmlFindChildElement(element, "map_info"));

    // This box starts with a default map and a window of its own, so reading the element has
    // something to replace.
    DashboardBox* other = frame_->AddBox(kDashKindMap, {0, 0, 400, 300});
    ASSERT_TRUE(other->ReadXml(element));
    // The element belongs to the document and goes with it, so the checks below see what the item
    // took over while reading.
    XmlDeleteDocument(document);
    int windows = 0;
    for (wxWindow* child : other->GetChildren())
        windows += dynamic_cast<DashMapWindow*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(1, windows) << "the replaced item's window went with it";
    EXPECT_EQ(other, Map(other).GetMapWindow()->GetParent());
    EXPECT_EQ(7, Grid(other)->GetNumberCols());
    // Row 1 starts at 5, and the format string from the layout turns that into 5.00; a default
    // label has no decimals.
    EXPECT_EQ("5.00", MapUtf8(Grid(other)->GetRowLabelValue(1)));
    // Engine speed serves as both column and cell value and is listed twice: duplicates are kept.
    EXPECT_EQ((std::vector<wxString>{"SAE.RPM", "SAE.VSS", "SAE.RPM"}),
              Map(other).GetParameterList());
}

TEST_F(DashMapTest, APrintedMapDrawsItsLabelsAndCells) {
    DashboardBox* box = AddMap({0, 0, 600, 420});
    Frame(3400, 17);
    box->UpdateData();
    ASSERT_TRUE(Painted(box));
    const wxSize client = box->GetClientSize();
    wxBitmap page(client.x, client.y, 24);
    {
        // The block ends the DC's life, which releases the bitmap; it must not be selected into a
        // DC while it is saved and converted below.
        wxMemoryDC dc(page);
        // A blue page makes the white checks meaningful: a white pixel must have been drawn by the
        // map and cannot be left over from the background.
        dc.SetBackground(*wxBLUE_BRUSH);
        dc.Clear();
        box->DrawContent(dc, wxRect(0, 0, client.x, client.y), true, true, true);
    }
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/dash_map_printed.png";
    ASSERT_TRUE(page.SaveFile(path, wxBITMAP_TYPE_PNG));
    const wxImage image = page.ConvertToImage();
    wxGrid* grid = Grid(box);
    const wxColour labels = grid->GetLabelBackgroundColour();
    // The column-label row and the row-label column in the label colour, with text in both.
    int labelInk = 0, rowLabelInk = 0, labelPixels = 0;
    // Runs along the middle of the 15 pixel label row, from the end of the 25 pixel label column
    // across all 19 columns. The loop over y does the same down the label column for the 20 rows.
    for (int x = 25; x < 25 * 20; ++x) {
        const wxColour c = Pixel(image, x, 7);
        labelPixels += c == labels ? 1 : 0;
        labelInk += c.Red() < 100 ? 1 : 0;
    }
    for (int y = 15; y < 15 * 21; ++y) rowLabelInk += Pixel(image, 12, y).Red() < 100 ? 1 : 0;
    EXPECT_GT(labelPixels, 100);
    EXPECT_GT(labelInk, 10);
    EXPECT_GT(rowLabelInk, 10);
    // The sampled cell in red, an empty cell white, and beyond the grid the empty colour too.
    const wxRect cell = grid->CellToRect(3, 7);
    // Cell rectangles do not include the labels, so 25 and 15 are added. Cell (3, 7) starts at
    // (175, 45), which puts the sampled pixel at (202, 61).
    EXPECT_EQ(*wxRED, Pixel(image, 25 + cell.x + 2, 15 + cell.y + 1));
    // The middle of row 10, column 12, which has no sample: pixel (337, 172).
    EXPECT_EQ(*wxWHITE, Pixel(image, 25 + 25 * 12 + 12, 15 + 15 * 10 + 7));
    EXPECT_EQ(*wxWHITE, Pixel(image, client.x - 10, client.y - 10));
    box->Refresh();
    ASSERT_TRUE(Painted(box));
    // Printing and the repaint after it must leave the live window on the item's area.
    const DashRect& area = Map(box).GetMap().area;
    EXPECT_EQ(wxRect(area.x, area.y, area.width, area.height), Map(box).GetMapWindow()->GetRect());
}

// A painted map leaves its box at rest: the window is only moved when the area changed.
TEST_F(DashMapTest, APaintedMapLeavesItsBoxAtRest) {
    DashboardBox* box = AddMap({10, 10, 400, 300});
    ASSERT_TRUE(Painted(box));
    // Shared with the handler, which stays bound until the frame goes in TearDown, after this
    // function's locals have ended. The tick counter can be captured by reference because the
    // timer is destroyed before it.
    auto paints = std::make_shared<int>(0);
    box->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
        ++*paints;
        // Lets the box's own paint handler run as well; otherwise this one would replace the
        // painting it is meant to count.
        event.Skip();
    });
    int ticks = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    ticker.Start(20);
    // Fifteen ticks of 20 ms keep the event loop running for about 300 ms, time enough for a box
    // that keeps asking for repaints to show up in the count. One late paint is tolerated.
    ASSERT_TRUE(guitest::WaitFor([&] { return ticks >= 15; }, "15 ticks"));
    ticker.Stop();
    EXPECT_LE(*paints, 1);
}

}  // namespace
