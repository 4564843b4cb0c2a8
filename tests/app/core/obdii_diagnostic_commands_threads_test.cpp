// The diagnostic service commands on the real worker thread: the program's facade over the
// definition databases and the simulated ELM327, with single facade calls scripted where a
// case needs an answer the simulated vehicle does not give.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "tests/app/core/command_fixture.h"

namespace {

using apptest::WaitUntil;
using cmdtest::S;

// Fixture for every test here. The base class owns the simulated vehicle `vehicle_` and the
// recording main frame `frame_`. A test notes `EventCount()`, posts a command, waits for the
// answering event from that index on, then checks the event, the messages and the scripted calls.
// Tests that don't call `ConnectWithCodes` run without a link, some of them with scripted facade
// answers.
class DiagnosticCommandsTest : public cmdtest::CommandTest {
protected:
    // Connected to the simulator, whose engine ECU stores the codes given.
    void ConnectWithCodes(const std::vector<uint16_t>& codes) {
        // The codes go in before the link comes up, so no scan can meet a half-prepared vehicle.
        // Each step is wrapped because a fatal assertion in a helper merely returns from that
        // helper; unwrapped, the next step would run on a failed setup.
        vehicle_.SetDtcs(0, codes);
        ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        ASSERT_NO_FATAL_FAILURE(Connect());
    }
};

// One trouble code as plain strings, so that whole lists can be compared with literals in a single
// expectation.
struct CodeLine {
    std::string code, description;
};
// Copies the code and description of each entry in list order and leaves out the ECU address,
// which tests check separately when it matters. An empty list gives an empty vector.
std::vector<CodeLine> Lines(const TroubleCodeEntryArray& list) {
    std::vector<CodeLine> out;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        out.push_back({list.Item(i).Code.c_str(), list.Item(i).Description.c_str()});
    }
    return out;
}
// Comparing two vectors of CodeLine with EXPECT_EQ needs this operator. It must stay in the
// namespace of CodeLine, since the vector comparison finds it through its argument type.
bool operator==(const CodeLine& a, const CodeLine& b) {
    return a.code == b.code && a.description == b.description;
}
// Lets a failed expectation print readable code lines in place of raw object bytes.
std::ostream& operator<<(std::ostream& out, const CodeLine& line) {
    return out << line.code << " " << line.description;
}

// ---- Trouble codes ----

TEST_F(DiagnosticCommandsTest, StoredCodesOfTheVehicleComeWithTheirDescriptions) {
    // The numbers are the two-byte form of the codes. The top two bits choose the letter, 00 being
    // P, and the remaining digits are read in hex, so 0x0133 becomes P0133 and 0x0420 becomes
    // P0420.
    ASSERT_NO_FATAL_FAILURE(ConnectWithCodes({0x0133, 0x0420}));
    apptest::MessageRecorder messages;
    // Taken before the post, because the worker runs in parallel: a count taken afterwards could
    // already include the answer, and the wait would then look past it.
    const size_t from = EventCount();
    PostObdiiCommand(ScanTroubleCodesCommandEvent(StringArray()));
    const int index = WaitFor(EVT_TROUBLE_CODES, from);
    // A negative index means the event did not come. The assertion has to be fatal, as `EventAt`
    // below would otherwise be asked for an event at that index.
    ASSERT_GE(index, 0);
    const auto& event = EventAt<TroubleCodesEvent>(index);
    const std::vector<CodeLine> stored = {
        {"P0133", "O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)"},
        {"P0420", "Catalyst System Efficiency Below Threshold (Bank 1)"}};
    EXPECT_EQ(stored, Lines(event.GetStoredCodes()));
    EXPECT_TRUE(Lines(event.GetPendingCodes()).empty());
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Found 2 stored trouble codes."));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Found 0 pending trouble codes."));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Scanning Diagnostic Trouble Codes..."));
    // The engine module on CAN 11-bit reported both; both reads succeeded.
    EXPECT_EQ(0x7E8u, event.GetStoredCodes().Item(0).EcuAddress);
    EXPECT_EQ(0x7E8u, event.GetStoredCodes().Item(1).EcuAddress);
    EXPECT_EQ(kObdiiSuccess, event.GetStoredResult());
    EXPECT_EQ(kObdiiSuccess, event.GetPendingResult());
}

