// Sounds as the alerts keep them: the PCM samples of a RIFF/WAVE image read from memory, and
// the one sound output of the process that plays them.
#ifndef ORV_TOOLS_CORE_SOUND_WAVE_H
#define ORV_TOOLS_CORE_SOUND_WAVE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Interleaved PCM frames: unsigned 8-bit or signed 16-bit little-endian samples, one or two
// channels. Never empty once parsed.
struct SoundClip {
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> samples;

    uint32_t BytesPerFrame() const { return channels * (bitsPerSample / 8u); }
    uint32_t FrameCount() const;
    // How long one pass takes, in microseconds.
    uint64_t DurationMicroseconds() const;
};

// The sound of a WAVE image: a "RIFF" header of form "WAVE" whose chunks hold a PCM "fmt "
// chunk (format 1, 8 or 16 bits, mono or stereo, a rate above 0) before a "data" chunk. The
// chunks are walked within the bytes given, whatever the sizes in the headers claim; a data
// chunk that runs past the end keeps its whole frames. Null for anything else or no frames.
std::shared_ptr<const SoundClip> ParseWaveSound(const uint8_t* data, size_t size);

// The process has one sound output: playing replaces whatever plays, Stop silences it. Both
// return at once and may be called from any thread.
class SoundOutput {
public:
    virtual ~SoundOutput();
    // Plays the clip once, or again and again until stopped or replaced; null plays nothing
    // and leaves the current sound alone.
    virtual void Play(std::shared_ptr<const SoundClip> clip, bool loop) = 0;
    virtual void Stop() = 0;
};

// The program's output, on the system's "default" sound device; made at first use and kept
// until the process ends.
SoundOutput& GetSoundOutput();

#endif
