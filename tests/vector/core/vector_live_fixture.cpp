/*
 * Answers the library's value callbacks from the fields of a test object, and its clock from a
 * number the test sets. The callbacks are plain functions, so they reach the recorder through a
 * file-wide pointer, which the constructor sets and the destructor clears after emptying both
 * slots. Each callback logs its call before answering.
 */
#include "vector_live_fixture.h"

#include <wx/string.h>

#include "base/clock.h"
#include "vector/core/vector_value.h"

namespace vectortest {

namespace {

RecordingCallbacks* gLiveRecorder = nullptr;
int64_t gLiveClockMs = 0;

const wxString& LiveText(const wxString& pid, int32_t valueType, int32_t unitSystem) {
    // Static because a reference to it is returned; the next call overwrites it.
    static wxString answer;
    gLiveRecorder->calls.push_back(
        {std::string(pid.utf8_str().data()), valueType, unitSystem, true});
    answer = wxString::FromUTF8(gLiveRecorder->text.c_str());
    return answer;
}

double LiveNumber(const wxString& pid, int32_t valueType, int32_t unitSystem) {
    gLiveRecorder->calls.push_back(
        {std::string(pid.utf8_str().data()), valueType, unitSystem, false});
    return gLiveRecorder->number;
}

int64_t LiveClockNow() { return gLiveClockMs; }

}  // namespace

RecordingCallbacks::RecordingCallbacks() {
    gLiveRecorder = this;
    ZandelSetTypedValueCallback(1, &LiveText);
    ZandelSetTypedValueCallback(2, &LiveNumber);
}

RecordingCallbacks::~RecordingCallbacks() {
    ZandelSetValueCallback(1, nullptr);
    ZandelSetValueCallback(2, nullptr);
    gLiveRecorder = nullptr;
}

std::vector<std::string> RecordingCallbacks::Pids() const {
    std::vector<std::string> pids;
    for (const Call& call : calls) pids.push_back(call.pid);
    return pids;
}

TestClock::TestClock() {
    // Static so that the address handed over stays valid after the constructor ends.
    static const ClockSource source = {nullptr, &LiveClockNow};
    gLiveClockMs = 0;
    SetClockSource(&source);
}

TestClock::~TestClock() { SetClockSource(nullptr); }

void TestClock::Set(int64_t ms) { gLiveClockMs = ms; }

}  // namespace vectortest