TEST_F(DiagnosticCommandsTest, AVehicleSilentOnBothReadsGivesTwoFailuresNotAnEmptyBill) {
    ASSERT_NO_FATAL_FAILURE(ConnectWithCodes({0x0133}));
    // Services 0x03 and 0x07 are the OBD-II requests for stored and pending codes. They are
    // silenced after the connection is up, so the link itself is good and just these two reads
    // fail. The vehicle does hold a code, so an empty stored list here cannot mean that there was
    // nothing to report.
    vehicle_.SetSilentModes({0x03, 0x07});
    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    PostObdiiCommand(ScanTroubleCodesCommandEvent(StringArray()));
    const int index = WaitFor(EVT_TROUBLE_CODES, from);
    ASSERT_GE(index, 0);
    const auto& event = EventAt<TroubleCodesEvent>(index);
    EXPECT_EQ(0u, event.GetStoredCodes().Count());
    EXPECT_EQ(0u, event.GetPendingCodes().Count());
    EXPECT_EQ(kObdiiNoResponse, event.GetStoredResult());
    EXPECT_EQ(kObdiiNoResponse, event.GetPendingResult());
    // The message is built from the number and the formatted text of the same result code, so a
    // change in the error wording does not break the test, while a change of the number 201 does.
    const std::string why = FormatObdiiError(kObdiiNoResponse).c_str();
    EXPECT_EQ(1,
              messages.Count(ObdiiMessageKind::kError,
                             "Failed to read stored diagnostic trouble codes! Error 201: " + why));
    EXPECT_EQ(1,
              messages.Count(ObdiiMessageKind::kError,
                             "Failed to read pending diagnostic trouble codes! Error 201: " + why));
    // The clone the main frame gets carries the results too.
    std::unique_ptr<wxEvent> copy(event.Clone());
    EXPECT_EQ(kObdiiNoResponse, static_cast<TroubleCodesEvent&>(*copy).GetStoredResult());
}

// One scripted scan. `stored` and `pending` are what the facade leaves in the lists, `storedSeen`
// and `pendingSeen` what the event may show. The two differ when a read fails after filling its
// list.
struct ScanCase {
    const char* name;
    ObdiiResultCode storedResult, pendingResult;
    std::vector<TroubleCodeEntry> stored, pending;
    std::vector<std::pair<ObdiiMessageKind, std::string>> lines;  // each printed once
    std::vector<CodeLine> storedSeen, pendingSeen;
};

// Runs without a vehicle, both scans being scripted, so that success and failure can be combined
// freely for the two reads.
TEST_F(DiagnosticCommandsTest, StoredAndPendingCodesGoToTheirOwnLists) {
    const TroubleCodeEntry p0301 = {"P0301", "Cylinder 1 Misfire Detected", 0};
    const TroubleCodeEntry p0171 = {"P0171", "", 0};
    const TroubleCodeEntry u0100 = {"U0100", "Lost Communication", 3};
    const std::string noLink = FormatObdiiError(kObdiiInterfaceNotConnected).c_str();
    // In the second case the stored read fails with U0100 already in its list: the event must show
    // no stored code, yet P0171 from the good pending read must survive. So a failure of the first
    // scan neither stops the second nor leaks its leftovers. P0171 also shows that a code without
    // a description is kept, with empty text.
    const ScanCase cases[] = {
        {"none stored, two pending",
         kObdiiSuccess,
         kObdiiSuccess,
         {},
         {p0301, p0171},
         {{ObdiiMessageKind::kInfo, "Found 0 stored trouble codes."},
          {ObdiiMessageKind::kInfo, "Found 2 pending trouble codes."}},
         {},
         {{"P0301", "Cylinder 1 Misfire Detected"}, {"P0171", ""}}},
        {"stored read fails",
         kObdiiInterfaceNotConnected,
         kObdiiSuccess,
         {u0100},
         {p0171},
         {{ObdiiMessageKind::kError,
           "Failed to read stored diagnostic trouble codes! Error 107: " + noLink},
          {ObdiiMessageKind::kInfo, "Found 1 pending trouble codes."}},
         {},
         {{"P0171", ""}}},
        {"both fail",
         kObdiiInterfaceNotConnected,
         kObdiiInterfaceNotConnected,
         {u0100},
         {p0171},
         {{ObdiiMessageKind::kError,
           "Failed to read stored diagnostic trouble codes! Error 107: " + noLink},
          {ObdiiMessageKind::kError,
           "Failed to read pending diagnostic trouble codes! Error 107: " + noLink}},
         {},
         {}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the script and the recorded calls of the case before. Without it the call list
        // compared at the end of the loop would grow with each case.
        S().Reset();
        {
            // The worker thread reads this script, so it is changed under the mutex. The block
            // ends the lock before the command is posted, leaving the worker free to take it.
            std::lock_guard<std::mutex> guard(S().mutex);
            S().codes = true;
            S().storedResult = c.storedResult;
            S().pendingResult = c.pendingResult;
            S().stored = c.stored;
            S().pending = c.pending;
        }
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(ScanTroubleCodesCommandEvent(StringArray()));
        const int index = WaitFor(EVT_TROUBLE_CODES, from);
        ASSERT_GE(index, 0);
        const auto& event = EventAt<TroubleCodesEvent>(index);
        EXPECT_EQ(c.storedSeen, Lines(event.GetStoredCodes()));
        EXPECT_EQ(c.pendingSeen, Lines(event.GetPendingCodes()));
        EXPECT_EQ(c.storedResult, event.GetStoredResult());
        EXPECT_EQ(c.pendingResult, event.GetPendingResult());
        for (const auto& line : c.lines) EXPECT_EQ(1, messages.Count(line.first, line.second));
        // The stored scan comes first, and nothing more.
        const std::vector<std::string> calls = {"ScanCurrentTroubleCodes",
                                                "ScanPendingTroubleCodes"};
        // Comparing the whole list checks the order and also rules out extra or repeated calls,
        // even when the stored scan fails.
        EXPECT_EQ(calls, S().Calls());
    }
}

// Both commands are posted without waiting in between, so the result depends on the worker taking
// them in the order they were queued. Were the scan to run first, it would still find two codes.
TEST_F(DiagnosticCommandsTest, AClearAndAScanQueuedTogetherRunInOrder) {
    ASSERT_NO_FATAL_FAILURE(ConnectWithCodes({0x0133, 0x0420}));
    const size_t from = EventCount();
    PostObdiiCommand(ClearTroubleCodesCommandEvent());
    PostObdiiCommand(ScanTroubleCodesCommandEvent(StringArray()));
    // Waiting for the scan is enough: if order is kept, the event of the clear is already recorded
    // by then and is looked up afterwards by index.
    const int scanned = WaitFor(EVT_TROUBLE_CODES, from);
    ASSERT_GE(scanned, 0);
    const std::vector<int> cleared = IndexesOf(EVT_TROUBLE_CODES_CLEARED, from);
    ASSERT_EQ(1u, cleared.size());
    EXPECT_LT(cleared[0], scanned);
    EXPECT_TRUE(EventAt<TroubleCodesClearedEvent>(cleared[0]).IsCleared());
    EXPECT_EQ(0u, EventAt<TroubleCodesEvent>(scanned).GetStoredCodes().Count());
    // Looks into the simulated ECU itself, so an empty scan result cannot hide a clear that did
    // not reach the vehicle.
    EXPECT_TRUE(vehicle_.Dtcs(0).empty());
}

// A failed clear still posts its event, with the flag false. A window waiting for the outcome
// therefore gets an answer in both cases.
TEST_F(DiagnosticCommandsTest, AClearWithoutALinkFailsAndSaysWhy) {
    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    PostObdiiCommand(ClearTroubleCodesCommandEvent());
    const int index = WaitFor(EVT_TROUBLE_CODES_CLEARED, from);
    ASSERT_GE(index, 0);
    EXPECT_FALSE(EventAt<TroubleCodesClearedEvent>(index).IsCleared());
    // Nothing is connected.
    const std::string line = "Failed to clear diagnostic trouble codes! Error 107: " +
                             std::string(FormatObdiiError(kObdiiInterfaceNotConnected).c_str());
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError, line));
}

