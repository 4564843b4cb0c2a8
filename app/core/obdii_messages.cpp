/*
 * Turns program and engine messages into stamped, prefixed lines and delivers them to two places.
 * A message passes through EmitObdiiMessage, which adds the prefix, to QueueConsoleMessage, which
 * calls the sink on the printing thread and then appends to a locked queue. FlushConsoleMessages
 * later empties that queue into the console view. The engine's callbacks feed the same path once
 * RegisterEngineLogCallbacks has run. The sink, the view and the tracing flag are atomics outside
 * the queue lock.
 */
#include "app/core/obdii_messages.h"

#include <atomic>
#include <deque>

#include "base/clock.h"
#include "base/recursive_lock.h"
#include "engine/core/obdii_log.h"

namespace {

std::atomic<ObdiiMessageSink> gSink{nullptr};
std::atomic<ConsoleView*> gConsoleView{nullptr};
std::atomic<bool> gTracing{false};

// The console queue and its lock; never destroyed, so that a printer running late in a
// detached thread at exit still finds them.
struct ConsoleQueue {
    RecursiveLock* lock = CreateRecursiveLock(1);
    std::deque<ConsoleMessage> messages;
};

ConsoleQueue& Queue() {
    static ConsoleQueue* queue = new ConsoleQueue;
    return *queue;
}

// Info wins over error and error over trace; with none of the three set the message counts as
// debug, so the debug flag itself is not needed here.
ObdiiMessageKind KindOf(bool info, bool trace, bool error) {
    if (info) return ObdiiMessageKind::kInfo;
    if (error) return ObdiiMessageKind::kError;
    if (trace) return ObdiiMessageKind::kTrace;
    return ObdiiMessageKind::kDebug;
}

wxString EngineText(const char* text) {
    wxString message = text != nullptr ? wxString::FromUTF8(text) : wxString();
    TrimTrailingNewlines(message);
    return message;
}

void SetEngineLevel(uint8_t level, const char* name) {
    ObdiiSetLogLevel(level);
    PrintDebugMessage("Setting debug level to: %s.", name);
}

}  // namespace

ConsoleView::~ConsoleView() = default;

void SetObdiiMessageSink(ObdiiMessageSink sink) { gSink.store(sink); }
void SetConsoleView(ConsoleView* view) { gConsoleView.store(view); }

wxString FormatTimeStamp() {
    const uint64_t ms = static_cast<uint64_t>(CurrentTimeMs());
    // Each unit is divided out and then wrapped by the next larger one: 45296789 ms gives 12, 34,
    // 56 and 789, so "[12:34:56.789] ".
    return wxString::Format("[%02u:%02u:%02u.%03u] ", static_cast<unsigned>(ms / 3600000 % 24),
                            static_cast<unsigned>(ms / 60000 % 60),
                            static_cast<unsigned>(ms / 1000 % 60),
                            static_cast<unsigned>(ms % 1000));
}

void TrimTrailingNewlines(wxString& text) {
    for (int i = 0; i < 3; ++i) {
        // "\n" is tested before "\r" because a "\r\n" pair is taken off from its end; "a\r\n\r\n"
        // becomes "a" in two passes.
        if (text.EndsWith("\n")) text.RemoveLast();
        if (text.EndsWith("\r")) text.RemoveLast();
    }
}

void PrefixMessageLines(wxString& text, const wxString& stamp, bool trace, bool debug) {
    // Trimming comes first, or a trailing line end would leave a last line holding nothing but the
    // prefix.
    TrimTrailingNewlines(text);
    wxString prefix = stamp;
    if (trace) {
        prefix += "TRACE: ";
    } else if (debug) {
        prefix += "\tDEBUG: ";
    }
    text = prefix + text;
    text.Replace("\r", "");
    // The first line already has its prefix, so only the text after each inner line end needs one:
    // "a\r\nb" becomes prefix, "a", line end, prefix, "b".
    text.Replace("\n", "\n" + prefix);
}

void QueueConsoleMessage(const wxString& text, bool info, bool trace, bool error, bool debug) {
    // The pointer is loaded once, so the null test and the call use the same sink. The call is
    // made before the lock is taken, so a slow sink does not hold up the queue, and it gets the
    // message even if locking fails.
    if (ObdiiMessageSink sink = gSink.load()) sink(KindOf(info, trace, error), text);
    const int rc = LockRecursiveLock(Queue().lock);
    ScopedUnlock unlock(&Queue().lock, rc);
    if (rc != 0) return;
    ConsoleMessage message;
    // A deep copy: the GUI thread takes it out of the queue.
    message.Text = text.Clone();
    message.Info = info;
    message.Trace = trace;
    message.Error = error;
    message.Debug = debug;
    Queue().messages.push_back(std::move(message));
}

