/*
 * A WAVE image becomes a SoundClip in one walk over its chunks that ends at the data chunk. The
 * format must come first, because the frame size derived from it decides how many data bytes are
 * kept. Callers reach the one ALSA output only through the SoundOutput interface.
 */
#include "tools/core/sound_wave.h"

#include <cstring>

#include "tools/core/sound_alsa.h"

namespace {

uint32_t SoundWaveLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t SoundWaveLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

uint32_t SoundClip::FrameCount() const {
    const uint32_t frame = BytesPerFrame();
    return frame == 0 ? 0 : static_cast<uint32_t>(samples.size() / frame);
}

uint64_t SoundClip::DurationMicroseconds() const {
    if (sampleRate == 0) return 0;
    // Widened before multiplying: 44100 frames times 1000000 no longer fits 32 bits.
    return static_cast<uint64_t>(FrameCount()) * 1000000u / sampleRate;
}

std::shared_ptr<const SoundClip> ParseWaveSound(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        return nullptr;
    }
    auto clip = std::make_shared<SoundClip>();
    bool haveFormat = false;
    size_t at = 12;
    // at never passes size, because a step is checked against what is available before it is
    // added, so this subtraction cannot wrap.
    while (size - at >= 8) {
        const uint8_t* header = data + at;
        const size_t available = size - at - 8;
        const size_t length = SoundWaveLe32(header + 4);
        const uint8_t* body = header + 8;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (length < 16 || available < 16) return nullptr;
            const uint16_t format = SoundWaveLe16(body);
            clip->channels = SoundWaveLe16(body + 2);
            clip->sampleRate = SoundWaveLe32(body + 4);
            const uint16_t blockAlign = SoundWaveLe16(body + 12);
            clip->bitsPerSample = SoundWaveLe16(body + 14);
            if (format != 1 || (clip->channels != 1 && clip->channels != 2) ||
                (clip->bitsPerSample != 8 && clip->bitsPerSample != 16) || clip->sampleRate == 0 ||
                blockAlign != clip->BytesPerFrame()) {
                return nullptr;
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) return nullptr;
            size_t bytes = length < available ? length : available;
            // The accepted formats give frames of 1, 2 or 4 bytes, so the divisor is not zero; 10
            // bytes of 4-byte frames keep 8.
            bytes -= bytes % clip->BytesPerFrame();
            if (bytes == 0) return nullptr;
            clip->samples.assign(body, body + bytes);
            return clip;
        }
        // Chunks are padded to an even length.
        const size_t step = length + (length & 1u);
        // A chunk of length 5 takes 6 bytes; one that claims more than remains ends the walk with
        // no clip.
        if (step > available) break;
        at += 8 + step;
    }
    return nullptr;
}

SoundOutput::~SoundOutput() = default;

SoundOutput& GetSoundOutput() {
    // Initialisation of a local static is thread-safe, so first calls from several threads still
    // build one output.
    static AlsaSoundOutput output("default");
    return output;
}
