// The table item on a dashboard box: its grid rebuilt from the item and its value cells
// rewritten from a real current log file, the selection kept across a rebuild, clicks that
// raise the box and edit nothing, the layout element, and the grid drawn when printed.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_table_info.h"
#include "dashboards/dash_table_window.h"
#include "dashboards/dashboard_box.h"
#include "engine/core/obdii_pid_info.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

namespace {

using logviewtest::Number;

std::string TableUtf8(const wxString& text) { return std::string(text.utf8_str()); }

DashboardParameter TableTestParameter(const char* id, int32_t unitSystem = 0) {
    DashboardParameter parameter;
    parameter.unique_id = id;
    parameter.unit_system = unitSystem;
    return parameter;
}

// The toolkit's stacking order lives in GDK, whose headers the tests do not have: the three
// calls are looked up in the loaded libraries.
struct TableGList {
    void* data;
    TableGList* next;
    TableGList* prev;
};

template <typename Function>
Function TableGdkCall(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

// The position of the window among its parent's GDK windows: 0 is the topmost.
int TableStackPosition(wxWindow* window) {
    static const auto windowOf = TableGdkCall<void* (*)(void*)>("gtk_widget_get_window");
    static const auto parentOf = TableGdkCall<void* (*)(void*)>("gdk_window_get_parent");
    static const auto childrenOf = TableGdkCall<TableGList* (*)(void*)>("gdk_window_peek_children");
    if (windowOf == nullptr || parentOf == nullptr || childrenOf == nullptr) return -1;
    void* own = windowOf(window->GetHandle());
    int position = 0;
    for (TableGList* child = childrenOf(parentOf(own)); child != nullptr; child = child->next) {
        if (child->data == own) return position;
        ++position;
    }
    return -1;
}

// A host frame with kind 3 registered as the program registers it, over a log of two frames
// and a configuration that describes speed in English and engine speed in metric units.
class DashTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        kindGuard_ =
            std::make_unique<ScopedDashboardItemKind>(CountingDashboardItemKind(kDashKindTable));
        RegisterTableItemKind();
        LogFileApiClear();
        log_.SetStartTime(1700000000000ll);
        ObdiiPidInfo* table = new ObdiiPidInfo[2];
        table[0] = logviewtest::Describe("SAE.VSS", "Vehicle speed", 1, "mph", 1, "km/h", 0);
        table[1] = logviewtest::Describe("SAE.RPM", "Engine RPM", 0, "rpm", 0, "1/min", 0);
        configuration_.SetPidInfoTable(2, table);
        SetCurrentLogFile(&log_);
        SetPidConfiguration(&configuration_);
        Frame(30, 1000);
        Frame(62.14, 2500);
        frame_ = new DashboardHostFrame(wxSize(700, 500));
        view_ = frame_->GetView();
        ASSERT_TRUE(frame_->ShowAndWait());
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        guitest::DrainEvents();
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        LogFileApiClear();
        kindGuard_.reset();
    }
    void Frame(double mph, double rpm) {
        log_.BeginFrame(1700000000000ll + 100 * frames_++);
        log_.AddPidValue(Number("SAE.VSS", mph, mph * 1.609344));
        log_.AddPidValue(Number("SAE.RPM", rpm, rpm));
        log_.EndFrame();
    }
    DashboardBox* AddTable(const BoxRect& rect, const DashboardParameterArray& parameters) {
        DashboardBox* box = frame_->AddBox(kDashKindTable, rect);
        DashTableInfo edited = Table(box);
        edited.GetTable().parameters = parameters;
        box->SetItemInfo(edited);
        return box;
    }
    static DashTableInfo& Table(DashboardBox* box) {
        return *dynamic_cast<DashTableInfo*>(box->GetItemInfo());
    }
    static wxGrid* Grid(DashboardBox* box) { return Table(box).GetTableWindow()->GetGrid(); }
    static std::vector<std::string> Row(wxGrid* grid, int row) {
        std::vector<std::string> texts;
        for (int column = 0; column < grid->GetNumberCols(); ++column)
            texts.push_back(TableUtf8(grid->GetCellValue(row, column)));
        return texts;
    }
    static std::vector<std::string> Labels(wxGrid* grid) {
        std::vector<std::string> labels;
        for (int column = 0; column < grid->GetNumberCols(); ++column)
            labels.push_back(TableUtf8(grid->GetColLabelValue(column)));
        return labels;
    }
    // The box's paint has run and the grid painted after it.
    bool Painted(DashboardBox* box) {
        return guitest::WaitUntilPainted(box) &&
               guitest::WaitUntilPainted(Table(box).GetTableWindow()->GetGrid()->GetGridWindow());
    }

