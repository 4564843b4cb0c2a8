/*
 * Shows the current log's position and lets the user drag it. UpdateControls pulls a computed
 * state from the log and writes it to the slider, labels and bookmark strip. A drag goes the other
 * way: OnSliderChanged checks the value, moves the log's current frame, then has the tabs or the
 * panel itself redrawn. Update-UI events keep the background colour and the slider's enabled state
 * in step with monitoring, recording, playback and logging. The panel holds no log pointer, so
 * each of these steps asks for the current log or state again.
 */
#include "logging/log_file_control_panel.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/menu_update_rules.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "logging/core/control_panel_rules.h"
#include "logging/log_file_bookmark_window.h"
#include "resources/builtin_images.h"

namespace {

// Without a tab host nothing can be playing, so a missing host counts as no playback.
bool PlaybackActive() {
    const KestrixTabHost* host = GetTabHost();
    return host != nullptr && host->IsPlaybackActive();
}

}  // namespace

LogFileControlPanel::LogFileControlPanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                         const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style, "panel") {
    // The children come first because the handlers bound below use slider_, toolBar_ and the
    // labels without creating them.
    CreateControls();
    // Read before OnUpdatePanelUI can tint the panel; taken later, it could store the green or red
    // as the colour to return to.
    defaultBackground_ = GetBackgroundColour();
    Bind(wxEVT_SIZE, &LogFileControlPanel::OnSize, this);
    Bind(wxEVT_UPDATE_UI, &LogFileControlPanel::OnUpdatePanelUI, this, GetId());
    Bind(wxEVT_SLIDER, &LogFileControlPanel::OnSliderChanged, this, kSliderId);
    Bind(wxEVT_UPDATE_UI, &LogFileControlPanel::OnUpdateSliderUI, this, kSliderId);
    Bind(wxEVT_TOOL_ENTER, &LogFileControlPanel::OnToolEnter, this, kToolBarId);
}

