// Collects the engine log lines written while it lives.
#ifndef ORV_TESTS_ENGINE_LOG_CAPTURE_H
#define ORV_TESTS_ENGINE_LOG_CAPTURE_H

#include <cstdint>
#include <string>
#include <vector>

struct LogLine {
    uint32_t level;
    std::string text;
};

// Installs log and trace callbacks that record every line, at the given log level; on
// destruction restores level 0, tracing off and no callbacks. One at a time.
class LogCapture {
public:
    explicit LogCapture(uint8_t level = 9);
    ~LogCapture();

    const std::vector<LogLine>& Lines() const;
    const std::vector<std::string>& TraceLines() const;
    // True when some line has exactly this text.
    bool Contains(const std::string& text) const;
    void Clear();
};

#endif
