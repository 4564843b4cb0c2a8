// The tire management tab and its car picture panel under the display, given scan results
// as the worker sends them: the grid, the tire boxes, the colours, the Refresh command behind
// the connection check, and screenshots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "diagnostics/tire_management_frame.h"
#include "diagnostics/tire_pressure_display_panel.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/diagnostics/diagnostic_tabs_fixture.h"

namespace {

using diagtest::TakeQueuedCommands;

// One id of a made-up result. With read false the rest is ignored; a non-empty text makes a text
// value and hides number; otherwise number is used, so {"TIRE_PRES_LR", true, 16} is a pressure of
// 16.
struct Item {
    Item(std::string i, bool r, double n = 0, std::string t = std::string())
        : id(std::move(i)), read(r), number(n), text(std::move(t)) {}
    std::string id;
    bool read;
    double number;
    std::string text;
};

// A result as the worker builds it: one value per id, empty after a failure.
PidScanResultEvent Result(const std::vector<Item>& items) {
    // The three arrays run in parallel: entry i of each belongs to the same id, so every pass of
    // the loop must add to all three.
    PidValueArray values;
    wxArrayString ids;
    CharArray flags;
    for (const Item& item : items) {
        // A failed item leaves this as constructed, but it is still added below; leaving it out
        // would shift the values of all later ids.
        ObdiiPidValue value;
        if (item.read && !item.text.empty()) {
            value.PidValueType = ObdiiPidValue::kTypeText;
            value.EnglishValueString = item.text.c_str();
            value.MetricValueString = item.text.c_str();
        } else if (item.read) {
            value.PidValueType = ObdiiPidValue::kTypeNumber;
            value.EnglishValue = item.number;
            // Fills the metric field as well, 32 becoming about 220.63; the tests here compare the
            // psi texts only.
            value.MetricValue = item.number * 6.894757;
        }
        values.Add(value, 1);
        ids.Add(item.id);
        flags.Add(item.read ? 1 : 0);
    }
    return PidScanResultEvent(values, ids, flags);
}

// Gives a colour as text such as "255,127,0", so that a mismatch prints readably. Alpha is left
// out of the comparison.
std::string Rgba(const RgbaColor& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// Runs the tab without a worker: Deliver plays the worker's reply, and commands the tab sends are
// picked up with TakeQueuedCommands.
class TireManagementTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        host_ = new diagtest::TabsHostFrame;
        host_->Show();
        // Drops commands left by earlier tests, since the Refresh test expects an empty queue at
        // first and then exactly one command.
        TakeQueuedCommands();
        tab_ = new TireManagementFrame(host_, 18500, "Tire Management", wxDefaultPosition,
                                       wxSize(400, 300));
        PumpWindowEvents();
    }
    void TearDown() override {
        TakeQueuedCommands();
        // Takes tab_ with it, as its child. It is null if SetUp ended early.
        if (host_ != nullptr) host_->Destroy();
        PumpWindowEvents(true);
    }
    // Handles the click before returning, so callers can look at the connection checks and the
    // command queue straight away.
    static void Click(wxWindow* tab, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(tab->FindWindow(id));
        tab->GetEventHandler()->ProcessEvent(click);
    }
    // The result reaches the tab as the worker's reply does: queued, then handled.
    void Deliver(const PidScanResultEvent& result) {
        // AddPendingEvent queues a clone, so a temporary result may be passed; the tab sees it
        // only during the pump that follows.
        tab_->GetEventHandler()->AddPendingEvent(result);
        PumpWindowEvents();
    }
    // Cells come in row order: right front, left front, left rear, right rear, spare. Colours
    // below uses another order, so expected lists cannot be shared between the two.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> cells;
        for (int row = 0; row < tab_->GetGrid()->GetNumberRows(); ++row) {
            cells.push_back(tab_->GetGrid()->GetCellValue(row, column).utf8_string());
        }
        return cells;
    }
    std::string Pressure(TirePosition tire) {
        return tab_->GetPressureText(tire)->GetLabel().utf8_string();
    }
    std::string Id(TirePosition tire) { return tab_->GetIdText(tire)->GetLabel().utf8_string(); }
    // Colours in the order left front, right front, left rear, right rear.
    std::vector<std::string> Colours() {
        TirePressureDisplayPanel* panel = tab_->GetDisplayPanel();
        return {Rgba(panel->leftFrontColor), Rgba(panel->rightFrontColor),
                Rgba(panel->leftRearColor), Rgba(panel->rightRearColor)};
    }

    diagtest::TabsHostFrame* host_ = nullptr;
    TireManagementFrame* tab_ = nullptr;
};

