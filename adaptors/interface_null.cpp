/*
 * Answers opening, closing and pinging with success but sending and receiving with 0, so a request
 * through the base class reports that nothing was sent.
 */
#include "adaptors/interface_null.h"

ObdiiInterfaceNull::ObdiiInterfaceNull() : ObdiiInterface(BaseString()) {}

ObdiiResultCode ObdiiInterfaceNull::OpenConnection(ObdiiProtocolCode) { return kObdiiSuccess; }

ObdiiResultCode ObdiiInterfaceNull::CloseConnection() { return kObdiiSuccess; }

ObdiiProtocolCode ObdiiInterfaceNull::GetCurrentProtocol() { return kProtocolNone; }

ObdiiResultCode ObdiiInterfaceNull::PingInterface() { return kObdiiSuccess; }

ObdiiResultCode ObdiiInterfaceNull::ReEstablishVehicleCommunications() { return kObdiiSuccess; }

// PingVehicle tests for this id first and returns success without looking at the link.
uint32_t ObdiiInterfaceNull::GetInterfaceType() { return kTypeNull; }

int ObdiiInterfaceNull::RealSendObdiiMessage(const ObdiiMessage&) { return 0; }

int ObdiiInterfaceNull::RealReceivePendingObdiiMessages(uint32_t) { return 0; }
