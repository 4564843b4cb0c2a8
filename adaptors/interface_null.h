// ObdiiInterfaceNull: the driver behind the interface type "DUMMY", a connection without an
// OBD-II adaptor for users who connect auxiliary inputs only. Every operation succeeds without
// doing anything; nothing is sent or received, and the link is never reported lost.
#ifndef ORV_ADAPTORS_INTERFACE_NULL_H
#define ORV_ADAPTORS_INTERFACE_NULL_H

#include "adaptors/interface_base.h"

class ObdiiInterfaceNull : public ObdiiInterface {
public:
    ObdiiInterfaceNull();  // empty name, no data port

    ObdiiResultCode OpenConnection(ObdiiProtocolCode protocol) override;
    ObdiiResultCode CloseConnection() override;
    ObdiiProtocolCode GetCurrentProtocol() override;
    ObdiiResultCode PingInterface() override;
    ObdiiResultCode ReEstablishVehicleCommunications() override;
    uint32_t GetInterfaceType() override;
    int RealSendObdiiMessage(const ObdiiMessage& message) override;
    int RealReceivePendingObdiiMessages(uint32_t timeout_ms) override;
};

#endif  // ORV_ADAPTORS_INTERFACE_NULL_H
