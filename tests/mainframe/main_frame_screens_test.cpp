/*
 * Drives the main frame with simulated keys and menu commands, checks what appears, and saves a
 * screenshot of each state. The fixture fills the current log, shows the frame and moves the
 * pointer over it. Its two menu handlers then collect the opened menus in opened_ and count the
 * closings in closed_, and the menu test waits on these, because menus open and close only while
 * events are being handled. The other tests toggle full screen mode and show the window switcher's
 * dialog, pumping events after each change before they look at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "mainframe/kestrix_frame.h"
#include "mainframe/pane_switcher.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

void ScreensPump() { PumpWindowEvents(true); }

using apptest::Utf8;

// The frame with a log of 30 frames at frame 5, the pointer over it so that it has the keys.
class MainFrameScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        LogFileApiClear();
        frame_ = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
        frame_->SetSize(0, 0, 900, 600);
        frame_->Show();
        frame_->Raise();
        LogFile* log = GetCurrentLogFile();
        log->SetStartTime(1600000000000);
        // The 30 frames lie 100 ms apart and get the indices 0 to 29, the last one beginning 2900
        // ms after the start time. The full screen test relies on these numbers.
        for (int i = 0; i < 30; ++i) {
            log->BeginFrame(1600000000000 + i * 100);
            log->EndFrame();
        }
        log->SetCurrentFrameIndex(5);
        frame_->RefreshAllTabs(false);
        frame_->Bind(wxEVT_MENU_OPEN, &MainFrameScreensTest::OnMenuOpen, this);
        frame_->Bind(wxEVT_MENU_CLOSE, &MainFrameScreensTest::OnMenuClose, this);
        ScreensPump();
        const wxRect rect = frame_->GetScreenRect();
        simulator_.MouseMove(rect.GetX() + 450, rect.GetY() + 300);
        ScreensPump();
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp ended early, and frame_ is then still null. The
        // handlers point at this fixture, so they are unbound before the frame is closed.
        if (frame_) {
            frame_->Unbind(wxEVT_MENU_OPEN, &MainFrameScreensTest::OnMenuOpen, this);
            frame_->Unbind(wxEVT_MENU_CLOSE, &MainFrameScreensTest::OnMenuClose, this);
            frame_->Close(true);
        }
        ScreensPump();
        LogFileApiClear();
    }
    void OnMenuOpen(wxMenuEvent& event) {
        opened_.push_back(event.GetMenu());
        event.Skip();
    }
    void OnMenuClose(wxMenuEvent& event) {
        ++closed_;
        event.Skip();
    }
    // Lets the toolkit run until the number of opened menus reaches count.
    bool WaitOpened(size_t count) {
        return guitest::WaitFor([&] { return opened_.size() >= count; },
                                std::to_string(count) + " menus to open");
    }
    // Escape, and the menus report their closing.
    void CloseMenus() {
        // The count is taken before the key is sent, so a close event that arrives at once is
        // still noticed. Any change ends the wait, whichever menu it came from.
        const int before = closed_;
        simulator_.Char(WXK_ESCAPE);
        guitest::WaitFor([&] { return closed_ != before; }, "the menu to close");
    }

    KestrixFrame* frame_ = nullptr;
    wxUIActionSimulator simulator_;
    std::vector<wxMenu*> opened_;
    int closed_ = 0;
};

TEST_F(MainFrameScreensTest, EveryMenuOpenOnTheFrame) {
    wxMenuBar* bar = frame_->GetMenuBar();
    // The rows must stand in menu bar order, because the row index is also the position passed to
    // GetMenu.
    const struct {
        char Mnemonic;
        const char* Shot;
    } menus[] = {
        {'f', "menu_file.png"},    {'v', "menu_view.png"},  {'o', "menu_obdii.png"},
        {'l', "menu_logging.png"}, {'t', "menu_tools.png"}, {'n', "menu_language.png"},
        {'h', "menu_help.png"},
    };
    for (size_t i = 0; i < sizeof(menus) / sizeof(menus[0]); ++i) {
        SCOPED_TRACE(menus[i].Shot);
        // Emptied on each round, so that entry 0 is the menu opened by this round's key.
        opened_.clear();
        simulator_.Char(menus[i].Mnemonic, wxMOD_ALT);
        ASSERT_TRUE(WaitOpened(1));
        EXPECT_EQ(bar->GetMenu(i), opened_[0]);
        ASSERT_TRUE(SaveWindowScreenshot(frame_, menus[i].Shot));
        if (menus[i].Mnemonic == 'h') {
            // The Debug Options submenu from its mnemonic.
            simulator_.Char('d');
            // The Help menu is already entry 0, so the submenu brings the count to 2 and becomes
            // entry 1.
            ASSERT_TRUE(WaitOpened(2));
            wxMenuItem* debug = bar->FindItem(kCmdDebugOptions);
            ASSERT_NE(nullptr, debug);
            EXPECT_EQ(debug->GetSubMenu(), opened_[1]);
            ASSERT_TRUE(SaveWindowScreenshot(frame_, "menu_help_debug_options.png"));
        }
        CloseMenus();
    }
}

TEST_F(MainFrameScreensTest, MainToolBarAndFullScreenMode) {
    wxWindow* toolbar = frame_->FindWindow(kMainToolBarId);
    ASSERT_NE(nullptr, toolbar);
    ASSERT_TRUE(SaveWindowScreenshot(frame_, "main_frame.png"));
    ASSERT_TRUE(SaveWindowScreenshot(toolbar, "main_toolbar.png"));

    // The same command switches the mode on here and off again at the end of the test.
    frame_->ProcessMenuCommand(kCmdFullScreen);
    ScreensPump();
    ASSERT_TRUE(frame_->IsFullScreen());
    wxWindow* full = frame_->FindWindow(kFullScreenToolBarId);
    ASSERT_TRUE(full->IsShown());
    EXPECT_FALSE(toolbar->IsShown());
    // The slider and its label show the log.
    auto* slider = dynamic_cast<wxSlider*>(full->FindWindow(kCmdFrameSlider));
    auto* label = dynamic_cast<wxStaticText*>(full->FindWindow(kFrameSliderRightLabelId));
    // The maximum is the last frame index, 30 - 1 = 29, and the value is the index 5 set by the
    // fixture. The label repeats the maximum with a trailing space.
    EXPECT_EQ(29, slider->GetMax());
    EXPECT_EQ(5, slider->GetValue());
    EXPECT_EQ("29 ", Utf8(label->GetLabel()));
    ASSERT_TRUE(SaveWindowScreenshot(frame_, "full_screen.png"));
    ASSERT_TRUE(SaveWindowScreenshot(full, "full_screen_toolbar.png"));
    frame_->ProcessMenuCommand(kCmdFullScreen);
    ScreensPump();
    EXPECT_FALSE(frame_->IsFullScreen());
}

TEST_F(MainFrameScreensTest, WindowSwitcherShowsThePagesWithTheNextOnePreselected) {
    frame_->GetNotebook()->SetSelection(1);
    const PaneSwitcherItems items = CollectSwitcherPages(frame_->GetPaneManager());
    ASSERT_EQ(5u, items.Items.size());
    EXPECT_EQ(2, items.Selection);
    PaneSwitcherDialog* dialog = new PaneSwitcherDialog(frame_, items, "Pane Switcher");
    // Show, unlike ShowModal, returns at once, so the test itself can pump events and inspect the
    // open dialog.
    dialog->Show();
    ScreensPump();
    EXPECT_EQ("dialog", dialog->GetName());
    EXPECT_EQ(2, dialog->GetSelection());
    ASSERT_TRUE(SaveWindowScreenshot(dialog, "pane_switcher.png"));
    dialog->Destroy();
    ScreensPump();
}

}  // namespace
