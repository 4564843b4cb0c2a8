/*
 * Supplies wall-clock and monotonic milliseconds, and a stopwatch built on the monotonic ones.
 * Each reading asks the installed ClockSource first and falls back to the system when there is
 * none or it lacks that function. Start sets the stopwatch going and Stop freezes its last value.
 */
#include "base/clock.h"

#include <atomic>

#include "base/os_clock.h"

namespace {

std::atomic<const ClockSource*> g_source{nullptr};

int64_t UtcNow() {
    const ClockSource* source = g_source.load(std::memory_order_acquire);
    if (source != nullptr && source->utcMs != nullptr) return source->utcMs();
    return OsRealtimeMs();
}

int64_t MonotonicNow() {
    const ClockSource* source = g_source.load(std::memory_order_acquire);
    if (source != nullptr && source->monotonicMs != nullptr) return source->monotonicMs();
    return OsMonotonicMs();
}

}  // namespace

int64_t MonotonicTimeMs() { return MonotonicNow(); }

void SetClockSource(const ClockSource* source) {
    // Release pairs with the acquire loads, so a thread that sees the pointer also sees the fields
    // filled in before this call. The object is not copied and must outlive its use.
    g_source.store(source, std::memory_order_release);
}

int64_t CurrentTimeMs() {
    int64_t utc = UtcNow();
    return utc + OsLocalOffsetMs(utc);
}

int64_t CurrentUtcTimeMs() { return UtcNow(); }

// Both differences come from one reading of the clock, so they are exactly the zone offset.
int64_t LocalMsToUtcMs(int64_t localMs) { return localMs - OsLocalOffsetMs(UtcNow()); }

int64_t UtcMsToLocalMs(int64_t utcMs) { return utcMs + OsLocalOffsetMs(UtcNow()); }

void SleepMs(uint32_t milliseconds) { OsSleepMs(milliseconds); }

void Stopwatch::Start() {
    running_ = true;
    start_ = MonotonicNow();
    elapsed_ = 0;
}

uint32_t Stopwatch::Update() {
    if (!running_) return 0;
    elapsed_ = static_cast<uint32_t>(MonotonicNow() - start_);
    return elapsed_;
}

uint32_t Stopwatch::Stop() {
    // Must precede clearing running_, because Update measures nothing on a stopped watch.
    Update();
    running_ = false;
    return elapsed_;
}

void Stopwatch::Restart() {
    if (running_) {
        Start();
    } else {
        start_ = 0;
        elapsed_ = 0;
    }
}

uint32_t Stopwatch::ElapsedMs() {
    Update();
    return elapsed_;
}

uint32_t Stopwatch::RemainingMs(uint32_t timeoutMs) {
    uint32_t e = ElapsedMs();
    // The test prevents unsigned wraparound: timeout 100 with 130 elapsed gives 0.
    return timeoutMs < e ? 0 : timeoutMs - e;
}
