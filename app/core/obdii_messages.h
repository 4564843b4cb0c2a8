// The program's message lines: information, errors, debug detail and trace lines.
//
// Each printer formats with wxString::Format, stamps the text with the local time of day,
// prefixes every line of it (trace lines with "TRACE: ", debug lines with a tab and
// "DEBUG: ") and queues it: first to the technical-log sink, then to the console queue. The
// queue is drained on the GUI thread into the console view, which shows only info and error
// lines. Trace lines are printed only while tracing is on. Callable from any thread; the sink
// runs on the calling thread.
//
// The engine's log and trace output comes in through EngineLogCallback and
// EngineTraceCallback; the debug-level operations set the engine's log level and tracing.
#ifndef ORV_APP_CORE_OBDII_MESSAGES_H
#define ORV_APP_CORE_OBDII_MESSAGES_H

#include <cstdint>

#include <wx/string.h>

enum class ObdiiMessageKind { kInfo, kError, kDebug, kTrace };

// The technical log: receives every stamped and prefixed message of every kind, without a
// line end after its last line. The application installs it; until then the technical log
// gets nothing (the console queue still does).
using ObdiiMessageSink = void (*)(ObdiiMessageKind kind, const wxString& text);
// Installs the sink (null: none); safe while other threads print.
void SetObdiiMessageSink(ObdiiMessageSink sink);

// One queued console line: the stamped text and the printer's flag (exactly one set).
struct ConsoleMessage {
    wxString Text;
    bool Info = false;
    bool Trace = false;
    bool Error = false;
    bool Debug = false;
};

// Where the drained queue goes: the main frame's Console tab. Called on the GUI thread only.
class ConsoleView {
public:
    virtual ~ConsoleView();
    virtual void FreezeConsole() = 0;
    virtual void ThawConsole() = 0;
    virtual void AppendConsoleLine(const wxString& text, bool info, bool trace, bool error,
                                   bool debug) = 0;
};
// Installs the view (null: none; the lines of a flush are then dropped). GUI thread.
void SetConsoleView(ConsoleView* view);

// "[hh:mm:ss.mmm] " of the local time of day (CurrentTimeMs).
wxString FormatTimeStamp();
// Drops up to three trailing line ends ("\n", or "\r\n"); a fourth stays.
void TrimTrailingNewlines(wxString& text);
// Trims, then puts the stamp (and "TRACE: " or "\tDEBUG: ") before every line and removes
// every carriage return.
void PrefixMessageLines(wxString& text, const wxString& stamp, bool trace, bool debug);
// Technical log first, then the console queue.
void QueueConsoleMessage(const wxString& text, bool info, bool trace, bool error, bool debug);
// The oldest queued message; false when the queue is empty.
bool PopConsoleMessage(ConsoleMessage& out);
// GUI thread: drains the queue into the console view under the queue lock, frozen while the
// lines are appended.
void FlushConsoleMessages();
// Passes info and error lines to the console view; trace and debug lines are dropped.
void ShowConsoleMessage(const wxString& text, bool info, bool trace, bool error, bool debug);

// Whether trace lines are printed; false at start.
bool IsTracing();

// Stamps, prefixes and queues one formatted message of the kind; trace only while tracing.
void EmitObdiiMessage(ObdiiMessageKind kind, const wxString& message);

template <typename... Args>
void PrintInfoMessage(const wxString& format, Args... args) {
    EmitObdiiMessage(ObdiiMessageKind::kInfo, wxString::Format(format, args...));
}
template <typename... Args>
void PrintErrorMessage(const wxString& format, Args... args) {
    EmitObdiiMessage(ObdiiMessageKind::kError, wxString::Format(format, args...));
}
template <typename... Args>
void PrintDebugMessage(const wxString& format, Args... args) {
    EmitObdiiMessage(ObdiiMessageKind::kDebug, wxString::Format(format, args...));
}
// Formats nothing while tracing is off.
template <typename... Args>
void PrintTraceMessage(const wxString& format, Args... args) {
    if (!IsTracing()) return;
    EmitObdiiMessage(ObdiiMessageKind::kTrace, wxString::Format(format, args...));
}

// The engine's sinks: a null text counts as empty. Log levels 0 and 1 print info lines, 240
// (0xF0) trace lines, any other level debug lines.
void EngineLogCallback(uint32_t level, const char* text);
void EngineTraceCallback(const char* text);
void RegisterEngineLogCallbacks();

// Engine log level 0, 1, 3, 5, 7, 9, each followed by its debug line.
void SetDebugLevelOff();
void SetDebugLevel1();
void SetDebugLevel3();
void SetDebugLevel5();
void SetDebugLevel7();
void SetDebugLevel9();
// Tracing of the program and of the engine, followed by its debug line.
void SetTracing(bool on);

#endif
