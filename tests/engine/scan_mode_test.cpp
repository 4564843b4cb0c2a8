// The scan modes on a fake vehicle link: the frame log by priority, empty frames, one request
// for PIDs that share it, post-scan time-outs and blacklisting, the control calls with their
// codes, pause and resume inside a frame, value time stamps and the terminal mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/obdii_database_pid.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_scan_mode.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/pid_fake_vehicle_link.h"

namespace {

using pidtest::EcuAnswer;
using pidtest::FakeVehicleLink;
typedef std::vector<uint8_t> Bytes;

// The same address serves both sides: the fake link answers from it, and AddPid enters it as each
// PID's valid ECU, so an answer matches the PID that asked for it.
const uint32_t kScanModeEngine = 0x7E8;

// What callback slots 1 and 2 were given, in order.
struct Event {
    // Tells which kind of event was logged and so which fields below carry data; the others stay
    // zero or empty.
    uint32_t flags;
    uint32_t kind;   // frame start and end
    std::string id;  // PID value
    double value;
    // Milliseconds since logging started; 0 for frame events.
    uint32_t time;
};
std::vector<Event> gEvents;
std::vector<Bytes> gTerminal;

// The type behind record depends on flags: an ObdiiPidValue for a PID value, a uint32_t frame kind
// for whatever else arrives. The fields are copied out, so an Event keeps no pointer into the
// engine's record.
int32_t RecordLogging(uint32_t flags, void* record) {
    Event e{flags, 0, "", 0.0, 0};
    if (flags == ObdiiEventCallbacks::kLoggingPidValue) {
        const ObdiiPidValue* value = static_cast<const ObdiiPidValue*>(record);
        e.id = value->UniqueId.c_str();
        e.value = value->EnglishValue;
        e.time = value->TimeStamp;
    } else {
        e.kind = *static_cast<const uint32_t*>(record);
    }
    gEvents.push_back(e);
    return 0;
}

// Global because the trace callback is a plain function that receives text alone, with nothing to
// lead it back to a TraceCapture object. Two captures alive together would share this list.
std::vector<std::string> gTrace;
void RecordTrace(const char* text) { gTrace.push_back(text); }

// Collects the engine's trace lines while it lives.
class TraceCapture {
public:
    TraceCapture() {
        // Old lines go before the callback is installed, so Count sees just what was traced during
        // this object's life.
        gTrace.clear();
        ObdiiSetTraceCallback(&RecordTrace);
        ObdiiEnableTrace(true);
    }
    ~TraceCapture() {
        ObdiiEnableTrace(false);
        ObdiiSetTraceCallback(nullptr);
    }
    size_t Count(const std::string& text) const {
        size_t n = 0;
        // Compares whole lines, not substrings, and adds 1 for each match.
        for (const std::string& line : gTrace) n += line == text;
        return n;
    }
};

int32_t RecordTerminal(uint32_t length, const uint8_t* bytes) {
    gTerminal.emplace_back(bytes, bytes + length);
    return 0;
}

struct ModeFrame {
    uint32_t kind;
    std::vector<std::string> ids;
};

// The frames of the event log; every value must lie inside a frame and every frame must end
// with its own kind.
std::vector<ModeFrame> Frames() {
    // Replays the log as a machine with two states, inside or outside a frame: start(1), A, B,
    // end(1) yields one frame {1, {A, B}}. A misplaced event fails the test, but the replay goes
    // on.
    std::vector<ModeFrame> frames;
    bool open = false;
    for (const Event& e : gEvents) {
        if (e.flags == ObdiiEventCallbacks::kLoggingFrameStart) {
            EXPECT_FALSE(open) << "frame start inside a frame";
            frames.push_back({e.kind, {}});
            open = true;
        } else if (e.flags == ObdiiEventCallbacks::kLoggingPidValue) {
            EXPECT_TRUE(open) << "value outside a frame: " << e.id;
            // EXPECT_TRUE does not leave the function, and back() on an empty vector is undefined,
            // so a stray value must be kept out here.
            if (open) frames.back().ids.push_back(e.id);
        } else {
            EXPECT_TRUE(open) << "frame end without a start";
            if (open) {
                EXPECT_EQ(frames.back().kind, e.kind);
            }
            open = false;
        }
    }
    // A frame that has started but not ended holds a partial list of ids, which would not compare
    // equal to an expected frame.
    if (open) frames.pop_back();  // still being scanned
    return frames;
}

size_t FrameEnds() {
    size_t n = 0;
    for (const Event& e : gEvents) n += e.flags == ObdiiEventCallbacks::kLoggingFrameEnd;
    return n;
}

// Joins a library context to a fake link and records what the engine reports. A test adds PIDs and
// their answers, then Start creates the scan mode and each Worker call moves it one step: requests
// go to link_, the responder looks the answer up in answers_, and the callbacks fill gEvents or
// gTerminal. Those two logs are global and so are cleared in SetUp.
class ScanModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        gTerminal.clear();
        link_.SetContext(&context_);
        context_.SetInterface(&link_);
        SetObdiiCallback(*context_.GetEventCallbacks(), ObdiiEventCallbacks::kNotifyLogging,
                         &RecordLogging);
        SetObdiiCallback(*context_.GetEventCallbacks(), ObdiiEventCallbacks::kNotifyTerminalData,
                         &RecordTerminal);
        ASSERT_NE(nullptr, context_.GetParameterSet())
            << "the library context must create its parameter set";
        // The vehicle answers every Mode $01 request listed in answers_.
        link_.responder = [this](const Bytes& request) -> std::vector<ObdiiMessage> {
            // The whole request must match, byte for byte. One without an entry gets no message at
            // all, which is how tests make a PID silent.
            auto it = answers_.find(request);
            if (it == answers_.end()) return {};
            return {EcuAnswer(kScanModeEngine, it->second)};
        };
    }
    void TearDown() override {
        // The scan mode goes first, while its link is still set. The link must be detached as
        // well: link_ is declared after context_ and so is destroyed before it, which would leave
        // the context with a dangling pointer.
        context_.SetScanMode(nullptr);
        context_.SetInterface(nullptr);
    }

    // A validated SAE J1979 PID over bits bits of the answer from the start byte.
    ObdiiPidObdii* AddPid(const char* id, uint8_t pid, uint32_t priority, uint32_t startByte = 0,
                          uint32_t bits = 8) {
        // With the default 8 bits and start bit 7 the PID reads one whole byte. The start byte
        // counts from after the echoed mode and PID: in the answer 41 0C 1A F8, start byte 0 gives
        // 0x1A and 1 gives 0xF8.
        auto* p = new ObdiiPidObdii(&context_);
        p->SetUniqueId(id);
        p->SetParameterType(150);
        p->SetRequestType(ObdiiPid::kRequestJ1979);
        p->SetParameterId(pid);
        p->SetFunctional(true);
        p->SetStartByte(startByte);
        p->SetStartBit(7);
        p->SetBitLength(bits);
        p->SetDataType(ObdiiPid::kDataTypeUnm);
        p->SetDefaultPriority(priority);
        IntArray protocols;
        AddProtocolsFromCode(kProtocolAllObdii, protocols);
        p->SetProtocolSet(protocols);
        p->ResetValue();
        // Makes the PID count as supported. Without a valid ECU, Start drops it from the list
        // unless logging without validation is on.
        p->AddValidEcu(kScanModeEngine);
        context_.GetParameterSet()->AddParameter(p);
        return p;
    }
    void Answer(Bytes request, Bytes data) { answers_[request] = data; }
    void SetOption(uint32_t id, double value) {
        ASSERT_EQ(kObdiiSuccess, context_.GetOptions()->SetOptionValue(id, value));
    }
    ObdiiScanMode* Start(std::vector<const char*> ids, ObdiiResultCode expected = kObdiiSuccess,
                         uint32_t mode = ObdiiScanMode::kLoggingModeSinglePid) {
        // The mode is handed to the context before it starts, and the pointer comes back even when
        // Start was expected to fail. The result is checked with EXPECT, since ASSERT cannot be
        // used in a function that returns a value.
        ObdiiScanMode* scan = CreateObdiiScanMode(&context_, mode);
        context_.SetScanMode(scan);
        StringArray list;
        for (const char* id : ids) list.Add(BaseString(id));
        EXPECT_EQ(expected, scan->Start(list));
        return scan;
    }
    // Engine steps until n frames have ended.
    void RunFrames(ObdiiScanMode* scan, size_t n) {
        // n is the total since gEvents was last cleared, not a number of further frames. The step
        // limit turns a scan that has stalled into a failure instead of an endless loop.
        for (int step = 0; step < 200000 && FrameEnds() < n; ++step) scan->Worker();
        ASSERT_EQ(n, FrameEnds());
    }
    // Requests sent with these data bytes.
    size_t Sent(const Bytes& request) const {
        size_t n = 0;
        for (const Bytes& b : link_.SentData()) n += b == request;
        return n;
    }

    // Declared first, so the fake clock exists before the context and the link are built and
    // outlives both.
    pidtest::FakeClock clock_;
    ObdiiLibraryContext context_;
    FakeVehicleLink link_;
    std::map<Bytes, Bytes> answers_;
};

