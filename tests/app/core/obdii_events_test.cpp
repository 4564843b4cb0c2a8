/*
 * Checks that the program's wxWidgets events survive cloning, have distinct and ordered type
 * numbers, and treat the memory they carry correctly. The core is a table of rows, each pairing a
 * factory for one event with a check of its getters; AppendCommandCases supplies the command rows
 * and CloneCases the others. EveryCloneOutlivesItsOriginal takes each row through make, clone,
 * delete and check. The run under AddressSanitizer matters, because a buffer wrongly shared with a
 * deleted event may still read back correctly without it. The remaining tests cover type order, a
 * shared ticket, the ownership of the PID table, and PidValueArray.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include <wx/thread.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

// Fills a value so that mistakes in copying show up: the metric number is twice the English one,
// so 812.5 goes with 1625 and swapped fields cannot compare equal. The four texts differ from each
// other, and three of them are long so that a copy has a separate allocation to get right.
// ExpectValue holds the same constants, so change both together.
ObdiiPidValue MakeValue(const char* id, double number) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.DataId = "data-id-of-some-length";
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = number;
    value.MetricValue = number * 2;
    value.EnglishValueString = "english text long enough to own a block";
    value.MetricValueString = "metric text long enough to own a block";
    value.TimeStamp = 1234;
    return value;
}

// Counterpart of MakeValue: takes the same id and number and derives the metric value again. The
// checks are non-fatal, so one run reports each field that differs. Exact comparison of the
// doubles is right here because copying must not change a single bit.
void ExpectValue(const ObdiiPidValue& value, const char* id, double number) {
    EXPECT_STREQ(id, value.UniqueId.c_str());
    EXPECT_STREQ("data-id-of-some-length", value.DataId.c_str());
    EXPECT_EQ(ObdiiPidValue::kTypeNumber, value.PidValueType);
    EXPECT_EQ(number, value.EnglishValue);
    EXPECT_EQ(number * 2, value.MetricValue);
    EXPECT_STREQ("english text long enough to own a block", value.EnglishValueString.c_str());
    EXPECT_STREQ("metric text long enough to own a block", value.MetricValueString.c_str());
    EXPECT_EQ(1234u, value.TimeStamp);
}

// Builds the project's own array type from literals. Callers usually pass the result as a
// temporary that dies at the end of the statement creating the event, so the event has to hold its
// own copy of the strings.
StringArray Strings(std::initializer_list<const char*> texts) {
    StringArray array;
    for (const char* text : texts) array.Add(text);
    return array;
}

// Converts to standard strings so that a whole list is compared in one EXPECT_EQ, which covers
// count, order and content together and prints both lists on failure.
std::vector<std::string> Texts(const StringArray& array) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < array.Count(); ++i) texts.emplace_back(array.Item(i)->c_str());
    return texts;
}

// The wxArrayString twin of Strings, for the events whose lists are wxWidgets strings. FromUTF8
// makes the conversion independent of the locale the tests run in.
wxArrayString WxStrings(std::initializer_list<const char*> texts) {
    wxArrayString array;
    for (const char* text : texts) array.Add(wxString::FromUTF8(text));
    return array;
}

using Texts_ = std::vector<std::string>;

// A text long enough that no implementation keeps it inside the string object.
const char kLong[] = "a text long enough to live in a heap block of its own, not inline";

// One row of the clone test. The factory is stored rather than an event, because the test has to
// own the original and delete it before the check runs. The factories capture nothing: whatever
// they point an event at is either local to the factory, and so must be copied, or has static
// storage.
struct CloneCase {
    // Shown through SCOPED_TRACE on failure. It names the row, not the class, as a class may have
    // two rows with different payloads.
    const char* name;
    wxEventType type;
    // Returns a new event that the caller owns; the test puts it in a unique_ptr at once.
    std::function<wxEvent*()> make;
    // Runs twice per row, on the clone and on the clone's clone, so it must not depend on anything
    // that the first run changes.
    std::function<void(const wxEvent&)> check;
};

template <typename T>
const T& As(const wxEvent& event) {
    // The reference form of dynamic_cast throws std::bad_cast when the event is of another class,
    // so a row whose check does not fit its factory fails there instead of reading the wrong
    // object.
    return dynamic_cast<const T&>(event);
}

// An arbitrary non-null address that is only compared. It shows that a clone carries the reply
// pointer over unchanged, which a null pointer could not show, since a field that was never copied
// might be null as well.
wxEvtHandler* const kReply = reinterpret_cast<wxEvtHandler*>(0x1000);  // never followed

// Adds 12 rows for the commands without payload and 25 for those with one. The latter cover 24
// classes, as the custom message appears twice, so the command half contributes 36 classes to the
// total that the clone test expects.
void AppendCommandCases(std::vector<CloneCase>& cases) {
    // The commands without payload.
    const std::vector<std::pair<const char*, std::function<wxEvent*()>>> plain = {
        {"Quit", [] { return new QuitCommandEvent; }},
        {"CloseConnection", [] { return new CloseConnectionCommandEvent; }},
        {"StopLogging", [] { return new StopLoggingCommandEvent; }},
        {"RestartLogging", [] { return new RestartLoggingCommandEvent; }},
        {"ClearTroubleCodes", [] { return new ClearTroubleCodesCommandEvent; }},
        {"ReadTroubleCodeInfo", [] { return new ReadTroubleCodeInfoCommandEvent; }},
        {"RequestPidInfoTable", [] { return new RequestPidInfoTableCommandEvent; }},
        {"ReadMonitorStatus", [] { return new ReadMonitorStatusCommandEvent; }},
        {"ReloadPidScripts", [] { return new ReloadPidScriptsCommandEvent; }},
        {"ReloadPluginPids", [] { return new ReloadPluginPidsCommandEvent; }},
        {"ReadO2SensorTests", [] { return new ReadO2SensorTestsCommandEvent; }},
        {"ReadVin", [] { return new ReadVinCommandEvent; }},
    };
    // Matched to the list above by index alone, so both lists must keep the same order and length.
    // An entry out of place fails the type comparison in the clone test; a missing entry at the
    // end would make the loop below read past this array.
    const wxEventType plainTypes[] = {
        EVT_CMD_QUIT,
        EVT_CMD_CLOSE_CONNECTION,
        EVT_CMD_STOP_LOGGING,
        EVT_CMD_RESTART_LOGGING,
        EVT_CMD_CLEAR_TROUBLE_CODES,
        EVT_CMD_READ_TROUBLE_CODE_INFO,
        EVT_CMD_REQUEST_PID_INFO_TABLE,
        EVT_CMD_READ_MONITOR_STATUS,
        EVT_CMD_RELOAD_PID_SCRIPTS,
        EVT_CMD_RELOAD_PLUGIN_PIDS,
        EVT_CMD_READ_O2_SENSOR_TESTS,
        EVT_CMD_READ_VIN,
    };
    for (size_t i = 0; i < plain.size(); ++i) {
        // The check is empty because these commands have no getters to compare. The clone test
        // still verifies their class, event type, id and timestamp.
        cases.push_back({plain[i].first, plainTypes[i], plain[i].second, [](const wxEvent&) {}});
    }

    const std::vector<CloneCase> rich = {
        {"OpenConnection", EVT_CMD_OPEN_CONNECTION,
         [] { return new OpenConnectionCommandEvent(kLong, true); },
         [](const wxEvent& e) {
             EXPECT_STREQ(kLong, As<OpenConnectionCommandEvent>(e).GetDiagnosticSystemId().c_str());
             EXPECT_TRUE(As<OpenConnectionCommandEvent>(e).IsDummyConnection());
         }},
        {"StartLogging", EVT_CMD_START_LOGGING,
         [] {
             // The list is a temporary that is gone before the event is even cloned. The numbers 4
             // and 1 differ so that exchanged constructor arguments would be noticed.
             return new StartLoggingCommandEvent(4, 1, Strings({"SAE.RPM", kLong}));
         },
         [](const wxEvent& e) {
             const auto& event = As<StartLoggingCommandEvent>(e);
             EXPECT_EQ(4u, event.GetSessionType());
             EXPECT_EQ(1u, event.GetScanMode());
             EXPECT_EQ((Texts_{"SAE.RPM", kLong}), Texts(event.GetUniqueIds()));
         }},
        {"PauseLogging", EVT_CMD_PAUSE_LOGGING, [] { return new PauseLoggingCommandEvent(9); },
         [](const wxEvent& e) { EXPECT_EQ(9u, As<PauseLoggingCommandEvent>(e).GetPause()); }},
        {"ScanTroubleCodes", EVT_CMD_SCAN_TROUBLE_CODES,
         [] { return new ScanTroubleCodesCommandEvent(Strings({kLong})); },
         [](const wxEvent& e) {
             EXPECT_EQ((Texts_{kLong}),
                       Texts(As<ScanTroubleCodesCommandEvent>(e).GetTroubleCodeManufacturers()));
         }},
        {"SelectVehicle", EVT_CMD_SELECT_VEHICLE,
         [] { return new SelectVehicleCommandEvent("2004", "Make", "Model", kLong, "KEY", 2); },
         [](const wxEvent& e) {
             const auto& event = As<SelectVehicleCommandEvent>(e);
             EXPECT_STREQ("2004", event.GetYear().c_str());
             EXPECT_STREQ("Make", event.GetMake().c_str());
             EXPECT_STREQ("Model", event.GetModel().c_str());
             EXPECT_STREQ(kLong, event.GetType().c_str());
             EXPECT_STREQ("KEY", event.GetObdiiKey().c_str());
             EXPECT_EQ(2u, event.GetDiagnosticType());
         }},
        {"SetPidOptions", EVT_CMD_SET_PID_OPTIONS,
         [] {
             // The record is local to the factory, so the event has to store it by value; a kept
             // pointer would dangle as soon as the factory returns. The id is a fixed-size
             // character buffer inside the record, which is why it is filled through a helper that
             // is told the size.
             ObdiiPidInfo info;
             info.Priority = 2;
             info.EnglishPrecision = 3;
             ObdiiCopyPidInfoText(info.UniqueId, ObdiiPidInfo::kUniqueIdSize, "SAE.MAF");
             return new SetPidOptionsCommandEvent(info);
         },
         [](const wxEvent& e) {
             const ObdiiPidInfo& info = As<SetPidOptionsCommandEvent>(e).GetPidInfo();
             EXPECT_EQ(2u, info.Priority);
             EXPECT_EQ(3u, info.EnglishPrecision);
             EXPECT_STREQ("SAE.MAF", info.UniqueId);
         }},
        {"DetectSupportedPids", EVT_CMD_DETECT_SUPPORTED_PIDS,
         [] { return new DetectSupportedPidsCommandEvent(2, kLong); },
         [](const wxEvent& e) {
             EXPECT_EQ(2u, As<DetectSupportedPidsCommandEvent>(e).GetValidationMode());
             EXPECT_STREQ(kLong, As<DetectSupportedPidsCommandEvent>(e).GetPidInfo().c_str());
         }},
        {"ModuleInfo", EVT_CMD_DETECT_VEHICLE_INFO, [] { return new ModuleInfoEvent(kLong); },
         [](const wxEvent& e) {
             EXPECT_STREQ(kLong, As<ModuleInfoEvent>(e).GetModuleInfo().c_str());
         }},
        {"DetectT16", EVT_CMD_DETECT_T16, [] { return new DetectT16CommandEvent("/dev/ttyUSB0"); },
         [](const wxEvent& e) {
             EXPECT_STREQ("/dev/ttyUSB0", As<DetectT16CommandEvent>(e).GetPortName().c_str());
         }},
        {"ReadFreezeFrame", EVT_CMD_READ_FREEZE_FRAME,
         [] { return new ReadFreezeFrameCommandEvent(4); },
         [](const wxEvent& e) {
             EXPECT_EQ(4u, As<ReadFreezeFrameCommandEvent>(e).GetFreezeFrameNumber());
         }},
        {"LookupTroubleCode", EVT_CMD_LOOKUP_TROUBLE_CODE,
         [] {
             return new LookupTroubleCodeCommandEvent("P0171", Strings({"GM", kLong}));
         },
         [](const wxEvent& e) {
             EXPECT_STREQ("P0171", As<LookupTroubleCodeCommandEvent>(e).GetCode().c_str());
             EXPECT_EQ((Texts_{"GM", kLong}),
                       Texts(As<LookupTroubleCodeCommandEvent>(e).GetTroubleCodeManufacturers()));
         }},
        {"SendCustomMessage0", EVT_CMD_SEND_CUSTOM_MESSAGE,
         [] { return new SendCustomMessageCommandEvent(0, nullptr); },
         [](const wxEvent& e) { EXPECT_EQ(0, As<SendCustomMessageCommandEvent>(e).GetLength()); }},
        {"SendCustomMessage", EVT_CMD_SEND_CUSTOM_MESSAGE,
         [] {
             // A stack array: it has vanished by the time the event is cloned, so the constructor
             // must copy the bytes. Checking the first and the last of the five catches a copy
             // that starts late or stops early.
             const uint8_t bytes[] = {0x68, 0x6A, 0xF1, 0x01, 0x0C};
             return new SendCustomMessageCommandEvent(5, bytes);
         },
         [](const wxEvent& e) {
             const auto& event = As<SendCustomMessageCommandEvent>(e);
             // ASSERT returns from this lambda only, which protects the byte reads below from a
             // wrong length. The clone test itself carries on with its next step.
             ASSERT_EQ(5, event.GetLength());
             EXPECT_EQ(0x68, event.GetByte(0));
             EXPECT_EQ(0x0C, event.GetByte(4));
         }},
        {"SendJ1979Message", EVT_CMD_SEND_J1979_MESSAGE,
         [] { return new SendJ1979MessageCommandEvent(0x09, 0x02); },
         [](const wxEvent& e) {
             EXPECT_EQ(0x09, As<SendJ1979MessageCommandEvent>(e).GetMode());
             EXPECT_EQ(0x02, As<SendJ1979MessageCommandEvent>(e).GetPid());
         }},
        {"TestScript", EVT_CMD_TEST_SCRIPT,
         [] {
             // Another local record, this time with string members, so both the event's
             // constructor and its copy have to duplicate the texts. The reply pointer, in
             // contrast, must come back as the identical address.
             PidScriptInfo info;
             info.UniqueId = "SCRIPT.BOOST";
             info.MetricUnits = "kPa";
             info.ExecutionOrder = 7;
             info.PidScript = kLong;
             return new TestScriptCommandEvent(info, kReply);
         },
         [](const wxEvent& e) {
             const auto& event = As<TestScriptCommandEvent>(e);
             EXPECT_STREQ("SCRIPT.BOOST", event.GetPidScriptInfo().UniqueId.c_str());
             EXPECT_STREQ("kPa", event.GetPidScriptInfo().MetricUnits.c_str());
             EXPECT_EQ(7, event.GetPidScriptInfo().ExecutionOrder);
             EXPECT_STREQ(kLong, event.GetPidScriptInfo().PidScript.c_str());
             EXPECT_EQ(kReply, event.GetReplyWindow());
         }},
        {"LoadPlugin", EVT_CMD_LOAD_PLUGIN,
         [] { return new LoadPluginCommandEvent(wxString::FromUTF8(kLong), nullptr); },
         [](const wxEvent& e) {
             EXPECT_EQ(wxString::FromUTF8(kLong), As<LoadPluginCommandEvent>(e).GetPluginPath());
             EXPECT_EQ(nullptr, As<LoadPluginCommandEvent>(e).GetReplyWindow());
         }},
        {"UnloadPlugin", EVT_CMD_UNLOAD_PLUGIN,
         [] { return new UnloadPluginCommandEvent(wxString::FromUTF8(kLong)); },
         [](const wxEvent& e) {
             EXPECT_EQ(wxString::FromUTF8(kLong), As<UnloadPluginCommandEvent>(e).GetPluginPath());
         }},
        {"GetPluginList", EVT_CMD_GET_PLUGIN_LIST,
         [] { return new GetPluginListCommandEvent(kReply); },
         [](const wxEvent& e) {
             EXPECT_EQ(kReply, As<GetPluginListCommandEvent>(e).GetReplyWindow());
         }},
        {"PluginSettings", EVT_CMD_PLUGIN_SETTINGS,
         [] { return new PluginSettingsCommandEvent(wxString::FromUTF8(kLong)); },
         [](const wxEvent& e) {
             EXPECT_EQ(wxString::FromUTF8(kLong),
                       As<PluginSettingsCommandEvent>(e).GetPluginPath());
         }},
        {"GetVehicleLists", EVT_CMD_GET_VEHICLE_LISTS,
         [] {
             // The model is deliberately empty between filled neighbours: an empty text must stay
             // empty and must not shift the type into its place.
             return new GetVehicleListsCommandEvent(kReply, "2004", "Make", "",
                                                    wxString::FromUTF8(kLong));
         },
         [](const wxEvent& e) {
             const auto& event = As<GetVehicleListsCommandEvent>(e);
             EXPECT_EQ(kReply, event.GetReplyWindow());
             EXPECT_EQ("2004", event.GetYear());
             EXPECT_EQ("Make", event.GetMake());
             EXPECT_EQ("", event.GetModel());
             EXPECT_EQ(wxString::FromUTF8(kLong), event.GetType());
         }},
        {"GetVehicleKey", EVT_CMD_GET_VEHICLE_KEY,
         [] {
             return new GetVehicleKeyCommandEvent(kReply, "2004", wxString::FromUTF8(kLong), "M",
                                                  "T");
         },
         [](const wxEvent& e) {
             const auto& event = As<GetVehicleKeyCommandEvent>(e);
             EXPECT_EQ(kReply, event.GetReplyWindow());
             EXPECT_EQ("2004", event.GetYear());
             EXPECT_EQ(wxString::FromUTF8(kLong), event.GetMake());
             EXPECT_EQ("M", event.GetModel());
             EXPECT_EQ("T", event.GetType());
         }},
        {"PidInfoChanged", EVT_CMD_PID_INFO_CHANGED,
         [] { return new PidInfoChangedCommandEvent(kLong, false, true); },
         [](const wxEvent& e) {
             const auto& event = As<PidInfoChangedCommandEvent>(e);
             EXPECT_STREQ(kLong, event.GetPidInfo().c_str());
             EXPECT_FALSE(event.IsLoadPidInfo());
             EXPECT_TRUE(event.IsReapplyPidSettings());
         }},
        {"ScanPidByUniqueId", EVT_CMD_SCAN_PID_BY_UNIQUE_ID,
         [] {
             return new ScanPidByUniqueIdCommandEvent(WxStrings({"SAE.RPM", kLong}),
                                                      wxString::FromUTF8(kLong), kReply);
         },
         [](const wxEvent& e) {
             const auto& event = As<ScanPidByUniqueIdCommandEvent>(e);
             // wxArrayString compares count and elements in order, so a clone with the same ids in
             // another sequence would fail.
             EXPECT_EQ(WxStrings({"SAE.RPM", kLong}), event.GetUniqueIds());
             EXPECT_EQ(wxString::FromUTF8(kLong), event.GetStatusText());
             EXPECT_EQ(kReply, event.GetReplyWindow());
         }},
        {"ScanPidByDataId", EVT_CMD_SCAN_PID_BY_DATA_ID,
         [] { return new ScanPidByDataIdCommandEvent(WxStrings({kLong}), "", kReply); },
         [](const wxEvent& e) {
             const auto& event = As<ScanPidByDataIdCommandEvent>(e);
             EXPECT_EQ(WxStrings({kLong}), event.GetDataIds());
             EXPECT_EQ("", event.GetStatusText());
             EXPECT_EQ(kReply, event.GetReplyWindow());
         }},
        {"DataImport", EVT_CMD_DATA_IMPORT,
         [] { return new DataImportCommandEvent(wxString::FromUTF8(kLong), "/dev/ttyUSB1"); },
         [](const wxEvent& e) {
             EXPECT_EQ(wxString::FromUTF8(kLong), As<DataImportCommandEvent>(e).GetDeviceType());
             EXPECT_EQ("/dev/ttyUSB1", As<DataImportCommandEvent>(e).GetDataPort());
         }},
    };
    // The rows are copied, functions included, so the local table may go out of scope when this
    // returns.
    cases.insert(cases.end(), rich.begin(), rich.end());
}

// Builds the full table of 69 rows: 32 here and 37 from AppendCommandCases. Three classes appear
// twice with different payloads (trouble codes, OBD message, custom message), which leaves the 66
// distinct classes that the clone test counts.
std::vector<CloneCase> CloneCases() {
    // These objects are static for two reasons: lambdas can use them without capturing, and the
    // events that store their addresses are created and checked after this function has returned.
    static uint8_t kBytes255[255];
    // XOR with a constant maps different indices to different bytes, so a shifted or truncated
    // copy is detected. Byte 0 becomes 0x5A rather than 0, which the zero-length message row below
    // relies on.
    for (int i = 0; i < 255; ++i) kBytes255[i] = static_cast<uint8_t>(i ^ 0x5A);
    static ObdiiPidInfo kTable[2];
    static wxMutex kMutex;
    // Must be declared after the mutex, since a wxCondition refers to the mutex it is built with.
    // As statics they are destroyed in reverse order, so the condition goes first.
    static wxCondition kCondition(kMutex);
    static int32_t kCell;
    static bool kAnswered;

    std::vector<CloneCase> cases = {
        {"LogFrameComplete", EVT_LOG_FRAME_COMPLETE,
         [] {
             // A negative index shows that the frame number stays signed, and the import flag is
             // set after construction to cover state that does not come through the constructor.
             auto* e = new LogFrameCompleteEvent(-7);
             e->SetImport(true);
             return e;
         },
         [](const wxEvent& e) {
             EXPECT_EQ(-7, As<LogFrameCompleteEvent>(e).GetFrameIndex());
             EXPECT_TRUE(As<LogFrameCompleteEvent>(e).IsImport());
         }},
        {"PidValue", EVT_PID_VALUE, [] { return new PidValueEvent(MakeValue("SAE.RPM", 812.5)); },
         [](const wxEvent& e) {
             ExpectValue(As<PidValueEvent>(e).GetPidValue(), "SAE.RPM", 812.5);
         }},
        {"Status", EVT_STATUS,
         [] {
             StatusInfo info;
             // Three flags are turned on and four keep their defaults, so the check can tell a
             // faithful copy from one that sets or clears the lot. It relies on a fresh StatusInfo
             // having the other flags off.
             info.Active = info.ShowRemaining = info.Cancelled = true;
             info.Text = kLong;
             info.Range = 100;
             info.Position = 42;
             // Both large numbers need more than 32 bits. Cut down to 32 bits, 1 << 40 would
             // become 0 and (1 << 50) + 3 would become 3, so a narrowed field anywhere on the way
             // fails the check.
             info.StartTime = 1LL << 40;
             info.Id = (1ULL << 50) + 3;
             return new StatusEvent(info, true);
         },
         [](const wxEvent& e) {
             const StatusInfo& info = As<StatusEvent>(e).GetStatusInfo();
             EXPECT_TRUE(info.Active && info.ShowRemaining && info.Cancelled);
             EXPECT_FALSE(info.ProgressShown || info.CancelAllowed || info.ShowElapsed ||
                          info.ShowEstimated);
             EXPECT_STREQ(kLong, info.Text.c_str());
             EXPECT_EQ(100, info.Range);
             EXPECT_EQ(42, info.Position);
             EXPECT_EQ(1LL << 40, info.StartTime);
             EXPECT_EQ((1ULL << 50) + 3, info.Id);
             EXPECT_TRUE(As<StatusEvent>(e).IsActive());
         }},
        {"ConnectionResult", EVT_CONNECTION_RESULT, [] { return new ConnectionResultEvent(107); },
         [](const wxEvent& e) { EXPECT_EQ(107u, As<ConnectionResultEvent>(e).GetResult()); }},
        {"ConnectionClosed", EVT_CONNECTION_CLOSED, [] { return new ConnectionClosedEvent; },
         [](const wxEvent& e) {
             // There is no payload to compare, so only the class is checked; the pointer form of
             // dynamic_cast yields null instead of throwing.
             EXPECT_NE(nullptr, dynamic_cast<const ConnectionClosedEvent*>(&e));
         }},
        {"Vin", EVT_VIN, [] { return new VinEvent(kLong); },
         [](const wxEvent& e) { EXPECT_STREQ(kLong, As<VinEvent>(e).GetVin().c_str()); }},
        {"TroubleCodes", EVT_TROUBLE_CODES,
         [] {
             auto* e = new TroubleCodesEvent;
             // Two stored codes and one pending code make the lists differ in length, so mixing
             // them up is caught by the counts. The statuses include 0 and -1, the latter to show
             // that the field is signed.
             e->AddStoredCode({"P0301", kLong, 3});
             e->AddStoredCode({"P0420", "", 0});
             e->AddPendingCode({"U0100", "lost communication", -1});
             return e;
         },
         [](const wxEvent& e) {
             const auto& event = As<TroubleCodesEvent>(e);
             // The counts are asserted before the items are read, so a short list ends this check
             // rather than indexing beyond the end.
             ASSERT_EQ(2u, event.GetStoredCodes().Count());
             ASSERT_EQ(1u, event.GetPendingCodes().Count());
             EXPECT_STREQ("P0301", event.GetStoredCodes().Item(0).Code.c_str());
             EXPECT_STREQ(kLong, event.GetStoredCodes().Item(0).Description.c_str());
             EXPECT_EQ(3, event.GetStoredCodes().Item(0).Status);
             EXPECT_STREQ("P0420", event.GetStoredCodes().Item(1).Code.c_str());
             EXPECT_STREQ("U0100", event.GetPendingCodes().Item(0).Code.c_str());
             EXPECT_EQ(-1, event.GetPendingCodes().Item(0).Status);
         }},
        {"TroubleCodesEmpty", EVT_TROUBLE_CODES, [] { return new TroubleCodesEvent; },
         [](const wxEvent& e) {
             EXPECT_EQ(0u, As<TroubleCodesEvent>(e).GetStoredCodes().Count());
             EXPECT_EQ(0u, As<TroubleCodesEvent>(e).GetPendingCodes().Count());
         }},
        {"TroubleCodesCleared", EVT_TROUBLE_CODES_CLEARED,
         [] { return new TroubleCodesClearedEvent(true); },
         [](const wxEvent& e) { EXPECT_TRUE(As<TroubleCodesClearedEvent>(e).IsCleared()); }},
        {"TroubleCodeInfo", EVT_TROUBLE_CODE_INFO,
         [] {
             auto* e = new TroubleCodeInfoEvent;
             e->SetMilOn(true);
             e->SetFreezeFrameTroubleCode(kLong);
             // The values 1 to 5 are all different, so a setter, getter or copy that touches the
             // wrong one of these similar counters is noticed.
             e->SetDistanceWithMilOn(1);
             e->SetWarmUpsSinceClear(2);
             e->SetDistanceSinceClear(3);
             e->SetTimeWithMilOn(4);
             e->SetTimeSinceClear(5);
             return e;
         },
         [](const wxEvent& e) {
             const auto& event = As<TroubleCodeInfoEvent>(e);
             EXPECT_TRUE(event.IsMilOn());
             EXPECT_STREQ(kLong, event.GetFreezeFrameTroubleCode().c_str());
             EXPECT_EQ(1, event.GetDistanceWithMilOn());
             EXPECT_EQ(2, event.GetWarmUpsSinceClear());
             EXPECT_EQ(3, event.GetDistanceSinceClear());
             EXPECT_EQ(4, event.GetTimeWithMilOn());
             EXPECT_EQ(5, event.GetTimeSinceClear());
         }},
        {"ParameterSetLoaded", EVT_PARAMETER_SET_LOADED,
         [] {
             return new ParameterSetLoadedEvent(true, Strings({"GM", kLong}));
         },
         [](const wxEvent& e) {
             EXPECT_TRUE(As<ParameterSetLoadedEvent>(e).IsOk());
             EXPECT_EQ((Texts_{"GM", kLong}),
                       Texts(As<ParameterSetLoadedEvent>(e).GetTroubleCodeManufacturers()));
         }},
        {"PidInfoTable", EVT_PID_INFO_TABLE, [] { return new PidInfoTableEvent(kTable, 2); },
         [](const wxEvent& e) {
             // Compares addresses, not contents: the event passes on the caller's table and does
             // not duplicate it. PidInfoTableEventNeverFreesItsTable covers the ownership side of
             // this.
             EXPECT_EQ(kTable, As<PidInfoTableEvent>(e).GetTable());
             EXPECT_EQ(2u, As<PidInfoTableEvent>(e).GetCount());
         }},
        {"ConfigurationModified", EVT_CONFIGURATION_MODIFIED,
         [] { return new ConfigurationModifiedEvent; },
         [](const wxEvent& e) {
             EXPECT_NE(nullptr, dynamic_cast<const ConfigurationModifiedEvent*>(&e));
         }},
        {"ErrorMessage", EVT_ERROR_MESSAGE,
         [] {
             // The caption ends in a two-byte UTF-8 sequence for a single letter, so the row also
             // covers text outside ASCII.
             return new ErrorMessageEvent(wxString::FromUTF8(kLong),
                                          wxString::FromUTF8("Fehler \xC3\xA4"));
         },
         [](const wxEvent& e) {
             EXPECT_EQ(wxString::FromUTF8(kLong), As<ErrorMessageEvent>(e).GetMessage());
             EXPECT_EQ(wxString::FromUTF8("Fehler \xC3\xA4"),
                       As<ErrorMessageEvent>(e).GetCaption());
         }},
        {"FreezeFrameData", EVT_FREEZE_FRAME_DATA,
         [] {
             auto* e = new FreezeFrameDataEvent;
             // Each value owns several strings, so this needs a deep copy at two levels: the array
             // and the texts inside each element. The check also fixes the order, with the value
             // added first at index 0.
             e->AddValue(MakeValue("SAE.ECT", 90));
             e->AddValue(MakeValue("SAE.LOAD", 33));
             return e;
         },
         [](const wxEvent& e) {
             const PidValueArray& values = As<FreezeFrameDataEvent>(e).GetValues();
             ASSERT_EQ(2u, values.Count());
             ExpectValue(values.Item(0), "SAE.ECT", 90);
             ExpectValue(values.Item(1), "SAE.LOAD", 33);
         }},
        {"TroubleCodeDescription", EVT_TROUBLE_CODE_DESCRIPTION,
         [] { return new TroubleCodeDescriptionEvent(kLong); },
         [](const wxEvent& e) {
             EXPECT_STREQ(kLong, As<TroubleCodeDescriptionEvent>(e).GetDescription().c_str());
         }},
        {"ObdiiMessage0", EVT_OBDII_MESSAGE, [] { return new ObdiiMessageEvent(0, kBytes255); },
         [](const wxEvent& e) {
             EXPECT_EQ(0, As<ObdiiMessageEvent>(e).GetLength());
             // The source buffer begins with 0x5A, so a result of 0 shows that GetByte goes by the
             // length of the message and not by whatever the buffer holds.
             EXPECT_EQ(0, As<ObdiiMessageEvent>(e).GetByte(0));
         }},
        {"ObdiiMessage255", EVT_OBDII_MESSAGE, [] { return new ObdiiMessageEvent(255, kBytes255); },
         [](const wxEvent& e) {
             const auto& event = As<ObdiiMessageEvent>(e);
             ASSERT_EQ(255, event.GetLength());
             // Index 254 is the last valid one. The read at 255 on the next line must give 0, the
             // answer for an index past the end. The index is streamed so that a failure names the
             // byte.
             for (uint32_t i = 0; i < 255; ++i) EXPECT_EQ(kBytes255[i], event.GetByte(i)) << i;
             EXPECT_EQ(0, event.GetByte(255));
         }},
        {"MonitorStatus", EVT_MONITOR_STATUS,
         [] {
             ObdiiMonitorStatus status = {};
             for (uint32_t i = 0; i < ObdiiMonitorStatus::kMonitorCount; ++i) {
                 // Gives 1, 2, 3, 1, 2, 3 and so on, never 0, so a slot that was skipped and kept
                 // the zero from the initialisation above stands out.
                 status.State[i] = 1 + i % 3;
             }
             return new MonitorStatusEvent(status);
         },
         [](const wxEvent& e) {
             const ObdiiMonitorStatus& status = As<MonitorStatusEvent>(e).GetMonitorStatus();
             for (uint32_t i = 0; i < ObdiiMonitorStatus::kMonitorCount; ++i) {
                 EXPECT_EQ(1 + i % 3, status.State[i]);
             }
         }},
        {"VehicleInfoDetected", EVT_VEHICLE_INFO_DETECTED,
         [] { return new VehicleInfoDetectedEvent("<modules>...</modules> and more text here"); },
         [](const wxEvent& e) {
             EXPECT_STREQ("<modules>...</modules> and more text here",
                          As<VehicleInfoDetectedEvent>(e).GetModuleInfo().c_str());
         }},
        {"ChoiceRequest", EVT_CHOICE_REQUEST,
         [] {
             // The event only carries the addresses of the mutex, condition, result cell and
             // answered flag, so clones must refer to the very same objects. The message, caption
             // and choices are its own copies. The owner of the four objects has to keep them
             // alive for as long as any clone may use them.
             auto* event = new ChoiceRequestEvent(&kMutex, &kCondition, &kCell, kLong, "Caption",
                                                  Strings({"Device A", "Device B"}));
             event->SetAnsweredFlag(&kAnswered);
             return event;
         },
         [](const wxEvent& e) {
             const auto& event = As<ChoiceRequestEvent>(e);
             EXPECT_EQ(&kMutex, event.GetMutex());
             EXPECT_EQ(&kCondition, event.GetCondition());
             EXPECT_EQ(&kCell, event.GetResultCell());
             EXPECT_EQ(&kAnswered, event.GetAnsweredFlag());
             EXPECT_STREQ(kLong, event.GetMessage().c_str());
             EXPECT_STREQ("Caption", event.GetCaption().c_str());
             EXPECT_EQ((Texts_{"Device A", "Device B"}), Texts(event.GetChoices()));
         }},
        {"LoggingState", EVT_LOGGING_STATE, [] { return new LoggingStateEvent(3); },
         [](const wxEvent& e) { EXPECT_EQ(3u, As<LoggingStateEvent>(e).GetState()); }},
        {"ScriptTestResult", EVT_SCRIPT_TEST_RESULT,
         [] { return new ScriptTestResultEvent(true, wxString::FromUTF8(kLong)); },
         [](const wxEvent& e) {
             EXPECT_TRUE(As<ScriptTestResultEvent>(e).IsOk());
             EXPECT_EQ(wxString::FromUTF8(kLong), As<ScriptTestResultEvent>(e).GetMessage());
         }},
        {"PluginLoadResult", EVT_PLUGIN_LOAD_RESULT,
         [] { return new PluginLoadResultEvent(false, "/usr/lib/plugins/some-plugin.so"); },
         [](const wxEvent& e) {
             EXPECT_FALSE(As<PluginLoadResultEvent>(e).IsOk());
             EXPECT_EQ("/usr/lib/plugins/some-plugin.so",
                       As<PluginLoadResultEvent>(e).GetPluginPath());
         }},
        {"PluginList", EVT_PLUGIN_LIST,
         [] {
             return new PluginListEvent(Strings({"/a.so", "/b.so"}), Strings({"A", kLong}));
         },
         [](const wxEvent& e) {
             EXPECT_EQ((Texts_{"/a.so", "/b.so"}), Texts(As<PluginListEvent>(e).GetPluginPaths()));
             EXPECT_EQ((Texts_{"A", kLong}), Texts(As<PluginListEvent>(e).GetPluginNames()));
         }},
        {"O2SensorResults", EVT_O2_SENSOR_RESULTS,
         [] {
             ObdiiO2SensorLocations locations = {};
             locations.LayoutFlag = 1;
             locations.SensorPresent[5] = 1;
             locations.FuelSystem2Status = 8;
             ObdiiO2SensorTestResults results[8] = {};
             for (uint32_t i = 0; i < 8; ++i) {
                 // Bank and sensor together identify the slot: banks run 1, 1, 2, 2, 3, 3, 4, 4
                 // and sensors alternate 1, 2. Slot 5, for example, gets bank 3, sensor 2 and a
                 // maximum of 5.5. The array is local, so the event must copy all eight records.
                 results[i].Bank = 1 + i / 2;
                 results[i].Sensor = 1 + i % 2;
                 results[i].Tests[9].Maximum = 0.5 + i;
             }
             auto* event = new O2SensorResultsEvent(locations, results);
             event->SetLocationsResult(201);
             return event;
         },
         [](const wxEvent& e) {
             const auto& event = As<O2SensorResultsEvent>(e);
             EXPECT_EQ(1u, event.GetLocations().LayoutFlag);
             EXPECT_EQ(1u, event.GetLocations().SensorPresent[5]);
             EXPECT_EQ(8u, event.GetLocations().FuelSystem2Status);
             for (uint32_t i = 0; i < 8; ++i) {
                 EXPECT_EQ(1 + i / 2, event.GetTestResults(i).Bank);
                 EXPECT_EQ(1 + i % 2, event.GetTestResults(i).Sensor);
                 // Halves are exact in binary, so comparing these doubles for equality is sound.
                 EXPECT_EQ(0.5 + i, event.GetTestResults(i).Tests[9].Maximum);
             }
             // Index 8 is one past the last slot and must yield a record with bank 0, which cannot
             // be mistaken for a filled one because the banks above start at 1.
             EXPECT_EQ(0u, event.GetTestResults(8).Bank);
             EXPECT_EQ(201u, event.GetLocationsResult());
         }},
        {"VehicleLists", EVT_VEHICLE_LISTS,
         [] {
             // The four lists differ in content, and the models are empty, so an empty list must
             // neither be lost nor take over a neighbour's entries.
             return new VehicleListsEvent(Strings({"2004"}), Strings({"Make"}), Strings({}),
                                          Strings({kLong, "B"}));
         },
         [](const wxEvent& e) {
             const auto& event = As<VehicleListsEvent>(e);
             EXPECT_EQ((Texts_{"2004"}), Texts(event.GetYears()));
             EXPECT_EQ((Texts_{"Make"}), Texts(event.GetMakes()));
             EXPECT_EQ((Texts_{}), Texts(event.GetModels()));
             EXPECT_EQ((Texts_{kLong, "B"}), Texts(event.GetTypes()));
         }},
        {"VehicleKey", EVT_VEHICLE_KEY,
         [] { return new VehicleKeyEvent(wxString::FromUTF8(kLong)); },
         [](const wxEvent& e) {
             EXPECT_EQ(wxString::FromUTF8(kLong), As<VehicleKeyEvent>(e).GetVehicleKey());
         }},
        {"PidValidationDone", EVT_PID_VALIDATION_DONE,
         [] { return new PidValidationDoneEvent(kLong); },
         [](const wxEvent& e) {
             EXPECT_STREQ(kLong, As<PidValidationDoneEvent>(e).GetPidInfo().c_str());
         }},
        {"ConnectionStatus", EVT_CONNECTION_STATUS, [] { return new ConnectionStatusEvent(7, 5); },
         [](const wxEvent& e) {
             EXPECT_EQ(7u, As<ConnectionStatusEvent>(e).GetChangedMask());
             EXPECT_EQ(5u, As<ConnectionStatusEvent>(e).GetStateBits());
         }},
        {"PidScanByUniqueIdResult", EVT_PID_SCAN_BY_UNIQUE_ID_RESULT,
         [] {
             PidValueArray values;
             // The second argument is a repeat count, so this one call adds two equal values. The
             // check looks at index 1 to make sure that the repeated element is a full copy too.
             values.Add(MakeValue("SAE.VSS", 55), 2);
             CharArray flags;
             flags.Add(1);
             flags.Add(0);
             return new PidScanByUniqueIdResultEvent(values, flags);
         },
         [](const wxEvent& e) {
             const auto& event = As<PidScanByUniqueIdResultEvent>(e);
             ASSERT_EQ(2u, event.GetValues().Count());
             ExpectValue(event.GetValues().Item(1), "SAE.VSS", 55);
             ASSERT_EQ(2u, event.GetSuccessFlags().Count());
             // Success is reported per entry, at the same index as the value, and the two flags
             // differ so that their order is tested.
             EXPECT_EQ(1, *event.GetSuccessFlags().ItemPtr(0));
             EXPECT_EQ(0, *event.GetSuccessFlags().ItemPtr(1));
         }},
        // Every scan failed: still one value, one id and one 0 flag per requested id.
        {"PidScanResultFailed", EVT_PID_SCAN_RESULT,
         [] {
             PidValueArray values;
             // Default-constructed values stand for scans without a result; the check expects each
             // to report the kTypeNotSet type after cloning.
             values.Add(ObdiiPidValue(), 3);
             CharArray flags;
             for (int i = 0; i < 3; ++i) flags.Add(0);
             return new PidScanResultEvent(values, WxStrings({"TPMS_1", "TPMS_2", kLong}), flags);
         },
         [](const wxEvent& e) {
             const auto& event = As<PidScanResultEvent>(e);
             EXPECT_EQ(3u, event.GetValues().Count());
             EXPECT_EQ(WxStrings({"TPMS_1", "TPMS_2", kLong}), event.GetDataIds());
             ASSERT_EQ(3u, event.GetSuccessFlags().Count());
             for (uint32_t i = 0; i < 3; ++i) {
                 EXPECT_EQ(ObdiiPidValue::kTypeNotSet, event.GetValues().Item(i).PidValueType);
                 EXPECT_EQ(0, *event.GetSuccessFlags().ItemPtr(i));
             }
         }},
    };
    // Added last, and the order of rows has no meaning: the clone test treats each one separately
    // and collects the classes in a set.
    AppendCommandCases(cases);
    return cases;
}

}  // namespace

// Each class's clone keeps every payload field after the posted event is gone: under
// AddressSanitizer a clone that shared a buffer with the original would read freed memory.
TEST(ObdiiEvents, EveryCloneOutlivesItsOriginal) {
    // Comes before the table is built, since that creates wxWidgets objects, among them the static
    // mutex and condition.
    apptest::StartToolkit();
    // Collects class names instead of counting rows, so that second rows for a class do not
    // inflate the total.
    std::set<std::string> classes;
    for (const CloneCase& c : CloneCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<wxEvent> original(c.make());
        // The timestamp belongs to wxEvent and no row sets it, so reading it back from the clone
        // proves that the base part is copied along with the derived fields.
        original->SetTimestamp(4242);
        std::unique_ptr<wxEvent> clone(original->Clone());
        // Fatal, because the following lines dereference the clone; a failure here ends the whole
        // test, not just this row.
        ASSERT_NE(nullptr, clone);
        // Catches a class that inherits Clone from its parent without overriding it, which would
        // return an object of the parent class with the derived fields cut off. It has to run
        // while the original still exists.
        EXPECT_EQ(typeid(*original), typeid(*clone));
        classes.insert(typeid(*clone).name());
        // The essential step: the original is destroyed before any payload is read, so from here
        // on the clone must live entirely on its own data.
        original.reset();
        EXPECT_EQ(c.type, clone->GetEventType());
        // -1 is wxID_ANY, the id of an event that is not tied to a particular window.
        EXPECT_EQ(-1, clone->GetId());
        EXPECT_EQ(4242, clone->GetTimestamp());
        c.check(*clone);
        // A clone of the clone is as good.
        std::unique_ptr<wxEvent> second(clone->Clone());
        clone.reset();
        c.check(*second);
    }
    // Guards against a class being forgotten in the table. A new event class needs a row, and then
    // this number has to grow with it.
    EXPECT_EQ(66u, classes.size());
}

// wxWidgets gives out new event types as increasing numbers, so the numeric order shows the order
// in which the types were created. A new or moved type has to be entered in this list at the
// matching place.
TEST(ObdiiEvents, TheTypesAreDistinctAndMadeInTheirOrder) {
    const wxEventType types[] = {
        EVT_LOG_FRAME_COMPLETE,
        EVT_PID_VALUE,
        EVT_STATUS,
        EVT_CONNECTION_RESULT,
        EVT_CONNECTION_CLOSED,
        EVT_VIN,
        EVT_TROUBLE_CODES,
        EVT_TROUBLE_CODES_CLEARED,
        EVT_TROUBLE_CODE_INFO,
        EVT_PARAMETER_SET_LOADED,
        EVT_PID_INFO_TABLE,
        EVT_CONFIGURATION_MODIFIED,
        EVT_ERROR_MESSAGE,
        EVT_FREEZE_FRAME_DATA,
        EVT_TROUBLE_CODE_DESCRIPTION,
        EVT_OBDII_MESSAGE,
        EVT_MONITOR_STATUS,
        EVT_VEHICLE_INFO_DETECTED,
        EVT_CHOICE_REQUEST,
        EVT_LOGGING_STATE,
        EVT_SCRIPT_TEST_RESULT,
        EVT_PLUGIN_LOAD_RESULT,
        EVT_PLUGIN_LIST,
        EVT_O2_SENSOR_RESULTS,
        EVT_VEHICLE_LISTS,
        EVT_VEHICLE_KEY,
        EVT_PID_VALIDATION_DONE,
        EVT_CONNECTION_STATUS,
        EVT_PID_SCAN_BY_UNIQUE_ID_RESULT,
        EVT_PID_SCAN_RESULT,
        EVT_CMD_QUIT,
        EVT_CMD_OPEN_CONNECTION,
        EVT_CMD_CLOSE_CONNECTION,
        EVT_CMD_START_LOGGING,
        EVT_CMD_STOP_LOGGING,
        EVT_CMD_PAUSE_LOGGING,
        EVT_CMD_RESTART_LOGGING,
        EVT_CMD_SCAN_TROUBLE_CODES,
        EVT_CMD_CLEAR_TROUBLE_CODES,
        EVT_CMD_READ_TROUBLE_CODE_INFO,
        EVT_CMD_SELECT_VEHICLE,
        EVT_CMD_REQUEST_PID_INFO_TABLE,
        EVT_CMD_SET_PID_OPTIONS,
        EVT_CMD_DETECT_SUPPORTED_PIDS,
        EVT_CMD_DETECT_VEHICLE_INFO,
        EVT_CMD_DETECT_T16,
        EVT_CMD_READ_FREEZE_FRAME,
        EVT_CMD_LOOKUP_TROUBLE_CODE,
        EVT_CMD_SEND_CUSTOM_MESSAGE,
        EVT_CMD_SEND_J1979_MESSAGE,
        EVT_CMD_READ_MONITOR_STATUS,
        EVT_CMD_TEST_SCRIPT,
        EVT_CMD_RELOAD_PID_SCRIPTS,
        EVT_CMD_LOAD_PLUGIN,
        EVT_CMD_UNLOAD_PLUGIN,
        EVT_CMD_GET_PLUGIN_LIST,
        EVT_CMD_RELOAD_PLUGIN_PIDS,
        EVT_CMD_PLUGIN_SETTINGS,
        EVT_CMD_READ_O2_SENSOR_TESTS,
        EVT_CMD_GET_VEHICLE_LISTS,
        EVT_CMD_GET_VEHICLE_KEY,
        EVT_CMD_PID_INFO_CHANGED,
        EVT_CMD_READ_VIN,
        EVT_CMD_SCAN_PID_BY_UNIQUE_ID,
        EVT_CMD_SCAN_PID_BY_DATA_ID,
        EVT_CMD_DATA_IMPORT,
    };
    // Keeps the list in step with the 66 used as the loop bound below; being fatal, it stops the
    // loop from running past the end of a shortened list.
    ASSERT_EQ(66u, sizeof(types) / sizeof(types[0]));
    // Comparing neighbours is enough: if each is strictly smaller than the next, no two of the 66
    // can be equal. The number printed on failure is the index of the later of the two.
    for (size_t i = 1; i < 66; ++i) EXPECT_LT(types[i - 1], types[i]) << i;
}

// The plugin-settings request of the Linux build comes after the 66; its clones share the
// one ticket and carry their own copy of the path.
TEST(ObdiiEvents, APluginSettingsRequestComesLastAndItsClonesShareTheTicket) {
    // One comparison suffices, because the data import type is the last and highest in the ordered
    // list of the previous test.
    EXPECT_LT(EVT_CMD_DATA_IMPORT, EVT_PLUGIN_SETTINGS_REQUEST);
    // The path has a non-ASCII letter written as two UTF-8 bytes. The second escape ends at the n
    // because n is not a hexadecimal digit; a letter from a to f in that place would be absorbed
    // into the escape.
    const wxString path = wxString::FromUTF8("/opt/plug\xC3\xAFns/box.so");
    // Kept alive to the end of the test, unlike the originals in the clone test, because its
    // buffer address and ticket are compared with those of the clone.
    PluginSettingsRequestEvent posted(nullptr, path);
    std::unique_ptr<wxEvent> clone(posted.Clone());
    const auto& copy = dynamic_cast<const PluginSettingsRequestEvent&>(*clone);
    EXPECT_EQ(EVT_PLUGIN_SETTINGS_REQUEST, copy.GetEventType());
    EXPECT_EQ(path, copy.GetPluginPath());
    // Compares buffer addresses, not text. The line above has shown that the texts are equal, so
    // different addresses mean that each event has a buffer of its own.
    EXPECT_NE(posted.GetPluginPath().wx_str(), copy.GetPluginPath().wx_str());
    EXPECT_EQ(posted.GetTicket(), copy.GetTicket());
}

// The table belongs to whoever handles the event: neither the event nor its clones free it
// (AddressSanitizer reports the double free or the use after free otherwise).
TEST(ObdiiEvents, PidInfoTableEventNeverFreesItsTable) {
    auto* table = new ObdiiPidInfo[3];
    // A marker in the last element, read again after the events are gone, to show that the table
    // is still valid and unchanged.
    table[2].Priority = 3;
    {
        PidInfoTableEvent posted(table, 3);
        std::unique_ptr<wxEvent> clone(posted.Clone());
        std::unique_ptr<wxEvent> second(clone->Clone());
    }
    EXPECT_EQ(3u, table[2].Priority);
    // The one release of the table, made by the test in the role of the handler. It has to be the
    // array form to match the allocation.
    delete[] table;
}

// Covers the value array on its own: repeated adding, copy construction, removal at the edges and
// assignment. In each copy check the source is cleared first, so that a copy sharing its elements
// would be exposed.
TEST(ObdiiEvents, PidValueArrayCopiesAndRemoves) {
    PidValueArray values;
    // The count argument makes the array A, A, B, which is the starting content of each removal
    // case below.
    values.Add(MakeValue("A", 1), 2);
    values.Add(MakeValue("B", 2), 1);
    PidValueArray copy(values);
    values.Clear();
    ASSERT_EQ(3u, copy.Count());
    ExpectValue(copy.Item(2), "B", 2);

    // A call of RemoveAt with the ids expected to be left, in order.
    struct Case {
        uint32_t index, count;
        std::vector<std::string> left;
    };
    // From A, A, B: removing 1 at 0 leaves A, B, and removing 2 at 1 leaves A. Index 3 equals the
    // count, so nothing is removed. At index 2 a count of 5 is cut to the one element that is
    // there, leaving A, A. A count of 0 changes nothing.
    const Case cases[] = {
        {0, 1, {"A", "B"}}, {1, 2, {"A"}},           {3, 1, {"A", "A", "B"}},
        {2, 5, {"A", "A"}}, {0, 0, {"A", "A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
        // Each case works on a fresh copy, so the cases are independent of their order and the
        // shared source stays at three elements for the assignment check at the end.
        PidValueArray array(copy);
        array.RemoveAt(c.index, c.count);
        std::vector<std::string> left;
        for (uint32_t i = 0; i < array.Count(); ++i)
            left.emplace_back(array.Item(i).UniqueId.c_str());
        EXPECT_EQ(c.left, left);
    }
    PidValueArray assigned;
    // Declared first and assigned on a separate line on purpose: an initialiser would call the
    // copy constructor, which has been tested already, instead of the assignment operator.
    assigned = copy;
    copy.Clear();
    ASSERT_EQ(3u, assigned.Count());
    ExpectValue(assigned.Item(0), "A", 1);
}
