#ifndef ORV_ENGINE_CORE_OBDII_PID_INFO_H
#define ORV_ENGINE_CORE_OBDII_PID_INFO_H

#include <cstdint>

// The fixed description of one PID that the GUI reads, and sends back to change the unit
// system, the precisions and the priority. A plain record copied by value; every text is
// zero-terminated and cut to its array size minus one.
struct ObdiiPidInfo {
    static const uint32_t kUniqueIdSize = 64;
    static const uint32_t kNameSize = 128;
    static const uint32_t kCategorySize = 64;
    static const uint32_t kManufacturerSize = 64;
    static const uint32_t kUnitsSize = 16;
    // Parameter types at and above this are reported as this.
    static const uint32_t kParameterTypeCap = 10000;

    uint32_t Supported = 0;         // IsSupported as 0 or 1
    uint32_t UnitSystem = 0;        // chosen by the GUI; the engine only stores it
    uint32_t ParameterType = 0;     // capped at kParameterTypeCap
    uint32_t MetricPrecision = 0;   // decimals of metric values
    uint32_t EnglishPrecision = 0;  // decimals of English values
    uint32_t Priority = 0;          // scan priority 1, 2 or 3
    char UniqueId[kUniqueIdSize] = {};
    char Name[kNameSize] = {};
    char Category[kCategorySize] = {};
    char Manufacturer[kManufacturerSize] = {};
    char EnglishUnits[kUnitsSize] = {};
    char MetricUnits[kUnitsSize] = {};
};

// Copies text into a field of size bytes: at most size - 1 bytes, cut back to the start of a
// UTF-8 character so that no character is split, then a terminating zero. Nothing for size 0.
void ObdiiCopyPidInfoText(char* field, uint32_t size, const char* text);

#endif
