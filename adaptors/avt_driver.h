// ObdiiInterfaceAVT: the driver of the AVT838 and AVT841 adaptors on a serial port. The adaptor
// exchanges packets whose first byte carries a type and a length; vehicle messages are packets
// of type 0 (from the adaptor with a status byte first). The driver connects on J1850 VPW only,
// whatever protocol the diagnostic system names, and finds the adaptor's line rate by asking for
// its operating mode.
#ifndef ORV_ADAPTORS_AVT_DRIVER_H
#define ORV_ADAPTORS_AVT_DRIVER_H

#include <cstdint>

#include "adaptors/interface_base.h"
#include "base/base_string.h"

class ObdiiInterfaceAVT : public ObdiiInterface {
public:
    // Packets are received into a buffer of this size; a longer one is read and dropped.
    static const uint32_t kReceiveBufferSize = 256;
    // Header and data bytes of one vehicle message to the adaptor.
    static const uint32_t kMaxVehicleMessage = 15;
    static const uint32_t kAnswerWaitMs = 250;
    // How long the bytes of a packet may take after its receive time-out.
    static const uint32_t kPacketExtraMs = 100;

    // model is 838 or 841.
    ObdiiInterfaceAVT(const BaseString& name, ObdiiDataPort* port, int model);  // owns the port
    ObdiiInterfaceAVT(const BaseString& name, int model);                       // searches at open
    ~ObdiiInterfaceAVT() override;

    ObdiiResultCode OpenConnection(ObdiiProtocolCode protocol) override;
    ObdiiResultCode CloseConnection() override;
    ObdiiProtocolCode GetCurrentProtocol() override { return current_protocol_; }
    ObdiiResultCode PingInterface() override;
    ObdiiResultCode ReEstablishVehicleCommunications() override;
    uint32_t GetInterfaceType() override { return kTypeAvt; }
    bool UsesDataPort() const override { return true; }
    int RealSendObdiiMessage(const ObdiiMessage& message) override;
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override;
    int GetModel() const { return model_; }

    // Packet layer. The receive buffer holds kReceiveBufferSize bytes; *received is the packet's
    // size with its header and length bytes.
    bool SendAVTPacket(uint32_t length, const uint8_t* bytes);
    bool ReceiveAVTPacket(uint32_t* received, uint8_t* buffer, uint32_t timeout_ms);
    // The number of message bytes sent or received, 0 on failure.
    uint32_t SendVehicleMessage(uint32_t length, const uint8_t* bytes);
    uint32_t ReceiveVehicleMessage(uint32_t size, uint8_t* buffer, uint32_t timeout_ms);

    // Adaptor commands; mode may be null.
    bool RequestOperatingMode(uint8_t* mode);
    bool SwitchOperatingMode(uint8_t mode);
    bool EnableTransmitAcknowledgements(bool on);
    bool RestartInterface();

    bool IsInterfaceConnected();
    // J1850 VPW, or 0 when the bus does not answer.
    ObdiiProtocolCode InitializeInterface();
    bool TryToConnectOnProtocol(ObdiiProtocolCode protocol);
    bool TryMode01Pid00(ObdiiProtocolCode protocol);
    static bool IsValidMode01Pid00MsgReply(ObdiiProtocolCode protocol, const uint8_t* bytes,
                                           uint32_t count);
    ObdiiResultCode DetectBaudRate();
    ObdiiResultCode EstablishConnection(ObdiiProtocolCode protocol);

private:
    // Sends the command and reads its first answer packet; false when none came.
    bool Command(const uint8_t* bytes, uint32_t length, uint8_t* answer, uint32_t* received);

    ObdiiProtocolCode current_protocol_ = 0;
    const int model_;
};

ObdiiInterface* NewObdiiInterfaceAvt838(const BaseString& name, ObdiiDataPort* port);
ObdiiInterface* NewObdiiInterfaceAvt841(const BaseString& name, ObdiiDataPort* port);

#endif  // ORV_ADAPTORS_AVT_DRIVER_H
