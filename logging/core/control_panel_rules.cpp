/*
 * Computes the control panel's slider, labels and background from plain values and holds the
 * toolbar as a constant table, so none of it needs a window. The LogFile overload only gathers the
 * inputs and passes them to the overload that does the arithmetic. Nothing here keeps state
 * between calls.
 */
#include "logging/core/control_panel_rules.h"

#include <wx/intl.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"

ControlPanelState ComputeControlPanelState(uint32_t frameCount, uint32_t currentFrame,
                                           const wxString& frameTime) {
    ControlPanelState state;
    // An empty log keeps the defaults, a maximum of 0 and the label "0"; without this test
    // frameCount - 1 would wrap to the largest unsigned value.
    if (frameCount > 0) {
        state.SliderMaximum = static_cast<int>(frameCount - 1);
        state.LastFrameLabel = wxString::Format("%u", frameCount - 1);
    }
    // The value is not limited to SliderMaximum here, so the caller must pass a current frame that
    // lies inside the log.
    state.SliderValue = static_cast<int>(currentFrame);
    // Whole-number division: 100 frames give a page of 6, and a log of fewer than 15 frames gives
    // 0.
    state.PageSize = static_cast<int>(frameCount / 15);
    state.CurrentFrameLabel = wxString::Format("%u", currentFrame);
    state.TimeLabel = frameTime;
    return state;
}

ControlPanelState ComputeControlPanelState(const LogFile& log) {
    // The index is read once, so the slider, the frame label and the time label all describe the
    // same frame even if the log moves on meanwhile.
    const uint32_t current = log.GetCurrentFrameIndex();
    return ComputeControlPanelState(log.GetFrameCount(), current, log.FormatFrameTime(current));
}

PanelBackground ComputePanelBackground(bool monitoring, bool recording) {
    PanelBackground colour;
    // Monitoring is tested first, so green wins when both flags are set. With neither flag Default
    // stays true, and the zero colour parts are then not a request for black.
    if (monitoring) {
        colour.Default = false;
        colour.Green = 255;
    } else if (recording) {
        colour.Default = false;
        colour.Red = 255;
    }
    return colour;
}

namespace {

using Kind = ControlPanelToolKind;

// The order of the rows is the order on the toolbar. wxTRANSLATE only marks a text for the message
// catalogue and leaves it as it is, so whoever shows a text must translate it at that moment.
// Separators share the Id 0, so Kind tells them from tools. The kCheck rows are the logging and
// playback states; the moves and file commands are kNormal.
const ControlPanelTool kTools[] = {
    {kCmdMoveToStart, Kind::kNormal, wxTRANSLATE("Move to Start"),
     wxTRANSLATE("Move to Start (Alt+Home)"), wxTRANSLATE("Move to the start of the log file"),
     "images/media_beginning.png"},
    {kCmdMoveBackwardMultiple, Kind::kNormal, wxTRANSLATE("Move Backward Multiple Frames"),
     wxTRANSLATE("Move Backward Multiple Frames (Alt+PgUp)"),
     wxTRANSLATE("Move backward multiple frames in the log file"), "images/media_rewind.png"},
    {kCmdMoveToPrevious, Kind::kNormal, wxTRANSLATE("Move to Previous Frame"),
     wxTRANSLATE("Move to Previous Frame (Alt+Left)"),
     wxTRANSLATE("Move to the previous frame in the log file"), "images/media_step_back.png"},
    {kCmdMonitor, Kind::kCheck, wxTRANSLATE("Monitor"), wxTRANSLATE("Monitor (F2)"),
     wxTRANSLATE("Starts monitoring real-time data"), "images/bullet_ball_green.png"},
    {kCmdRecord, Kind::kCheck, wxTRANSLATE("Record"), wxTRANSLATE("Record (F3)"),
     wxTRANSLATE("Starts recording log data to the end of the log file"),
     "images/bullet_ball_red.png"},
    {kCmdPause, Kind::kCheck, wxTRANSLATE("Pause"), wxTRANSLATE("Pause (Ctrl+Space)"),
     wxTRANSLATE("Pauses or resumes recording, monitoring, or playback of real-time data"),
     "images/media_pause.png"},
    {kCmdPlay, Kind::kCheck, wxTRANSLATE("Play"), wxTRANSLATE("Play"),
     wxTRANSLATE("Plays back the log data starting from the current frame"),
     "images/media_play_green.png"},
    {kCmdStop, Kind::kCheck, wxTRANSLATE("Stop"), wxTRANSLATE("Stop (F4)"),
     wxTRANSLATE("Stops recording or playback of log data"), "images/media_stop_red.png"},
    {kCmdMoveToNext, Kind::kNormal, wxTRANSLATE("Move to Next Frame"),
     wxTRANSLATE("Move to Next Frame (Alt+Right)"),
     wxTRANSLATE("Move to the next frame in the log file"), "images/media_step_forward.png"},
    {kCmdMoveForwardMultiple, Kind::kNormal, wxTRANSLATE("Move Forward Multiple Frames"),
     wxTRANSLATE("Move Forward Multiple Frames (Alt+PgDn)"),
     wxTRANSLATE("Moves forward multiple frames in the log file"), "images/media_fast_forward.png"},
    {kCmdMoveToEnd, Kind::kNormal, wxTRANSLATE("Move to End"), wxTRANSLATE("Move to End (Alt+End)"),
     wxTRANSLATE("Move to the end of the log file"), "images/media_end.png"},
    {0, Kind::kSeparator, "", "", "", ""},
    {kCmdNewLogFile, Kind::kNormal, wxTRANSLATE("New Log File"), wxTRANSLATE("New Log File"),
     wxTRANSLATE("Creates a new empty log file"), "images/document_plain_green.png"},
    {kCmdOpenLogFile, Kind::kNormal, wxTRANSLATE("Open Log File"), wxTRANSLATE("Open Log File"),
     wxTRANSLATE("Opens an existing log file for playback"), "images/folder_green.png"},
    {kCmdSaveLogFile, Kind::kNormal, wxTRANSLATE("Save Log File"), wxTRANSLATE("Save Log File"),
     wxTRANSLATE("Saves the current log file"), "images/disk_green.png"},
    {0, Kind::kSeparator, "", "", "", ""},
    {kCmdAddBookmark, Kind::kNormal, wxTRANSLATE("Add Bookmark"), wxTRANSLATE("Add Bookmark (F6)"),
     wxTRANSLATE("Adds a bookmark to the log file"), "images/bookmark_add.png"},
    {kCmdExport, Kind::kNormal, "", wxTRANSLATE("Export"),
     wxTRANSLATE("Exports data from the log file"), "images/export1.png"},
    {kCmdLogProperties, Kind::kNormal, wxTRANSLATE("Properties"),
     wxTRANSLATE("Log File Properties"), wxTRANSLATE("Shows the current log file's properties"),
     "images/table_view.png"},
};

}  // namespace

const ControlPanelTool* ControlPanelTools(size_t& count) {
    // Taken from the array itself, so a row added to or removed from the table needs no change
    // here. The returned pointer refers to static storage, which stays valid for the whole run and
    // is not the caller's to free.
    count = sizeof kTools / sizeof kTools[0];
    return kTools;
}
