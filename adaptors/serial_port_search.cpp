/*
 * Tries serial ports one after another until the driver's own detection accepts one, and prepares
 * a driver that may already have a port. After a successful search, detection runs a second time,
 * behind the same flush as for a port set beforehand.
 */
#include "adaptors/serial_port_search.h"

#include "adaptors/ports/serial_port.h"
#include "base/arrays.h"
#include "engine/core/obdii_log.h"

ObdiiResultCode SearchSerialDataPorts(ObdiiInterface* driver, SerialAdaptorDetector detect) {
    const char* name = driver->GetName().c_str();
    ObdiiLog(1, "Searching for %s interface...", name);
    StringArray ports = ObdiiDataPortRs232::EnumValidPorts();
    for (uint32_t i = 0; i < ports.Count(); ++i) {
        const char* id = ports.Item(i)->c_str();
        ObdiiLog(1, "Checking %s...", id);
        ObdiiDataPort* port = CreateSerialDataPort(*ports.Item(i));
        if (port != nullptr) {
            // The detector receives nothing but the driver, so the port must be installed before
            // it runs.
            driver->SetDataPort(port);
            if (detect(driver)) {
                ObdiiLog(1, "Found %s interface on %s!", name, id);
                return kObdiiSuccess;
            }
            // Leaves the driver without a port after a failed try, so that a later opening
            // searches again.
            driver->SetDataPort(nullptr);
        }
        ObdiiLog(1, "%s interface not found on %s!", name, id);
    }
    return kObdiiInterfaceNotFound;
}

ObdiiResultCode OpenSerialAdaptorPort(ObdiiInterface* driver, SerialAdaptorDetector detect,
                                      const char* wrongPortLine) {
    if (driver->GetDataPort() == nullptr) {
        const ObdiiResultCode result = SearchSerialDataPorts(driver, detect);
        if (result != kObdiiSuccess) return result;
    }
    ObdiiDataPort* port = driver->GetDataPort();
    if (port->GetDataPortType() != ObdiiDataPort::kSerial) {
        ObdiiLog(7, "%s", wrongPortLine);
        return kObdiiInvalidDataPortType;
    }
    port->Flush();
    return detect(driver) ? kObdiiSuccess : kObdiiInterfaceCommFailure;
}