std::vector<ModeFrame> ExpectedPriorityFrames(size_t count, bool withPriority3) {
    // First all PIDs, then ten priority-1 frames per priority-2 frame, and (with a priority-3
    // PID) a priority-3 frame after every fifth priority-2 frame.
    std::vector<ModeFrame> frames = {{1, {"A", "B", "C", "D"}}};
    // p1 starts at 1 because the opening frame counts as a priority-1 frame. Nine more follow as
    // frames 2 to 10, the first priority-2 frame is number 11, and after ten more the next is
    // number 22. The fifth is number 55.
    uint32_t p1 = 1, p2 = 0;
    while (frames.size() < count) {
        if (p2 >= 5) {
            // Without a priority-3 PID the turn still passes and resets p2, but leaves no frame in
            // the log.
            if (withPriority3) frames.push_back({3, {"E"}});
            p2 = 0;
        } else if (p1 >= 10) {
            frames.push_back({2, {"D"}});
            p1 = 0;
            ++p2;
        } else {
            frames.push_back({1, {"A", "B", "C"}});
            ++p1;
        }
    }
    return frames;
}

void ExpectFrames(const std::vector<ModeFrame>& expected, const std::vector<ModeFrame>& actual) {
    // Stops here on different lengths, because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(expected[i].kind, actual[i].kind);
        EXPECT_EQ(expected[i].ids, actual[i].ids);
    }
}