// One set of scripted answers for the MIL fields, followed by the two results that vary with it,
// `milOn` and `distance`. The other fields get the same input in each case.
struct InfoCase {
    const char* name;
    const char* milText;
    bool distanceFails;
    double distanceValue;  // the metric number of "SAE.MIL_DIST"
    bool milOn;
    int32_t distance;
};

TEST_F(DiagnosticCommandsTest, TheMilFieldsComeFromTheMetricSideOfEachScan) {
    // The number is cut toward zero: 37.9 gives 37, and -2.5 gives -2, where rounding down would
    // give -3. 1e12 lies beyond the 32-bit limit of 2147483647 and, like NaN, gives 0. The lamp
    // text is matched with its case, so "ON" counts as off. A failed distance read also gives 0,
    // although the script holds 37.9.
    const InfoCase cases[] = {
        {"on, all read", "On", false, 37.9, true, 37},
        {"off, distance fails", "Off", true, 37.9, false, 0},
        {"no On in the text", "ON", false, 37.9, false, 37},
        {"negative", "On", false, -2.5, true, -2},
        // A number no 32-bit integer holds counts as none.
        {"too large", "On", false, 1e12, true, 0},
        {"not a number", "On", false, std::nan(""), true, 0},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        S().Reset();
        {
            std::lock_guard<std::mutex> guard(S().mutex);
            // The script is called later on the worker thread, so it holds its own copy of the
            // case and not a reference to the loop variable.
            S().scanParameter = [c](const std::string& id, ObdiiPidValue* value) {
                value->UniqueId = id.c_str();
                if (id == "SAE.MIL") {
                    value->PidValueType = ObdiiPidValue::kTypeText;
                    value->MetricValueString = c.milText;
                    value->EnglishValueString = "On";  // only the metric side counts
                    return kObdiiSuccess;
                }
                if (id == "SAE.DTCFRZF") {
                    value->PidValueType = ObdiiPidValue::kTypeText;
                    value->MetricValueString = "P0420";
                    return kObdiiSuccess;
                }
                // The failure returns before any number is filled in, so the record carries no
                // distance for the worker to pick up.
                if (id == "SAE.MIL_DIST" && c.distanceFails) return kObdiiNoResponse;
                value->PidValueType = ObdiiPidValue::kTypeNumber;
                // Numbers and ids are paired by position, so the two arrays must be changed
                // together. The fractions are chosen to tell cutting from rounding: 1024.5 must
                // give 1024 and 65.99 must give 65.
                const double numbers[] = {c.distanceValue, 12.2, 1024.5, 65.99, 300.0};
                const char* ids[] = {"SAE.MIL_DIST", "SAE.WARM_UPS", "SAE.CLR_DIST", "SAE.MIL_TIME",
                                     "SAE.CLR_TIME"};
                for (int i = 0; i < 5; ++i) {
                    if (id == ids[i]) value->MetricValue = numbers[i];
                }
                // No expected result is 999, so a field taken from the English side by mistake
                // shows up at once.
                value->EnglishValue = 999.0;
                return kObdiiSuccess;
            };
        }
        const size_t from = EventCount();
        PostObdiiCommand(ReadTroubleCodeInfoCommandEvent());
        const int index = WaitFor(EVT_TROUBLE_CODE_INFO, from);
        ASSERT_GE(index, 0);
        const auto& event = EventAt<TroubleCodeInfoEvent>(index);
        EXPECT_EQ(c.milOn, event.IsMilOn());
        EXPECT_STREQ("P0420", event.GetFreezeFrameTroubleCode().c_str());
        EXPECT_EQ(c.distance, event.GetDistanceWithMilOn());
        EXPECT_EQ(12, event.GetWarmUpsSinceClear());
        EXPECT_EQ(1024, event.GetDistanceSinceClear());
        EXPECT_EQ(65, event.GetTimeWithMilOn());
        EXPECT_EQ(300, event.GetTimeSinceClear());
        // The same seven scans in the same order are expected in each case, including the one
        // whose distance read fails: one missing value must not end the sequence.
        const std::vector<std::string> calls = {
            "ScanParameter:SAE.MIL:0:0",      "ScanParameter:SAE.DTCFRZF:0:0",
            "ScanParameter:SAE.MIL_DIST:0:0", "ScanParameter:SAE.WARM_UPS:0:0",
            "ScanParameter:SAE.CLR_DIST:0:0", "ScanParameter:SAE.MIL_TIME:0:0",
            "ScanParameter:SAE.CLR_TIME:0:0"};
        EXPECT_EQ(calls, S().Calls());
    }
}