void LogFileControlPanel::CreateControls() {
    wxBoxSizer* rows = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_STATIC, "0"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* track = new wxBoxSizer(wxVERTICAL);
    bookmarks_ = new LogFileBookmarkWindow(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 8),
                                           wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE);
    // The strip's side margin is 14 pixels against the slider's 5, so the strip begins and ends 9
    // pixels inside the slider's edges.
    track->Add(bookmarks_, 0, wxEXPAND | wxLEFT | wxRIGHT, 14);
    slider_ =
        new wxSlider(this, kSliderId, 0, 0, 0, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    track->Add(slider_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    top->Add(track, 1, wxALIGN_CENTER_VERTICAL | wxTOP, 5);
    lastFrameLabel_ = new wxStaticText(this, wxID_STATIC, "0");
    top->Add(lastFrameLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    rows->Add(top, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, wxID_STATIC, _("Frame:")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    currentFrameLabel_ = new wxStaticText(this, wxID_STATIC, "0");
    bottom->Add(currentFrameLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* tools = new wxBoxSizer(wxVERTICAL);
    // Sets toolBar_, which the next line adds to the sizer.
    CreateToolBar();
    tools->Add(toolBar_, 0, wxALIGN_CENTER_HORIZONTAL);
    bottom->Add(tools, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottom->Add(new wxStaticText(this, wxID_STATIC, _("Time:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                5);
    timeLabel_ = new wxStaticText(this, wxID_STATIC, "HH:MM:SS.MMM");
    bottom->Add(timeLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    rows->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    SetSizer(rows);
    rows->SetSizeHints(this);
    Layout();
}

// Builds the tools from the ControlPanelTools table in its order, so that table decides which
// commands appear and where the separators fall. Each tool keeps its table id, under which its
// command event travels.
void LogFileControlPanel::CreateToolBar() {
    toolBar_ = new wxToolBar(this, kToolBarId, wxDefaultPosition, wxDefaultSize,
                             wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER | wxNO_BORDER);
    toolBar_->SetToolBitmapSize(wxSize(16, 16));
    size_t count = 0;
    const ControlPanelTool* tools = ControlPanelTools(count);
    for (size_t i = 0; i < count; ++i) {
        const ControlPanelTool& tool = tools[i];
        if (tool.Kind == ControlPanelToolKind::kSeparator) {
            toolBar_->AddSeparator();
            continue;
        }
        // A gettext catalogue keeps its header under the empty key, so an empty label is not
        // looked up.
        const wxString label = tool.Label[0] != '\0' ? wxGetTranslation(tool.Label) : wxString();
        toolBar_->AddTool(tool.Id, label, LoadBitmapFromArchive(tool.Image, wxBITMAP_TYPE_PNG),
                          wxNullBitmap,
                          tool.Kind == ControlPanelToolKind::kCheck ? wxITEM_CHECK : wxITEM_NORMAL,
                          wxGetTranslation(tool.ShortHelp), wxGetTranslation(tool.LongHelp));
    }
    // Realize has to follow the last AddTool; the best size taken below then covers the complete
    // set of tools.
    toolBar_->Realize();
    // GTK would otherwise let the sizer squeeze the last tools into an overflow menu.
    toolBar_->InvalidateBestSize();
    toolBar_->SetMinSize(toolBar_->GetBestSize());
}

void LogFileControlPanel::SetLogModifiedSink(LogModifiedSink* sink) {
    bookmarks_->SetLogModifiedSink(sink);
}

// Without a log the state is computed from zeros and the clock text of time 0, so the controls
// show an empty log instead of the previous one's values.
void LogFileControlPanel::UpdateControls() {
    const LogFile* log = GetCurrentLogFile();
    const ControlPanelState state =
        log != nullptr ? ComputeControlPanelState(*log)
                       : ComputeControlPanelState(0, 0, LogFile::FormatClockTime(0));
    // The range is set before the value because a slider holds its value within its range: moving
    // from a 10-frame log to frame 50 of a longer one would otherwise stop at the old maximum.
    // SetValue sends no slider event, so this does not re-enter OnSliderChanged.
    slider_->SetRange(0, state.SliderMaximum);
    slider_->SetValue(state.SliderValue);
    slider_->SetLineSize(state.LineSize);
    slider_->SetPageSize(state.PageSize);
    lastFrameLabel_->SetLabel(state.LastFrameLabel);
    currentFrameLabel_->SetLabel(state.CurrentFrameLabel);
    timeLabel_->SetLabel(state.TimeLabel);
    bookmarks_->Refresh(true);
    // New label texts can be wider or narrower, so the sizers share out the width again.
    Layout();
}

void LogFileControlPanel::OnSize(wxSizeEvent& event) {
    if (toolBar_) toolBar_->Refresh(false);
    // Skipped so that the default size handling still lays out the sizer.
    event.Skip();
}

// Update-UI events arrive again and again in idle time. The comparison with the present colour
// ends the call early, so repainting and UpdateControls happen only when the target colour
// changes.
void LogFileControlPanel::OnUpdatePanelUI(wxUpdateUIEvent& event) {
    event.Skip();
    const PanelBackground target = ComputePanelBackground(IsMonitoring(), IsRecording());
    const wxColour colour =
        target.Default ? defaultBackground_ : wxColour(target.Red, target.Green, target.Blue);
    if (GetBackgroundColour() == colour) return;
    SetBackgroundColour(colour);
    Refresh(true);
    UpdateControls();
}

// Accepts values from 0 to the frame count minus one: with 10 frames, 9 can pass and 10 is
// dropped. An empty log on GTK can deliver 1, which is not below its count of 0 and is dropped
// too.
void LogFileControlPanel::OnSliderChanged(wxCommandEvent&) {
    LogFile* log = GetCurrentLogFile();
    const int value = slider_->GetValue();
    // The log's own position decides, so that dragging back to a value applied before still
    // moves the log after a toolbar command or playback moved it away.
    // GTK widens an empty range to 0..1, so a value past the last frame is possible.
    if (log == nullptr || value < 0 || static_cast<uint32_t>(value) >= log->GetFrameCount() ||
        !SliderMovesLog(value, log->GetCurrentFrameIndex(), PlaybackActive(), IsLoggingActive()))
        return;
    // Records the last value that was applied; rejected values leave it unchanged, and it plays no
    // part in the check above.
    lastSliderValue_ = value;
    log->SetCurrentFrameIndex(static_cast<uint32_t>(value));
    if (KestrixTabHost* host = GetTabHost()) {
        host->RefreshAllTabs(false);
    } else {
        UpdateControls();
    }
}

// Uses the same two conditions that are handed to SliderMovesLog, so the slider is greyed while
// playback or logging is active.
void LogFileControlPanel::OnUpdateSliderUI(wxUpdateUIEvent& event) {
    event.Enable(!PlaybackActive() && !IsLoggingActive());
}

// For this event GetSelection is the id of the tool under the pointer, or -1 when the pointer
// leaves, while GetId names the toolbar. The help text needs a wxFrame as direct parent; under
// another parent nothing is shown.
void LogFileControlPanel::OnToolEnter(wxCommandEvent& event) {
    wxFrame* frame = wxDynamicCast(GetParent(), wxFrame);
    if (frame == nullptr) return;
    // Field 0, entering and leaving alike: field 1 shows the connection indicators.
    if (event.GetSelection() == -1) {
        frame->SetStatusText(wxString(), 0);
        return;
    }
    wxToolBar* bar = wxDynamicCast(FindWindow(event.GetId()), wxToolBar);
    if (bar == nullptr) return;
    frame->SetStatusText(bar->GetToolLongHelp(event.GetSelection()), 0);
}
