// The worker's diagnostic service commands: trouble codes and their extra information and
// descriptions, freeze frames, readiness monitors, oxygen-sensor tests, raw and SAE J1979
// message sends, and the synchronous PID scans of a requesting window. They touch no session
// value and call the engine outside ObdiiLock; each posts its result also when the engine
// failed, with the empty or zero fields.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <wx/intl.h>

#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "app/core/global_accessors.h"
#include "app/core/status_scope.h"

namespace {

// Asks the engine for diagnostic data, packs the answers into event objects and sends these to the
// main frame, or to the requesting window for the PID scans. Each command turns a missing engine
// into kObdiiNotInitialized or an empty result, so that a waiting receiver still gets its event.
// ReadTroubleCodes and PostTroubleCodes work as a pair on one event, and their order matters
// because the engine holds one code list at a time. The two message sends report through printed
// messages alone.
BaseString DiagnosticToBase(const wxString& text) { return BaseString(text.utf8_str()); }
wxString DiagnosticFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
wxString DiagnosticTr(const char* text) { return wxGetTranslation(text); }
wxString DiagnosticErrorText(ObdiiResultCode result) {
    return DiagnosticFromBase(FormatObdiiError(result));
}

// A value's metric number as a whole number: truncated, and 0 for a number no 32-bit integer
// holds (a cast of one would be undefined).
int32_t MetricWholeNumber(const ObdiiPidValue& value) {
    // Truncation comes before the range test, so 12.9 gives 12, -3.7 gives -3, and 2147483647.5
    // still fits as 2147483647.
    const double number = std::trunc(GetPidValueNumber(value, false));
    // NaN and infinities are caught by isfinite, and a finite number such as 3000000000 by the
    // limits; both give 0. A double holds the two 32-bit limits exactly, so the comparisons are
    // precise.
    if (!std::isfinite(number) || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        return 0;
    }
    return static_cast<int32_t>(number);
}

// The status text of one oxygen-sensor position, one whole text each so that each is
// translated on its own: banks 1 to 4 with sensors 1 and 2, banks 1 and 2 with sensors 1 to 4.
const char* O2PositionText(uint32_t bank, uint32_t sensor) {
    // The null entries are positions that neither sensor layout can produce: banks 3 and 4 have
    // two sensors each.
    static const char* const kTexts[4][4] = {
        {"Reading Oxygen Sensor Test Results...\nBank 1 Sensor 1",
         "Reading Oxygen Sensor Test Results...\nBank 1 Sensor 2",
         "Reading Oxygen Sensor Test Results...\nBank 1 Sensor 3",
         "Reading Oxygen Sensor Test Results...\nBank 1 Sensor 4"},
        {"Reading Oxygen Sensor Test Results...\nBank 2 Sensor 1",
         "Reading Oxygen Sensor Test Results...\nBank 2 Sensor 2",
         "Reading Oxygen Sensor Test Results...\nBank 2 Sensor 3",
         "Reading Oxygen Sensor Test Results...\nBank 2 Sensor 4"},
        {"Reading Oxygen Sensor Test Results...\nBank 3 Sensor 1",
         "Reading Oxygen Sensor Test Results...\nBank 3 Sensor 2", nullptr, nullptr},
        {"Reading Oxygen Sensor Test Results...\nBank 4 Sensor 1",
         "Reading Oxygen Sensor Test Results...\nBank 4 Sensor 2", nullptr, nullptr},
    };
    // Bank and sensor count from 1 and are checked before they are used as indexes. The caller
    // must expect null, both from here and from an empty table entry such as bank 3 sensor 3.
    if (bank < 1 || bank > 4 || sensor < 1 || sensor > 4) return nullptr;
    return kTexts[bank - 1][sensor - 1];
}

}  // namespace

void Obd2Thread::ScanTroubleCodes() {
    StatusScope status(DiagnosticTr("Scanning Diagnostic Trouble Codes..."), false);
    // ReadTroubleCodes fills this event with two results and two code lists, so stored and pending
    // codes arrive together.
    TroubleCodesEvent event;
    // The manufacturers of the command do not change what the vehicle reports.
    ReadTroubleCodes(event);
    PostMainFrameEvent(event);
}