// Needs the definition databases but no link. The answer for a known code is a ready HTML table
// row with the maker in bold; a code without rows still posts its event, with an empty
// description, so the asking window is not left waiting.
TEST_F(DiagnosticCommandsTest, ALookupGivesTheRowsOfTheCodeOrNothing) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    StringArray makers;
    makers.Add("");
    makers.Add("Generic");
    const struct {
        const char* code;
        std::string description;
    } cases[] = {
        {"P0420", "<tr><td><b>Generic</b></td><td>Catalyst System Efficiency Below Threshold (Bank "
                  "1)</td></tr>"},
        {"P3FFF", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(LookupTroubleCodeCommandEvent(c.code, makers));
        const int index = WaitFor(EVT_TROUBLE_CODE_DESCRIPTION, from);
        ASSERT_GE(index, 0);
        EXPECT_EQ(c.description,
                  EventAt<TroubleCodeDescriptionEvent>(index).GetDescription().c_str());
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo,
                                    std::string("Looking up OBD-II Trouble Code (") + c.code +
                                        ") Description..."));
    }
}

// ---- Freeze frames, monitors, oxygen sensors ----

TEST_F(DiagnosticCommandsTest, ACancelledFreezeFramePostsTheSupportedValuesReadSoFar) {
    // Set on the test thread and read on the worker inside `onInfo`, hence atomic. The script
    // holds a reference to it, so it has to live until the worker has finished with the command.
    std::atomic<bool> cancelled{false};
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().parameters = true;
        // Each entry gives the id, whether the vehicle supports it, and the value a scan returns.
        // The unsupported one sits between supported ones, to show that it is stepped over and
        // does not end the loop.
        S().pids = {{"SAE.RPM", true, 812.0},
                    {"SAE.LOAD", false, 20.0},
                    {"SAE.VSS", true, 48.0},
                    {"SAE.ECT", true, 91.0},
                    {"SAE.IAT", true, 30.0}};
        // The fourth description waits until the user's Cancel has reached the status list.
        S().onInfo = [&cancelled](uint32_t index) {
            // Holds the worker at a known point. Without this wait it could run through all five
            // parameters before the test thread ever saw position 3, and there would be nothing
            // left to cancel.
            if (index == 3) WaitUntil([&] { return cancelled.load(); });
        };
    }
    const size_t from = EventCount();
    PostObdiiCommand(ReadFreezeFrameCommandEvent(2));
    // The callback runs on the test thread while it waits, which lets the test act as the user: it
    // watches the displayed status and cancels when the right one appears.
    const int index = WaitFor(EVT_FREEZE_FRAME_DATA, from, [&] {
        const StatusInfo shown = frame_->list.Displayed();
        // Three parameters stepped: the status is at position 3.
        if (!cancelled && shown.Position == 3 &&
            std::string(shown.Text.c_str()).rfind("Retrieving Freeze Frame Data...", 0) == 0) {
            EXPECT_TRUE(frame_->list.CancelDisplayed());
            // Must come after the cancel. Setting the flag releases the worker, and if it were set
            // first, the worker could go on to scan the fourth parameter before the cancel
            // arrived.
            cancelled = true;
        }
    });
    ASSERT_GE(index, 0);
    // Guards against a run that ended for some other reason, which would say nothing about
    // cancelling.
    ASSERT_TRUE(cancelled);
    const PidValueArray& values = EventAt<FreezeFrameDataEvent>(index).GetValues();
    // Of the indexes 0 to 3 that were begun, 0 and 2 give values, 1 is unsupported, and 3 was
    // described but not scanned because the cancel came in between.
    ASSERT_EQ(2u, values.Count());
    EXPECT_STREQ("SAE.RPM", values.Item(0).UniqueId.c_str());
    EXPECT_DOUBLE_EQ(812.0, values.Item(0).MetricValue);
    EXPECT_STREQ("SAE.VSS", values.Item(1).UniqueId.c_str());
    // The unsupported PID is not asked; the frame number goes with every scan; the fourth
    // description is read, then the loop ends.
    const std::vector<std::string> calls = {
        "GetParameterInfoByIndex:0", "ScanParameterByIndex:0:1:2", "GetParameterInfoByIndex:1",
        "GetParameterInfoByIndex:2", "ScanParameterByIndex:2:1:2", "GetParameterInfoByIndex:3"};
    EXPECT_EQ(calls, S().Calls());
}

