// A small line-based log format for the log-library tests, standing in for the real formats:
// it reads and writes every field a format carries, fetches each frame through the document
// as a writer does, and reports its progress after each frame.
#ifndef ORV_TESTS_STORAGE_LOG_TEST_FORMAT_H
#define ORV_TESTS_STORAGE_LOG_TEST_FORMAT_H

#include <atomic>
#include <cstdint>

#include "engine/core/obdii_pid_value.h"
#include "storage/log_document.h"

class LogTestFormat : public LogDocument {
public:
    // Calls of the progress callback go here too (percent values), for tests that count them.
    static std::atomic<int> callbackCalls;

    int Read(ByteStream* stream, const char* password, LogProgressCallback callback,
             void* user) override;
    // Also completes the PID descriptions from every frame, as the real writer does.
    int Write(ByteStream* stream, const char* password, LogProgressCallback callback,
              void* user) override;
};

LogDocument* NewLogTestFormat();

// A value with every field set from one number k: English k, metric 2k, texts "k"/"m<k>",
// time stamp k.
ObdiiPidValue MakeLogTestValue(const char* uniqueId, uint32_t k);
// Whether a value read back holds the fields MakeLogTestValue made from one and the same k.
bool IsWholeLogTestValue(const ObdiiPidValue& value, const char* uniqueId);

#endif
