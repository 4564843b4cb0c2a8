// Helpers of the alerts' tests: WAVE images made in memory, a sound output that notes what it
// was asked to do, and fakes of the log and the session the alerts' actions use.
#ifndef ORV_TESTS_TOOLS_CORE_ALERT_SOUND_FIXTURE_H
#define ORV_TESTS_TOOLS_CORE_ALERT_SOUND_FIXTURE_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tools/core/alert_records.h"
#include "tools/core/sound_wave.h"

namespace alerttest {

// A PCM WAVE image of the frames given; the samples count up from the first byte value.
std::vector<uint8_t> MakeWave(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames,
                              uint8_t first = 0);

// Notes "play <n> loop" or "play <n> once" (n: the clip's number in order of first
// appearance, from 1) and "stop"; any thread.
class RecordingSoundOutput : public SoundOutput {
public:
    void Play(std::shared_ptr<const SoundClip> clip, bool loop) override;
    void Stop() override;
    std::vector<std::string> Calls() const;
    // The calls since the last Take.
    std::vector<std::string> Take();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    size_t taken_ = 0;
    std::vector<const SoundClip*> clips_;
    std::vector<std::shared_ptr<const SoundClip>> kept_;
};

// A current frame of values by unique id (none: no current frame) and the bookmarks added.
class FakeAlertLog : public AlertLog {
public:
    bool GetCurrentFramePidValue(const BaseString& uniqueId, ObdiiPidValue& value) override;
    uint32_t GetCurrentFrameIndex() override { return frameIndex; }
    void AddBookmark(uint32_t index, const wxString& note) override;
    void BookmarksChanged() override { calls.push_back("changed"); }

    void SetNumber(const std::string& uniqueId, double metric, double english);
    void SetText(const std::string& uniqueId, const std::string& metric,
                 const std::string& english);

    bool haveFrame = true;
    uint32_t frameIndex = 0;
    std::map<std::string, ObdiiPidValue> values;
    // "bookmark <frame> <note>" and "changed", in order.
    std::vector<std::string> calls;
};

class FakeAlertSession : public AlertSession {
public:
    bool IsPlaybackActive() override { return playback; }
    bool IsLoggingActive() override { return logging; }
    bool IsRecording() override { return recording; }
    bool playback = false;
    bool logging = false;
    bool recording = false;
};

}  // namespace alerttest

#endif
