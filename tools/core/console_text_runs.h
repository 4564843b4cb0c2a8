// The plain parts of the console and terminal texts: the colour of a console line, the queue
// of entries waiting to be appended, joined into one run per colour change and kept to the
// texts' line limit, and the console report's page.
#ifndef ORV_TOOLS_CORE_CONSOLE_TEXT_RUNS_H
#define ORV_TOOLS_CORE_CONSOLE_TEXT_RUNS_H

#include <cstddef>
#include <deque>
#include <vector>

#include <wx/string.h>

// How many lines the console and terminal texts keep; older lines are dropped.
constexpr size_t kLogTextMaxLines = 10000;

enum class LogTextColour {
    kWindowText,  // the system's window-text colour
    kBlack,       // 0, 0, 0
    kBlue,        // 0, 0, 255
    kLightGrey,   // 192, 192, 192
};

// Debug lines blue, else trace lines light grey, else the window-text colour.
LogTextColour ConsoleLineColour(bool trace, bool debug);

// A stretch of text in one colour.
struct LogTextRun {
    LogTextColour Colour;
    wxString Text;
};

// Entries waiting for the next append, oldest first. Once more lines wait than the text keeps,
// the oldest entries are dropped, as the text would drop them.
class LogTextQueue {
public:
    explicit LogTextQueue(size_t maxLines = kLogTextMaxLines) : maxLines_(maxLines) {}

    // The entry's lines are its line feeds (every entry ends with one).
    void Add(LogTextColour colour, const wxString& text);
    bool Empty() const { return entries_.empty(); }
    size_t Lines() const { return lines_; }
    // Every waiting entry, neighbours of one colour joined; the queue is empty afterwards.
    std::vector<LogTextRun> TakeRuns();

private:
    struct Entry {
        LogTextRun Run;
        size_t Lines;
    };
    size_t maxLines_;
    size_t lines_ = 0;
    std::deque<Entry> entries_;
};

// The number of line feeds in the text.
size_t CountLineFeeds(const wxString& text);

// The console report's page: the console text, escaped, inside a preformatted block.
wxString BuildConsoleReportHtml(const wxString& consoleText);

#endif
