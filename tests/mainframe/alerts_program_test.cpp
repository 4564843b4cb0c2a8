// An alert in the running program, recording through the real worker from the simulated
// ELM327 on a pseudo-terminal: read from the configuration's alerts_data, it loops its sound
// and bookmarks the frame each time the engine speed rises above its limit, stops the sound
// when the speed falls, and the saved log, opened again, holds both bookmarks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "base/xml/xml_helper_api.h"
#include "engine/core/obdii_pid_value.h"
#include "mainframe/kestrix_frame.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/tools/core/alert_sound_fixture.h"
#include "tools/alerts/alerts_frame.h"

namespace {

using progtest::Utf8;
using Strings = std::vector<std::string>;

class AlertsProgramTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        vehicle_.SetRpm(1000);
        ASSERT_NO_FATAL_FAILURE(StartConnectedProgram(&prompts_, "/tmp/orv-alerts-program.XXXXXX",
                                                      &notices_, wxSize(900, 700)));
    }
    void TearDown() override { EndProgram(); }

    // "Over Rev": SAE.RPM > 2500 with a looped sound and a bookmark, as a configuration
    // holds it, handed to the frame as the configuration reader does.
    void ReadAlert() {
        XmlElementHandle data = XmlCreateElement("alerts_data");
        XmlElementHandle alert =
            XmlAddChildElement(XmlAddChildElement(data, "alerts_list"), "alert");
        XmlSetChildText(alert, "alert_name", "Over Rev");
        XmlSetChildBool(alert, "play_sound", 1);
        XmlSetChildBool(alert, "loop_sound", 1);
        XmlSetChildText(alert, "sound_file_name", "/nowhere/horn.wav");
        XmlSetChildBool(alert, "add_bookmark", 1);
        const auto wave = alerttest::MakeWave(8000, 1, 8, 400);
        XmlWriteBlob(alert, "sound_data", wave.data(), static_cast<uint32_t>(wave.size()));
        XmlElementHandle condition = XmlAddChildElement(alert, "condition");
        XmlSetChildText(condition, "pid", "SAE.RPM");
        XmlSetChildBool(condition, "metric", 1);
        XmlSetChildUInt32(condition, "condition_operator", 2);
        XmlSetChildText(condition, "condition_value", "2500");
        frame_->ReadAlerts(data);
        XmlDeleteElement(data);
    }
    void Command(int id) {
        frame_->ProcessMenuCommand(id);
        Pump();
    }
    LogFile& Log() { return frame_->GetLogFileManager().GetLogFile(); }
    double LoggedRpm(uint32_t frame) {
        ObdiiPidValue value;
        if (!Log().GetFramePidValue(frame, "SAE.RPM", value)) return -1;
        return value.MetricValue;
    }
    // The last frame logged the engine speed.
    bool LastFrameAt(double rpm) {
        const uint32_t count = Log().GetFrameCount();
        return count > 0 && LoggedRpm(count - 1) == rpm;
    }
    // Each bookmark's note after the engine speed that raised it. The alert reads the frame
    // being recorded while the current index is still the last completed frame's, so a rise
    // seen before its frame ends marks the frame just before the first one logged at the new
    // speed.
    Strings Notes() {
        Strings notes;
        const IntArray& marks = Log().GetBookmarkList();
        for (uint32_t i = 0; i < marks.Count(); ++i) {
            const uint32_t frame = static_cast<uint32_t>(*marks.ItemPtr(i));
            double rpm = LoggedRpm(frame);
            if (rpm <= 2500 && frame + 1 < Log().GetFrameCount()) rpm = LoggedRpm(frame + 1);
            notes.push_back(std::to_string(rpm) + " " + Utf8(Log().GetBookmarkNote(frame)));
        }
        return notes;
    }
    // Waits until the frame after the last bookmark's is logged too.
    bool FrameAfterLastMarkLogged() {
        const IntArray& marks = Log().GetBookmarkList();
        if (marks.Count() == 0) return false;
        const uint32_t last = static_cast<uint32_t>(*marks.ItemPtr(marks.Count() - 1));
        return PumpUntil([&] { return Log().GetFrameCount() > last + 1; });
    }

    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    progtest::ModalAnswers dialogs_;
    alerttest::RecordingSoundOutput sound_;
};

TEST_F(AlertsProgramTest, EachRiseAboveTheLimitLoopsTheSoundAndBookmarksTheRecording) {
    AlertsFrame* alerts = frame_->GetAlertsTab();
    ASSERT_NE(nullptr, alerts);
    alerts->SetSoundOutput(&sound_);
    ReadAlert();
    const std::string over = std::to_string(3000.0) + " ALERT: Over Rev";

    vehicle_.SetRpm(3000);
    Command(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return IsRecording(); }));
    ASSERT_TRUE(PumpUntil([&] { return Notes().size() == 1; })) << "the first bookmark";
    ASSERT_TRUE(FrameAfterLastMarkLogged());
    EXPECT_EQ(Notes(), Strings{over});
    EXPECT_EQ(sound_.Take(), (Strings{"play 1 loop"}));
    // More frames at the same speed add nothing.
    const uint32_t frames = Log().GetFrameCount();
    ASSERT_TRUE(PumpUntil([&] { return Log().GetFrameCount() >= frames + 3; }));
    EXPECT_EQ(1u, Notes().size());
    EXPECT_EQ(sound_.Take(), Strings{});

    vehicle_.SetRpm(1000);
    ASSERT_TRUE(PumpUntil([&] { return LastFrameAt(1000) && sound_.Calls().size() == 2; }));
    EXPECT_EQ(sound_.Take(), (Strings{"stop"}));

    vehicle_.SetRpm(3000);
    ASSERT_TRUE(PumpUntil([&] { return Notes().size() == 2; })) << "the second bookmark";
    ASSERT_TRUE(FrameAfterLastMarkLogged());
    EXPECT_EQ(Notes(), (Strings{over, over}));
    EXPECT_EQ(sound_.Take(), (Strings{"play 1 loop"}));

    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    frame_->RefreshAllTabs(false);
    EXPECT_EQ(sound_.Take(), (Strings{"stop"})) << "nothing may play once logging ended";
    Command(kCmdDisconnect);
    ASSERT_TRUE(PumpUntil([&] { return !IsObdiiConnected(); }));

    const std::string file = folder_ + "/alerts.lgf";
    ASSERT_TRUE(frame_->GetLogFileManager().SaveLogFile(wxString::FromUTF8(file.c_str())));
    frame_->GetLogFileManager().NewLogFile(false);
    ASSERT_EQ(0u, Log().GetFrameCount());
    ASSERT_TRUE(frame_->GetLogFileManager().OpenLogFile(wxString::FromUTF8(file.c_str())));
    EXPECT_EQ(Notes(), (Strings{over, over}));
}

}  // namespace
