// The console's and the terminal's text fields: entries queue up and go in at once, one styled
// append per colour run, and the text keeps its last lines only. GUI thread only.
#ifndef ORV_TOOLS_CONSOLE_LOG_TEXT_VIEW_H
#define ORV_TOOLS_CONSOLE_LOG_TEXT_VIEW_H

#include <cstddef>

#include <wx/colour.h>
#include <wx/textctrl.h>

#include "tools/core/console_text_runs.h"

wxColour ToLogTextColour(LogTextColour colour);

// The read-only rich text of both tabs. Its freeze stops the repainting only: the toolkit's
// own freeze of a multi-line text would detach the text's buffer and lay all of it out again
// at the thaw, which for a long log costs more than the appends it spares.
class LogTextCtrl : public wxTextCtrl {
public:
    LogTextCtrl(wxWindow* parent, wxWindowID id, long style);

protected:
    void DoFreeze() override { wxWindow::DoFreeze(); }
    void DoThaw() override { wxWindow::DoThaw(); }
};

class LogTextView {
public:
    explicit LogTextView(wxTextCtrl* text, size_t maxLines = kLogTextMaxLines)
        : text_(text), maxLines_(maxLines), queue_(maxLines) {}

    // The entry waits for the next Flush; it ends with its line feed.
    void Queue(LogTextColour colour, const wxString& entry) { queue_.Add(colour, entry); }
    bool HasQueued() const { return !queue_.Empty(); }
    // Appends the waiting entries at the end of the text, each run with its colour as the
    // default style, then drops the oldest lines past the limit.
    void Flush();
    // Empties the text and drops what waits.
    void Clear();
    size_t Lines() const { return lines_; }

private:
    wxTextCtrl* text_;
    size_t maxLines_;
    LogTextQueue queue_;
    size_t lines_ = 0;  // line feeds in the text
};

#endif
