// WAVE images read from memory, and sound files loaded into an alert's record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/storage/storage_fixture.h"
#include "tests/tools/core/alert_sound_fixture.h"
#include "tools/core/alert_records.h"
#include "tools/core/sound_wave.h"

namespace {

using alerttest::MakeWave;
using WaveBytes = std::vector<uint8_t>;

// Stores the low byte first, as RIFF fields need: 0xFFFFFFF0 becomes F0 FF FF FF. The caller must
// make sure that four bytes exist at the offset, as nothing is checked here.
void WaveSetLe32(WaveBytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void WaveSetLe16(WaveBytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The image with 16-bit fields at the offsets set to the values.
WaveBytes WavePatched(WaveBytes b, std::initializer_list<std::pair<size_t, uint16_t>> fields) {
    // The image was taken by value, so patching changes this copy alone and the caller can pass a
    // temporary.
    for (const auto& field : fields) WaveSetLe16(b, field.first, field.second);
    return b;
}

// Offsets in a MakeWave image.
constexpr size_t kWaveFormatTag = 20, kWaveChannels = 22, kWaveBlockAlign = 32, kWaveBits = 34,
                 kWaveDataSize = 40;

// Each row builds its own image. A row with 0 frames expects a null clip, and its channels and
// bits are not looked at.
TEST(SoundWaveTest, PcmImagesGiveTheirFramesAndAnythingElseNothing) {
    const struct {
        const char* what;
        std::function<WaveBytes()> make;
        uint32_t frames;  // 0: no sound
        uint16_t channels, bits;
    } cases[] = {
        {"8-bit mono", [] { return MakeWave(8000, 1, 8, 100); }, 100, 1, 8},
        {"16-bit stereo", [] { return MakeWave(44100, 2, 16, 50); }, 50, 2, 16},
        {"a chunk of odd length before the data",
         [] {
             // The inserted chunk has an 8-byte header, 3 bytes of content and one pad byte, since
             // RIFF chunks start at even offsets. It goes in at 36, where the data chunk began. A
             // parser skipping only the stated 3 bytes would land on the pad byte and miss the
             // data chunk.
             WaveBytes b = MakeWave(8000, 1, 8, 10);
             const WaveBytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
             b.insert(b.begin() + 36, list.begin(), list.end());
             return b;
         },
         10, 1, 8},
        {"data running past the end keeps whole frames",
         [] {
             // Ten frames of 4 bytes make 40 bytes; cutting 2 leaves 38, which is nine whole
             // frames and a rest of 2 bytes. The stated size is far larger, so the count has to
             // come from the bytes present.
             WaveBytes b = MakeWave(8000, 2, 16, 10);
             WaveSetLe32(b, kWaveDataSize, 0xFFFFFFF0u);
             b.resize(b.size() - 2);
             return b;
         },
         9, 2, 16},
        {"24 bits",
         [] {
             // The block size is patched along with the bits, 1 channel of 3 bytes, so the header
             // stays consistent and the sample width alone is the reason for refusal.
             return WavePatched(MakeWave(8000, 1, 16, 12), {{kWaveBits, 24}, {kWaveBlockAlign, 3}});
         },
         0, 0, 0},
        {"three channels",
         [] {
             // Three channels of one byte need a block size of 3; with it patched too, only the
             // channel count can be refused.
             return WavePatched(MakeWave(8000, 1, 8, 12),
                                {{kWaveChannels, 3}, {kWaveBlockAlign, 3}});
         },
         0, 0, 0},
        {"floating point",
         [] {
             return WavePatched(MakeWave(8000, 1, 16, 12), {{kWaveFormatTag, 3}});
         },
         0, 0, 0},
        {"block size that does not fit",
         [] {
             // Two channels of 16 bits need 4 bytes per frame, so a block size of 2 contradicts
             // the other fields.
             return WavePatched(MakeWave(8000, 2, 16, 12), {{kWaveBlockAlign, 2}});
         },
         0, 0, 0},
        {"no frames", [] { return MakeWave(8000, 1, 8, 0); }, 0, 0, 0},
        {"not RIFF",
         [] {
             WaveBytes b = MakeWave(8000, 1, 8, 10);
             b[0] = 'X';
             return b;
         },
         0, 0, 0},
        {"data before the format",
         [] {
             // The RIFF header takes bytes 0 to 11, the format chunk 12 to 35, and the data chunk
             // the rest. Both chunks stay intact and only their order changes, so the samples
             // arrive before their layout is known.
             WaveBytes b = MakeWave(8000, 1, 8, 4);
             // RIFF header, then the data chunk, then the format chunk.
             WaveBytes moved(b.begin(), b.begin() + 12);
             moved.insert(moved.end(), b.begin() + 36, b.end());
             moved.insert(moved.end(), b.begin() + 12, b.begin() + 36);
             return moved;
         },
         0, 0, 0},
        {"a chunk claiming more than there is",
         [] {
             WaveBytes b = MakeWave(8000, 1, 8, 10);
             // Offset 16 holds the length of the format chunk, whose content starts at 20. Added
             // in 32 bits, 20 + 0xFFFFFFFF wraps round to 19, so a bounds check must compare the
             // length with the bytes left.
             WaveSetLe32(b, 16, 0xFFFFFFFFu);
             return b;
         },
         0, 0, 0},
        {"a header only",
         [] { return WaveBytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}; }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const WaveBytes bytes = c.make();
        const auto clip = ParseWaveSound(bytes.data(), bytes.size());
        if (c.frames == 0) {
            EXPECT_EQ(nullptr, clip) << c.what;
            continue;
        }
        ASSERT_NE(nullptr, clip) << c.what;
        EXPECT_EQ(c.frames, clip->FrameCount()) << c.what;
        EXPECT_EQ(c.channels, clip->channels) << c.what;
        EXPECT_EQ(c.bits, clip->bitsPerSample) << c.what;
    }
    // A null pointer gives no clip even when the size claims 100 bytes.
    EXPECT_EQ(nullptr, ParseWaveSound(nullptr, 100));
}

TEST(SoundWaveTest, DurationOfAClip) {
    // 4000 frames at 8000 per second last half a second. The clip is stereo and 16-bit so that
    // counting samples or bytes instead of frames would give a wrong result.
    const WaveBytes b = MakeWave(8000, 2, 16, 4000);
    const auto clip = ParseWaveSound(b.data(), b.size());
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(500000u, clip->DurationMicroseconds());
}

class AlertSoundFileTest : public ::testing::Test {
protected:
    // Binary mode keeps the image byte for byte, and an existing file of that name is replaced.
    // The returned path lies in the fixture's temporary folder.
    std::string Write(const std::string& name, const WaveBytes& bytes) {
        const std::string path = folder_.Path(name);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    // Copies the record's stored bytes for comparison with the file: the record has to keep the
    // whole image, header included, not just the samples.
    static WaveBytes Kept(const AlertRecord& r) {
        return WaveBytes(r.GetSoundBytes().Data(),
                         r.GetSoundBytes().Data() + r.GetSoundBytes().Size());
    }
    storagetest::TempFolder folder_;
};

TEST_F(AlertSoundFileTest, AWaveFileBecomesTheSoundAndAFailureKeepsThePreviousOne) {
    AlertRecord record;
    const WaveBytes first = MakeWave(8000, 1, 8, 300, 5);
    ASSERT_TRUE(LoadSoundFile(record, wxString::FromUTF8(Write("horn.wav", first))));
    EXPECT_EQ(first, Kept(record));
    // Kept to compare addresses later: after a failed load the record must still hold this very
    // clip, not an equal one parsed again.
    const SoundClip* sound = record.GetSound().get();
    ASSERT_NE(nullptr, sound);

    const std::string text = Write("notes.txt", WaveBytes{'h', 'e', 'l', 'l', 'o'});
    const std::string large = folder_.Path("large.wav");
    {
        // A sparse file just beyond the limit, with a valid header.
        WaveBytes head = MakeWave(8000, 1, 8, 16);
        Write("large.wav", head);
        // Here truncate lengthens the file written above to the smallest size over the limit,
        // without writing the added bytes.
        ASSERT_EQ(0, truncate(large.c_str(), kAlertSoundByteLimit + 1));
    }
    // Three ways to fail: content that is no WAVE image, too many bytes, and a file that cannot be
    // opened. Each must leave both the bytes and the parsed clip untouched.
    for (const std::string& path : {text, large, folder_.Path("missing.wav")}) {
        EXPECT_FALSE(LoadSoundFile(record, wxString::FromUTF8(path))) << path;
        EXPECT_EQ(first, Kept(record)) << path;
        EXPECT_EQ(sound, record.GetSound().get()) << path;
    }
    // Differs from the first sound in rate, channels and width, so the checks show that bytes and
    // clip were both replaced after the failures.
    const WaveBytes second = MakeWave(16000, 2, 16, 10);
    ASSERT_TRUE(LoadSoundFile(record, wxString::FromUTF8(Write("bell.wav", second))));
    EXPECT_EQ(second, Kept(record));
    EXPECT_EQ(2, record.GetSound()->channels);
}

}  // namespace
