// ObdiiInterfaceOzen: the driver of the Ozen OBD-II/EOBD interface chip on a serial port at
// 9600 baud. The chip finds the vehicle protocol itself: the driver reads its serial number,
// version, chip ident and found protocol, asks it to connect to the ECU while no protocol is
// known, and checks the link with Mode $01 PID $00. Requests go out as generic commands of the
// message's data bytes (no header), functional requests only; ISO 15765 answers come as CAN
// frame records and are reassembled by the frame helper.
#ifndef ORV_ADAPTORS_OZEN_DRIVER_H
#define ORV_ADAPTORS_OZEN_DRIVER_H

#include <cstdint>

#include "adaptors/can_frame_helper.h"
#include "adaptors/interface_base.h"
#include "base/base_string.h"

class ObdiiInterfaceOzen : public ObdiiInterface {
public:
    enum : uint8_t {
        kCommandGeneric = 0x02,
        kCommandSerialNumber = 0x03,
        kCommandVersion = 0x04,
        kCommandFoundProtocol = 0x05,
        kCommandChipIdent = 0x06,
        kCommandConnectToEcu = 0x07,
        kCommandDisconnect = 0x08,
        kAcknowledge = 0x06,
    };
    static const uint32_t kReceiveSize = 256;

    ObdiiInterfaceOzen(const BaseString& name, ObdiiDataPort* port);  // owns the port
    explicit ObdiiInterfaceOzen(const BaseString& name);              // searches at open
    ~ObdiiInterfaceOzen() override;

    ObdiiResultCode OpenConnection(ObdiiProtocolCode protocol) override;
    ObdiiResultCode CloseConnection() override;
    ObdiiProtocolCode GetCurrentProtocol() override { return current_protocol_; }
    ObdiiResultCode PingInterface() override;
    ObdiiResultCode ReEstablishVehicleCommunications() override;
    uint32_t GetInterfaceType() override { return kTypeOzen; }
    bool UsesDataPort() const override { return true; }
    int RealSendObdiiMessage(const ObdiiMessage& message) override;
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override;

    // Byte layer.
    bool OzenSendRequest(const uint8_t* bytes, uint32_t length, bool wait_for_ack,
                         uint32_t ack_timeout_ms);
    uint32_t OzenReceiveResponse(uint8_t* buffer, uint32_t size, uint32_t first_timeout_ms,
                                 uint32_t between_ms);

    bool OzenReadSerialNumber();
    bool OzenReadVersionNumber();
    bool OzenReadFoundProtocol();
    bool OzenReadChipIdent();
    bool OzenConnectToEcu();
    bool OzenDisconnect();
    bool OzenSendObdiiEobdGenericCommand(const uint8_t* bytes, uint32_t length);

    ObdiiResultCode OzenDetectBaudRate();
    ObdiiResultCode InitializeInterface(ObdiiProtocolCode protocol);
    ObdiiResultCode TryToConnect(ObdiiProtocolCode protocol);
    ObdiiResultCode TryMode01Pid00();
    ObdiiResultCode ReceiveMode01Pid00Reply();
    bool IsValidMode01Pid00Reply(const uint8_t* bytes, uint32_t count);
    // The vehicle-data answer (0x02, its record byte count, the records) as it arrived.
    uint32_t ProcessReceivedDataBytesIso15765(const uint8_t* bytes, uint32_t count);

    // The protocol of a found-protocol value; current when the value names none.
    static ObdiiProtocolCode ProtocolFromBits(uint16_t bits, ObdiiProtocolCode current);

    uint16_t GetSerialNumber() const { return serial_number_; }
    uint16_t GetVersionNumber() const { return version_number_; }
    uint16_t GetFoundProtocolBits() const { return found_protocol_; }
    uint16_t GetChipIdent() const { return chip_ident_; }
    uint32_t StoredFrameCount() const { return frame_helper_.StoredFrameCount(); }

private:
    // Sends the one-byte command and reads its 3-byte answer into *value.
    bool Command(uint8_t command, uint32_t wait_ms, uint16_t* value);
    bool IsSupportedProtocol() const;
    ObdiiResultCode SearchDataPorts();

    ObdiiProtocolCode current_protocol_ = 0;
    uint16_t serial_number_ = 0;
    uint16_t version_number_ = 0;
    uint16_t found_protocol_ = 0;
    uint16_t chip_ident_ = 0;
    ObdiiCanFrameHelper frame_helper_;
};

ObdiiInterface* NewObdiiInterfaceOzen(const BaseString& name, ObdiiDataPort* port);

#endif  // ORV_ADAPTORS_OZEN_DRIVER_H
