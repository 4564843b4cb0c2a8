/*
 * Paints the bookmarks of the current log as markers on a strip and makes them respond to the
 * mouse: hovering shows the note, a left click jumps to the frame and a right click edits the
 * note. Each handler fetches the current log again, so no bookmark data is kept between events;
 * toolTipMarker_ only remembers which marker the tip belongs to. Drawing and hit testing work from
 * the same bookmark list, frame count and client size. A negative marker index means that no
 * marker was hit, and handlers check it before reading the list.
 */
#include "logging/log_file_bookmark_window.h"

#include <wx/dcbuffer.h>
#include <wx/tooltip.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "logging/add_bookmark_dialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(LogFileBookmarkWindow, wxWindow);

LogFileBookmarkWindow::LogFileBookmarkWindow(wxWindow* parent, wxWindowID id,
                                             const wxPoint& position, const wxSize& size,
                                             long style) {
    Create(parent, id, position, size, style);
}

bool LogFileBookmarkWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, long style) {
    // wxAutoBufferedPaintDC in OnPaint requires this style, which is set before the window exists.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, position, size, style)) return false;
    Bind(wxEVT_SIZE, &LogFileBookmarkWindow::OnSize, this);
    Bind(wxEVT_PAINT, &LogFileBookmarkWindow::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &LogFileBookmarkWindow::OnEraseBackground, this);
    Bind(wxEVT_LEFT_DOWN, &LogFileBookmarkWindow::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &LogFileBookmarkWindow::OnRightDown, this);
    Bind(wxEVT_MOTION, &LogFileBookmarkWindow::OnMouseMove, this);
    return true;
}

MarkerRect LogFileBookmarkWindow::GetMarkerRect(int index) const {
    const LogFile* log = GetCurrentLogFile();
    const wxSize size = GetClientSize();
    // The order of the tests matters: the log is checked before its list is read, and a negative
    // index is rejected before the cast to unsigned. With three bookmarks, index 3 yields a
    // default MarkerRect.
    if (log == nullptr || index < 0 ||
        static_cast<uint32_t>(index) >= log->GetBookmarkList().Count())
        return MarkerRect();
    const uint32_t frame = static_cast<uint32_t>(*log->GetBookmarkList().ItemPtr(index));
    return BookmarkMarkerRect(frame, log->GetFrameCount(), size.x, size.y);
}

int LogFileBookmarkWindow::HitTestMarker(const wxPoint& point) const {
    const LogFile* log = GetCurrentLogFile();
    if (log == nullptr) return -1;
    const wxSize size = GetClientSize();
    return HitTestBookmarkMarkers(log->GetBookmarkList(), log->GetFrameCount(), size.x, size.y,
                                  point.x, point.y);
}

void LogFileBookmarkWindow::Draw(wxDC& dc, const wxRect& rect) {
    // Covers the whole rectangle even without a log. Nothing else clears the background, so this
    // fill removes the markers of the previous paint.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawRectangle(rect);
    const LogFile* log = GetCurrentLogFile();
    if (log == nullptr) return;
    const IntArray& bookmarks = log->GetBookmarkList();
    const uint32_t frames = log->GetFrameCount();
    dc.SetBrush(*wxRED_BRUSH);
    dc.SetPen(wxPen(wxColour(0, 0, 255), 1, wxPENSTYLE_SOLID));
    // Counts down safely with an unsigned index: three bookmarks give 2, 1, 0, and an empty list
    // never enters the loop. Bookmark 0 is drawn last and so lies on top where markers overlap.
    for (uint32_t i = bookmarks.Count(); i-- > 0;) {
        const MarkerRect marker = BookmarkMarkerRect(static_cast<uint32_t>(*bookmarks.ItemPtr(i)),
                                                     frames, rect.width, rect.height);
        dc.DrawRectangle(rect.x + marker.X, rect.y + marker.Y, marker.Width, marker.Height);
    }
}

void LogFileBookmarkWindow::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    Draw(dc, wxRect(wxPoint(0, 0), GetClientSize()));
}

// Deliberately without Skip: the default erase would flash before OnPaint, which fills the entire
// client area anyway.
void LogFileBookmarkWindow::OnEraseBackground(wxEraseEvent&) {}

void LogFileBookmarkWindow::OnSize(wxSizeEvent& event) {
    Refresh(false);
    event.Skip();
}

void LogFileBookmarkWindow::OnMouseMove(wxMouseEvent& event) {
    const int index = HitTestMarker(event.GetPosition());
    // The tip is touched only when the pointer reaches another marker or leaves one, not on every
    // motion within the same marker. Moving from marker 2 into a gap changes 2 to -1 and removes
    // the tip.
    if (index != toolTipMarker_) {
        toolTipMarker_ = index;
        const LogFile* log = GetCurrentLogFile();
        if (index < 0 || log == nullptr) {
            UnsetToolTip();
        } else {
            const uint32_t frame = static_cast<uint32_t>(*log->GetBookmarkList().ItemPtr(index));
            SetToolTip(BookmarkToolTip(frame, log->GetBookmarkNote(frame)));
            // The delay is a static setting of wxToolTip, so it applies to the application's other
            // tool tips too.
            wxToolTip::SetDelay(0);
        }
    }
    Refresh(false);
    event.Skip();
}

void LogFileBookmarkWindow::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    LogFile* log = GetCurrentLogFile();
    const int index = HitTestMarker(event.GetPosition());
    // Clicks do not move the current frame while logging is active.
    if (log == nullptr || index < 0 || IsLoggingActive()) return;
    // The index is set before the refresh, so the tabs redraw from the chosen frame.
    log->SetCurrentFrameIndex(static_cast<uint32_t>(*log->GetBookmarkList().ItemPtr(index)));
    if (KestrixTabHost* host = GetTabHost()) host->RefreshAllTabs(false);
}

void LogFileBookmarkWindow::OnRightDown(wxMouseEvent& event) {
    event.Skip();
    LogFile* log = GetCurrentLogFile();
    const int index = HitTestMarker(event.GetPosition());
    if (log == nullptr || index < 0) return;
    const uint32_t frame = static_cast<uint32_t>(*log->GetBookmarkList().ItemPtr(index));
    AddBookmarkDialog dialog;
    dialog.Create(BookmarkDialogParent(this), wxID_ANY, _("Add Bookmark"));
    dialog.SetEditing(true);
    dialog.SetFrameNumber(static_cast<int32_t>(frame));
    dialog.SetNote(log->GetBookmarkNote(frame));
    // Any other way of closing the dialog leaves the log, the modified state and the tip
    // untouched.
    if (dialog.ShowModal() != wxID_OK) return;
    log->SetBookmarkNote(static_cast<uint32_t>(dialog.GetFrameNumber()), dialog.GetNote());
    if (modifiedSink_ != nullptr) modifiedSink_->SetModified(true);
    toolTipMarker_ = -1;  // the next motion shows the new note
    UnsetToolTip();
    Refresh(true);
}
