// The record of the ELM32x driver's stepwise open: a state machine with a stack of return
// states in which every step does one bounded piece of the port search, the baud detection and
// the interface detection, so that a caller can run the open from a loop without blocking.
#ifndef ORV_ADAPTORS_ELM32X_ASYNC_H
#define ORV_ADAPTORS_ELM32X_ASYNC_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/clock.h"
#include "engine/core/obdii_protocol.h"
#include "engine/core/obdii_result_code.h"

class ObdiiDataPort;

// States in numbering order; the stack holds the numbers.
enum ElmAsyncState : int32_t {
    kElmAsyncNone,
    kElmAsyncDone,
    kElmAsyncInitialize,
    kElmAsyncEnumDataPorts,
    kElmAsyncTryNextPort,
    kElmAsyncOpenDataPort,
    kElmAsyncDetectBaudRate,
    kElmAsyncDetectBaudRateTryNextBaudRate,
    kElmAsyncDetectBaudRateDetectionStatus,
    kElmAsyncDetectInterface,
    kElmAsyncDetectInterfaceEnableEcho,
    kElmAsyncDetectInterfaceDisableLineFeeds,
    kElmAsyncDetectInterfaceGetElmType,
    kElmAsyncDetectInterfaceIsReadyOrNotDevice,
    kElmAsyncGetElmType,
    kElmAsyncGetElmTypeProcessResponse,
    kElmAsyncIsReadyOrNotDevice,
    kElmAsyncIsReadyOrNotDeviceWaitForResponse,
    kElmAsyncIsReadyOrNotDeviceProcessResponse,
    kElmAsyncIsReadyOrNotDeviceSleep,
    kElmAsyncIsReadyOrNotDeviceApplyNeededSettings,
    kElmAsyncIsReadyOrNotDeviceDone,
    kElmAsyncApplyNeededSettings,
    kElmAsyncApplyNeededSettingsAte1,
    kElmAsyncApplyNeededSettingsAtl0,
    kElmAsyncApplyNeededSettingsAtcaf1,
    kElmAsyncApplyNeededSettingsAth1,
    kElmAsyncEstablishElmConnection,
    kElmAsyncElmCommand,
    kElmAsyncElmCommandSent,
    kElmAsyncElmCommandReceived,
    kElmAsyncWriteString,
    kElmAsyncWriteStringReadBackEcho,
    kElmAsyncWriteStringReadBackEchoRetry,
    kElmAsyncWaitForPrompt,
    kElmAsyncStateCount,
};

// "ELM_ASYNC_STATE_" and the state's name; "UNKNOWN ELM CONNECTION STATE!!!" outside the table.
const char* GetElmAsyncStateName(int32_t state);

struct ElmAsyncWorkerData {
    explicit ElmAsyncWorkerData(ObdiiProtocolCode protocol);
    ~ElmAsyncWorkerData();  // deletes a port not yet installed
    ElmAsyncWorkerData(const ElmAsyncWorkerData&) = delete;
    ElmAsyncWorkerData& operator=(const ElmAsyncWorkerData&) = delete;

    int32_t CurrentState() const;

    IntArray state_stack;  // element 0 is the current state, then the states to return to
    ObdiiProtocolCode requested_protocol;
    bool search_all_ports = false;
    StringArray port_list;
    int32_t next_port_index = 0;
    int32_t current_port_index = 0;
    ObdiiDataPort* pending_port = nullptr;
    IntArray baud_list;  // -1 for a TCP port
    int32_t baud_index = 0;
    ObdiiResultCode last_result = 0;
    BaseString response_text;
    Stopwatch probe_stopwatch;
    ByteArray probe_bytes;
    BaseString command_text;
    uint32_t command_timeout = 500;
    BaseString write_text;
    uint32_t write_timeout = 0;
    uint32_t retry_number = 0;
    Stopwatch retry_stopwatch;
    Stopwatch prompt_stopwatch;
    uint32_t prompt_timeout = 0;
    uint8_t terminator = 0;
    // Runs from the write of a command, so that empty lines before its echo are skipped only
    // within the write time-out.
    Stopwatch echo_stopwatch;
};

#endif  // ORV_ADAPTORS_ELM32X_ASYNC_H
