/*
 * Builds the real main frame for each test and compares its menus, tool bars and pane states with
 * tables written out by hand. The fixture shows a fresh frame and pumps its events before a test
 * body runs, then closes it afterwards. For the menus, each one is flattened into text lines, so a
 * wrong id, label, kind, check mark or help text shows up as one differing line. For the tool
 * bars, each tool is compared by position and its picture byte by byte with the stored image. The
 * remaining tests issue commands or change checks and then read the state back from the same
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "app/core/frame_menu_tables.h"
#include "mainframe/kestrix_app.h"
#include "mainframe/kestrix_frame.h"
#include "logging/log_file_control_panel.h"
#include "resources/builtin_images.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

// Showing, closing and full screen changes finish through queued window events, so the tests call
// this after such a step and before they read the result.
void MenusPump() { PumpWindowEvents(true); }

using apptest::Utf8;

// The submenu flag is tested first because an item that opens a submenu has no kind of its own to
// tell it apart. A plain command falls through to "normal".
std::string KindName(wxItemKind kind, bool submenu) {
    if (submenu) return "submenu";
    switch (kind) {
        case wxITEM_CHECK: return "check";
        case wxITEM_RADIO: return "radio";
        case wxITEM_SEPARATOR: return "-";
        default: return "normal";
    }
}

// "id|text|kind|checked|help" of every item, "-" for a separator; submenus follow their item,
// each of their lines prefixed with "  ".
void Describe(const wxMenu* menu, const std::string& indent, std::vector<std::string>& lines) {
    // Lines are appended in menu order, so comparing the finished vector with the expected one
    // checks the order of the items as well as their content. A separator has no id or text worth
    // comparing and becomes a bare dash.
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) {
            lines.push_back(indent + "-");
            continue;
        }
        // IsChecked is asked only of check and radio items, since the state means nothing for the
        // others. A checked item gives "10032|&Tool Bar|check|x|Shows or hides the toolbar", while
        // an unchecked or plain one leaves that field empty, as in "10022|&Connect|normal||"
        // followed by its help.
        lines.push_back(indent + std::to_string(item->GetId()) + "|" + Utf8(item->GetItemLabel()) +
                        "|" + KindName(item->GetKind(), item->IsSubMenu()) + "|" +
                        (item->IsCheckable() && item->IsChecked() ? "x" : "") + "|" +
                        Utf8(item->GetHelp()));
        // The submenu's lines come directly after the line of the item that opens it. Each level
        // adds two spaces, so a submenu inside a submenu would be indented by four.
        if (item->IsSubMenu()) Describe(item->GetSubMenu(), indent + "  ", lines);
    }
}

// The menus as written for the program, independent of the tables the frame is built from.
const std::vector<std::pair<std::string, std::vector<std::string>>>& ExpectedMenus() {
    // Built on the first call and kept for the rest of the run. A line is compared as a whole, so
    // the ampersands that mark the mnemonics and the tab before the accelerator must match the
    // frame's text exactly. Where a help text is split over two source lines, the adjacent
    // literals join into one string, and the space at the break has to be in one of them.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> menus = {
        {"&File",
         {
             "10371|&Vehicle Manager|normal||Opens the vehicle manager",
             "10274|&New Configuration\tCtrl+Alt+N|normal||Creates a new empty configuration file",
             "10275|&Open Configuration\tCtrl+Alt+O|normal||Opens an existing configuration file",
             "10276|&Save Configuration\tCtrl+Alt+S|normal||Saves the current configuration file",
             "10277|Save Configuration &As...|normal||Saves the current configuration file with a "
             "new name",
             "-",
             "10357|Page Set&up...|normal||Changes paper, headers and footers, orientation, and "
             "margins for this document",
             "10358|Print Pre&view...|normal||Previews how this document will print",
             "10359|&Print...\tCtrl+P|normal||Prints this document",
             "-",
             "10043|P&references|normal||View or change application settings",
             "-",
             "10282|&Exit\tAlt+F4|normal||Quit the program",
         }},
        {"&View",
         {
             "10032|&Tool Bar|check|x|Shows or hides the toolbar",
             "10036|&Status Bar|check|x|Shows or hides the status bar",
             "10035|&Data Control Panel|check|x|Shows or hides the data control panel",
             "-",
             // GTK menus take no Ctrl+Tab: the frame's accelerator table carries it.
             "10399|S&witch Window...|normal||",
             "-",
             "10087|&Full Screen\tShift+F11|check||Toggles between normal and full screen mode",
         }},
        {"&OBD-II",
         {
             "10022|&Connect|normal||Attempts to establish an OBD-II connection with the vehicle",
             "10023|&Disconnect|normal||Disconnects the OBD-II connection from the vehicle",
         }},
        {"&Logging",
         {
             "10365|Move to Start\tAlt+Home|normal||Move to the start of the log file",
             "10368|Move Backward Multiple Frames\tAlt+PgUp|normal||Move backward multiple "
             "frames in the log file",
             "10366|Move to Previous Frame\tAlt+Left|normal||Move to the previous frame in the "
             "log file",
             "10049|&Monitor\tF2|check||Starts monitoring real-time data",
             "10026|&Record\tF3|check||Starts recording real-time data to the end of the log file",
             "10051|P&ause\tCtrl+Space|check||Pauses or resumes recording, monitoring, or "
             "playback of real-time data",
             "10024|&Play|check||Plays back the real-time data starting from the current frame",
             "10025|&Stop\tF4|check||Stops recording, monitoring, or playback of real-time data",
             "10004|Move to Next Frame\tAlt+Right|normal||Move to the next frame in the log file",
             "10003|Move Forward Multiple Frames\tAlt+PgDn|normal||Moves forward multiple frames "
             "in the log file",
             "10002|Move to End\tAlt+End|normal||Move to the end of the log file",
             "-",
             "10278|Ne&w Log File\tCtrl+N|normal||Creates a new empty log file",
             "10279|Open &Log File\tCtrl+O|normal||Opens an existing log file for playback",
             "10280|Save Log &File\tCtrl+S|normal||Saves the current log file",
             "10281|Save Lo&g File As...|normal||Saves the current log file with a new name",
             "-",
             "10188|Add &Bookmark\tF6|normal||Adds a bookmark to the log file",
             "10299|&Export|normal||Exports data from the log file",
             "10402|Data &Import...|normal||Imports the data recorded by a data logger into the "
             "log file",
             "10027|Proper&ties|normal||Shows the current log file's properties",
         }},
        {"&Tools",
         {
             "10353|&Calculator|normal||Opens the calculator tool",
             "-",
             "10342|&Gaugix Editor|normal||Opens the Gaugix dashboard editor",
             "10377|&Script Editor|normal||Opens the script editor",
             "10096|&Plugin Manager|normal||Opens the plugin manager",
             "10371|&Vehicle Manager|normal||Opens the vehicle manager",
             "10009|&Log File Manager|normal||Opens the log file manager",
         }},
        {"La&nguage",
         {
             "10081|&English|radio|x|Displays text strings using the English language",
             "10082|&German|radio||Displays text strings using the German language",
             "10168|P&ortuguese|radio||Displays text strings using the Portuguese language",
             "10169|&Dutch|radio||Displays text strings using the Dutch language",
             "10000|&Polish|radio||Displays text strings using the Polish language",
             "10006|&Italian|radio||Displays text strings using the Italian language",
             "10393|&Spanish|radio||Displays text strings using the Spanish language",
             "10394|Gree&k|radio||Displays text strings using the Greek language",
             "10008|S&wedish|radio||Displays text strings using the Swedish language",
         }},
        {"&Help",
         {
             "10356|Help\tF1|normal||Opens the product documentation",
             "10005|Script API Reference|normal||Opens the Javascript API documentation",
             "10355|Online Support|normal||Launches your web browser and connects you to the "
             "product website",
             "-",
             "10283|&Clear Console Text|normal||Clears out the contents of the console window",
             "10284|&Debug Options|submenu||",
             "  10285|Debugging &Off|radio||Turns all debugging off",
             "  10016|Debug Level &1 (Info)|radio|x|Sets the debug level to 1",
             "  10048|Debug Level &3|radio||Sets the debug level to 3",
             "  10017|Debug Level &5 (OBD-II)|radio||Sets the debug level to 5",
             "  10018|Debug Level &7 (Interface)|radio||Sets the debug level to 7",
             "  10019|Debug Level &9 (Data Port)|radio||Sets the debug level to 9",
             "  -",
             "  10020|Enable Debug &Tracing|check||Toggles debug tracing on and off",
             "  -",
             "  10286|&Profile Window|check||Shows or hides the profile window",
             "  -",
             "  10172|Start Sequential Writing|normal||",
             "  -",
             "  10021|&Save Tech Log|normal||Saves a technical report file that can be sent to "
             "support",
             "-",
             "10287|&About...|normal||Displays program information, version number, and copyright",
         }},
    };
    // The reference stays valid after the call because the table is static, and callers can't
    // change it.
    return menus;
}

// One expected tool bar position. With an Id of -1 the tool only has to be a separator and the
// remaining fields are not compared. Otherwise Bitmap names the archive entry whose pixels the
// tool must show, and Check chooses between a toggle and a plain button.
struct ExpectedTool {
    int Id;  // -1: separator
    const char* Label;
    bool Check;
    const char* Bitmap;
    const char* ShortHelp;
    const char* LongHelp;
};

// Gives each test its own shown frame. Because the frame is new every time, a check mark or full
// screen state changed by one test can't reach the next.
class MainFrameMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stands before the first window is created. If SetUp ends here, frame_ is still null,
        // which is why TearDown tests it.
        ORV_NEED_DISPLAY();
        // The fixture keeps only a plain pointer and never deletes the frame itself; closing it in
        // TearDown is what gets rid of it.
        frame_ = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
        frame_->SetSize(900, 600);
        frame_->Show();
        MenusPump();
    }
    void TearDown() override {
        // The true argument means the close can't be refused. wxWidgets deletes a top-level window
        // later, from its event processing, so the pump that follows lets the deletion happen
        // before the next test creates its frame.
        if (frame_) frame_->Close(true);
        MenusPump();
    }
    // Searches the frame's child windows by id. The cast yields null both when no window has the
    // id and when the window found is not a tool bar, and CompareToolBar reports either as a
    // failure.
    wxToolBar* Bar(int id) const { return dynamic_cast<wxToolBar*>(frame_->FindWindow(id)); }
    // The ids of the checked items of a radio group, in menu order.
    std::vector<int> Checked(const std::vector<int>& group) const {
        // Collects every checked id instead of stopping at the first. Comparing the result with a
        // one-element vector therefore fails when nothing is checked and also when two items of
        // the group are checked at once.
        std::vector<int> checked;
        for (int id : group) {
            if (frame_->GetMenuBar()->IsChecked(id)) checked.push_back(id);
        }
        return checked;
    }
    // Walks the expected list and looks up the tool at the same position, so a missing or swapped
    // tool shows at its index. Tools that come after the end of the list are not noticed here; the
    // caller compares the total count for that. The asserts leave only this method, and the
    // calling test goes on.
    void CompareToolBar(wxToolBar* bar, const std::vector<ExpectedTool>& expected, int size) {
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ("toolbar", bar->GetName());
        EXPECT_EQ(wxSize(size, size), bar->GetToolBitmapSize());
        size_t tool = 0;
        for (const ExpectedTool& e : expected) {
            // Adds the position and label to every failure message of this round. The index is
            // read here before the next statement increments it, so both refer to the same tool.
            SCOPED_TRACE(testing::Message() << "tool " << tool << " " << e.Label);
            const wxToolBarToolBase* t = bar->GetToolByPos(static_cast<int>(tool++));
            ASSERT_NE(nullptr, t);
            // A separator has no picture, and its table row has an empty bitmap name, so the loop
            // must move on before the archive lookup.
            if (e.Id == -1) {
                EXPECT_TRUE(t->IsSeparator());
                continue;
            }
            EXPECT_EQ(e.Id, t->GetId());
            EXPECT_EQ(e.Label, Utf8(t->GetLabel()));
            EXPECT_EQ(e.Check ? wxITEM_CHECK : wxITEM_NORMAL, t->GetKind());
            EXPECT_EQ(e.ShortHelp, Utf8(t->GetShortHelp()));
            EXPECT_EQ(e.LongHelp, Utf8(t->GetLongHelp()));
            // The picture is the archive's entry of that name.
            const wxImage shown = t->GetNormalBitmap().ConvertToImage();
            // Both pictures go through the same conversion to wxImage, so their pixels are
            // compared in the same RGB layout whatever form the native bitmap has.
            const wxImage stored =
                LoadBitmapFromArchive(e.Bitmap, wxBITMAP_TYPE_PNG).ConvertToImage();
            ASSERT_TRUE(stored.IsOk()) << e.Bitmap;
            EXPECT_EQ(wxSize(size, size), stored.GetSize()) << e.Bitmap;
            ASSERT_EQ(stored.GetSize(), shown.GetSize());
            // A wxImage holds three bytes a pixel, which makes 24 * 24 * 3 = 1728 bytes for the
            // main bar and 16 * 16 * 3 = 768 for the full screen bar. Transparency is kept in a
            // separate array and is not part of this comparison. The assert on equal sizes has to
            // come first, because memcmp reads the same length from both buffers.
            EXPECT_EQ(0, memcmp(stored.GetData(), shown.GetData(),
                                static_cast<size_t>(size * size * 3)))
                << e.Bitmap;
        }
        tools_ += tool;
    }

    KestrixFrame* frame_ = nullptr;
    size_t tools_ = 0;
};

TEST_F(MainFrameMenusTest, MenuBarHasEveryLabelAcceleratorIdKindAndHelpText) {
    wxMenuBar* bar = frame_->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    const auto& expected = ExpectedMenus();
    // Has to be an assert, because the loop uses the expected index to fetch menus from the bar
    // and a shorter bar would be read past its end.
    ASSERT_EQ(expected.size(), bar->GetMenuCount());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(expected[i].first, Utf8(bar->GetMenuLabel(i)));
        std::vector<std::string> lines;
        Describe(bar->GetMenu(i), "", lines);
        // Compares whole vectors, so an additional item in the frame fails just as a missing one
        // does.
        EXPECT_EQ(expected[i].second, lines);
    }
    // The key event is filled in by hand and only looked up in the accelerator table. No key is
    // sent to the window, so the command itself does not run.
    wxKeyEvent ctrlTab(wxEVT_KEY_DOWN);
    ctrlTab.m_keyCode = WXK_TAB;
    ctrlTab.m_controlDown = true;
    EXPECT_EQ(kCmdSwitchWindow, frame_->GetAcceleratorTable()->GetCommand(ctrlTab));
    // Every accelerator of the texts is one the toolkit understands.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        // Visits the items directly on each menu and does not go down into submenus. In the
        // expected menus the only submenu is the one with the debug options, and none of its
        // labels contains a tab.
        for (const wxMenuItem* item : bar->GetMenu(i)->GetMenuItems()) {
            const wxString label = item->GetItemLabel();
            // The accelerator is whatever follows the tab in the label, so an item without a tab
            // has nothing to parse.
            if (label.Find('\t') == wxNOT_FOUND) continue;
            // GetAccel parses the label and returns a new entry that the caller owns, or null when
            // the key text is not understood. Deleting null is harmless, so the delete below needs
            // no test.
            wxAcceleratorEntry* accel = item->GetAccel();
            EXPECT_NE(nullptr, accel) << Utf8(label);
            delete accel;
        }
    }
}

TEST_F(MainFrameMenusTest, OneLanguageAndOneDebugLevelAreChecked) {
    // Listed in the order of the menu, since Checked returns ids in the order it is given.
    const std::vector<int> languages = {10081, 10082, 10168, 10169, 10000,
                                        10006, 10393, 10394, 10008};
    const std::vector<int> levels = {10285, 10016, 10048, 10017, 10018, 10019};
    EXPECT_EQ(std::vector<int>{10081}, Checked(languages));
    EXPECT_EQ(std::vector<int>{10016}, Checked(levels));
    // Created after the first two checks, which look at the state the frame starts with before any
    // application call has touched it.
    ScopedProgramApp program;
    // The language call below works through the application object, so that object must know this
    // frame for the change to show in the menu bar being checked.
    program.SetFrame(frame_);
    KestrixApp& app = program.App();
    app.CheckLanguageMenuItem("DE");
    EXPECT_EQ(std::vector<int>{10082}, Checked(languages));
    // Russian has no item: nothing changes.
    app.CheckLanguageMenuItem("RU");
    // German is still checked from the step before. An unknown code must neither clear the group
    // nor move the mark to some default item.
    EXPECT_EQ(std::vector<int>{10082}, Checked(languages));
    app.CheckLanguageMenuItem("SV");
    EXPECT_EQ(std::vector<int>{10008}, Checked(languages));
    // Checking one radio item makes the toolkit clear the others of its group, here 10016. The
    // languages form a group of their own in another menu, so Swedish must stay checked.
    frame_->GetMenuBar()->Check(10048, true);
    EXPECT_EQ(std::vector<int>{10048}, Checked(levels));
    EXPECT_EQ(std::vector<int>{10008}, Checked(languages));
}

TEST_F(MainFrameMenusTest, BothToolBarsHaveTheirIdsToolsAndPictures) {
    // Eight tools and four separators, twelve positions in all. The pictures are the 24 pixel
    // ones, and the labels carry no ampersands, unlike the menu texts for the same ids.
    const std::vector<ExpectedTool> main = {
        {10274, "New Configuration", false, "images/document_plain.png", "New Configuration",
         "Creates a new empty configuration file"},
        {10275, "Open Configuration", false, "images/folder.png", "Open Configuration",
         "Opens an existing configuration file"},
        {10276, "Save Configuration", false, "images/disk_blue.png", "Save Configuration",
         "Saves the current configuration file"},
        {-1, "", false, "", "", ""},
        {10371, "Vehicle Manager", false, "images/car_compact_orange_24x24.png", "Vehicle Manager",
         "Opens the vehicle manager"},
        {-1, "", false, "", "", ""},
        {10022, "Connect", false, "images/connect_24.png", "Connect",
         "Attempts to establish an OBD-II connection with the vehicle"},
        {10023, "Disconnect", false, "images/disconnect_24.png", "Disconnect",
         "Disconnects the OBD-II connection from the vehicle"},
        {-1, "", false, "", "", ""},
        {10087, "Full Screen", true, "images/fit_to_size.png", "Full Screen Mode",
         "Toggles between normal and full screen mode"},
        {-1, "", false, "", "", ""},
        {10287, "About", false, "images/about.png", "About",
         "Displays program information, version number, and copyright"},
    };
    // Twenty-seven positions with 16 pixel pictures. The short help adds the shortcut in brackets
    // for the playback tools that have one. Record, Play and Stop have long help that differs from
    // their menu items, for example "log data" where the menu says "real-time data", so these rows
    // can't be derived from the menu table.
    const std::vector<ExpectedTool> full = {
        {10274, "New Configuration", false, "images/document_plain_16x16.png", "New Configuration",
         "Creates a new empty configuration file"},
        {10275, "Open Configuration", false, "images/folder_small_16x16.png", "Open Configuration",
         "Opens an existing configuration file"},
        {10276, "Save Configuration", false, "images/disk_blue_16x16.png", "Save Configuration",
         "Saves the current configuration file"},
        {-1, "", false, "", "", ""},
        {10371, "Vehicle Manager", false, "images/car_compact_orange_16x16.png", "Vehicle Manager",
         "Opens the vehicle manager"},
        {-1, "", false, "", "", ""},
        {10022, "Connect", false, "images/connect_16.png", "Connect",
         "Attempts to establish an OBD-II connection with the vehicle"},
        {10023, "Disconnect", false, "images/disconnect_16.png", "Disconnect",
         "Disconnects the OBD-II connection from the vehicle"},
        {-1, "", false, "", "", ""},
        {10087, "Full Screen", true, "images/fit_to_size_16x16.png", "Full Screen Mode",
         "Toggles between normal and full screen mode"},
        {-1, "", false, "", "", ""},
        {10365, "Move to Start", false, "images/media_beginning.png", "Move to Start (Alt+Home)",
         "Move to the start of the log file"},
        {10368, "Move Backward Multiple Frames", false, "images/media_rewind.png",
         "Move Backward Multiple Frames (Alt+PgUp)",
         "Move backward multiple frames in the log file"},
        {10366, "Move to Previous Frame", false, "images/media_step_back.png",
         "Move to Previous Frame (Alt+Left)", "Move to the previous frame in the log file"},
        {10049, "Monitor", true, "images/bullet_ball_green.png", "Monitor (F2)",
         "Starts monitoring real-time data"},
        {10026, "Record", true, "images/bullet_ball_red.png", "Record (F3)",
         "Starts recording log data to the end of the log file"},
        {10051, "Pause", true, "images/media_pause.png", "Pause (Ctrl+Space)",
         "Pauses or resumes recording, monitoring, or playback of real-time data"},
        {10024, "Play", true, "images/media_play_green.png", "Play",
         "Plays back the log data starting from the current frame"},
        {10025, "Stop", true, "images/media_stop_red.png", "Stop (F4)",
         "Stops recording or playback of log data"},
        {10004, "Move to Next Frame", false, "images/media_step_forward.png",
         "Move to Next Frame (Alt+Right)", "Move to the next frame in the log file"},
        {10003, "Move Forward Multiple Frames", false, "images/media_fast_forward.png",
         "Move Forward Multiple Frames (Alt+PgDn)",
         "Moves forward multiple frames in the log file"},
        {10002, "Move to End", false, "images/media_end.png", "Move to End (Alt+End)",
         "Move to the end of the log file"},
        {-1, "", false, "", "", ""},
        {10278, "New Log File", false, "images/document_plain_green.png", "New Log File",
         "Creates a new empty log file"},
        {10279, "Open Log File", false, "images/folder_green.png", "Open Log File",
         "Opens an existing log file for playback"},
        {10280, "Save Log File", false, "images/disk_green.png", "Save Log File",
         "Saves the current log file"},
        {-1, "", false, "", "", ""},
    };
    CompareToolBar(Bar(kMainToolBarId), main, 24);
    // Closes the gap left by CompareToolBar: with the count equal as well, no tool can follow the
    // twelve expected ones.
    EXPECT_EQ(main.size(), static_cast<size_t>(Bar(kMainToolBarId)->GetToolsCount()));
    wxToolBar* fullBar = Bar(kFullScreenToolBarId);
    CompareToolBar(fullBar, full, 16);
    // The three controls after the tools: the labels and the frame slider.
    ASSERT_EQ(full.size() + 3, static_cast<size_t>(fullBar->GetToolsCount()));
    // With 27 tools listed at positions 0 to 26, the controls sit at 27, 28 and 29, and the bar
    // holds 30 entries. Their order matters because the slider has to lie between its two labels.
    const int controls[] = {kFrameSliderLeftLabelId, kCmdFrameSlider, kFrameSliderRightLabelId};
    for (int i = 0; i < 3; ++i) {
        const wxToolBarToolBase* tool = fullBar->GetToolByPos(static_cast<int>(full.size()) + i);
        // GetControl may only be called on a tool that holds a control, so this must stop the test
        // before the next line runs.
        ASSERT_TRUE(tool->IsControl());
        EXPECT_EQ(controls[i], tool->GetControl()->GetId());
    }
    // The labels and the slider are child windows of the tool bar, so they can be found by id from
    // there. Each cast also checks that the control has the expected class.
    auto* left = dynamic_cast<wxStaticText*>(fullBar->FindWindow(kFrameSliderLeftLabelId));
    auto* right = dynamic_cast<wxStaticText*>(fullBar->FindWindow(kFrameSliderRightLabelId));
    auto* slider = dynamic_cast<wxSlider*>(fullBar->FindWindow(kCmdFrameSlider));
    ASSERT_TRUE(left && right && slider);
    // The space belongs to the text: the left label begins with one and the right label ends with
    // one.
    EXPECT_EQ(" 0", Utf8(left->GetLabel()));
    EXPECT_EQ("staticText", left->GetName());
    EXPECT_EQ("staticText", right->GetName());
    EXPECT_EQ("slider", slider->GetName());
    EXPECT_EQ(0, slider->GetMin());
    EXPECT_EQ(0, slider->GetValue());
    // GTK needs a maximum above the minimum: 0..0 shows as 0..1.
    EXPECT_LE(slider->GetMax(), 1);
    // The frame's slider update has replaced the initial "12345 " with the empty log's label.
    frame_->UpdateFrameSlider();
    // An empty log shows 0 at both ends of the slider.
    EXPECT_EQ("0 ", Utf8(right->GetLabel()));
}

TEST_F(MainFrameMenusTest, FullScreenToolBarIsHiddenUntilFullScreenMode) {
    wxAuiManager& panes = frame_->GetPaneManager();
    wxWindow* main = Bar(kMainToolBarId);
    wxWindow* full = Bar(kFullScreenToolBarId);
    wxWindow* panel = frame_->GetDataControlPanel();
    // The pane manager keeps its own shown flag for every pane, apart from the window's
    // visibility. For the full screen bar both are checked, since a hidden pane must also have a
    // hidden window.
    EXPECT_TRUE(panes.GetPane(main).IsShown());
    EXPECT_TRUE(panes.GetPane(panel).IsShown());
    EXPECT_FALSE(panes.GetPane(full).IsShown());
    EXPECT_FALSE(full->IsShown());

    // Runs the command directly on the frame, without a click or key press. The pump has to come
    // before the checks so that the new layout has been applied.
    frame_->ProcessMenuCommand(kCmdFullScreen);
    MenusPump();
    EXPECT_TRUE(frame_->IsFullScreen());
    EXPECT_FALSE(panes.GetPane(main).IsShown());
    EXPECT_FALSE(panes.GetPane(panel).IsShown());
    EXPECT_TRUE(panes.GetPane(full).IsShown());
    EXPECT_TRUE(full->IsShown());
    // The pane asks for the whole width of the display, so the bar spans the screen from edge to
    // edge.
    EXPECT_EQ(wxGetDisplaySize().GetWidth(), panes.GetPane(full).best_size.GetWidth());
    // As high as its tools, although it had never been shown before.
    EXPECT_GE(full->GetSize().GetHeight(), 16);

    // The same command leaves full screen mode again, and the main bar and the data control panel
    // must both come back.
    frame_->ProcessMenuCommand(kCmdFullScreen);
    MenusPump();
    EXPECT_FALSE(frame_->IsFullScreen());
    EXPECT_TRUE(panes.GetPane(main).IsShown());
    EXPECT_TRUE(panes.GetPane(panel).IsShown());
    EXPECT_FALSE(panes.GetPane(full).IsShown());
}

}  // namespace
