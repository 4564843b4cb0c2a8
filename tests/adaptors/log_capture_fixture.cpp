/*
 * Keeps the engine's log lines in one process-wide list behind a mutex, so lines may arrive on
 * other threads while a test queries them; the LogCapture objects hold nothing themselves, and
 * making a second one empties the first one's lines.
 */
#include <mutex>

#include "engine/obdii_log.h"
#include "tests/adaptors/log_capture.h"

namespace {

std::mutex g_mutex;
std::vector<CapturedLine> g_lines;

void Record(uint32_t level, const char* text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_lines.push_back({level, text});
}

}  // namespace

LogCapture::LogCapture(uint8_t level) {
  Clear();
  ObdiiSetLogCallback(&Record);
  ObdiiSetLogLevel(level);
}

LogCapture::~LogCapture() {
  ObdiiSetLogLevel(0);
  // Removed before the last clear, so a later log line cannot refill the list.
  ObdiiSetLogCallback(nullptr);
  Clear();
}

std::vector<CapturedLine> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_lines;
}

size_t LogCapture::Count(const std::string& fragment) const {
  std::lock_guard<std::mutex> lock(g_mutex);
  size_t n = 0;
  for (const CapturedLine& line : g_lines) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_lines.clear();
}
