// ObdiiInterfaceElm32x: the driver for adaptors built on the ELM320, ELM322, ELM323 and ELM327
// interpreter chips and on the compatible chips that speak the same AT command language (AGV4000
// and AGV2055, OBDPro, OBDKey), on a serial port, a TCP socket or a UDP socket. It sends text
// commands ending in a carriage return, checks the echo, reads answer lines up to the '>' prompt
// and turns hexadecimal lines into ObdiiMessages.
//
// The driver is split by layer: elm32x_driver.cpp (AT commands, the answer-line classifier,
// identification, port search, baud detection and the connection sequence),
// elm32x_protocols.cpp (protocol detection and selection), elm32x_requests.cpp (requests and
// answers on a connected link) and elm32x_async.cpp (the stepwise open).
#ifndef ORV_ADAPTORS_ELM32X_DRIVER_H
#define ORV_ADAPTORS_ELM32X_DRIVER_H

#include <cstdint>

#include "adaptors/can_frame_helper.h"
#include "adaptors/interface_base.h"
#include "base/arrays.h"
#include "base/base_string.h"

struct ElmAsyncWorkerData;
class Elm32xAsyncWorker;

enum ElmIcType : uint32_t {
    kElmIcUnknown = 0,
    kElmIc320 = 1,  // SAE J1850 PWM
    kElmIc322 = 2,  // SAE J1850 VPW
    kElmIc323 = 3,  // ISO 9141-2 / ISO 14230
    kElmIc327 = 4,  // every protocol
};

enum ElmBrand : uint32_t {
    kElmBrandElm = 1,  // a chip that calls itself ELM32x
    kElmBrandAgv = 2,
    kElmBrandObdPro = 3,
    kElmBrandObdKey = 4,
};

// What Elm32xReceiveBytesWithTimeout made of one answer line. Only 0, 1 and 2 change what the
// callers do.
enum ElmLineResult : uint32_t {
    kElmLineTimeout = 0,
    kElmLinePrompt = 1,
    kElmLineData = 2,
    kElmLineBusBusy = 3,
    kElmLineBusInitOk = 4,
    kElmLineBusError = 5,
    kElmLineDataError = 6,
    kElmLineDataErrorMarked = 7,
    kElmLineFbError = 8,
    kElmLineNoData = 9,
    kElmLineUnknownCommand = 10,
    kElmLineBufferFull = 11,
    kElmLineCanError = 12,
    kElmLineRxError = 13,
    kElmLineSearching = 14,
    kElmLineUnableToConnect = 15,
    kElmLineOther = 16,
};

// The bytes of one hexadecimal answer line. A line holds at most what one message can carry
// (4 header bytes, 256 data bytes and the check byte); a longer line is refused, so the count
// never wraps.
struct ElmLineRecord {
    static constexpr uint32_t kMaxBytes = 4 + 256 + 1;
    uint32_t count;
    uint8_t bytes[kMaxBytes];
};

class ObdiiInterfaceElm32x : public ObdiiInterface {
public:
    // The longest answer line read.
    static constexpr uint32_t kMaxLineLength = 1000;
    // The special candidates of the port search: Wi-Fi adaptors reached by TCP.
    static const char kRavkoWifiPort[];     // TCP port 35000
    static const char kElmCanIIWlanPort[];  // TCP port 23
    static const char kElmCanWlanPort[];    // TCP port 21

    ObdiiInterfaceElm32x(const BaseString& name, ObdiiDataPort* port);  // owns the port
    explicit ObdiiInterfaceElm32x(const BaseString& name);  // searches the ports when it opens
    ~ObdiiInterfaceElm32x() override;

    // ObdiiInterface.
    bool SupportsOpenConnectionEx() override;
    ObdiiResultCode OpenConnectionEx(ObdiiProtocolCode protocol) override;
    ObdiiResultCode OpenConnectionExWorker() override;
    ObdiiResultCode GetOpenConnectionExResult() override;
    ObdiiResultCode OpenConnection(ObdiiProtocolCode protocol) override;
    ObdiiResultCode CloseConnection() override;
    ObdiiProtocolCode GetCurrentProtocol() override;
    ObdiiResultCode PingInterface() override;
    ObdiiResultCode ReEstablishVehicleCommunications() override;
    uint32_t GetInterfaceType() override;
    bool UsesDataPort() const override { return true; }
    int RealSendObdiiMessage(const ObdiiMessage& message) override;
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override;

