// ObdiiInterfaceT16: the driver of the T16 adaptor on a serial port and of its USB sibling, the
// T21, on the USB HID port. The adaptor speaks fixed-size binary frames: a request carries the
// destination address, a command, a byte count, data bytes and a sum check; every answer is one
// frame with a response command. The driver picks the send command from the protocol and from
// the number of answers the engine expects, initialises the vehicle bus itself and detects the
// adaptor by asking for the battery voltage.
#ifndef ORV_ADAPTORS_T16_DRIVER_H
#define ORV_ADAPTORS_T16_DRIVER_H

#include <cstdint>

#include "adaptors/interface_base.h"
#include "base/base_string.h"

class ObdiiInterfaceT16 : public ObdiiInterface {
public:
    // Frame sizes: requests 15 bytes (16 on the USB HID port, a zero byte after them), responses
    // 14 bytes (16 on the USB HID port).
    static const uint32_t kRequestSize = 15;
    static const uint32_t kResponseSize = 14;
    static const uint32_t kUsbFrameSize = 16;
    // Data bytes a request carries after its byte count; on CAN the data length byte and at
    // most seven data bytes.
    static const uint32_t kMaxPayload = 11;
    static const uint32_t kMaxCanData = 7;
    // Resends after the adaptor reported a sum-check error, for one request.
    static const int kMaxSumCheckResends = 3;

    enum : uint8_t {
        kResponseError = 0x80,
        kResponseIso = 0x81,
        kResponseVpw = 0x82,
        kResponseBattery = 0x83,
        kResponsePwm = 0x84,
        kResponseCan = 0x88,
    };
    enum : uint8_t { kErrorSumCheck = 2 };

    ObdiiInterfaceT16(const BaseString& name, ObdiiDataPort* port);  // owns the port
    explicit ObdiiInterfaceT16(const BaseString& name);              // searches at open
    ~ObdiiInterfaceT16() override;

    ObdiiResultCode OpenConnection(ObdiiProtocolCode protocol) override;
    ObdiiResultCode CloseConnection() override;
    ObdiiProtocolCode GetCurrentProtocol() override { return current_protocol_; }
    ObdiiResultCode PingInterface() override;
    ObdiiResultCode ReEstablishVehicleCommunications() override;
    uint32_t GetInterfaceType() override { return kTypeT16; }
    bool UsesDataPort() const override { return true; }
    int RealSendObdiiMessage(const ObdiiMessage& message) override;
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override;

    // Frame layer. The request is remembered for the resend after a sum-check error. A payload
    // longer than the frame holds is refused (logged, nothing written).
    int T16SendRequestMessage(uint8_t command, uint8_t byte_count, const uint8_t* data,
                              bool with_byte_count);
    // One response frame: the command and data bytes 0-10 (the rest of the 14-byte area zero).
    // An error response gives command 0x80 with the error code in data byte 0; a sum-check error
    // reported by the adaptor resends the request, at most kMaxSumCheckResends times.
    int T16ReceiveResponseMessage(uint8_t* command, uint8_t* data, uint32_t timeout_ms);
    static bool T16IsValidSumCheckResponse(const uint8_t* frame);

    ObdiiResultCode T16GetBatteryVoltage(double* volts);  // volts may be null
    bool T16IsInterfaceConnected();
    bool T16InitializeInterfaceJ1850_VPW();
    bool T16InitializeInterfaceJ1850_PWM();
    bool T16InitializeInterfaceISO_9141_2();
    bool T16InitializeInterfaceKWPSlow();
    bool T16InitializeInterfaceKWPFast();
    bool T16InitializeInterfaceFromHint(ObdiiProtocolCode hint);
    // The hint first, then PWM, VPW, ISO 9141-2, KWP slow and KWP fast; the code of the first
    // bus that answers, or 0.
    ObdiiProtocolCode T16InitializeInterface(ObdiiProtocolCode hint);
    ObdiiResultCode T16DetectBaudRate();
    ObdiiResultCode EstablishConnection(ObdiiProtocolCode protocol);
    // 0 when a T16 answers at this destination address; option 0 is left as it was.
    ObdiiResultCode DetectT16(uint32_t destination);

    uint8_t GetLastErrorVersion() const { return error_version_; }
    uint8_t GetLastErrorCode() const { return error_code_; }
    uint8_t GetLastErrorCapabilities() const { return error_capabilities_; }

    // Names of the request and response commands and of the error codes, as the dumps log them.
    static const char* RequestCommandName(uint8_t command);
    static const char* ResponseCommandName(uint8_t command);
    static const char* ErrorCodeName(uint8_t code);

private:
    bool UsbPort() const;
    bool SendFrame();
    uint8_t Destination() const;
    bool InitializeBus(uint8_t command, const uint8_t* data, uint8_t count, uint32_t wait_ms,
                       uint8_t success, uint8_t alternative);
    ObdiiResultCode SearchDataPorts();
    void DumpRequestMessage(const uint8_t* frame) const;
    void DumpResponseMessage(const uint8_t* frame) const;
    void DumpErrorResponseMessage(const uint8_t* frame) const;

    ObdiiProtocolCode current_protocol_ = 0;
    uint8_t error_version_ = 0;
    uint8_t error_code_ = 0;
    uint8_t error_capabilities_ = 0;
    // The last request, for the resend.
    uint8_t last_command_ = 0;
    uint8_t last_byte_count_ = 0;
    uint8_t last_data_[kMaxPayload + 1] = {};
    bool last_with_byte_count_ = false;
};

ObdiiInterface* NewObdiiInterfaceT16(const BaseString& name, ObdiiDataPort* port);

#endif  // ORV_ADAPTORS_T16_DRIVER_H
