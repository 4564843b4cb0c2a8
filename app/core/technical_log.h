// The technical log: every stamped message line of the run, kept in memory for the whole run,
// saved on request or after a fatal fault as a technical report (a block-stream file of the
// log text in UTF-8), and optionally copied line by line into an open sequential file.
// Callable from any thread; one recursive lock serialises appends, sequential writes and
// reports, so no line lands in the middle of a report.
#ifndef ORV_APP_CORE_TECHNICAL_LOG_H
#define ORV_APP_CORE_TECHNICAL_LOG_H

#include <wx/string.h>

class BlockStream;
class RecursiveLock;

class TechnicalLog {
public:
    TechnicalLog();
    ~TechnicalLog();
    TechnicalLog(const TechnicalLog&) = delete;
    TechnicalLog& operator=(const TechnicalLog&) = delete;

    // Appends the text and "\n"; while sequential writing is on, also writes both to the
    // sequential file and flushes it (write errors are ignored).
    void Append(const wxString& text);
    // Appends the report lines (the fatal lines first when fatal, with onMainThread as the
    // "IsMain" value), then writes the whole log to the path; true when the file was
    // written. A failed write leaves any earlier file at the path as it was.
    bool WriteReport(const wxString& path, bool fatal, bool onMainThread);
    // The fatal report of a fault handler: the lock is only tried, so that a fault while
    // another thread (or this one, half-way through a write) holds it cannot hang the handler;
    // without the lock the report is written all the same, as the last act of the process.
    bool WriteFatalReport(const wxString& path, bool onMainThread);
    // Closes any sequential file, then creates or replaces the file at the path and writes
    // every later line to it at once, so that the lines of a run that ends abruptly are
    // there. False, and no sequential file open, when it cannot be created.
    bool EnableSequential(const wxString& path);

    wxString GetText() const;
    bool IsSequentialWriting() const;

private:
    // Called with the lock held, or by the fault handler without it.
    bool WriteReportLocked(const wxString& path, bool fatal, bool onMainThread);

    RecursiveLock* lock_ = nullptr;
    wxString text_;
    bool sequential_ = false;
    BlockStream* stream_ = nullptr;
};

// Makes the log the receiver of every message line (the message printers' technical-log
// sink); null removes it. The log must outlive its installation.
void InstallTechnicalLogSink(TechnicalLog* log);

#endif
