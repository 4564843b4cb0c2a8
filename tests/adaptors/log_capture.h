// Records the engine log lines written while it lives, at the log level it sets; afterwards the
// level is 0 again and no callback is installed. One at a time.
#ifndef TESTS_ADAPTORS_LOG_CAPTURE_H
#define TESTS_ADAPTORS_LOG_CAPTURE_H

#include <cstdint>
#include <string>
#include <vector>

struct CapturedLine {
  uint32_t level;
  std::string text;
};

class LogCapture {
 public:
  explicit LogCapture(uint8_t level = 9);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<CapturedLine> Lines() const;
  // Lines whose text contains the fragment.
  size_t Count(const std::string& fragment) const;
  bool Has(const std::string& fragment) const { return Count(fragment) > 0; }
  void Clear();
};

#endif  // TESTS_ADAPTORS_LOG_CAPTURE_H