// Unsupported parameters give no value but still count as steps, so the progress shown runs
// through the whole list: three names appear, though one value is posted.
TEST_F(DiagnosticCommandsTest, AFreezeFrameReadToTheEndStepsOncePerParameter) {
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().parameters = true;
        S().pids = {{"SAE.RPM", false, 0}, {"SAE.VSS", true, 48.0}, {"SAE.ECT", false, 0}};
    }
    // The frame keeps the status texts of the whole test, setup included. Remembering the size
    // limits the check below to those of this command.
    const size_t seen = frame_->shown.size();
    const size_t from = EventCount();
    PostObdiiCommand(ReadFreezeFrameCommandEvent(0));
    const int index = WaitFor(EVT_FREEZE_FRAME_DATA, from);
    ASSERT_GE(index, 0);
    const PidValueArray& values = EventAt<FreezeFrameDataEvent>(index).GetValues();
    ASSERT_EQ(1u, values.Count());
    EXPECT_STREQ("SAE.VSS", values.Item(0).UniqueId.c_str());
    // The status named each PID in turn.
    std::vector<std::string> named;
    // A status text is a title, a line break and then the parameter name. Texts without a break
    // name no parameter and are skipped. A name equal to the last one kept is dropped, because the
    // same status may be shown more than once; a name that came back later would still be added
    // and fail the test.
    for (size_t i = seen; i < frame_->shown.size(); ++i) {
        const std::string& text = frame_->shown[i];
        const size_t cut = text.find('\n');
        if (cut != std::string::npos && (named.empty() || named.back() != text.substr(cut + 1))) {
            named.push_back(text.substr(cut + 1));
        }
    }
    const std::vector<std::string> expected = {"SAE.RPM", "SAE.VSS", "SAE.ECT"};
    EXPECT_EQ(expected, named);
}

