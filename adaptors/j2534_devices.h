// The installed pass-through devices: one "*.json" file per device in ~/.passthru/, then in the
// system folder /etc/passthru/, each folder in file-name order. A file holds "Name", "Vendor",
// "FunctionLibrary" (also written "FUNCTION_LIB") and optionally "ApiVersion" ("04.04", the
// default, or "02.02"); keys match without regard to case. The 04.04 devices are listed before
// the 02.02 ones, and a library path already listed is skipped.
#ifndef ORV_ADAPTORS_J2534_DEVICES_H
#define ORV_ADAPTORS_J2534_DEVICES_H

#include <cstdint>
#include <vector>

#include "base/base_string.h"

struct J2534DeviceEntry {
    BaseString name;  // display name; 02.02 devices end with " (v02.02)"
    BaseString library;
    uint32_t api_version;  // 0x0404 or 0x0202
};

// Reads both folders; every problem is logged and skips what it concerns.
std::vector<J2534DeviceEntry> EnumJ2534Devices();

// Test seam: the system folder in place of /etc/passthru (null restores it).
void SetJ2534SystemDeviceFolder(const char* folder);

// Sets "DTDLLDEBUG" to "ENABLE" while tracing is on and removes it otherwise, for vendor
// libraries that read it when they are loaded. Changes the environment, so it is called only on
// the GUI thread while no other thread reads the environment: at start-up before the worker
// runs, and when the trace switch changes.
void SetJ2534DebugEnvironment(bool trace_on);

#endif  // ORV_ADAPTORS_J2534_DEVICES_H
