/*
 * Shows message lines in a text control and turns that text into a printable report. Lines pass
 * through the view's queue: outside a batch they are flushed at once, inside one they wait for the
 * outermost ThawText.
 */
#include "tools/console/console_frame.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/report_printout.h"
#include "app/tab_host.h"
#include "settings/core/edition_profile.h"

ConsoleFrame::ConsoleFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                           const wxPoint& position, const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
    text_ = new LogTextCtrl(this, kTextId, wxBORDER_NONE);
    view_ = std::make_unique<LogTextView>(text_);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text_, 1, wxEXPAND);
    SetSizer(sizer);
    Layout();
}

ConsoleFrame::~ConsoleFrame() = default;

void ConsoleFrame::FreezeText() {
    // Batches nest: only the first freeze reaches the control, and only the matching last thaw
    // releases it.
    if (frozen_++ == 0) text_->Freeze();
}

void ConsoleFrame::ThawText() {
    // A thaw without a freeze is ignored, which keeps the count from going negative.
    if (frozen_ == 0) return;
    if (--frozen_ > 0) return;
    // Flushing while the control is still frozen lets the whole batch appear in one repaint.
    view_->Flush();
    text_->Thaw();
    text_->Refresh(true);
}

void ConsoleFrame::AppendLine(const wxString& text, bool /*info*/, bool trace, bool /*error*/,
                              bool debug) {
    view_->Queue(ConsoleLineColour(trace, debug), text + "\n");
    if (frozen_ == 0) view_->Flush();
}

void ConsoleFrame::ClearText() { view_->Clear(); }

wxString ConsoleFrame::BuildReportHtml() {
    // During a batch the queued lines stay queued and are absent from the report.
    if (frozen_ == 0) view_->Flush();
    return BuildConsoleReportHtml(text_->GetValue());
}

wxHtmlPrintout* ConsoleFrame::BuildPrintHtml() {
    return CreateReportPrintout(
        TabHostOf(this), wxString::Format(_("%s - Console Text"), GetEditionProductNamePlain()),
        BuildReportHtml());
}

KestrixChildFrame* ConsoleFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                      const wxSize& size) {
    return new ConsoleFrame(frame, id, title, wxDefaultPosition, size);
}