TEST_F(DiagnosticCommandsTest, TheSimulatorsMonitorsGiveTheirTwelveStates) {
    ASSERT_NO_FATAL_FAILURE(ConnectWithCodes({}));
    const size_t from = EventCount();
    PostObdiiCommand(ReadMonitorStatusCommandEvent());
    const int index = WaitFor(EVT_MONITOR_STATUS, from);
    ASSERT_GE(index, 0);
    const ObdiiMonitorStatus& status = EventAt<MonitorStatusEvent>(index).GetMonitorStatus();
    // Byte B 0x07: misfire, fuel and component monitors supported and complete, the fourth
    // continuous entry not supported. Bytes C 0xE5 and D 0x00: catalyst, evaporative system,
    // oxygen sensor, its heater and EGR supported and complete.
    const uint32_t expected[ObdiiMonitorStatus::kMonitorCount] = {2, 2, 2, 1, 2, 1,
                                                                  2, 1, 1, 2, 2, 2};
    // In these states 2 means supported and complete, 1 not supported. Entries 4 to 11 follow bits
    // 0 to 7 of byte C: 0xE5 is 1110 0101, so bits 0, 2, 5, 6 and 7 are set and entries 4, 6, 9,
    // 10 and 11 are 2, while 5, 7 and 8 are 1. Entries 0 to 3 come from byte B in the same way.
    for (uint32_t k = 0; k < ObdiiMonitorStatus::kMonitorCount; ++k) {
        EXPECT_EQ(expected[k], status.State[k]) << k;
    }
}

// The event is posted even though the read fails. Its zeros differ from the 1 of an unsupported
// monitor, so a receiver can tell "nothing read" from "not fitted".
TEST_F(DiagnosticCommandsTest, AMonitorReadWithoutAVehiclePostsZeros) {
    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    PostObdiiCommand(ReadMonitorStatusCommandEvent());
    const int index = WaitFor(EVT_MONITOR_STATUS, from);
    ASSERT_GE(index, 0);
    const ObdiiMonitorStatus& status = EventAt<MonitorStatusEvent>(index).GetMonitorStatus();
    for (uint32_t k = 0; k < ObdiiMonitorStatus::kMonitorCount; ++k) EXPECT_EQ(0u, status.State[k]);
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                "Failed to retrieve OBD-II monitor status! Error 70: " +
                                    std::string(FormatObdiiError(70).c_str())));
}

// `positions` are the indexes marked present in the location record, `layout` says how an index
// maps to bank and sensor, and `reads` lists the facade calls that must follow. Keep `positions`
// ascending, since the checks walk through `reads` in that order.
struct O2Case {
    const char* name;
    uint32_t layout;
    std::vector<uint32_t> positions;
    ObdiiResultCode result;
    std::vector<std::string> reads;
    std::vector<std::string> texts;  // the status texts of the positions
};

TEST_F(DiagnosticCommandsTest, OxygenSensorsAreReadAtTheirBankAndSensor) {
    // With layout 0 a bank has four sensors: position 4 is bank 4/4+1 = 2, sensor 4%4+1 = 1. With
    // layout 1 a bank has two: the same position 4 is bank 4/2+1 = 3, sensor 1, and position 7 is
    // bank 4, sensor 2. The last number in each call is the layout itself.
    const O2Case cases[] = {
        {"PID 13, positions 1 and 4",
         0,
         {1, 4},
         kObdiiSuccess,
         {"ReadO2SensorTestResults:1:2:0", "ReadO2SensorTestResults:2:1:0"},
         {"Reading Oxygen Sensor Test Results...\nBank 1 Sensor 2",
          "Reading Oxygen Sensor Test Results...\nBank 2 Sensor 1"}},
        {"PID 1D, positions 1, 4 and 7",
         1,
         {1, 4, 7},
         kObdiiSuccess,
         {"ReadO2SensorTestResults:1:2:1", "ReadO2SensorTestResults:3:1:1",
          "ReadO2SensorTestResults:4:2:1"},
         {"Reading Oxygen Sensor Test Results...\nBank 1 Sensor 2",
          "Reading Oxygen Sensor Test Results...\nBank 3 Sensor 1",
          "Reading Oxygen Sensor Test Results...\nBank 4 Sensor 2"}},
        // A failed read reads no sensor, whatever it left in the record.
        {"failed read", 0, {0, 3}, kObdiiNoResponse, {}, {}},
    };
    for (const O2Case& c : cases) {
        SCOPED_TRACE(c.name);
        S().Reset();
        {
            std::lock_guard<std::mutex> guard(S().mutex);
            S().o2 = true;
            S().o2Result = c.result;
            S().locations.LayoutFlag = c.layout;
            for (uint32_t k : c.positions) S().locations.SensorPresent[k] = 1;
        }
        apptest::MessageRecorder messages;
        const size_t seen = frame_->shown.size();
        const size_t from = EventCount();
        PostObdiiCommand(ReadO2SensorTestsCommandEvent());
        const int index = WaitFor(EVT_O2_SENSOR_RESULTS, from);
        ASSERT_GE(index, 0);
        std::vector<std::string> reads = {"ReadO2SensorsPresent"};
        reads.insert(reads.end(), c.reads.begin(), c.reads.end());
        EXPECT_EQ(reads, S().Calls());
        const auto& event = EventAt<O2SensorResultsEvent>(index);
        // The tab tells a failed read from a vehicle without sensors by this code.
        EXPECT_EQ(c.result, event.GetLocationsResult());
        size_t read = 0;
        // All eight positions are checked, not just the present ones, so a result stored at the
        // wrong index fails twice: where it is missing and where it turned up. After a failed read
        // the locations must be zero too, although the script marked positions 0 and 3.
        for (uint32_t k = 0; k < 8; ++k) {
            const ObdiiO2SensorTestResults& results = event.GetTestResults(k);
            const bool expected =
                c.result == kObdiiSuccess &&
                std::find(c.positions.begin(), c.positions.end(), k) != c.positions.end();
            EXPECT_EQ(expected ? 1u : 0u, results.AnyResult) << k;
            EXPECT_EQ(expected ? 1u : 0u, event.GetLocations().SensorPresent[k]) << k;
            if (expected) {
                // The record of position k holds the read of that position.
                const std::string call = "ReadO2SensorTestResults:" + std::to_string(results.Bank) +
                                         ":" + std::to_string(results.Sensor) + ":" +
                                         std::to_string(c.layout);
                // `read` counts the present sensors passed so far, while `k` is the position. For
                // positions 1 and 4, `reads[0]` belongs to record 1 and `reads[1]` to record 4.
                EXPECT_EQ(c.reads[read], call) << k;
                ++read;
            }
        }
        std::vector<std::string> texts;
        // Collects the status texts that name a sensor, dropping immediate repeats. In the failed
        // case none may appear, as no sensor is read.
        for (size_t i = seen; i < frame_->shown.size(); ++i) {
            if (frame_->shown[i].find('\n') != std::string::npos &&
                (texts.empty() || texts.back() != frame_->shown[i])) {
                texts.push_back(frame_->shown[i]);
            }
        }
        EXPECT_EQ(c.texts, texts);
        if (c.result != kObdiiSuccess) {
            EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                        "Failed to read oxygen sensor info! Error 201: " +
                                            std::string(FormatObdiiError(201).c_str())));
        }
    }
}

