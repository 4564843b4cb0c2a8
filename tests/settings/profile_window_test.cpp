// The frame-timing window under a display on a clock the test sets: its fields, what a
// refresh and a timer tick show, and that closing only hides it while it keeps counting.
#include "settings/profile_window.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "tests/resources/builtin_images_fixture.h"
#include "tests/settings/settings_gui_fixture.h"

namespace {

using settingstest::Pump;

class ProfileWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(640, 480));
        frame_->Show();
        // As the main frame makes it: once, hidden at once.
        window_ = new ProfileWindow(
            frame_, ProfileWindow::kFrameId, "Profile Window", wxDefaultPosition, wxDefaultSize,
            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
            [this] { return now_; });
        window_->Hide();
        Pump();
    }
    void TearDown() override {
        if (frame_ == nullptr) return;
        if (window_ != nullptr) window_->Destroy();
        Pump();
        frame_->Destroy();
        Pump();
    }
    wxString Field(int id) {
        auto* field = dynamic_cast<wxTextCtrl*>(window_->FindWindow(id));
        EXPECT_NE(nullptr, field) << id;
        return field != nullptr ? field->GetValue() : wxString("<none>");
    }
    // What the one-second timer does on each tick.
    void Tick() {
        wxTimer sameId(window_, ProfileWindow::kTimerId);  // never started
        wxTimerEvent tick(sameId);
        window_->GetEventHandler()->ProcessEvent(tick);
    }

    int64_t now_ = 1000000;
    wxFrame* frame_ = nullptr;
    ProfileWindow* window_ = nullptr;
};

TEST_F(ProfileWindowTest, ReadOnlyLabelAndValueFieldsStartingEmpty) {
    EXPECT_EQ(wxString("ProfileWindow"), window_->GetClassInfo()->GetClassName());
    EXPECT_TRUE(window_->GetClassInfo()->IsDynamic());
    EXPECT_EQ(wxString("frame"), window_->GetName());
    EXPECT_FALSE(window_->IsShown());
    EXPECT_TRUE(window_->HasFlag(wxFRAME_TOOL_WINDOW));
    struct Row {
        int label;
        const char* text;
        int value;
    } rows[] = {
        {ProfileWindow::kTimePerFrameLabelId, "Time Per Frame:", ProfileWindow::kTimePerFrameId},
        {ProfileWindow::kCalculatedFpsLabelId, "Calculated FPS:", ProfileWindow::kCalculatedFpsId},
        {ProfileWindow::kActualFpsLabelId, "Actual FPS:", ProfileWindow::kActualFpsId},
    };
    for (const Row& r : rows) {
        auto* label = dynamic_cast<wxTextCtrl*>(window_->FindWindow(r.label));
        auto* value = dynamic_cast<wxTextCtrl*>(window_->FindWindow(r.value));
        ASSERT_NE(nullptr, label) << r.text;
        ASSERT_NE(nullptr, value) << r.text;
        EXPECT_EQ(r.text, label->GetValue());
        EXPECT_FALSE(label->IsEditable());
        EXPECT_FALSE(value->IsEditable());
        EXPECT_TRUE(value->HasFlag(wxTE_RIGHT));
        EXPECT_EQ("", value->GetValue());
        EXPECT_LE(label->GetPosition().x, value->GetPosition().x) << "labels on the left";
    }
}

TEST_F(ProfileWindowTest, RefreshesAndTicksShowTheirValuesShownOrHidden) {
    now_ += 250;
    window_->OnFrame();
    EXPECT_EQ("0.250", Field(ProfileWindow::kTimePerFrameId));
    EXPECT_EQ("4.000", Field(ProfileWindow::kCalculatedFpsId));
    now_ += 750;  // a second since the start, with one refresh in it
    Tick();
    EXPECT_EQ("1.000", Field(ProfileWindow::kActualFpsId));

    // A second without a refresh.
    now_ += 1000;
    Tick();
    EXPECT_EQ("0.000", Field(ProfileWindow::kActualFpsId));
    EXPECT_EQ("0.250", Field(ProfileWindow::kTimePerFrameId)) << "the frame values stay";

    // The next refresh counts from the last one; a second in the same millisecond leaves the
    // values.
    now_ += 20;
    window_->OnFrame();
    window_->OnFrame();
    EXPECT_EQ("1.770", Field(ProfileWindow::kTimePerFrameId));
    EXPECT_EQ("0.565", Field(ProfileWindow::kCalculatedFpsId));

    window_->Show();
    Pump();
    EXPECT_TRUE(settingstest::SaveScreenshot(window_, "profile_window.png"));
}

TEST_F(ProfileWindowTest, ClosingHidesItAndCountingGoesOn) {
    window_->Show();
    Pump();
    EXPECT_TRUE(window_->Close());  // the close box
    Pump();
    EXPECT_FALSE(window_->IsShown());
    ASSERT_EQ(window_, wxWindow::FindWindowById(ProfileWindow::kFrameId))
        << "hidden, not destroyed";

    for (int i = 0; i < 8; ++i) {
        now_ += 125;
        window_->OnFrame();
    }
    Tick();
    window_->Show();  // the menu command shows it again
    Pump();
    EXPECT_EQ("0.125", Field(ProfileWindow::kTimePerFrameId));
    EXPECT_EQ("8.000", Field(ProfileWindow::kCalculatedFpsId));
    EXPECT_EQ("8.000", Field(ProfileWindow::kActualFpsId));
}

TEST_F(ProfileWindowTest, ACloseThatCannotBeRefusedDestroysIt) {
    window_->Show();
    Pump();
    window_->Close(true);  // as when the toolkit ends: the close cannot be vetoed
    Pump();
    wxTheApp->ProcessIdle();  // where destroyed top-level windows are deleted
    EXPECT_EQ(nullptr, wxWindow::FindWindowById(ProfileWindow::kFrameId));
    window_ = nullptr;
}

}  // namespace
