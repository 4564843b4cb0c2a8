// The ALSA sound output on ALSA's "null" device, which takes every frame at once: a sound
// played once ends by itself, a looped one goes on pass after pass until it is replaced or
// stopped from another thread, and a device that does not exist gives one console line per
// play and nothing else.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/core/obdii_messages.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/tools/core/alert_sound_fixture.h"
#include "tools/core/sound_alsa.h"

namespace {

std::shared_ptr<const SoundClip> AlsaClip(uint32_t frames, uint8_t first) {
    const std::vector<uint8_t> bytes = alerttest::MakeWave(8000, 1, 16, frames, first);
    return ParseWaveSound(bytes.data(), bytes.size());
}

// The console lines queued since the last call that contain the text.
int AlsaConsoleLinesWith(const std::string& text) {
    int n = 0;
    ConsoleMessage message;
    while (PopConsoleMessage(message))
        n += message.Text.utf8_string().find(text) != std::string::npos;
    return n;
}

TEST(AlsaSoundOutputTest, PlaysLoopsReplacesAndStopsOnTheNullDevice) {
    apptest::DiscardConsoleMessages();
    AlsaSoundOutput output("null");
    // 20 ms and 40 ms of sound.
    const auto first = AlsaClip(160, 1);
    const auto second = AlsaClip(320, 2);
    ASSERT_TRUE(first && second);

    output.Play(first, false);
    ASSERT_TRUE(apptest::WaitUntil([&] {
        const auto p = output.GetProgress();
        return p.clip == nullptr && p.frames == 160;
    })) << "a sound played once ends by itself";
    EXPECT_EQ(1u, output.GetProgress().passes);

    output.Play(first, true);
    ASSERT_TRUE(apptest::WaitUntil([&] {
        const auto p = output.GetProgress();
        return p.clip == first.get() && p.passes >= 3;
    })) << "a looped sound goes on";

    output.Play(second, true);
    ASSERT_TRUE(apptest::WaitUntil([&] {
        const auto p = output.GetProgress();
        return p.clip == second.get() && p.passes >= 2;
    })) << "the new sound replaces the one playing";

    std::thread stopper([&] { output.Stop(); });
    stopper.join();
    ASSERT_TRUE(apptest::WaitUntil([&] { return output.GetProgress().clip == nullptr; }));
    const uint64_t frames = output.GetProgress().frames;
    EXPECT_EQ(0u, frames % 160) << "whole passes of whole clips: " << frames;

    // Plays and stops from two threads at once end silent once the last call was a stop.
    std::thread player([&] {
        for (int i = 0; i < 20; ++i) output.Play(i % 2 ? first : second, true);
    });
    std::thread other([&] {
        for (int i = 0; i < 20; ++i) output.Stop();
    });
    player.join();
    other.join();
    output.Stop();
    ASSERT_TRUE(apptest::WaitUntil([&] { return output.GetProgress().clip == nullptr; }));
    EXPECT_EQ(0u, output.GetProgress().failedPlays);
    EXPECT_EQ(0, AlsaConsoleLinesWith("Failed to play sound"));
}

TEST(AlsaSoundOutputTest, ADeviceThatDoesNotExistGivesOneConsoleLinePerPlay) {
    apptest::DiscardConsoleMessages();
    AlsaSoundOutput output("orv_no_such_device");
    const auto clip = AlsaClip(160, 1);
    output.Play(clip, true);
    ASSERT_TRUE(apptest::WaitUntil([&] { return output.GetProgress().failedPlays == 1; }));
    output.Play(clip, false);
    ASSERT_TRUE(apptest::WaitUntil([&] { return output.GetProgress().failedPlays == 2; }));
    EXPECT_EQ(nullptr, output.GetProgress().clip);
    EXPECT_EQ(0u, output.GetProgress().frames);
    EXPECT_EQ(2, AlsaConsoleLinesWith("Failed to play sound on \"orv_no_such_device\""));
}

}  // namespace
