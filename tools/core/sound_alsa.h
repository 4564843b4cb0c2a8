// The sound output on an ALSA device. A thread of its own opens the device (non-blocking) for
// each sound, writes the clip's frames, pacing each pass of a loop by the clip's length (a
// device that takes frames at once, such as "null", does not make it spin) and closes the
// device when the sound ends, is stopped or is replaced. A device that cannot be opened or set
// up gives one console error line per play and nothing else.
#ifndef ORV_TOOLS_CORE_SOUND_ALSA_H
#define ORV_TOOLS_CORE_SOUND_ALSA_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "tools/core/sound_wave.h"

class AlsaSoundOutput : public SoundOutput {
public:
    explicit AlsaSoundOutput(std::string device);
    // Stops the sound and ends the thread.
    ~AlsaSoundOutput() override;
    AlsaSoundOutput(const AlsaSoundOutput&) = delete;
    AlsaSoundOutput& operator=(const AlsaSoundOutput&) = delete;

    void Play(std::shared_ptr<const SoundClip> clip, bool loop) override;
    void Stop() override;

    // What the thread is doing, for those who watch it.
    struct Progress {
        const SoundClip* clip = nullptr;  // the clip on the device; null when silent
        uint64_t passes = 0;              // passes of that clip begun
        uint64_t frames = 0;              // frames the device took, over all sounds
        uint32_t failedPlays = 0;         // plays that could not open or set up the device
    };
    Progress GetProgress() const;

private:
    struct Request {
        std::shared_ptr<const SoundClip> clip;
        bool loop = false;
    };

    void Run();
    // Plays the request of the generation until it ends or a newer request arrives.
    void PlayRequest(const Request& request, uint64_t generation);
    // Waits until the time or a newer request; true when the request is still current.
    bool WaitCurrent(std::unique_lock<std::mutex>& lock, uint64_t generation,
                     std::chrono::steady_clock::time_point until);
    void Fail(const char* what, int code);

    const std::string device_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Request request_;
    uint64_t generation_ = 0;  // counts Play and Stop calls
    bool quit_ = false;
    Progress progress_;
    std::thread thread_;
};

#endif