bool PopConsoleMessage(ConsoleMessage& out) {
    const int rc = LockRecursiveLock(Queue().lock);
    ScopedUnlock unlock(&Queue().lock, rc);
    if (rc != 0 || Queue().messages.empty()) return false;
    out = std::move(Queue().messages.front());
    Queue().messages.pop_front();
    return true;
}

void FlushConsoleMessages() {
    // Held for the whole flush: printers of other threads wait, those of this thread do not.
    const int rc = LockRecursiveLock(Queue().lock);
    // PopConsoleMessage takes the same lock again on each turn of the loop, which works only
    // because the lock is recursive.
    ScopedUnlock unlock(&Queue().lock, rc);
    if (rc != 0) return;
    ConsoleMessage message;
    bool frozen = false;
    while (PopConsoleMessage(message)) {
        ConsoleView* view = gConsoleView.load();
        // The view is frozen at the first message rather than up front, so flushing an empty queue
        // does not touch it.
        if (!frozen && view != nullptr) {
            view->FreezeConsole();
            frozen = true;
        }
        ShowConsoleMessage(message.Text, message.Info, message.Trace, message.Error, message.Debug);
    }
    if (frozen) {
        if (ConsoleView* view = gConsoleView.load()) view->ThawConsole();
    }
}

void ShowConsoleMessage(const wxString& text, bool info, bool trace, bool error, bool debug) {
    ConsoleView* view = gConsoleView.load();
    if (view == nullptr) return;
    if (info) {
        view->AppendConsoleLine(text, info, trace, error, debug);
    } else if (error) {
        view->AppendConsoleLine(text, false, trace, error, debug);
    }
}

// Relaxed order is enough because the flag guards no other data; another thread may merely notice
// a switch a little late.
bool IsTracing() { return gTracing.load(std::memory_order_relaxed); }

void EmitObdiiMessage(ObdiiMessageKind kind, const wxString& message) {
    const bool trace = kind == ObdiiMessageKind::kTrace;
    // PrintTraceMessage has already tested this to save the formatting; the test here covers
    // direct callers.
    if (trace && !IsTracing()) return;
    const bool debug = kind == ObdiiMessageKind::kDebug;
    wxString text = message;
    PrefixMessageLines(text, FormatTimeStamp(), trace, debug);
    QueueConsoleMessage(text, kind == ObdiiMessageKind::kInfo, trace,
                        kind == ObdiiMessageKind::kError, debug);
}

void EngineLogCallback(uint32_t level, const char* text) {
    const wxString message = EngineText(text);
    // Only the low byte of the level counts, so 0x1F0 is handled as 0xF0.
    switch (static_cast<uint8_t>(level)) {
        case 0:
        // The engine's text is passed as an argument, not as the format, so a percent sign in it
        // is printed as it stands.
        case 1: PrintInfoMessage("%s", message); break;
        case 0xF0: PrintTraceMessage("%s", message); break;
        default: PrintDebugMessage("%s", message); break;
    }
}

void EngineTraceCallback(const char* text) { PrintTraceMessage("%s", EngineText(text)); }

void RegisterEngineLogCallbacks() {
    ObdiiSetLogCallback(&EngineLogCallback);
    ObdiiSetTraceCallback(&EngineTraceCallback);
}

void SetDebugLevelOff() { SetEngineLevel(0, "Off"); }
void SetDebugLevel1() { SetEngineLevel(1, "1"); }
void SetDebugLevel3() { SetEngineLevel(3, "3"); }
void SetDebugLevel5() { SetEngineLevel(5, "5"); }
void SetDebugLevel7() { SetEngineLevel(7, "7"); }
void SetDebugLevel9() { SetEngineLevel(9, "9"); }

void SetTracing(bool on) {
    gTracing.store(on);
    ObdiiEnableTrace(on);
    // This is a debug line, not a trace line, so it is also printed when tracing has just been
    // switched off.
    PrintDebugMessage(on ? "Enabling debug tracing." : "Disabling debug tracing.");
}
