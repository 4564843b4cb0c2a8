/*
 * Moves queued, coloured text into a text control and trims it from the top. The view counts line
 * feeds as it appends, so it knows when the limit is passed without asking the control.
 */
#include "tools/console/log_text_view.h"

#include <wx/settings.h>
#include <wx/textctrl.h>

wxColour ToLogTextColour(LogTextColour colour) {
    switch (colour) {
        case LogTextColour::kBlack: return wxColour(0, 0, 0);
        case LogTextColour::kBlue: return wxColour(0, 0, 255);
        case LogTextColour::kLightGrey: return wxColour(192, 192, 192);
        case LogTextColour::kWindowText: break;
    }
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

LogTextCtrl::LogTextCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 style | wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxTE_NOHIDESEL) {}

void LogTextView::Flush() {
    if (queue_.Empty()) return;
    for (const LogTextRun& run : queue_.TakeRuns()) {
        text_->SetDefaultStyle(wxTextAttr(ToLogTextColour(run.Colour)));
        text_->AppendText(run.Text);
        lines_ += CountLineFeeds(run.Text);
    }
    if (lines_ > maxLines_) {
        const long end = text_->XYToPosition(0, static_cast<long>(lines_ - maxLines_));
        if (end > 0) text_->Remove(0, end);
        lines_ = maxLines_;
    }
}

void LogTextView::Clear() {
    // The runs are taken only to be discarded, so a later Flush cannot bring them back.
    queue_.TakeRuns();
    text_->Clear();
    lines_ = 0;
}
