// ObdiiInterfaceAutotap: the driver of the Autotap adaptor (an LDV interface) on a serial port.
// The adaptor speaks framed, checksummed LDV messages; after a reboot it detects the vehicle
// protocol itself and the driver reads which one it found. The driver reads the firmware
// version and date, the model and serial numbers, runs the line at 115200 baud while connected
// (19200 otherwise), and reassembles ISO 15765 answers, which come one CAN frame per message.
#ifndef ORV_ADAPTORS_AUTOTAP_DRIVER_H
#define ORV_ADAPTORS_AUTOTAP_DRIVER_H

#include <cstdint>

#include "adaptors/can_frame_helper.h"
#include "adaptors/interface_base.h"
#include "base/base_string.h"

class ObdiiInterfaceAutotap : public ObdiiInterface {
public:
    static const uint8_t kStartOfFrame = 0x01;
    static const uint32_t kPartSize = 256;  // room for either part of a message
    static const uint16_t kDivisor19200 = 12;
    static const uint16_t kDivisor115200 = 2;
    static const uint32_t kSerialNumberLength = 10;

    ObdiiInterfaceAutotap(const BaseString& name, ObdiiDataPort* port);  // owns the port
    explicit ObdiiInterfaceAutotap(const BaseString& name);              // searches at open
    ~ObdiiInterfaceAutotap() override;

    ObdiiResultCode OpenConnection(ObdiiProtocolCode protocol) override;
    ObdiiResultCode CloseConnection() override;
    ObdiiProtocolCode GetCurrentProtocol() override { return current_protocol_; }
    ObdiiResultCode PingInterface() override;
    ObdiiResultCode ReEstablishVehicleCommunications() override;
    uint32_t GetInterfaceType() override { return kTypeAutotap; }
    bool UsesDataPort() const override { return true; }
    int RealSendObdiiMessage(const ObdiiMessage& message) override;
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override;

    // Message layer; parts hold kPartSize bytes.
    int SendLDVMessage(uint8_t l1, const uint8_t* part1, uint8_t l2, const uint8_t* part2);
    int AutotapReceiveLDVMessage(uint8_t* l1, uint8_t* part1, uint8_t* l2, uint8_t* part2,
                                 uint32_t timeout_ms);
    // The first message answering the command (part-1 byte 0 = command + 0x80).
    int ReceiveLDVMessageResponse(uint8_t command, uint8_t* l1, uint8_t* part1, uint8_t* l2,
                                  uint8_t* part2, uint32_t timeout_ms);
    // The whole message from the start-of-frame byte to the checksum.
    static bool AutotapIsValidChecksum(const uint8_t* message, uint32_t length);

    bool RequestFirmwareVersion();
    bool RequestFirmwareDate();
    bool RequestLDVModelNumber();
    bool RequestCurrentProtocol();
    bool RequestVIASerialNumber();
    bool ReadBaudRateDivisor(uint16_t divisor);
    bool GetInterfaceSupportedByVehicle();
    bool RebootLDV();
    bool RebootLDVExtended(uint8_t mode);
    bool SetCanPciByteRemoval(bool remove);

    bool IsInterfaceConnected();
    ObdiiResultCode DetectBaudRate();
    // The protocol the adaptor found after its reboot, or 0.
    ObdiiProtocolCode AutotapInitializeInterface();
    ObdiiResultCode EstablishConnection(ObdiiProtocolCode protocol);
    uint32_t ProcessReceivedDataBytesIso15765(const uint8_t* part2, uint32_t length);

    // The protocol of a current-protocol number; current for a number above 14.
    static ObdiiProtocolCode ProtocolFromNumber(uint8_t number, ObdiiProtocolCode current);

    uint8_t GetFirmwareMajor() const { return firmware_major_; }
    uint16_t GetFirmwareMinor() const { return firmware_minor_; }
    const uint8_t* GetFirmwareDate() const { return firmware_date_; }
    const BaseString& GetModelNumber() const { return model_number_; }
    const BaseString& GetSerialNumber() const { return serial_number_; }
    uint8_t GetInterfaceSupported() const { return interface_supported_; }
    ObdiiProtocolCode GetAdaptorProtocol() const { return adaptor_protocol_; }

    // Waits of the adaptor's reboot: the pause between two checks for the end of its protocol
    // detection, the longest the detection may take, and the settling time after it.
    static const uint32_t kAutodetectPollMs = 1000;
    static const uint32_t kAutodetectLimitMs = 40000;
    static const uint32_t kAutodetectSettleMs = 500;

private:
    // Sends a command (part 1 only) and waits for its answer.
    bool Command(const uint8_t* request, uint8_t length, uint32_t wait_ms, uint8_t* l1,
                 uint8_t* part1);
    bool SetLine(uint32_t baud);
    void LogMessage(const char* title, const uint8_t* message, uint32_t length) const;
    void ClearFields();

    ObdiiProtocolCode current_protocol_ = 0;
    uint8_t firmware_major_ = 0;
    uint16_t firmware_minor_ = 0;
    uint8_t firmware_date_[3] = {};
    BaseString model_number_;
    BaseString serial_number_;
    uint8_t interface_supported_ = 0;
    ObdiiProtocolCode adaptor_protocol_ = 0;
    ObdiiCanFrameHelper frame_helper_;
};

ObdiiInterface* NewObdiiInterfaceAutotap(const BaseString& name, ObdiiDataPort* port);

#endif  // ORV_ADAPTORS_AUTOTAP_DRIVER_H
