// The program's message lines: information, errors, debug detail and trace lines, formatted
// with wxString::Format and handed to one sink. The console and the technical log install the
// sink; until one is installed the lines are dropped. Callable from any thread; the sink runs
// on the calling thread.
#ifndef ORV_APP_CORE_OBDII_MESSAGES_H
#define ORV_APP_CORE_OBDII_MESSAGES_H

#include <wx/string.h>

enum class ObdiiMessageKind { kInfo, kError, kDebug, kTrace };

using ObdiiMessageSink = void (*)(ObdiiMessageKind kind, const wxString& line);

// Installs the sink (null drops every line); safe while other threads print.
void SetObdiiMessageSink(ObdiiMessageSink sink);
// Hands one formatted line to the sink.
void EmitObdiiMessage(ObdiiMessageKind kind, const wxString& line);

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
template <typename... Args>
void PrintTraceMessage(const wxString& format, Args... args) {
    EmitObdiiMessage(ObdiiMessageKind::kTrace, wxString::Format(format, args...));
}

#endif
