/*
 * Callers only store a request and raise generation_ under mutex_; one thread does the device
 * work. It sleeps in Run until generation_ differs from the value it last handled, then
 * PlayRequest opens the device, writes the clip and closes the device again. PlayRequest keeps
 * comparing generation_ with its own number, so a newer Play, a Stop or the destructor ends it
 * early. mutex_ guards the request, the generation, the quit flag and the progress, and is not
 * held while the device is opened or written to.
 */
#include "tools/core/sound_alsa.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "app/core/obdii_messages.h"

namespace {

// Device latency asked of ALSA, and the shortest pass of a loop, so that a clip of a few
// frames does not write in a tight circle.
constexpr unsigned kAlsaLatencyMicroseconds = 200000;
constexpr uint64_t kAlsaShortestPassMicroseconds = 10000;
// How long one wait for room on the device lasts before a newer request is looked for.
constexpr int kAlsaRoomWaitMilliseconds = 20;

// ALSA's own messages go to stderr; a failed play is reported once, on the console.
void AlsaQuietErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaSoundOutput::AlsaSoundOutput(std::string device) : device_(std::move(device)) {
    snd_lib_error_set_handler(&AlsaQuietErrors);
}

AlsaSoundOutput::~AlsaSoundOutput() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        // Ends a running PlayRequest, which watches generation_ and not quit_.
        ++generation_;
        request_ = Request();
    }
    changed_.notify_all();
    // Joined outside the lock, since the thread needs mutex_ to see quit_.
    if (thread_.joinable()) thread_.join();
}

void AlsaSoundOutput::Play(std::shared_ptr<const SoundClip> clip, bool loop) {
    if (!clip || clip->FrameCount() == 0) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request_.clip = std::move(clip);
        request_.loop = loop;
        ++generation_;
        // The first clip with frames starts the thread; holding mutex_ keeps two callers from
        // starting two.
        if (!thread_.joinable()) thread_ = std::thread(&AlsaSoundOutput::Run, this);
    }
    changed_.notify_all();
}

void AlsaSoundOutput::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        request_ = Request();
        ++generation_;
    }
    changed_.notify_all();
}

AlsaSoundOutput::Progress AlsaSoundOutput::GetProgress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return progress_;
}

void AlsaSoundOutput::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t handled = 0;
    while (true) {
        // The predicate also catches a request made during playback, whose notification had no
        // waiter. Of several requests made meanwhile only the last is played.
        changed_.wait(lock, [&] { return quit_ || generation_ != handled; });
        if (quit_) return;
        handled = generation_;
        // This copy shares ownership of the clip, which must outlive a Play or Stop that
        // overwrites request_ during playback.
        const Request request = request_;
        if (!request.clip) continue;
        lock.unlock();
        PlayRequest(request, handled);
        lock.lock();
        // The progress holds a plain pointer, so it is cleared before the copy above lets go of
        // the clip.
        progress_.clip = nullptr;
    }
}

bool AlsaSoundOutput::WaitCurrent(std::unique_lock<std::mutex>& lock, uint64_t generation,
                                  std::chrono::steady_clock::time_point until) {
    changed_.wait_until(lock, until, [&] { return generation_ != generation; });
    return generation_ == generation;
}

void AlsaSoundOutput::Fail(const char* what, int code) {
    PrintErrorMessage("Failed to play sound on \"%s\": %s %s", device_.c_str(), what,
                      snd_strerror(code));
    // Fail takes mutex_ itself, so callers must not hold it.
    std::lock_guard<std::mutex> lock(mutex_);
    ++progress_.failedPlays;
}

void AlsaSoundOutput::PlayRequest(const Request& request, uint64_t generation) {
    const SoundClip& clip = *request.clip;
    snd_pcm_t* pcm = nullptr;
    // In non-blocking mode a full device makes the write return -EAGAIN, which gives the loop
    // below a chance to check generation_.
    int rc = snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (rc < 0) {
        Fail("cannot open the device:", rc);
        return;
    }
    rc =
        snd_pcm_set_params(pcm, clip.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                           SND_PCM_ACCESS_RW_INTERLEAVED, clip.channels, clip.sampleRate, 1,
                           kAlsaLatencyMicroseconds);
    if (rc < 0) {
        snd_pcm_close(pcm);
        Fail("cannot set the format:", rc);
        return;
    }

    // A clip of 40 frames at 8000 Hz lasts 5000 microseconds and is raised to 10000.
    const auto passLength = std::chrono::microseconds(
        std::max<uint64_t>(clip.DurationMicroseconds(), kAlsaShortestPassMicroseconds));
    const snd_pcm_uframes_t total = clip.FrameCount();
    const uint32_t frameBytes = clip.BytesPerFrame();
    bool current = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        current = generation_ == generation;
        progress_.clip = &clip;
        progress_.passes = 0;
    }
    while (current) {
        const auto passStart = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++progress_.passes;
        }
        snd_pcm_uframes_t written = 0;
        while (current && written < total) {
            // Counts are in frames but the offset is in bytes: with 16-bit stereo, frame 100
            // starts at byte 400.
            const snd_pcm_sframes_t n =
                snd_pcm_writei(pcm, clip.samples.data() + written * frameBytes, total - written);
            if (n == -EAGAIN) {
                snd_pcm_wait(pcm, kAlsaRoomWaitMilliseconds);
            } else if (n < 0) {
                // After an underrun or a suspend that can be recovered, written is unchanged, so
                // the same frames are offered again.
                if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) {
                    current = false;
                    break;
                }
            } else {
                written += static_cast<snd_pcm_uframes_t>(n);
                std::lock_guard<std::mutex> lock(mutex_);
                progress_.frames += static_cast<uint64_t>(n);
            }
            std::lock_guard<std::mutex> lock(mutex_);
            current = current && generation_ == generation;
        }
        if (!current) break;
        std::unique_lock<std::mutex> lock(mutex_);
        // Timed from the start of the pass, because the device may accept the frames long before
        // they are heard.
        current = WaitCurrent(lock, generation, passStart + passLength);
        if (!request.loop) {
            // What the device still holds plays out unless a newer request comes first.
            snd_pcm_sframes_t delay = 0;
            if (current && snd_pcm_delay(pcm, &delay) == 0 && delay > 0) {
                // For example, 4410 frames left at 44100 Hz take 100000 microseconds.
                const auto rest = std::chrono::microseconds(static_cast<uint64_t>(delay) *
                                                            1000000u / clip.sampleRate);
                WaitCurrent(lock, generation, std::chrono::steady_clock::now() + rest);
            }
            break;
        }
    }
    // Dropping discards what is still buffered, so a stopped or replaced sound does not play on.
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
}