    std::unique_ptr<ScopedDashboardItemKind> kindGuard_;
    LogFile log_;
    PidConfiguration configuration_;
    int frames_ = 0;
    DashboardHostFrame* frame_ = nullptr;
    DashboardHostView* view_ = nullptr;
    wxUIActionSimulator sim_;
};

TEST_F(DashTableTest, AnEmptyTableShowsOnlyItsLabels) {
    DashboardBox* box = frame_->AddBox(kDashKindTable, {10, 10, 400, 200});
    ASSERT_TRUE(Painted(box));
    wxGrid* grid = Grid(box);
    EXPECT_EQ(0, grid->GetNumberRows());
    EXPECT_EQ((std::vector<std::string>{"PID", "Name", "Value", "Units", "Min", "Avg", "Max"}),
              Labels(grid));
    EXPECT_EQ(0, grid->GetRowLabelSize());
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_EQ("(none)", TableUtf8(box->GetCaption()));
    // The window lies on the item's rectangle inside the box.
    const DashRect& rect = Table(box).GetRect();
    EXPECT_EQ(wxRect(rect.x, rect.y, rect.width, rect.height),
              Table(box).GetTableWindow()->GetRect());
    EXPECT_EQ(Table(box).GetTable().area, rect);
}

TEST_F(DashTableTest, RowsShowThePidsUnitsAndTheValuesFollowTheFrames) {
    DashboardBox* box = AddTable({10, 10, 600, 200}, {TableTestParameter("SAE.VSS", 0),
                                                      TableTestParameter("SAE.RPM", 1),
                                                      TableTestParameter("X.BOOST", 0)});
    ASSERT_TRUE(Painted(box));
    wxGrid* grid = Grid(box);
    ASSERT_EQ(3, grid->GetNumberRows());
    // Saved metric, configured English: English; saved English, configured metric: metric.
    EXPECT_EQ((std::vector<std::string>{"SAE.VSS", "Vehicle speed", "62.1", "mph", "30.0", "46.1",
                                        "62.1"}),
              Row(grid, 0));
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM", "Engine RPM", "2500", "1/min", "1000", "1750",
                                        "2500"}),
              Row(grid, 1));
    EXPECT_EQ((std::vector<std::string>{"X.BOOST", "", "", "", "-", "-", "-"}), Row(grid, 2));
    EXPECT_EQ("SAE.VSS [Vehicle speed], SAE.RPM [Engine RPM], X.BOOST",
              TableUtf8(box->GetCaption()));

    // Value hidden: the statistics still follow the next frame.
    DashTableInfo edited = Table(box);
    edited.GetTable().columns[kTableColumnValue].show_column = 0;
    box->SetItemInfo(edited);
    EXPECT_EQ((std::vector<std::string>{"PID", "Name", "Units", "Min", "Avg", "Max"}),
              Labels(grid));
    Frame(90, 500);
    box->UpdateData();
    EXPECT_EQ((std::vector<std::string>{"SAE.VSS", "Vehicle speed", "mph", "30.0", "60.7", "90.0"}),
              Row(grid, 0));
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM", "Engine RPM", "1/min", "500", "1333", "2500"}),
              Row(grid, 1));
}

TEST_F(DashTableTest, ColumnWidthsFollowTheWindowWidthWithPixelsMixedIn) {
    DashboardBox* box = frame_->AddBox(kDashKindTable, {0, 0, 500, 300});
    DashTableInfo edited = Table(box);
    edited.GetTable().columns[1].column_width_type = 1;  // Name 30 pixels
    edited.GetTable().columns[6].column_alignment = 1;
    box->SetItemInfo(edited);
    ASSERT_TRUE(Painted(box));
    DashTableInfo& table = Table(box);
    table.SetDirty(false);
    table.SetRect({4, 6, 333, 120});
    EXPECT_TRUE(table.IsDirty());
    wxGrid* grid = Grid(box);
    EXPECT_EQ(wxRect(4, 6, 333, 120), table.GetTableWindow()->GetRect());
    const int widths[] = {49, 30, 33, 49, 33, 33, 33};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(widths[column], grid->GetColSize(column)) << column;

    // The same rectangle again: no new size, yet the grid is built again from the item.
    table.SetDirty(false);
    table.GetTable().parameters.push_back(TableTestParameter("SAE.RPM"));
    table.SetRect({4, 6, 333, 120});
    EXPECT_FALSE(table.IsDirty());
    ASSERT_EQ(1, grid->GetNumberRows());
    const int alignments[] = {wxALIGN_LEFT,  wxALIGN_LEFT,  wxALIGN_RIGHT, wxALIGN_LEFT,
                              wxALIGN_RIGHT, wxALIGN_RIGHT, wxALIGN_CENTRE};
    for (int column = 0; column < 7; ++column) {
        int horizontal = 0, vertical = 0;
        grid->GetCellAlignment(0, column, &horizontal, &vertical);
        EXPECT_EQ(alignments[column], horizontal) << column;
        EXPECT_EQ(wxALIGN_CENTRE, vertical) << column;
    }
    EXPECT_EQ(333 / 2, table.GetBestSize().GetWidth());
    EXPECT_EQ(2 * grid->GetColLabelSize() + 1, table.GetBestSize().GetHeight());
}