// Scans stored codes, then pending ones, and fills the caller's event without posting it. A failed
// stored scan does not stop the pending scan, and each keeps its own result code.
void Obd2Thread::ReadTroubleCodes(TroubleCodesEvent& event) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) {
        // Both results are set, because neither scan was run and the receiver looks at each
        // separately.
        event.SetStoredResult(kObdiiNotInitialized);
        event.SetPendingResult(kObdiiNotInitialized);
        return;
    }
    ObdiiResultCode result = engine->ScanCurrentTroubleCodes();
    event.SetStoredResult(result);
    if (result != kObdiiSuccess) {
        PrintErrorMessage(
            DiagnosticTr("Failed to read stored diagnostic trouble codes! Error %u: %s"), result,
            DiagnosticErrorText(result));
    } else {
        PrintInfoMessage(DiagnosticTr("Found %u stored trouble codes.\n"),
                         engine->GetTroubleCodeCount());
        // The codes must be copied into the event here, before the pending scan replaces the list
        // they come from.
        PostTroubleCodes(event, false);
    }
    // Each scan replaces the engine's list, so the two lists never mix.
    result = engine->ScanPendingTroubleCodes();
    event.SetPendingResult(result);
    if (result != kObdiiSuccess) {
        PrintErrorMessage(
            DiagnosticTr("Failed to read pending diagnostic trouble codes! Error %u: %s"), result,
            DiagnosticErrorText(result));
    } else {
        PrintInfoMessage(DiagnosticTr("Found %u pending trouble codes.\n"),
                         engine->GetTroubleCodeCount());
        PostTroubleCodes(event, true);
    }
}

// Copies the engine's current code list into the event; despite the name, nothing is posted here.
// `pending` must match the scan that ran last, since it alone decides which list of the event
// receives the codes.
void Obd2Thread::PostTroubleCodes(TroubleCodesEvent& event, bool pending) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    for (uint32_t i = 0; i < engine->GetTroubleCodeCount(); ++i) {
        // An entry the engine did not fill keeps empty texts and status 0.
        TroubleCodeEntry entry;
        // The engine writes an unsigned status while the entry's field is signed, so it goes
        // through this local and is converted afterwards.
        uint32_t status = 0;
        engine->GetTroubleCode(i, &entry.Code, &entry.Description, &status, &entry.EcuAddress);
        entry.Status = static_cast<int32_t>(status);
        if (pending) {
            event.AddPendingCode(entry);
        } else {
            event.AddStoredCode(entry);
        }
    }
}

void Obd2Thread::ClearTroubleCodes() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    StatusScope status(DiagnosticTr("Clearing Diagnostic Trouble Codes..."), false);
    const ObdiiResultCode result =
        engine != nullptr ? engine->ClearTroubleCodes() : kObdiiNotInitialized;
    if (result != kObdiiSuccess) {
        PrintErrorMessage(DiagnosticTr("Failed to clear diagnostic trouble codes! Error %u: %s"),
                          result, DiagnosticErrorText(result));
    }
    // Carries success or failure only; the error code itself appears in the message above.
    PostMainFrameEvent(TroubleCodesClearedEvent(result == kObdiiSuccess));
}