TEST_F(ScanModeTest, FrameLogByPriority) {
    AddPid("A", 0x0C, 1);
    AddPid("B", 0x0D, 1);
    // D joins the parameter set ahead of C, yet C is expected first in the frame, so the order of
    // adding does not decide the scan order.
    AddPid("D", 0x0F, 2);
    AddPid("C", 0x05, 1);
    Answer({0x01, 0x0C}, {0x41, 0x0C, 12});
    Answer({0x01, 0x0D}, {0x41, 0x0D, 13});
    Answer({0x01, 0x05}, {0x41, 0x05, 5});
    Answer({0x01, 0x0F}, {0x41, 0x0F, 15});
    ObdiiScanMode* scan = Start({"A", "B", "C", "D"});
    RunFrames(scan, 22);
    const std::vector<ModeFrame> frames = Frames();
    ExpectFrames(ExpectedPriorityFrames(22, false), frames);
    EXPECT_EQ(2u, frames[10].kind);  // frame 11
    EXPECT_EQ(2u, frames[21].kind);  // frame 22
    // Every value is its own PID's answer.
    const std::map<std::string, double> values = {{"A", 12}, {"B", 13}, {"C", 5}, {"D", 15}};
    for (const Event& e : gEvents)
        if (e.flags == ObdiiEventCallbacks::kLoggingPidValue) {
            EXPECT_EQ(values.at(e.id), e.value);
        }
}

TEST_F(ScanModeTest, EmptyPriority3FramesAreSilent) {
    AddPid("A", 0x0C, 1);
    AddPid("B", 0x0D, 1);
    AddPid("C", 0x05, 1);
    AddPid("D", 0x0F, 2);
    for (uint8_t pid : {0x0C, 0x0D, 0x05, 0x0F, 0x11}) Answer({0x01, pid}, {0x41, pid, 1});
    // 68 frames. The priority-3 turn falls at frame 56, and the twelve frames after it reach the
    // next priority-2 frame: number 66 without a priority-3 PID, 67 with one.
    const size_t count = 1 + 5 * 11 + 12;  // past the first priority-3 frame

    ObdiiScanMode* scan = Start({"A", "B", "C", "D"});
    RunFrames(scan, count);
    ExpectFrames(ExpectedPriorityFrames(count, false), Frames());

    // The same with a priority-3 PID shows where the silent frame was.
    context_.SetScanMode(nullptr);
    // RunFrames counts frame ends over the whole log, so the frames of the first run would
    // otherwise be taken for the second run's.
    gEvents.clear();
    AddPid("E", 0x11, 3);
    scan = Start({"A", "B", "C", "D", "E"});
    RunFrames(scan, count);
    std::vector<ModeFrame> expected = ExpectedPriorityFrames(count, true);
    // The first frame scans every PID whatever its priority, so E appears there as well as in its
    // own frames.
    expected[0].ids.push_back("E");
    ExpectFrames(expected, Frames());
    EXPECT_EQ(3u, Frames()[55].kind);  // after the fifth priority-2 frame
}