TEST_F(DashTableTest, ARebuildKeepsTheSelectionThatStillFits) {
    DashboardParameterArray six;
    for (int i = 0; i < 6; ++i) six.push_back(TableTestParameter("SAE.RPM"));
    DashboardBox* box = AddTable({10, 10, 500, 300}, six);
    ASSERT_TRUE(Painted(box));
    wxGrid* grid = Grid(box);
    ASSERT_EQ(6, grid->GetNumberRows());
    grid->SelectBlock(0, 1, 2, 1, false);  // rows 1 to 3 of column 2
    grid->SelectBlock(4, 3, 4, 3, true);   // row 5
    grid->SetGridCursor(2, 2);

    DashTableInfo edited = Table(box);
    edited.GetTable().parameters.resize(3);
    box->SetItemInfo(edited);
    ASSERT_EQ(3, grid->GetNumberRows());
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(grid->IsInSelection(row, 1)) << row;
    EXPECT_FALSE(grid->IsInSelection(0, 3));
    int blocks = 0;
    for (const wxGridBlockCoords& block : grid->GetSelectedBlocks())
        blocks += block.GetTopRow() >= 0;
    EXPECT_EQ(1, blocks);
    EXPECT_EQ(2, grid->GetGridCursorRow());
    EXPECT_EQ(2, grid->GetGridCursorCol());

    // A cursor that no longer fits stays where the grid puts it.
    edited.GetTable().parameters.resize(1);
    box->SetItemInfo(edited);
    EXPECT_EQ(1, grid->GetNumberRows());
    EXPECT_TRUE(grid->IsInSelection(0, 1));
    EXPECT_LT(grid->GetGridCursorRow(), 1);
}

TEST_F(DashTableTest, ClicksRaiseTheBoxAndOpenNoEditor) {
    DashboardBox* table = AddTable({10, 10, 400, 200}, {TableTestParameter("SAE.VSS")});
    // A later box covers the table's right half.
    DashboardBox* cover = frame_->AddBox(kDashKindTable, {210, 10, 300, 200});
    ASSERT_TRUE(Painted(table));
    ASSERT_TRUE(Painted(cover));
    cover->Raise();
    ASSERT_LT(TableStackPosition(cover), TableStackPosition(table));

    wxGrid* grid = Grid(table);
    const wxRect cell = grid->CellToRect(0, 0);
    const wxPoint at =
        grid->GetGridWindow()->ClientToScreen(wxPoint(cell.x + 5, cell.y + cell.height / 2));
    sim_.MouseMove(at);
    sim_.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(
        guitest::WaitFor([&] { return TableStackPosition(table) < TableStackPosition(cover); },
                         "the right click to raise the table's box"));

    cover->Raise();
    ASSERT_LT(TableStackPosition(cover), TableStackPosition(table));
    sim_.MouseMove(at);
    sim_.MouseDblClick();
    ASSERT_TRUE(
        guitest::WaitFor([&] { return TableStackPosition(table) < TableStackPosition(cover); },
                         "the double click to raise the table's box"));
    PumpWindowEvents(true);
    EXPECT_FALSE(grid->IsCellEditControlShown());
    EXPECT_EQ("SAE.VSS", TableUtf8(grid->GetCellValue(0, 0)));
}

