#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/obdii_log.h"

namespace {

std::atomic<int> gLines{0};
std::atomic<int> gTraces{0};

void CountLine(uint32_t, const char*) { gLines.fetch_add(1, std::memory_order_relaxed); }
void CountTrace(const char*) { gTraces.fetch_add(1, std::memory_order_relaxed); }

// The GUI thread changes the level and the trace switch while the worker writes lines: each line
// is judged against the old or the new setting, and nothing else happens.
TEST(ObdiiLogThreads, SwitchesChangeWhileTheWorkerWritesLines) {
    ObdiiSetLogCallback(&CountLine);
    ObdiiSetTraceCallback(&CountTrace);
    ObdiiSetLogLevel(0);
    const int kLines = 20000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kLines; ++i) {
            ObdiiLog(3, "line %d", i);
            ObdiiTrace("trace %d", i);
        }
        done = true;
    });
    uint8_t level = 0;
    while (!done) {
        level = level == 0 ? 5 : 0;
        ObdiiSetLogLevel(level);
        ObdiiEnableTrace(level != 0);
    }
    worker.join();
    EXPECT_LE(gLines.load(), kLines);
    EXPECT_LE(gTraces.load(), kLines);

    // With the switches settled, every line passes.
    gLines = 0;
    ObdiiSetLogLevel(3);
    for (int i = 0; i < 10; ++i) ObdiiLog(3, "line %d", i);
    EXPECT_EQ(10, gLines.load());
    ObdiiSetLogCallback(nullptr);
    ObdiiSetTraceCallback(nullptr);
    ObdiiSetLogLevel(0);
    ObdiiEnableTrace(false);
}

}  // namespace
