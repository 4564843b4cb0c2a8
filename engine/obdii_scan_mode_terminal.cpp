/*
 * Replaces the state that picks the next PID with one that drains the interface: each received
 * message is flattened into header bytes followed by data bytes and handed to the event callbacks.
 * The handler sets no other state and scans no PID.
 */
#include "adaptors/interface_base.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_scan_mode.h"

ObdiiScanModeObdiiTerminal::ObdiiScanModeObdiiTerminal(ObdiiLibraryContext* context)
    : ObdiiScanMode(context) {}

ObdiiScanModeObdiiTerminal::~ObdiiScanModeObdiiTerminal() = default;

uint32_t ObdiiScanModeObdiiTerminal::GetLoggingMode() const { return kLoggingModeTerminal; }

ObdiiResultCode ObdiiScanModeObdiiTerminal::StateNextPidOrFrame() {
    ObdiiTrace("ObdiiScanModeObdiiTerminal::StateNextPidOrFrame()");
    ObdiiInterface* interface = GetContext()->GetInterface();
    if (interface == nullptr) return kObdiiSuccess;
    ObdiiMessage message;
    // Has room for the longest header plus the longest data. A message with 3 header and 4 data
    // bytes fills indexes 0 to 6, with the data starting at 3.
    uint8_t bytes[ObdiiMessage::kMaxHeaderBytes + ObdiiMessage::kMaxDataBytes];
    while (interface->ReceiveObdiiMessage(&message, ObdiiInterface::kDefaultTimeout) != 0) {
        uint32_t length = 0;
        for (uint32_t i = 0; i < message.GetHeaderLength(); ++i)
            bytes[length++] = message.GetHeaderByte(i);
        for (uint32_t i = 0; i < message.GetDataLength(); ++i)
            bytes[length++] = message.GetDataByte(i);
        GetContext()->GetEventCallbacks()->NotifyTerminalData(length, bytes);
    }
    return kObdiiSuccess;
}