    // The AT command layer. WriteString writes a command and checks its echo (not on TCP);
    // WaitForPrompt collects what arrives until the terminator (true), a full buffer of `size`
    // bytes or the time-out (false), dropping NUL bytes; the terminator is not stored.
    bool WriteString(const char* text, uint32_t timeout_ms);
    bool WaitForPrompt(BaseString* text, uint8_t size, uint32_t timeout_ms, uint8_t terminator);
    static bool IsOkResponse(const char* text);
    static bool IsErrorResponse(const char* text);
    static bool IsErr94Response(const char* text);
    bool ExpectsEcho();

    bool Elm32xResetDevice();
    bool Elm32xShowHeaders(bool on);
    bool Elm32xEnableEcho(bool on, uint32_t timeout_ms);
    bool Elm32xEnableLineFeeds(bool on, uint32_t timeout_ms);
    bool Elm32xIdentify();
    bool Elm32xSetHeader(uint8_t b1, uint8_t b2, uint8_t b3);
    bool Elm32xSetTimeout(uint8_t value);
    bool BypassInit();
    bool Elm32xSetWake(uint8_t value);
    bool Elm32xElm327SetProtocolAuto(int protocol);
    bool Elm327TryProtocol(int protocol);
    bool Elm32xElm327EnableCanAutoFormatting(bool on);
    bool Elm32xElm327ProtocolClose();
    bool Elm327EnableMemory(bool on);
    // The ELM protocol number the adaptor reports, 0 when unknown.
    uint32_t Elm32xElm327DescribeProtocol();
    uint32_t Elm32xElm327DescribeProtocolByNumber();
    bool ObdProSetBaudRate(uint32_t code);
    bool Elm327SetBaudRateDivisor(uint32_t divisor);
    bool Elm32xGetElmType(uint32_t timeout_ms);
    // The adaptor's wake-up interval and response time-out from the engine options.
    bool Elm32xSetWakeFromOptions();
    bool Elm32xSetTimeoutFromOptions();

    // One answer line.
    ElmLineResult Elm32xReceiveBytesWithTimeout(ElmLineRecord* record, uint32_t max_length,
                                                uint32_t timeout_ms);

    // Identification from an ATI text.
    void Elm32xGetElmVersion(const char* text);
    bool Elm32xClassifyElmType(const char* text);
    bool Elm32xIsSupportedElmIC();
    // The chip is of this type and brand and of at least this version, (major, minor) compared
    // together.
    bool Elm32xIsElmAtLeast(uint32_t type, uint32_t brand, uint8_t major, uint8_t minor) const;

    // Adaptor detection and the connection sequence.
    ObdiiResultCode ApplyNeededSettings();
    ObdiiResultCode Elm32xDetectElmBaudRate();
    bool Elm32xIsReadyOrNotDevice();
    ObdiiResultCode Elm32xEstablishElmConnection(ObdiiProtocolCode protocol);
    ObdiiResultCode Elm32xSearchDataPorts();
    ObdiiResultCode Elm32xOpenConnection(ObdiiProtocolCode protocol);
    ObdiiResultCode Elm32xCloseConnection();
    ObdiiResultCode Elm32xReEstablish();

    // Protocol detection and selection (elm32x_protocols.cpp).
    bool Elm32xPerformBusInit(ObdiiProtocolCode protocol);
    bool Elm32xPerformManualBusInit(ObdiiProtocolCode protocol);
    bool Elm32xManualBusInitTryAllProtocols(ObdiiProtocolCode protocol);
    ObdiiProtocolCode Elm32xGetProtocolTypeFromCar();
    ObdiiProtocolCode Elm32xIsItIsoOrKwp();
    ObdiiResultCode ConnectOnSpecificProtocol(ObdiiProtocolCode protocol);
    // ELM protocol numbers 1-9 and protocol codes; 0 for anything else.
    static ObdiiProtocolCode ElmProtocolToCode(uint32_t elm_protocol);

    // Requests and answers (elm32x_requests.cpp).
    bool Elm32xSendMessage(const ObdiiMessage& message);
    bool Elm32xReceiveMessage(uint32_t timeout_ms);
    void DoWaitForPrompt();
    bool Elm32xSetHeaderIfChanged(const ObdiiMessage& message);
    // A data line handed on as a message (or a CAN frame); the count delivered.
    uint32_t DeliverLine(const ElmLineRecord& record, bool can);
    uint32_t Elm32xProcessReceivedDataBytes(const ElmLineRecord& record);
    uint32_t Elm32xProcessReceivedDataBytesIso15765(const ElmLineRecord& record);

