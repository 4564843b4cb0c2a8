// The arithmetic of the frame-timing window: the time between the last two refreshes of the
// tabs, the rate it stands for, and the refreshes counted per timer period, on a millisecond
// clock that tests replace.
#ifndef ORV_SETTINGS_CORE_FRAME_TIMING_H
#define ORV_SETTINGS_CORE_FRAME_TIMING_H

#include <cstdint>
#include <functional>

#include <wx/string.h>

class FrameTiming {
public:
    using Clock = std::function<int64_t()>;

    // Both times start at the clock's reading now; the three values at 0. Without a clock the
    // monotonic clock counts, so that a step of the wall clock does not show as a frame time.
    explicit FrameTiming(Clock clock = Clock());

    // One refresh: counted, and the time per frame and calculated FPS follow the interval
    // since the last refresh. Two refreshes within one millisecond (or a clock that went back)
    // leave both values as they were; the answer is whether they changed.
    bool OnFrame();
    // One timer tick: actual FPS = refreshes counted since the last tick / seconds since it,
    // and the count starts again. A tick in the same millisecond as the last
    // one leaves the value and the count as they were; the answer is whether it changed.
    bool OnTick();

    double TimePerFrame() const { return timePerFrame_; }  // seconds
    double CalculatedFps() const { return calculatedFps_; }
    double ActualFps() const { return actualFps_; }
    double FrameCount() const { return frameCount_; }

    // "%.3f" of the value.
    static wxString Format(double value);

private:
    Clock clock_;
    int64_t lastFrameTime_;
    int64_t lastTickTime_;
    double timePerFrame_ = 0;
    double calculatedFps_ = 0;
    double actualFps_ = 0;
    double frameCount_ = 0;
};

#endif