// Reads seven separate parameters into one event. They are independent, so a vehicle that lacks
// some of them still yields the others.
void Obd2Thread::ReadMiscTroubleCodeInfo() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    StatusScope status(DiagnosticTr("Retrieving Misc Diagnostic Trouble Code Info..."), false);
    TroubleCodeInfoEvent event;
    // Each parameter that scans sets its field; one that fails leaves the start value.
    auto scan = [engine](const char* uniqueId, ObdiiPidValue* value) {
        // The engine test comes first and short-circuits, so without an engine each scan is simply
        // false and the event goes out with its start values. The arguments false and 0 ask for
        // the current value; ReadFreezeFrame passes true and a frame number instead.
        return engine != nullptr &&
               engine->ScanParameter(uniqueId, value, false, 0) == kObdiiSuccess;
    };
    ObdiiPidValue value;
    if (scan("SAE.MIL", &value)) {
        // The lamp state is taken from the value's text, and the search is case-sensitive: "On"
        // counts, "Off" does not.
        event.SetMilOn(DiagnosticFromBase(value.MetricValueString).Contains("On"));
    }
    // Reset before each scan, so that no text or number of the previous parameter can show through
    // in the next one.
    value = ObdiiPidValue();
    if (scan("SAE.DTCFRZF", &value)) event.SetFreezeFrameTroubleCode(value.MetricValueString);
    value = ObdiiPidValue();
    // The distances, times and warm-up count are whole-number fields, filled from the metric value
    // whatever unit the user has chosen.
    if (scan("SAE.MIL_DIST", &value)) event.SetDistanceWithMilOn(MetricWholeNumber(value));
    value = ObdiiPidValue();
    if (scan("SAE.WARM_UPS", &value)) event.SetWarmUpsSinceClear(MetricWholeNumber(value));
    value = ObdiiPidValue();
    if (scan("SAE.CLR_DIST", &value)) event.SetDistanceSinceClear(MetricWholeNumber(value));
    value = ObdiiPidValue();
    if (scan("SAE.MIL_TIME", &value)) event.SetTimeWithMilOn(MetricWholeNumber(value));
    value = ObdiiPidValue();
    if (scan("SAE.CLR_TIME", &value)) event.SetTimeSinceClear(MetricWholeNumber(value));
    PostMainFrameEvent(event);
}

// Needs no scan: the engine is asked for the HTML description of the code with the given
// manufacturers. Without an engine the event carries an empty description.
void Obd2Thread::LookupTroubleCodeDescription(const BaseString& code,
                                              const StringArray& manufacturers) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    StatusScope status(
        wxString::Format(DiagnosticTr("Looking up OBD-II Trouble Code (%s) Description..."),
                         DiagnosticFromBase(code)),
        false);
    const BaseString description =
        engine != nullptr ? engine->GetTroubleCodeDescriptionHtml(code.c_str(), manufacturers)
                          : BaseString();
    PostMainFrameEvent(TroubleCodeDescriptionEvent(description));
}

void Obd2Thread::ReadFreezeFrame(uint32_t freezeFrameNumber) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    // Taken once for the range of the progress display; the loop has its own, fresh limit.
    const uint32_t count = engine != nullptr ? engine->GetParameterCount() : 0;
    const wxString text = DiagnosticTr("Retrieving Freeze Frame Data...");
    StatusScope status(text, static_cast<int32_t>(count), 0, true);
    FreezeFrameDataEvent event;
    // The count is read again each time: the parameter set is the engine's.
    for (uint32_t i = 0; engine != nullptr && i < engine->GetParameterCount(); ++i) {
        ObdiiPidInfo info;
        engine->GetParameterInfoByIndex(i, &info);
        status.SetText(text + "\n" + wxString::FromUTF8(info.UniqueId));
        // Checked before the request, so a cancel prevents the next scan but keeps the values
        // already collected.
        if (status.IsCancelled()) break;
        // Unsupported PIDs are skipped without a request.
        if (info.Supported != 0) {
            ObdiiPidValue value;
            // A parameter that fails to scan is left out of the event, so positions in the event
            // do not correspond to parameter indexes.
            if (engine->ScanParameterByIndex(i, &value, true, freezeFrameNumber) == kObdiiSuccess) {
                event.AddValue(value);
            }
        }
        // Counts skipped and failed parameters too, so the progress reaches the end of its range
        // when all have been passed.
        status.Step();
    }
    // Also after a cancel, with the values read so far.
    PostMainFrameEvent(event);
}