TEST_F(DashTableTest, TheLayoutElementRoundTripsAndKeepsOneWindow) {
    DashboardBox* box =
        AddTable({0, 0, 300, 200}, {TableTestParameter("SAE.VSS", 1), TableTestParameter("A.B")});
    DashTableInfo edited = Table(box);
    edited.GetTable().columns[0].show_column = 0;
    box->SetItemInfo(edited);
    XmlDocumentHandle document = XmlNewDocument();
    XmlElementHandle root = XmlCreateRootElement(document, "layout");
    box->WriteXml(root);
    XmlElementHandle element = XmlGetChildElement(root, 0);
    ASSERT_NE(nullptr, XmlFindChildElement(element, "table_info"));

    DashboardBox* other = frame_->AddBox(kDashKindTable, {0, 0, 300, 200});
    ASSERT_TRUE(other->ReadXml(element));
    XmlDeleteDocument(document);
    // The replaced item's window went with it.
    int windows = 0;
    for (wxWindow* child : other->GetChildren())
        windows += dynamic_cast<DashTableWindow*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(1, windows);
    EXPECT_EQ(Table(other).GetTableWindow()->GetParent(), other);
    wxGrid* grid = Grid(other);
    EXPECT_EQ(2, grid->GetNumberRows());
    EXPECT_EQ(6, grid->GetNumberCols());
    EXPECT_EQ((std::vector<wxString>{"SAE.VSS", "A.B"}), Table(other).GetParameterList());
    EXPECT_EQ(1, Table(other).GetTable().parameters[0].unit_system);
}

TEST_F(DashTableTest, APrintedTableDrawsItsGrid) {
    DashboardBox* box =
        AddTable({0, 0, 420, 160}, {TableTestParameter("SAE.VSS"), TableTestParameter("SAE.RPM")});
    ASSERT_TRUE(Painted(box));
    const wxSize client = box->GetClientSize();
    wxBitmap page(client.x, client.y, 24);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        box->DrawContent(dc, wxRect(0, 0, client.x, client.y), true, true, true);
    }
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/dash_table_printed.png";
    ASSERT_TRUE(page.SaveFile(path, wxBITMAP_TYPE_PNG));
    const wxImage image = page.ConvertToImage();
    wxGrid* grid = Grid(box);
    const wxColour labels = grid->GetLabelBackgroundColour();
    const wxColour cells = grid->GetDefaultCellBackgroundColour();
    // The label row in the label colour, text inside it and in the first row's cells; past the
    // grid's columns the cell background.
    const int labelRow = grid->GetColLabelSize() / 2;
    int labelPixels = 0, labelInk = 0, cellInk = 0;
    const int firstRow = grid->GetColLabelSize() + grid->GetRowSize(0) / 2;
    for (int x = 0; x < grid->GetColSize(0) + grid->GetColSize(1); ++x) {
        const wxColour label(image.GetRed(x, labelRow), image.GetGreen(x, labelRow),
                             image.GetBlue(x, labelRow));
        labelPixels += label == labels ? 1 : 0;
        labelInk += label.Red() < 100 ? 1 : 0;
        cellInk += image.GetRed(x, firstRow) < 100 ? 1 : 0;
    }
    EXPECT_GT(labelPixels, 20);
    EXPECT_GT(labelInk, 3);
    EXPECT_GT(cellInk, 3);
    const int below = grid->GetColLabelSize() + 2 * grid->GetRowSize(0) + 20;
    ASSERT_LT(below, client.y);
    EXPECT_EQ(cells,
              wxColour(image.GetRed(client.x / 2, below), image.GetGreen(client.x / 2, below),
                       image.GetBlue(client.x / 2, below)));
    // The next paint puts the window back on the item's area.
    box->Refresh();
    ASSERT_TRUE(Painted(box));
    const DashRect& area = Table(box).GetTable().area;
    EXPECT_EQ(wxRect(area.x, area.y, area.width, area.height),
              Table(box).GetTableWindow()->GetRect());
}

// The box's paint puts the table on its rectangle and builds it again; a grid that is already
// built for it must not make the box paint once more, or the two paint each other for ever.
TEST_F(DashTableTest, APaintedTableLeavesItsBoxAtRest) {
    DashboardBox* box = AddTable({10, 10, 400, 200}, {TableTestParameter("SAE.VSS")});
    ASSERT_TRUE(Painted(box));
    // Held by the handler, which the box keeps until the frame goes.
    auto paints = std::make_shared<int>(0);
    int ticks = 0;
    box->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
        ++*paints;
        event.Skip();
    });
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    ticker.Start(20);
    // Many frame-clock cycles pass while the ticks arrive.
    ASSERT_TRUE(guitest::WaitFor([&] { return ticks >= 15; }, "15 ticks"));
    ticker.Stop();
    EXPECT_LE(*paints, 1);

    // A new size is built once, then the box is at rest again.
    box->SetPixelRect({10, 10, 420, 260}, true, true);
    ASSERT_TRUE(Painted(box));
    const int built = *paints;
    ticks = 0;
    ticker.Start(20);
    ASSERT_TRUE(guitest::WaitFor([&] { return ticks >= 15; }, "15 more ticks"));
    ticker.Stop();
    EXPECT_LE(*paints, built + 1);
}

}  // namespace