// ---- Messages ----

TEST_F(DiagnosticCommandsTest, SendsSayWhetherTheMessageWentOut) {
    {
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        const uint8_t bytes[] = {0x07, 0xDF, 0x01, 0x0D};
        PostObdiiCommand(SendCustomMessageCommandEvent(4, bytes));
        PostObdiiCommand(SendJ1979MessageCommandEvent(0x01, 0x0C));
        // The sends have no answering event to wait for, so the test lets the worker settle before
        // it counts messages.
        Settle(from);
        const std::string noVehicle = FormatObdiiError(kObdiiNoVehicleSelected).c_str();
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                    "Failed to send OBD-II message! Error 70: " + noVehicle));
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                    "Failed to send SAE-J1979 message! Error 70: " + noVehicle));
    }
    ASSERT_NO_FATAL_FAILURE(ConnectWithCodes({}));
    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    // The same request as above with a header of four bytes in place of two. The length passed
    // with the command must match the array, since a bare pointer does not carry it.
    const uint8_t bytes[] = {0x00, 0x00, 0x07, 0xDF, 0x01, 0x0D};
    PostObdiiCommand(SendCustomMessageCommandEvent(6, bytes));
    PostObdiiCommand(SendJ1979MessageCommandEvent(0x01, 0x0C));
    Settle(from);
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "OBD-II message sent successfully!"));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "SAE-J1979 message sent successfully!"));
    // The sends post no result of their own.
    EXPECT_TRUE(IndexesOf(EVT_TROUBLE_CODES, from).empty());
}

// ---- PID scans for a window ----

