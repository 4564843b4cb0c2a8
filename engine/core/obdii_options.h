#ifndef ORV_ENGINE_CORE_OBDII_OPTIONS_H
#define ORV_ENGINE_CORE_OBDII_OPTIONS_H

#include <cstdint>

#include "base/base_string.h"
#include "engine/core/obdii_result_code.h"

// The engine's 13 numbered settings, set by the shell before each connection and read by the
// drivers, the scan modes and the PIDs. Option 2 is an alias: reading it reads option 6 and
// setting it is refused.
class ObdiiOptions {
public:
    enum : uint32_t {
        kT16DestinationAddress = 0,
        kKeepAliveInterval = 1,
        kTessoldResponseTimeout = 2,  // alias of kResponseTimeout
        kPriority2FrameWaitCount = 3,
        kPriority3FrameWaitCount = 4,
        kPrimaryEcuAddress = 5,
        kResponseTimeout = 6,
        kWorkerTimeout = 7,
        kReserved8 = 8,
        kLogWithoutValidation = 9,
        kLoggingRetryCount = 10,
        kReserved11 = 11,
        kDisableMode09 = 12,
        kOptionCount = 13,
    };
    enum : uint32_t { kTypeNumber = 1 };

    ObdiiOptions();
    virtual ~ObdiiOptions();

    // Defines record id; 600 for an id above 12.
    ObdiiResultCode DefineOption(uint32_t id, uint32_t type, const char* name, const char* text,
                                 double number);

    // 0, 600 for an id above 12, 602 when the record is not a number. Nothing is written on
    // failure.
    ObdiiResultCode GetOptionFloat64(uint32_t id, double* value) const;
    // The number truncated toward zero and held to 0..4294967295 (NaN reads 0).
    ObdiiResultCode GetOptionUint32(uint32_t id, uint32_t* value) const;
    // True when GetOptionUint32 reads a value other than 0.
    ObdiiResultCode GetOptionBool(uint32_t id, bool* value) const;
    // 0, 600 for id 2 or an id above 12, 602 when the record is not a number.
    ObdiiResultCode SetOptionValue(uint32_t id, double value);

private:
    struct Option {
        uint32_t type = 0;
        BaseString name;
        BaseString text;
        double number = 0.0;
    };

    ObdiiOptions(const ObdiiOptions&) = delete;
    ObdiiOptions& operator=(const ObdiiOptions&) = delete;

    Option options_[kOptionCount];
};

#endif
