/*
 * Records engine log and trace lines for tests in two file-wide lists, filled by the installed
 * callbacks and read by the LogCapture methods under one mutex. The lists and hooks belong to the
 * process rather than the object, so captures must not overlap: a second one empties the first's
 * lines, and the first destruction unhooks both.
 */
#include "tests/engine/core/log_capture.h"

#include <algorithm>
#include <mutex>

#include "engine/core/obdii_log.h"

namespace {

std::mutex gMutex;
std::vector<LogLine> gLines;
std::vector<std::string> gTraceLines;

void RecordLine(uint32_t level, const char* text) {
    std::lock_guard<std::mutex> lock(gMutex);
    gLines.push_back({level, text});
}

void RecordTrace(const char* text) {
    std::lock_guard<std::mutex> lock(gMutex);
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
    // Unhook before Clear, so that the engine is no longer handed the callbacks when the lists are
    // emptied for the next test.
    ObdiiSetLogCallback(nullptr);
    ObdiiSetTraceCallback(nullptr);
    ObdiiSetLogLevel(0);
    ObdiiEnableTrace(false);
    Clear();
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(gMutex);
    return gLines;
}

std::vector<std::string> LogCapture::TraceLines() const {
    std::lock_guard<std::mutex> lock(gMutex);
    return gTraceLines;
}

bool LogCapture::Contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(gMutex);
    return std::any_of(gLines.begin(), gLines.end(),
                       [&](const LogLine& line) { return line.text == text; });
}

size_t LogCapture::Count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(gMutex);
    size_t n = 0;
    for (const LogLine& line : gLines) {
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(gMutex);
    gLines.clear();
    gTraceLines.clear();
}
