/*
 * Shows frame timing in three read-only text fields that are fed from two sides. A call of OnFrame
 * passes one refresh to the FrameTiming member and rewrites the time per frame and the calculated
 * rate; a one-second timer passes it a tick and rewrites the actual rate. Create has to succeed
 * before either shows anything, as it makes the fields and then starts the timer.
 */
#include "settings/profile_window.h"

#include <utility>

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "settings/control_sizes.h"

wxIMPLEMENT_DYNAMIC_CLASS(ProfileWindow, wxFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(ProfileWindow, wxFrame)
    EVT_CLOSE(ProfileWindow::OnClose)
    EVT_TIMER(ProfileWindow::kTimerId, ProfileWindow::OnTimer)
wxEND_EVENT_TABLE()
    // clang-format on

    ProfileWindow::ProfileWindow()
    : timer_(this, kTimerId) {}

ProfileWindow::ProfileWindow(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style,
                             FrameTiming::Clock clock)
    : timing_(std::move(clock)), timer_(this, kTimerId) {
    // The result is not kept: after a failed Create the field pointers stay null, which OnFrame
    // and OnTimer test for.
    Create(parent, id, title, position, size, style);
}

ProfileWindow::~ProfileWindow() { timer_.Stop(); }

bool ProfileWindow::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& position, const wxSize& size, long style) {
    if (!wxFrame::Create(parent, id, title, position, size, style, "frame")) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    timer_.Start(1000, wxTIMER_CONTINUOUS);
    return true;
}

void ProfileWindow::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    top->Add(grid, 1, wxEXPAND, 0);
    // Adds the label and then the value, so that the two-column grid fills row by row; only column
    // 1 grows with the window.
    auto row = [&](int labelId, const wxString& label, int valueId) {
        auto* labelField = new wxTextCtrl(this, labelId, label, wxDefaultPosition, wxSize(85, 15),
                                          wxTE_READONLY | wxSTATIC_BORDER);
        GrowToText(labelField, label);
        grid->Add(labelField, 0, wxEXPAND, 0);
        auto* valueField =
            new wxTextCtrl(this, valueId, wxEmptyString, wxDefaultPosition, wxSize(75, 15),
                           wxTE_READONLY | wxTE_RIGHT | wxSTATIC_BORDER);
        // The field is still empty here, so a sample number is given as the text to size it by.
        GrowToText(valueField, "10000.000");
        // Expanded in its cell, which leaves nothing to centre.
        grid->Add(valueField, 0, wxEXPAND, 0);
        return valueField;
    };
    timePerFrame_ = row(kTimePerFrameLabelId, _("Time Per Frame:"), kTimePerFrameId);
    calculatedFps_ = row(kCalculatedFpsLabelId, _("Calculated FPS:"), kCalculatedFpsId);
    actualFps_ = row(kActualFpsLabelId, _("Actual FPS:"), kActualFpsId);
}

void ProfileWindow::OnFrame() {
    // The timing call stands first in the test, so a refresh reaches it even when there is no
    // field to write to.
    if (!timing_.OnFrame() || timePerFrame_ == nullptr) return;
    timePerFrame_->ChangeValue(FrameTiming::Format(timing_.TimePerFrame()));
    calculatedFps_->ChangeValue(FrameTiming::Format(timing_.CalculatedFps()));
    // Paints the new text at once instead of waiting for the next paint event.
    timePerFrame_->Update();
    calculatedFps_->Update();
}

void ProfileWindow::OnTimer(wxTimerEvent&) {
    if (!timing_.OnTick() || actualFps_ == nullptr) return;
    actualFps_->ChangeValue(FrameTiming::Format(timing_.ActualFps()));
    actualFps_->Update();
}

void ProfileWindow::OnClose(wxCloseEvent& event) {
    // A close that cannot be refused (the toolkit ending) destroys it; any other only hides it.
    if (!event.CanVeto()) {
        Destroy();
        return;
    }
    Hide();
}