// Written in the form Rgba produces, which they are compared with.
const std::string kGrey = "192,192,192";
const std::string kGreen = "0,255,0";

TEST_F(TireManagementTabTest, ANewTabShowsNotAvailableAndAGreyCar) {
    wxGrid* grid = tab_->GetGrid();
    // Fatal, because the checks below address cells and columns by fixed index.
    ASSERT_EQ(5, grid->GetNumberRows());
    ASSERT_EQ(6, grid->GetNumberCols());
    const std::vector<std::string> titles = {"Location",     "Pressure",  "Temperature",
                                             "Battery Life", "ID Number", "Tire Size"};
    for (int column = 0; column < 6; ++column) {
        EXPECT_EQ(titles[column], grid->GetColLabelValue(column).utf8_string());
        EXPECT_EQ(column == 0 ? 130 : 90, grid->GetColSize(column));
        int horizontal = 0, vertical = 0;
        // Alignment is sampled in row 0 only.
        grid->GetCellAlignment(0, column, &horizontal, &vertical);
        EXPECT_EQ(column == 0 ? wxALIGN_LEFT : wxALIGN_RIGHT, horizontal) << column;
        EXPECT_EQ(wxALIGN_CENTRE, vertical) << column;
    }
    EXPECT_EQ(0, grid->GetRowLabelSize());
    EXPECT_FALSE(grid->IsEditable());
    EXPECT_FALSE(grid->CanDragRowSize(0));
    EXPECT_EQ(
        (std::vector<std::string>{"Right Front", "Left Front", "Left Rear", "Right Rear", "Spare"}),
        Column(0));
    EXPECT_EQ(std::vector<std::string>(5, "N/A"), Column(1));
    EXPECT_EQ(std::vector<std::string>(5, "N/A"), Column(4));
    // Temperature, battery life and tire size start blank, unlike pressure and ID number, which
    // start as N/A.
    for (int column : {2, 3, 5}) EXPECT_EQ(std::vector<std::string>(5, ""), Column(column));
    for (TirePosition tire : {kTireRightFront, kTireLeftFront, kTireLeftRear, kTireRightRear}) {
        EXPECT_EQ("N/A", Pressure(tire));
        EXPECT_EQ("ID: <unknown>", Id(tire));
    }
    EXPECT_EQ(std::vector<std::string>(4, kGrey), Colours());
    EXPECT_FALSE(tab_->HasReport());
    EXPECT_EQ(nullptr, tab_->BuildPrintHtml());
}

TEST_F(TireManagementTabTest, AResultFillsEachTiresRowBoxAndColour) {
    Deliver(Result({{"TIRE_PRES_LF", true, 32},
                    {"TIRE_PRES_RF", true, 32},
                    {"TIRE_PRES_LR", true, 16},
                    {"TIRE_PRES_RR", true, 8},
                    {"TIRE_PRES_SPR", true, 60},
                    {"TIRE_TRANSID_LF", true, 0, "1A2B3C"},
                    {"TIRE_TRANSID_RF", true, 0, "4D5E6F"},
                    {"TIRE_TRANSID_LR", false},
                    {"TIRE_TRANSID_RR", true, 0, "778899"},
                    {"TIRE_TRANSID_SPR", true, 0, "AABBCC"}}));
    // Row 0 right front, row 1 left front, ..., row 4 the spare.
    EXPECT_EQ((std::vector<std::string>{"32 psi", "32 psi", "16 psi", "8 psi", "60 psi"}),
              Column(1));
    // The result lists left front first while the grid starts with right front, so 4D5E6F comes
    // before 1A2B3C. The ids all differ, so a swapped row would show, which the two equal front
    // pressures could not reveal.
    EXPECT_EQ((std::vector<std::string>{"4D5E6F", "1A2B3C", "N/A", "778899", "AABBCC"}), Column(4));
    EXPECT_EQ("32 psi", Pressure(kTireLeftFront));
    EXPECT_EQ("ID: 1A2B3C", Id(kTireLeftFront));
    EXPECT_EQ("ID: <unknown>", Id(kTireLeftRear));
    EXPECT_EQ("8 psi", Pressure(kTireRightRear));
    // Green, green, yellow, halfway between red and yellow; the spare counts for nothing.
    EXPECT_EQ((std::vector<std::string>{kGreen, kGreen, "255,255,0", "255,127,0"}), Colours());
    ObdiiPidValue value;
    // The lookup succeeds for an id that was read and fills value; for one that failed it returns
    // false.
    ASSERT_TRUE(tab_->FindTireValue("TIRE_TRANSID_RR", value));
    EXPECT_STREQ("778899", value.EnglishValueString.c_str());
    EXPECT_FALSE(tab_->FindTireValue("TIRE_TRANSID_LR", value));
    host_->SetSize(wxSize(900, 700));
    EXPECT_TRUE(diagtest::SaveScreenshot(tab_, "tire_management_tab.png"));
}