void Obd2Thread::ReadMonitorStatus() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    StatusScope status(DiagnosticTr("Retrieving OBD-II Monitor Status..."), false);
    // Starts at zero, so that without an engine the event holds an all-zero record. The event gets
    // no result code; a failure is told by the message.
    ObdiiMonitorStatus record = {};
    const ObdiiResultCode result =
        engine != nullptr ? engine->ReadMonitorStatus(&record) : kObdiiNotInitialized;
    if (result != kObdiiSuccess) {
        PrintErrorMessage(DiagnosticTr("Failed to retrieve OBD-II monitor status! Error %u: %s"),
                          result, DiagnosticErrorText(result));
    }
    PostMainFrameEvent(MonitorStatusEvent(record));
}

// First asks which sensor positions exist, then reads the results of each one present. The eight
// positions map to bank and sensor in one of two layouts.
void Obd2Thread::ReadO2SensorTests() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    StatusScope status(DiagnosticTr("Reading Oxygen Sensor Test Results..."), false);
    ObdiiO2SensorLocations locations = {};
    ObdiiO2SensorTestResults results[8] = {};
    const ObdiiResultCode result =
        engine != nullptr ? engine->ReadO2SensorsPresent(&locations) : kObdiiNotInitialized;
    if (result != kObdiiSuccess) {
        PrintErrorMessage(DiagnosticTr("Failed to read oxygen sensor info! Error %u: %s"), result,
                          DiagnosticErrorText(result));
        // Whatever the failed read left: no sensor is read.
        locations = ObdiiO2SensorLocations();
    }
    // The layout decides how an index splits: four banks of two sensors for PID 1D, otherwise two
    // banks of four.
    const bool pid1D = locations.LayoutFlag == ObdiiO2SensorLocations::kLayoutPid1D;
    for (uint32_t k = 0; k < 8; ++k) {
        // This test also protects the engine call below: without an engine the result is
        // kObdiiNotInitialized, the locations were reset, and all eight positions are skipped
        // before the pointer is used.
        if (locations.SensorPresent[k] == 0) continue;
        // For k = 5 the PID 1D layout gives bank 5 / 2 + 1 = 3 and sensor 5 % 2 + 1 = 2; the other
        // layout gives bank 5 / 4 + 1 = 2 and sensor 5 % 4 + 1 = 2.
        const uint32_t bank = pid1D ? k / 2 + 1 : k / 4 + 1;
        const uint32_t sensor = pid1D ? k % 2 + 1 : k % 4 + 1;
        // The status text is optional: with a null text the previous one stays and the sensor is
        // read all the same.
        if (const char* text = O2PositionText(bank, sensor)) status.SetText(DiagnosticTr(text));
        // A position without results keeps its zero record.
        engine->ReadO2SensorTestResults(bank, sensor, locations.LayoutFlag, &results[k]);
    }
    // Results stay at their original index k, so the receiver needs the locations and their layout
    // flag to tell which sensor a record belongs to.
    O2SensorResultsEvent event(locations, results);
    // Lets the receiver tell a failed read from a vehicle that reports no sensors; both come with
    // no position present.
    event.SetLocationsResult(result);
    PostMainFrameEvent(event);
}

void Obd2Thread::SendCustomMessage(uint8_t length, const uint8_t* bytes) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    // `bytes` must point to at least `length` readable bytes. The length is eight bits wide, so
    // the copy holds at most 255 bytes, and a length of 0 gives an empty one.
    const std::vector<uint8_t> copy(bytes, bytes + length);
    const ObdiiResultCode result =
        engine != nullptr ? engine->SendCustomMessage(length, copy.data()) : kObdiiNotInitialized;
    if (result != kObdiiSuccess) {
        PrintErrorMessage(DiagnosticTr("Failed to send OBD-II message! Error %u: %s"), result,
                          DiagnosticErrorText(result));
    } else {
        PrintInfoMessage(DiagnosticTr("OBD-II message sent successfully!"));
    }
}

