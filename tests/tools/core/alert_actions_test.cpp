// The actions of an alert's evaluation over a fake log, session and sound output: the looping
// sound and the one bookmark per rising edge while recording, the sound alone while
// monitoring or playing back, the stop when the alert stops matching, when logging and
// playback have ended, when its record is destroyed or its sound is stopped by an edit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tools/core/alert_sound_fixture.h"
#include "tools/core/alert_records.h"

namespace {

using alerttest::FakeAlertLog;
using alerttest::FakeAlertSession;
using alerttest::RecordingSoundOutput;
using Strings = std::vector<std::string>;

class AlertActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeAlert();
        condition_.pid = "SAE.RPM";
        condition_.conditionOperator = kAlertGreater;
        condition_.value = "2500";
        context_.log = &log_;
        context_.session = &session_;
        context_.sound = &sound_;
    }
    // "Over Rev" with play sound, loop sound and add bookmark, and an 8-bit sound.
    void MakeAlert() {
        alert_ = std::make_unique<AlertRecord>();
        alert_->name = "Over Rev";
        alert_->playSound = true;
        alert_->loopSound = true;
        alert_->addBookmark = true;
        const auto wave = alerttest::MakeWave(8000, 1, 8, 80);
        alert_->SetSoundBytes(wave.data(), static_cast<uint32_t>(wave.size()));
    }
    // One evaluation at the engine speed in the frame.
    void EvaluateAt(double rpm, uint32_t frame) {
        log_.SetNumber("SAE.RPM", rpm, rpm);
        log_.frameIndex = frame;
        EvaluateAlertAndAct(*alert_, {&condition_}, context_,
                            [](AlertRecord& record, int32_t state) { record.state = state; });
    }
    void Recording() { session_.logging = session_.recording = true; }
    Strings TakeLog() {
        Strings calls = log_.calls;
        log_.calls.clear();
        return calls;
    }

    FakeAlertLog log_;
    FakeAlertSession session_;
    RecordingSoundOutput sound_;
    AlertRecord condition_;
    std::unique_ptr<AlertRecord> alert_;
    AlertContext context_;
};

TEST_F(AlertActionsTest, RecordingLoopsTheSoundAndBookmarksEachRisingEdge) {
    Recording();
    EvaluateAt(3000, 5);
    EXPECT_EQ(sound_.Take(), (Strings{"play 1 loop"}));
    EXPECT_EQ(TakeLog(), (Strings{"bookmark 5 ALERT: Over Rev", "changed"}));
    EXPECT_TRUE(alert_->IsPlaying());
    EXPECT_EQ(kAlertStateTrue, alert_->state);

    EvaluateAt(3100, 6);
    EXPECT_EQ(sound_.Take(), Strings{}) << "a repeat match does nothing";
    EXPECT_EQ(TakeLog(), Strings{});

    EvaluateAt(1000, 7);
    EXPECT_EQ(sound_.Take(), (Strings{"stop"}));
    EXPECT_FALSE(alert_->IsPlaying());
    EvaluateAt(900, 8);
    EXPECT_EQ(sound_.Take(), Strings{});

    EvaluateAt(3000, 9);
    EXPECT_EQ(sound_.Take(), (Strings{"play 1 loop"}));
    EXPECT_EQ(TakeLog(), (Strings{"bookmark 9 ALERT: Over Rev", "changed"}));
}

TEST_F(AlertActionsTest, SoundAndBookmarkByTheSession) {
    const struct {
        bool playback, logging, recording, loop;
        Strings sound;
        Strings log;
    } cases[] = {
        {false, true, false, true, {"play 1 loop"}, {}},
        {true, false, false, false, {"play 1 once"}, {}},
        {false, true, true, false, {"play 1 once"}, {"bookmark 4 ALERT: Over Rev", "changed"}},
        {false, false, false, true, {}, {}},
    };
    for (const auto& c : cases) {
        RecordingSoundOutput sound;
        context_.sound = &sound;
        MakeAlert();
        session_.playback = c.playback;
        session_.logging = c.logging;
        session_.recording = c.recording;
        alert_->loopSound = c.loop;
        EvaluateAt(3000, 4);
        EXPECT_EQ(sound.Take(), c.sound) << c.playback << c.logging << c.recording;
        EXPECT_EQ(TakeLog(), c.log) << c.playback << c.logging << c.recording;
        alert_.reset();
    }
}

TEST_F(AlertActionsTest, TheNextEvaluationAfterLoggingAndPlaybackEndedStops) {
    Recording();
    EvaluateAt(3000, 1);
    ASSERT_TRUE(alert_->IsPlaying());
    sound_.Take();
    session_.logging = session_.recording = false;
    EvaluateAt(3000, 1);
    EXPECT_EQ(sound_.Take(), (Strings{"stop"}));
    EXPECT_FALSE(alert_->IsPlaying());
    EvaluateAt(3000, 1);
    EXPECT_EQ(sound_.Take(), Strings{}) << "no sound may run";
}

TEST_F(AlertActionsTest, DestroyingAPlayingRecordStopsTheOutput) {
    session_.logging = true;
    EvaluateAt(3000, 1);
    sound_.Take();
    alert_.reset();
    EXPECT_EQ(sound_.Take(), (Strings{"stop"}));

    // A record that does not play leaves the output alone.
    alert_ = std::make_unique<AlertRecord>();
    alert_.reset();
    EXPECT_EQ(sound_.Take(), Strings{});
}

TEST_F(AlertActionsTest, AStoppedSoundOfAMatchingAlertStartsAgainWithoutABookmark) {
    Recording();
    EvaluateAt(3000, 1);
    TakeLog();
    sound_.Take();
    // What an edit of the alert does: the sound stops, the state stays.
    alert_->StopSound();
    EXPECT_EQ(sound_.Take(), (Strings{"stop"}));
    EvaluateAt(3000, 2);
    EXPECT_EQ(sound_.Take(), (Strings{"play 1 loop"}));
    EXPECT_EQ(TakeLog(), Strings{}) << "still matching: no new edge";
}

TEST_F(AlertActionsTest, ASoundThatCannotBeBuiltCountsAsPlayingAndIsNotRetried) {
    const uint8_t notAWave[] = {'n', 'o', 'p', 'e'};
    alert_->SetSoundBytes(notAWave, sizeof notAWave);
    ASSERT_EQ(nullptr, alert_->GetSound());
    session_.logging = true;
    EvaluateAt(3000, 1);
    EXPECT_TRUE(alert_->IsPlaying());
    EvaluateAt(3000, 2);
    EXPECT_EQ(sound_.Take(), Strings{});
    EvaluateAt(0, 3);
    EXPECT_EQ(sound_.Take(), (Strings{"stop"}));
}

TEST_F(AlertActionsTest, WithoutPlaySoundOnlyTheBookmark) {
    alert_->playSound = false;
    Recording();
    EvaluateAt(3000, 3);
    EXPECT_EQ(sound_.Take(), Strings{});
    EXPECT_FALSE(alert_->IsPlaying());
    EXPECT_EQ(TakeLog(), (Strings{"bookmark 3 ALERT: Over Rev", "changed"}));
}

}  // namespace