TEST_F(TireManagementTabTest, ALaterFailureRemovesTheOldValueAndGreysTheCar) {
    Deliver(Result({{"TIRE_PRES_LF", true, 30},
                    {"TIRE_PRES_RF", true, 30},
                    {"TIRE_PRES_LR", true, 30},
                    {"TIRE_PRES_RR", true, 30},
                    {"TIRE_TRANSID_RF", true, 0, "0001"}}));
    EXPECT_EQ(std::vector<std::string>(4, kGreen), Colours());
    // The second read: the left rear pressure and the right front id fail.
    Deliver(Result({{"TIRE_PRES_LF", true, 31},
                    {"TIRE_PRES_RF", true, 30},
                    {"TIRE_PRES_LR", false},
                    {"TIRE_PRES_RR", true, 30},
                    {"TIRE_TRANSID_RF", false}}));
    // Three of the four pressures were read, yet all four tires turn grey: one missing pressure is
    // enough to drop the colours of the whole car.
    EXPECT_EQ(std::vector<std::string>(4, kGrey), Colours());
    EXPECT_EQ("31 psi", Pressure(kTireLeftFront));
    EXPECT_EQ("30 psi", Pressure(kTireRightFront));
    EXPECT_EQ("N/A", Pressure(kTireLeftRear));
    EXPECT_EQ("30 psi", Pressure(kTireRightRear));
    EXPECT_EQ("ID: <unknown>", Id(kTireRightFront));
    // The spare was in neither result, so its row still has the N/A it started with.
    EXPECT_EQ((std::vector<std::string>{"30 psi", "31 psi", "N/A", "30 psi", "N/A"}), Column(1));
    EXPECT_EQ("N/A", Column(4)[0]);
    // Connection and vehicle changes leave the values as they are.
    tab_->OnDisconnected();
    tab_->OnVehicleChanged();
    tab_->OnConfigurationChanged();
    EXPECT_EQ("31 psi", Pressure(kTireLeftFront));
    // All four read as 0: red.
    Deliver(Result({{"TIRE_PRES_LF", true, 0},
                    {"TIRE_PRES_RF", true, 0},
                    {"TIRE_PRES_LR", true, 0},
                    {"TIRE_PRES_RR", true, 0}}));
    // A pressure of 0 that was read is a real value, so the tires are red and not the grey of a
    // failed read.
    EXPECT_EQ(std::vector<std::string>(4, "255,0,0"), Colours());
}

TEST_F(TireManagementTabTest, RefreshAsksTheConnectionCheckThenScansTheTenIds) {
    // First a refusal: the check is asked, but no command may be queued.
    host_->connectionAnswer = false;
    Click(tab_, TireManagementFrame::kRefreshButtonId);
    EXPECT_TRUE(TakeQueuedCommands().empty());
    ASSERT_EQ(1u, host_->connectionChecks.size());
    EXPECT_TRUE(host_->connectionChecks[0]);  // the read follows a connection it starts

    host_->connectionAnswer = true;
    Click(tab_, TireManagementFrame::kRefreshButtonId);
    std::vector<wxEvent*> commands;
    // With an argument the call also hands over the events themselves, not only their types.
    EXPECT_EQ(std::vector<wxEventType>{EVT_CMD_SCAN_PID_BY_DATA_ID}, TakeQueuedCommands(&commands));
    ASSERT_EQ(1u, commands.size());
    // Takes ownership of the raw event pointer, so that it is deleted when the test ends.
    std::unique_ptr<wxEvent> owned(commands[0]);
    // A cast to a reference throws if the event is of another class, so no null check is needed.
    const auto& scan = dynamic_cast<const ScanPidByDataIdCommandEvent&>(*owned);
    std::vector<std::string> ids;
    for (const wxString& id : scan.GetDataIds()) ids.push_back(id.utf8_string());
    EXPECT_EQ((std::vector<std::string>{"TIRE_PRES_LF", "TIRE_PRES_RF", "TIRE_PRES_LR",
                                        "TIRE_PRES_RR", "TIRE_PRES_SPR", "TIRE_TRANSID_LF",
                                        "TIRE_TRANSID_RF", "TIRE_TRANSID_LR", "TIRE_TRANSID_RR",
                                        "TIRE_TRANSID_SPR"}),
              ids);
    EXPECT_EQ("Reading Tire Information...", scan.GetStatusText());
    // The reply goes to this window, which is how the result finds its way back to the tab's
    // handler.
    EXPECT_EQ(tab_, scan.GetReplyWindow());
    EXPECT_TRUE(host_->connectionChecks[1]);
}