TEST_F(ScanModeTest, PidsThatShareARequestCostOneSendPerFrame) {
    // Both RPM PIDs ask for 01 0C and differ in their start byte alone. Five frames therefore log
    // 15 values from 10 requests.
    ObdiiPidObdii* high = AddPid("RPM.HIGH", 0x0C, 1, 0, 8);
    AddPid("RPM.LOW", 0x0C, 1, 1, 8);
    AddPid("SPEED", 0x0D, 1);
    Answer({0x01, 0x0C}, {0x41, 0x0C, 0x1A, 0xF8});
    Answer({0x01, 0x0D}, {0x41, 0x0D, 88});
    ObdiiScanMode* scan = Start({"RPM.HIGH", "RPM.LOW", "SPEED"});
    RunFrames(scan, 5);
    EXPECT_EQ(5u, Sent({0x01, 0x0C}));
    EXPECT_EQ(5u, Sent({0x01, 0x0D}));
    EXPECT_EQ(10u, link_.sent.size());
    const std::map<std::string, double> values = {
        {"RPM.HIGH", 0x1A}, {"RPM.LOW", 0xF8}, {"SPEED", 88}};
    for (const Event& e : gEvents) {
        if (e.flags == ObdiiEventCallbacks::kLoggingPidValue) {
            EXPECT_EQ(values.at(e.id), e.value);
        }
    }
    // The frame end purged the frame's answers.
    EXPECT_EQ(0u, link_.GetReceivedMessageList()->GetCount());
    // The single-PID mode hints one answer per valid ECU.
    EXPECT_EQ(1, link_.expected_counts.back());
    EXPECT_EQ(high, scan->GetScannedPid(0));
}

TEST_F(ScanModeTest, PostScanTimesOutWith12AndTheFrameGoesOn) {
    AddPid("SILENT", 0x11, 1);
    AddPid("A", 0x0C, 1);
    Answer({0x01, 0x0C}, {0x41, 0x0C, 7});
    ObdiiScanMode* scan = Start({"SILENT", "A"});
    std::vector<ObdiiResultCode> results;
    // The time-out is the result of a single step in the middle of the frame, so each code is kept
    // and searched afterwards.
    for (int step = 0; step < 10000 && FrameEnds() < 1; ++step) results.push_back(scan->Worker());
    ASSERT_EQ(1u, FrameEnds());
    EXPECT_NE(results.end(), std::find(results.begin(), results.end(), kObdiiTimeout));
    const std::vector<ModeFrame> frames = Frames();
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(std::vector<std::string>{"A"}, frames[0].ids);
    // A time-out is the response time-out (option 6) after the request.
    ASSERT_GE(link_.sent.size(), 2u);
    // The second request is already A's: the silent PID was asked once and not repeated within the
    // frame.
    EXPECT_EQ(Bytes({0x01, 0x0C}), pidtest::DataOf(link_.sent[1]));
}