TEST_F(DiagnosticCommandsTest, ADataIdScanRepliesOneEntryPerId) {
    ASSERT_NO_FATAL_FAILURE(ConnectWithCodes({}));
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().dataIds = {{"TPMS_FL", 32.5}};
    }
    // Stands for the window that asked for the scan. The reply goes to it and not to the main
    // frame, so it is not among the events that `WaitFor` sees.
    apptest::EventRecorder window;
    // Registers the window as a receiver for as long as this object lives. It is declared after
    // the window so that it is destroyed first, and the registration ends before the window does.
    ObdiiReplyTarget target(&window);
    apptest::MessageRecorder messages;
    wxArrayString ids;
    ids.Add("TPMS_FL");
    ids.Add("NO.SUCH.DATA");
    const size_t from = EventCount();
    PostObdiiCommand(ScanPidByDataIdCommandEvent(ids, "Reading Tire Pressures...", &window));
    Settle(from);
    // The reply lies in the window's own queue until `Drain` takes it out, so each round of the
    // wait has to drain before it looks.
    ASSERT_TRUE(WaitUntil([&] {
        window.Drain();
        return !window.Events().empty();
    }));
    ASSERT_EQ(1u, window.Events().size());
    // The cast to a reference throws if the reply has another type, which ends the test instead of
    // reading a wrong object.
    const auto& reply = dynamic_cast<const PidScanResultEvent&>(*window.Events()[0]);
    // Values, ids and flags are parallel arrays: entry 1 of each belongs to the second id asked
    // for. A failed id must keep its place, or the entries after it would be matched with the
    // wrong ids.
    ASSERT_EQ(2u, reply.GetValues().Count());
    EXPECT_DOUBLE_EQ(32.5, reply.GetValues().Item(0).MetricValue);
    // The unknown id keeps an empty value in its place.
    EXPECT_STREQ("", reply.GetValues().Item(1).UniqueId.c_str());
    EXPECT_EQ(ObdiiPidValue::kTypeNotSet, reply.GetValues().Item(1).PidValueType);
    ASSERT_EQ(2u, reply.GetDataIds().size());
    EXPECT_EQ("TPMS_FL", reply.GetDataIds()[0]);
    EXPECT_EQ("NO.SUCH.DATA", reply.GetDataIds()[1]);
    ASSERT_EQ(2u, reply.GetSuccessFlags().Count());
    EXPECT_EQ(1, *reply.GetSuccessFlags().ItemPtr(0));
    EXPECT_EQ(0, *reply.GetSuccessFlags().ItemPtr(1));
    const std::vector<std::string> calls = {"ScanParameterByDataId:TPMS_FL",
                                            "ScanParameterByDataId:NO.SUCH.DATA"};
    EXPECT_EQ(calls, S().Calls());
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kDebug,
                                "Obd2Thread::ScanPidByDataId() Scanning 2 PIDS"));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kDebug,
                                "Obd2Thread::ScanPidByDataId() Successful! (TPMS_FL)"));
    EXPECT_EQ(1,
              messages.Count(ObdiiMessageKind::kDebug,
                             "Obd2Thread::ScanPidByDataId() Failed! Status = 400 (NO.SUCH.DATA)"));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Reading Tire Pressures..."));
}

TEST_F(DiagnosticCommandsTest, AScanReplyToAWindowGoneFirstIsDropped) {
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().dataIds = {{"TPMS_FL", 32.5}};
    }
    auto window = std::make_unique<apptest::EventRecorder>();
    // Kept purely as an address to hand to the commands; the test does not look through it once
    // the window is gone.
    wxEvtHandler* gone = window.get();
    { ObdiiReplyTarget target(window.get()); }
    // The registration has already ended in the block above, so from here on the address is
    // neither registered nor a living object.
    window.reset();
    wxArrayString ids;
    ids.Add("TPMS_FL");
    const size_t from = EventCount();
    // The worker is handed the pointer of a window that no longer exists.
    PostObdiiCommand(ScanPidByDataIdCommandEvent(ids, "", gone));
    // Both kinds of scan are posted, because each replies with an event type of its own and has to
    // cope with the missing receiver.
    PostObdiiCommand(ScanPidByUniqueIdCommandEvent(wxArrayString(1, "SAE.RPM"), "", gone));
    Settle(from);
    // The data id scan still reaches the facade: a missing receiver costs the reply, not the read.
    EXPECT_EQ(std::vector<std::string>{"ScanParameterByDataId:TPMS_FL"}, S().Calls());
    EXPECT_FALSE(IsObdiiReplyTarget(gone));
}

// Unlike the data id test, this one scripts nothing and reads from the simulator, so the speed set
// on the vehicle has to travel through the link and the definitions into the reply.
TEST_F(DiagnosticCommandsTest, AUniqueIdScanRepliesValuesAndFlags) {
    ASSERT_NO_FATAL_FAILURE(ConnectWithCodes({}));
    vehicle_.SetSpeed(77);
    apptest::EventRecorder window;
    ObdiiReplyTarget target(&window);
    wxArrayString ids;
    ids.Add("SAE.VSS");
    ids.Add("SAE.NOPE");
    const size_t from = EventCount();
    PostObdiiCommand(ScanPidByUniqueIdCommandEvent(ids, "", &window));
    Settle(from);
    ASSERT_TRUE(WaitUntil([&] {
        window.Drain();
        return !window.Events().empty();
    }));
    // This scan answers with a different event type than the data id scan. The flags follow the
    // order of the ids: 1 for the speed that was read, 0 for the id that no definition has.
    const auto& reply = dynamic_cast<const PidScanByUniqueIdResultEvent&>(*window.Events()[0]);
    ASSERT_EQ(2u, reply.GetValues().Count());
    EXPECT_STREQ("SAE.VSS", reply.GetValues().Item(0).UniqueId.c_str());
    EXPECT_DOUBLE_EQ(77.0, reply.GetValues().Item(0).MetricValue);
    ASSERT_EQ(2u, reply.GetSuccessFlags().Count());
    EXPECT_EQ(1, *reply.GetSuccessFlags().ItemPtr(0));
    EXPECT_EQ(0, *reply.GetSuccessFlags().ItemPtr(1));
}

}  // namespace
