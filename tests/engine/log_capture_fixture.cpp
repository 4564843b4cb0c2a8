/*
 * Keeps the captured log and trace lines in two file-level vectors filled by free-function
 * callbacks, so all LogCapture objects share, and clear, the same lines.
 */
#include <algorithm>

#include "engine/obdii_log.h"
#include "log_capture.h"

namespace {

std::vector<LogLine> gLines;
std::vector<std::string> gTraceLines;

void RecordLine(uint32_t level, const char* text) {
    gLines.push_back({level, text});
}
void RecordTrace(const char* text) {
    gTraceLines.push_back(text);
}

}  // namespace

LogCapture::LogCapture(uint8_t level) {
    Clear();
    ObdiiSetLogLevel(level);
    ObdiiSetLogCallback(&RecordLine);
    ObdiiSetTraceCallback(&RecordTrace);
}

LogCapture::~LogCapture() {
    // The callbacks go first, so nothing is recorded once the lists are cleared.
    ObdiiSetLogCallback(nullptr);
    ObdiiSetTraceCallback(nullptr);
    ObdiiSetLogLevel(0);
    // The constructor does not turn tracing on; if a test did, it ends here.
    ObdiiEnableTrace(false);
    Clear();
}

const std::vector<LogLine>& LogCapture::Lines() const {
    return gLines;
}

const std::vector<std::string>& LogCapture::TraceLines() const {
    return gTraceLines;
}

bool LogCapture::Contains(const std::string& text) const {
    return std::any_of(gLines.begin(), gLines.end(),
                       [&](const LogLine& line) { return line.text == text; });
}

void LogCapture::Clear() {
    gLines.clear();
    gTraceLines.clear();
}
