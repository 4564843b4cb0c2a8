// Captures the engine log (ObdiiLog and ObdiiTrace) while a test runs: installs the callbacks and
// the level on construction and removes them on destruction. Lines may come from any thread.
#ifndef ORV_TESTS_ENGINE_CORE_LOG_CAPTURE_H
#define ORV_TESTS_ENGINE_CORE_LOG_CAPTURE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LogLine {
    uint32_t level;
    std::string text;
};
typedef LogLine CapturedLine;

class LogCapture {
public:
    explicit LogCapture(uint8_t level = 9);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Copies, so that a line written meanwhile by another thread cannot move them.
    std::vector<LogLine> Lines() const;
    std::vector<std::string> TraceLines() const;
    // True when some line has exactly this text.
    bool Contains(const std::string& text) const;
    // Lines whose text contains the fragment.
    size_t Count(const std::string& fragment) const;
    bool Has(const std::string& fragment) const { return Count(fragment) > 0; }
    void Clear();
};

#endif
