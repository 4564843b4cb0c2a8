/*
 * Log text waits here as coloured entries, trimmed by line count on the way in and joined into
 * same-coloured runs on the way out. Add keeps a running total of line feeds, so trimming need not
 * rescan the queue, and TakeRuns resets that total together with the entries.
 */
#include "tools/core/console_text_runs.h"

#include <algorithm>

#include <wx/intl.h>

#include "app/core/main_frame_rules.h"

LogTextColour ConsoleLineColour(bool trace, bool debug) {
    if (debug) return LogTextColour::kBlue;
    if (trace) return LogTextColour::kLightGrey;
    return LogTextColour::kWindowText;
}

size_t CountLineFeeds(const wxString& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

void LogTextQueue::Add(LogTextColour colour, const wxString& text) {
    const size_t lines = CountLineFeeds(text);
    entries_.push_back({{colour, text}, lines});
    lines_ += lines;
    // The newest entry stays even when it alone is longer than the limit.
    while (lines_ > maxLines_ && entries_.size() > 1) {
        // With a limit of 10, entries of 4 and 5 lines and a new one of 3 make 12; dropping the 4
        // leaves 8.
        lines_ -= entries_.front().Lines;
        entries_.pop_front();
    }
}

std::vector<LogTextRun> LogTextQueue::TakeRuns() {
    std::vector<LogTextRun> runs;
    for (Entry& entry : entries_) {
        if (!runs.empty() && runs.back().Colour == entry.Run.Colour) {
            runs.back().Text += entry.Run.Text;
        } else {
            runs.push_back(std::move(entry.Run));
        }
    }
    entries_.clear();
    lines_ = 0;
    return runs;
}

wxString BuildConsoleReportHtml(const wxString& consoleText) {
    wxString html = "<html> <head> <title></title> </head> <body>";
    html += _("  <h3><u>Console&nbsp;Text</u></h3><br>");
    html += "  <br>  <font face=Verdana>  <pre>";
    html += EscapeHtmlText(consoleText);
    html += "  </pre>  </font>  <br> </body></html>";
    return html;
}