    // The stepwise open (elm32x_async.cpp).
    ObdiiResultCode Elm32xOpenConnectionEx(ObdiiProtocolCode protocol);
    ObdiiResultCode Elm32xAsyncWorker_Step();
    // The record of the last start, null before the first.
    ElmAsyncWorkerData* GetAsyncWorkerData() { return async_; }

    // State.
    uint32_t GetIcType() const { return ic_type_; }
    uint32_t GetBrand() const { return brand_; }
    uint8_t GetVersionMajor() const { return version_major_; }
    uint8_t GetVersionMinor() const { return version_minor_; }
    uint32_t GetDetectedBaudRate() const { return detected_baud_rate_; }
    bool IsReadyOrNot() const { return ready_or_not_; }
    bool IsPromptPending() const { return prompt_pending_; }
    const uint8_t* GetLastHeader() const { return last_header_; }
    uint32_t GetReconnectFailures() const { return reconnect_failures_; }
    ObdiiProtocolCode GetReconnectProtocol() const { return reconnect_protocol_; }
    uint32_t GetStoredFrameCount() const { return frame_helper_.StoredFrameCount(); }

    // The port search's candidates. The serial ports come from
    // ObdiiDataPortRs232::EnumValidPorts (whose enumerator tests replace); the three Wi-Fi
    // adaptors are reached at these hosts (private IPv4 addresses on each adaptor's own network
    // by default).
    static void SetWifiAdaptorHost(const char* special_port, const char* host);
    static BaseString GetWifiAdaptorHost(const char* special_port);
    // Host and TCP port together; the product keeps each adaptor's own port, and tests point
    // the search at ports of their own.
    static void SetWifiAdaptorEndpoint(const char* special_port, const char* host,
                                       uint16_t tcp_port);
    static uint16_t GetWifiAdaptorTcpPort(const char* special_port);
    static StringArray GetSearchCandidates();
    // "WLAN", "W-LAN" or "WiFi" for the special names, the name itself otherwise.
    static BaseString GetPortDisplayName(const BaseString& port_name);

private:
    friend class Elm32xAsyncWorker;

    // An AT command with its prompt wait (50-byte answer unless named) and, with ok_check, the
    // OK test of the answer.
    bool AtCommand(const char* command, bool ok_check, uint32_t timeout_ms = 500,
                   uint8_t answer_size = 50, BaseString* answer = nullptr);
    // Reads the echo of a written command: an empty line (only '>' characters) before it is
    // skipped while time is left. Returns the echo text (with its carriage return) in *echo;
    // false when no terminator came; *any tells whether a byte came at all.
    bool ReadEcho(uint32_t timeout_ms, BaseString* echo, bool* any);
    static bool IsValidEcho(const BaseString& echo, const char* command);
    void FlushForRetry(uint32_t flush_ms);
    void NotifyConnectionState(bool connected);
    double ReadOption(uint32_t id, double fallback) const;
    uint32_t ProtocolType() const { return current_protocol_ & 0xFF; }

    ObdiiProtocolCode current_protocol_;
    uint8_t last_header_[3];
    uint32_t ic_type_;
    uint32_t brand_;
    uint8_t version_major_;
    uint8_t version_minor_;
    uint32_t detected_baud_rate_;
    bool ready_or_not_;
    uint32_t reconnect_failures_;
    ObdiiProtocolCode reconnect_protocol_;
    bool prompt_pending_;
    ObdiiCanFrameHelper frame_helper_;
    ObdiiResultCode open_ex_result_;
    ElmAsyncWorkerData* async_;
    // ATH1 is in force, so the last byte of a J1850 or ISO line is its check byte.
    bool headers_shown_;
    // The rate the chip returns to on ATZ after ATBRD moved it; 0 while it was not moved.
    uint32_t power_up_baud_rate_;
};

// The factory row's constructor: the driver for the type name "ELM".
ObdiiInterface* NewObdiiInterfaceElm32x(const BaseString& name, ObdiiDataPort* port);

#endif  // ORV_ADAPTORS_ELM32X_DRIVER_H
