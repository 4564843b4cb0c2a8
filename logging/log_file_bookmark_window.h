// The bookmark strip over the data control panel's slider: each bookmark of the current log is
// a red marker at its frame's share of the width. Hovering shows the frame and its note, a
// left click jumps there (not while a session logs), a right click edits the note. It keeps no
// log data: every paint and mouse event reads the current log afresh. GUI thread only.
#ifndef ORV_LOGGING_LOG_FILE_BOOKMARK_WINDOW_H
#define ORV_LOGGING_LOG_FILE_BOOKMARK_WINDOW_H

#include <wx/window.h>

#include "logging/core/bookmark_markers.h"

class LogModifiedSink;
class wxDC;

class LogFileBookmarkWindow : public wxWindow {
public:
    LogFileBookmarkWindow() = default;
    LogFileBookmarkWindow(wxWindow* parent, wxWindowID id,
                          const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxSize(-1, 8),
                          long style = wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxSize(-1, 8),
                long style = wxNO_BORDER | wxFULL_REPAINT_ON_RESIZE);

    // Who is told that an edited note modified the log (the log-file manager).
    void SetLogModifiedSink(LogModifiedSink* sink) { modifiedSink_ = sink; }

    // The marker of the bookmark list's entry index, in client coordinates.
    MarkerRect GetMarkerRect(int index) const;
    // The bookmark list index under the point, or -1 (the earlier frame where markers overlap).
    int HitTestMarker(const wxPoint& point) const;
    // The white box with its outline and the markers, the earlier frames drawn last.
    void Draw(wxDC& dc, const wxRect& rect);

    // The mouse handlers, also reachable for tests.
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    LogModifiedSink* modifiedSink_ = nullptr;
    // The marker whose tool tip is shown: GTK shows no tool tip that is set on every motion.
    int toolTipMarker_ = -1;

    wxDECLARE_DYNAMIC_CLASS(LogFileBookmarkWindow);
};

#endif
