// The automatic port search of the drivers whose adaptors sit on a serial port only: every port
// ObdiiDataPortRs232::EnumValidPorts lists is opened and installed in the driver in turn until
// the driver's detection answers on one.
#ifndef ORV_ADAPTORS_SERIAL_PORT_SEARCH_H
#define ORV_ADAPTORS_SERIAL_PORT_SEARCH_H

#include "adaptors/interface_base.h"

// True when the driver's adaptor answers on the port now installed in it.
typedef bool (*SerialAdaptorDetector)(ObdiiInterface* driver);

// 0 with the port left installed, or 109 with none installed when no port answered. Logs the
// search under the driver's name at level 1.
ObdiiResultCode SearchSerialDataPorts(ObdiiInterface* driver, SerialAdaptorDetector detect);

// The opening steps of a driver whose adaptor answers on a serial port only: the port search when
// the driver has none, the refusal of another port type (wrongPortLine at level 7, 103), a flush
// and the detection again (101 when it fails). 0 when the driver may establish its connection.
ObdiiResultCode OpenSerialAdaptorPort(ObdiiInterface* driver, SerialAdaptorDetector detect,
                                      const char* wrongPortLine);

#endif  // ORV_ADAPTORS_SERIAL_PORT_SEARCH_H
