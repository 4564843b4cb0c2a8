// Test helpers of the live values: value callbacks that answer from fields and record every
// call, and a monotonic clock the test sets.
#ifndef ORV_TESTS_VECTOR_CORE_VECTOR_LIVE_FIXTURE_H
#define ORV_TESTS_VECTOR_CORE_VECTOR_LIVE_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

namespace vectortest {

// Installed in slots 1 and 2 for its lifetime (one at a time); both slots are empty again
// afterwards.
class RecordingCallbacks {
public:
    struct Call {
        std::string pid;
        int32_t valueType;
        int32_t unitSystem;
        bool text;  // callback 1
    };
    RecordingCallbacks();
    ~RecordingCallbacks();
    RecordingCallbacks(const RecordingCallbacks&) = delete;
    RecordingCallbacks& operator=(const RecordingCallbacks&) = delete;

    // What the callbacks answer.
    std::string text;
    double number = 0.0;
    std::vector<Call> calls;
    // The PIDs asked for, in order.
    std::vector<std::string> Pids() const;
};

// Replaces the monotonic clock for its lifetime; starts at 0 ms.
class TestClock {
public:
    TestClock();
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
    void Set(int64_t ms);
};

}  // namespace vectortest

#endif