TEST_F(ScanModeTest, BlacklistingNeedsLoggingWithoutValidation) {
    struct Case {
        bool withoutValidation;
        size_t silentSends;
    };
    // Over eight frames with a retry count of 3, the silent PID is asked in three frames and then
    // left out. With validation on, the retry count does not apply and it is asked in all eight.
    const Case cases[] = {{true, 3}, {false, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withoutValidation);
        // The context lives through both cases, so the scan mode, PIDs, events and sent requests
        // of the first are removed before the second is set up. The scan mode goes before the PIDs
        // it was scanning.
        context_.SetScanMode(nullptr);
        context_.GetParameterSet()->Clear();
        gEvents.clear();
        link_.sent.clear();
        SetOption(ObdiiOptions::kLogWithoutValidation, c.withoutValidation ? 1 : 0);
        SetOption(ObdiiOptions::kLoggingRetryCount, 3);
        AddPid("SILENT", 0x11, 1);
        AddPid("A", 0x0C, 1);
        Answer({0x01, 0x0C}, {0x41, 0x0C, 7});
        TraceCapture trace;
        ObdiiScanMode* scan = Start({"SILENT", "A"});
        RunFrames(scan, 8);
        EXPECT_EQ(c.silentSends, Sent({0x01, 0x11}));
        EXPECT_EQ(8u, Sent({0x01, 0x0C}));
        // Index 0 is SILENT, the first id in the list.
        EXPECT_EQ(c.withoutValidation, scan->IsBlacklisted(0));
        EXPECT_EQ(c.withoutValidation ? 1u : 0u, trace.Count("SILENT: PID has been black listed."));
    }
}

TEST_F(ScanModeTest, ControlCallsAnswerTheirCodes) {
    AddPid("A", 0x0C, 1);
    AddPid("B", 0x0D, 1);
    Answer({0x01, 0x0C}, {0x41, 0x0C, 1});
    Answer({0x01, 0x0D}, {0x41, 0x0D, 2});
    // Worker is not called until the list has been stopped and started again, so the states seen
    // up to then come from the control calls alone.
    ObdiiScanMode* scan = Start({"A", "B"});
    EXPECT_EQ(ObdiiScanMode::kStateNextPidOrFrame, scan->GetState());
    StringArray list;
    list.Add(BaseString("A"));
    EXPECT_EQ(kObdiiLoggingNotStopped, scan->Start(list));
    EXPECT_EQ(ObdiiScanMode::kStateNextPidOrFrame, scan->GetState());  // unchanged
    EXPECT_EQ(kObdiiLoggingNotPaused, scan->Resume());
    EXPECT_EQ(kObdiiSuccess, scan->Pause());
    EXPECT_EQ(ObdiiScanMode::kStatePaused, scan->GetState());
    EXPECT_EQ(kObdiiLoggingAlreadyPaused, scan->Pause());
    EXPECT_EQ(kObdiiSuccess, scan->Resume());
    EXPECT_EQ(ObdiiScanMode::kStateNextPidOrFrame, scan->GetState());
    EXPECT_EQ(kObdiiLoggingNotPaused, scan->Resume());
    EXPECT_EQ(kObdiiSuccess, scan->Stop());
    EXPECT_EQ(ObdiiScanMode::kStateStopped, scan->GetState());
    // Stop also empties the scanned list, which is why the later Start with A alone counts one
    // PID.
    EXPECT_EQ(0u, scan->GetScannedPidCount());
    EXPECT_EQ(kObdiiLoggingAlreadyStopped, scan->Stop());
    EXPECT_TRUE(gEvents.empty());  // stopping reports no frame end

    // Starting again, from stopped.
    EXPECT_EQ(kObdiiSuccess, scan->Start(list));
    EXPECT_EQ(1u, scan->GetScannedPidCount());
    context_.SetInterface(nullptr);
    EXPECT_EQ(kObdiiInterfaceNotConnected, scan->Worker());
    context_.SetInterface(&link_);
}

TEST_F(ScanModeTest, StartRefusesListsWithNothingToLog) {
    ObdiiPidObdii* unsupported = AddPid("U", 0x0C, 1);
    // Undoes the AddValidEcu call in AddPid, so U is known but unsupported.
    unsupported->ClearValidEcus();
    LogCapture log(3);
    Start({}, kObdiiParameterListEmpty);
    EXPECT_TRUE(log.Has("Cannot start data logging, PID list is empty."));
    // This list is not empty, but one id is unknown and the other unsupported. Nothing is left
    // once both are dropped, hence the second message, "after sorting".
    Start({"NOPE", "U"}, kObdiiParameterListEmpty);
    EXPECT_TRUE(log.Has("Invalid parameter: NOPE!"));
    EXPECT_TRUE(log.Has("Warning: Not scanning unsupported parameter: U"));
    EXPECT_TRUE(log.Has("Cannot start data logging, PID list is empty (after sorting)."));
    // Ids are matched without regard to case; without validation unsupported PIDs are logged.
    SetOption(ObdiiOptions::kLogWithoutValidation, 1);
    ObdiiScanMode* scan = Start({"u"});
    EXPECT_EQ(unsupported, scan->GetScannedPid(0));
}

