// Helpers of the log-format tests: a sample log, a byte-level writer of the binary layouts
// (versions 2, 3 and 4, with choices the program's writer never makes, such as a stored
// password), block-stream wrapping, and a text dump of a whole log for comparisons.
#ifndef ORV_TESTS_STORAGE_LOG_FORMAT_FIXTURE_H
#define ORV_TESTS_STORAGE_LOG_FORMAT_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "storage/log_document.h"

namespace logtest {

using Bytes = std::vector<uint8_t>;

// The sample of the round-trip tests: start time, a non-ASCII VIN and comment, three PIDs
// (two numbers, one text; two with full descriptions, one without), frames recorded as the
// worker records them, a pause frame, bookmarks (one with an empty note), Inf and NaN among
// the doubles, and non-ASCII property names and values.
void FillSample(LogDocument& doc, uint32_t frames);

// Appends little-endian records to a byte vector, keeping the checksum's byte sum.
class LogBytes {
public:
    LogBytes& Raw(const void* data, size_t n);
    LogBytes& Tag(const char* tag) { return Raw(tag, 4); }
    LogBytes& U16(uint16_t v);
    LogBytes& U32(uint32_t v);
    LogBytes& U64(uint64_t v);
    LogBytes& F64(double v);
    LogBytes& Zeros(size_t n);
    // A text record: "UTF8", length with NUL, bytes, NUL.
    LogBytes& Text(const std::string& text);
    // "LOGF", the byte sum of everything so far, zeros.
    LogBytes& Footer();
    uint32_t Sum() const;
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

struct WriteOptions {
    std::string password;  // stored in the password record
    int minor = -1;        // -1: 0 for versions 2 and 4, 1 for version 3
};

// The logical stream of doc in binary format 2, 3 or 4, written from the layouts byte by
// byte (version 4 also completes the PID descriptions from every frame).
Bytes WriteLayout(LogDocument& doc, int major, const WriteOptions& options = WriteOptions());

// A block-stream file (zlib blocks) holding plain; Unwrap is the reverse.
Bytes Wrap(const Bytes& plain);
Bytes Unwrap(const Bytes& file);

// Reads bytes with doc's Read through a read-only memory stream.
int ReadBytes(LogDocument& doc, const Bytes& bytes, const char* password = nullptr,
              LogProgressCallback callback = nullptr, void* user = nullptr);
// Writes doc with its Write into a memory stream; the result code in *rc.
Bytes WriteBytes(LogDocument& doc, int* rc, LogProgressCallback callback = nullptr,
                 void* user = nullptr);

// Everything a log holds, one item per line: start time, VIN, comment, descriptions, frames
// with flags, time, note and values (doubles as their bit patterns), properties. The
// independent reader prints the same form.
std::string DumpLog(LogDocument& doc);

// Progress calls, collected.
struct ProgressLog {
    std::vector<double> calls;
    double cancelAt = -1.0;  // answer 0 when called with this percent
};
int RecordProgress(double percent, void* user);

// Offsets of each record of a version-4 logical stream, found by walking it.
struct LayoutMap {
    size_t passwordRecord = 0;
    size_t vinRecord = 0;
    size_t commentRecord = 0;
    size_t descriptionRecord = 0;
    size_t frameArray = 0;
    std::vector<size_t> frames;       // frame headers
    std::vector<size_t> firstValues;  // first value record of each frame (or where it would be)
    size_t propertyList = 0;
    std::vector<size_t> properties;
    size_t footer = 0;
};
LayoutMap MapLayout(const Bytes& logical);

}  // namespace logtest

#endif