// Sends one request made of mode and PID. The outcome is printed and no event is posted, so a
// caller cannot wait for one.
void Obd2Thread::SendJ1979Message(uint8_t mode, uint8_t pid) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    const ObdiiResultCode result =
        engine != nullptr ? engine->SendJ1979Message(mode, pid) : kObdiiNotInitialized;
    if (result != kObdiiSuccess) {
        PrintErrorMessage(DiagnosticTr("Failed to send SAE-J1979 message! Error %u: %s"), result,
                          DiagnosticErrorText(result));
    } else {
        PrintInfoMessage(DiagnosticTr("SAE-J1979 message sent successfully!"));
    }
}

namespace {

// The PID scans for a window: one entry per id, so that the requester pairs values, ids and
// flags by position; a failed scan keeps an empty value. `name` is the handler's in the debug
// lines.
template <typename Scan>
void ScanPids(const char* name, const wxArrayString& ids, const wxString& statusText,
              const Scan& scan, PidValueArray* values, CharArray* flags) {
    // Held by pointer because the status display is optional; when created, it lasts until the
    // scan of all ids has ended.
    std::unique_ptr<StatusScope> status;
    if (!statusText.empty()) status.reset(new StatusScope(statusText, false));
    // The cast makes the argument match %u, as size_t is wider than unsigned on 64-bit platforms.
    PrintDebugMessage("Obd2Thread::%s() Scanning %u PIDS", name, static_cast<unsigned>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        PrintDebugMessage("Obd2Thread::%s() Scanning PID UNIQUE_ID = %s", name, ids[i]);
        ObdiiPidValue value;
        // `scan` hides how an id is looked up, so both handlers share this loop. It must return a
        // result code also without an engine, which the two lambdas below do.
        const ObdiiResultCode result = scan(DiagnosticToBase(ids[i]), &value);
        if (result == kObdiiSuccess) {
            PrintDebugMessage("Obd2Thread::%s() Successful! (%s)", name, ids[i]);
        } else {
            PrintDebugMessage("Obd2Thread::%s() Failed! Status = %u (%s)", name, result, ids[i]);
            // Clears anything a failed scan may have written, so that the stored value is empty
            // and not half filled.
            value = ObdiiPidValue();
        }
        // Value and flag are added in every pass, whatever the result. For three ids of which the
        // second fails, the flags are 1, 0, 1 and the second value is empty; skipping it would
        // shift the third onto the wrong id.
        values->Add(value, 1);
        flags->Add(result == kObdiiSuccess ? 1 : 0);
    }
}

}  // namespace

// Scans by data id and answers the requesting window through `replyTo` instead of the main frame.
void Obd2Thread::ScanPidByDataId(const wxArrayString& dataIds, const wxString& statusText,
                                 const ObdiiReplyAddress& replyTo) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    PidValueArray values;
    CharArray flags;
    ScanPids(
        "ScanPidByDataId", dataIds, statusText,
        [engine](const BaseString& id, ObdiiPidValue* value) {
            return engine != nullptr ? engine->ScanParameterByDataId(id.c_str(), value)
                                     : kObdiiNotInitialized;
        },
        &values, &flags);
    // The ids travel back with the values and flags, so the receiver can match them without
    // keeping its own list.
    PostObdiiReply(replyTo, PidScanResultEvent(values, dataIds, flags));
}

// Works like ScanPidByDataId, but looks parameters up by unique id.
void Obd2Thread::ScanPidByUniqueId(const wxArrayString& uniqueIds, const wxString& statusText,
                                   const ObdiiReplyAddress& replyTo) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    PidValueArray values;
    CharArray flags;
    ScanPids(
        "ScanPidByUniqueId", uniqueIds, statusText,
        [engine](const BaseString& id, ObdiiPidValue* value) {
            // False and 0 request the current value and not one from a freeze frame.
            return engine != nullptr ? engine->ScanParameter(id.c_str(), value, false, 0)
                                     : kObdiiNotInitialized;
        },
        &values, &flags);
    // This reply carries no ids, so the requester has to remember the order in which it sent them.
    PostObdiiReply(replyTo, PidScanByUniqueIdResultEvent(values, flags));
}