// The panel's own pixels: the background around the car and the tire colours where the
// tires are.
TEST_F(TireManagementTabTest, ThePanelDrawsTheCarCentredWithItsColours) {
    // A separate panel beside the fixture's tab, with a fixed size so that the pixel positions
    // below can be worked out by hand.
    auto* panel = new TirePressureDisplayPanel(host_, wxID_ANY, wxPoint(0, 0), wxSize(400, 140));
    EXPECT_EQ("panel", panel->GetName());
    for (const RgbaColor* color : {&panel->rightFrontColor, &panel->rightRearColor,
                                   &panel->leftRearColor, &panel->leftFrontColor}) {
        EXPECT_EQ(kGrey, Rgba(*color));
    }
    // Only the front tires are recoloured, each differently, so mixing up left and right or front
    // and rear would show in the samples.
    panel->rightFrontColor = RgbaColor(255, 0, 0, 255);
    panel->leftFrontColor = RgbaColor(0, 0, 255, 255);
    // The tab shares the same parent and may lie over the panel; the pixels read below must be the
    // panel's own.
    panel->Raise();
    ASSERT_TRUE(guitest::WaitUntilPainted(panel));
    wxBitmap bitmap(400, 140);
    {
        // Copies what is already on the window, hence the wait for painting above. The block ends
        // before the bitmap is converted, so the memory DC has let go of it by then.
        wxClientDC source(panel);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, 400, 140, &source, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/tire_pressure_panel.png",
                               wxBITMAP_TYPE_PNG));
    auto at = [&](int x, int y) {
        return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) +
               "," + std::to_string(image.GetBlue(x, y));
    };
    // The image is 360 x 126 at (20, 7); the car in it 90 x 126, from x 155.
    EXPECT_EQ("32,32,32", at(2, 2));
    // Inside the image but left of the car, which spans x 155 to 245; the next sample lies to its
    // right, and the one before is in the margin outside the image.
    EXPECT_EQ("32,32,32", at(100, 70));
    EXPECT_EQ("32,32,32", at(300, 70));
    // Centres the 90 wide car in the 360 wide image: 20 + 135 = 155.
    const double left = 20 + (360 - 90) / 2.0;
    // Right front tire: 155 + 71.1 and 7 + 35.09 are cut to pixel (226, 42).
    EXPECT_EQ("255,0,0",
              at(static_cast<int>(left + 0.79 * 90), static_cast<int>(7 + 0.2785 * 126)));
    // Left front tire, mirrored across the car: 0.196 * 90 = 17.64, which gives pixel (172, 42).
    EXPECT_EQ("0,0,255",
              at(static_cast<int>(left + (0.986 - 0.79) * 90), static_cast<int>(7 + 0.2785 * 126)));
    // Right rear tire, at the same x as the right front: 7 + 90.9 gives pixel (226, 97). It was
    // not recoloured and so is still grey.
    EXPECT_EQ(kGrey, at(static_cast<int>(left + 0.79 * 90), static_cast<int>(7 + 0.7215 * 126)));
    // Under 10 pixels the panel paints its whole area.
    panel->SetSize(wxSize(6, 6));
    panel->Refresh();
    // Refresh only marks the area as needing paint; Update has it painted now, while the panel is
    // still 6 x 6. No pixel is compared afterwards.
    panel->Update();
    PumpWindowEvents();
    panel->Destroy();
}

}  // namespace