TEST_F(ScanModeTest, PauseInsideAFrameResumesWithItsNextPid) {
    AddPid("A", 0x0C, 1);
    AddPid("B", 0x0D, 1);
    AddPid("C", 0x05, 1);
    for (uint8_t pid : {0x0C, 0x0D, 0x05}) Answer({0x01, pid}, {0x41, pid, pid});
    ObdiiScanMode* scan = Start({"A", "B", "C"});
    // Two events mean that the frame start and A's value are logged while B and C are still due.
    for (int step = 0; step < 1000 && gEvents.size() < 2; ++step) scan->Worker();  // start, A
    ASSERT_EQ(2u, gEvents.size());
    ASSERT_EQ(kObdiiSuccess, scan->Pause());
    const size_t sent = link_.sent.size();
    for (int step = 0; step < 50; ++step) scan->Worker();
    EXPECT_EQ(2u, gEvents.size());  // nothing while paused
    EXPECT_EQ(sent, link_.sent.size());
    ASSERT_EQ(kObdiiSuccess, scan->Resume());
    RunFrames(scan, 1);
    // A appears once and in the same frame, so Resume carried on with B and did not begin the
    // frame again.
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), Frames()[0].ids);
}

TEST_F(ScanModeTest, ValueTimeStampsCountFromTheLoggingStart) {
    AddPid("A", 0x0C, 1);
    Answer({0x01, 0x0C}, {0x41, 0x0C, 1});
    link_.answer_delay_ms = 40;
    // Taken just before Start, and equal to the mode's own start time because the clock does not
    // advance in between.
    const int64_t start = pidtest::Now();
    ObdiiScanMode* scan = Start({"A"});
    EXPECT_EQ(static_cast<uint64_t>(start), scan->GetMonotonicStartTime());
    EXPECT_NE(0, scan->GetStartTime());
    RunFrames(scan, 3);
    uint32_t last = 0;
    for (const Event& e : gEvents) {
        if (e.flags != ObdiiEventCallbacks::kLoggingPidValue) continue;
        // Each frame holds one value, so the three stamps are at least 40, 80 and 120.
        EXPECT_GE(e.time, last + 40);  // each answer takes 40 ms
        last = e.time;
    }
    EXPECT_GE(last, 120u);
}

TEST_F(ScanModeTest, TerminalModePassesEveryMessageOn) {
    EXPECT_EQ(nullptr, CreateObdiiScanMode(&context_, 0));
    EXPECT_EQ(nullptr, CreateObdiiScanMode(&context_, 3));
    // The terminal mode scans no PIDs, so it accepts the empty list that the single-PID mode
    // refuses.
    ObdiiScanMode* scan = Start({}, kObdiiSuccess, ObdiiScanMode::kLoggingModeTerminal);
    EXPECT_EQ(ObdiiScanMode::kLoggingModeTerminal, scan->GetLoggingMode());
    // Queued directly on the link, not through the responder, because no request is sent for these
    // messages.
    link_.pending.push_back(EcuAnswer(kScanModeEngine, {0x41, 0x0C, 0x1A, 0xF8}));
    link_.pending.push_back(EcuAnswer(0x7E9, {0x41, 0x0D, 0x20}));
    EXPECT_EQ(kObdiiSuccess, scan->Worker());
    // One Worker step passes on both messages in order. Each begins with the ECU address as four
    // bytes, high byte first, so 0x7E8 becomes 00 00 07 E8, and the data follows.
    EXPECT_EQ((std::vector<Bytes>{{0x00, 0x00, 0x07, 0xE8, 0x41, 0x0C, 0x1A, 0xF8},
                                  {0x00, 0x00, 0x07, 0xE9, 0x41, 0x0D, 0x20}}),
              gTerminal);
    EXPECT_EQ(ObdiiScanMode::kStateNextPidOrFrame, scan->GetState());
    EXPECT_TRUE(gEvents.empty());
    // A database PID's own steps are not the terminal's.
    ObdiiPidObdii* pid = AddPid("A", 0x0C, 1);
    EXPECT_EQ(kObdiiNotImplemented, pid->PreScan());
}

}  // namespace
