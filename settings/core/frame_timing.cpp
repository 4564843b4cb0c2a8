/*
 * Measures refreshes in two ways: OnFrame derives a rate from the latest interval alone, while
 * OnTick averages the refreshes OnFrame has counted since the previous tick.
 */
#include "settings/core/frame_timing.h"

#include <utility>

#include "base/clock.h"

FrameTiming::FrameTiming(Clock clock) : clock_(clock ? std::move(clock) : Clock(MonotonicTimeMs)) {
    lastFrameTime_ = clock_();
    lastTickTime_ = lastFrameTime_;
}

bool FrameTiming::OnFrame() {
    const int64_t now = clock_();
    const int64_t interval = now - lastFrameTime_;
    // Moved even when the interval is rejected, so after a backward clock step the next frame is
    // measured from the new time.
    lastFrameTime_ = now;
    frameCount_ += 1;
    if (interval <= 0) return false;
    timePerFrame_ = static_cast<double>(interval) * 0.001;
    // An interval of 20 ms gives 0.020 s per frame and 50 FPS.
    calculatedFps_ = 1000.0 / static_cast<double>(interval);
    return true;
}

bool FrameTiming::OnTick() {
    const int64_t now = clock_();
    const int64_t elapsed = now - lastTickTime_;
    if (elapsed <= 0) return false;
    lastTickTime_ = now;
    // 30 refreshes in 500 ms give 60 FPS.
    actualFps_ = frameCount_ / (static_cast<double>(elapsed) * 0.001);
    frameCount_ = 0;
    return true;
}

wxString FrameTiming::Format(double value) { return wxString::Format("%.3f", value); }
