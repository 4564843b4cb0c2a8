// A database PID whose conversion is raw * factor + offset, as the definition database's
// CONVERSION scripts do for engine speed, vehicle speed and coolant temperature: for the
// engine's end-to-end tests, which run without the script engine.
#ifndef ORV_TESTS_ENGINE_LINEAR_PID_H
#define ORV_TESTS_ENGINE_LINEAR_PID_H

#include "engine/core/obdii_protocol.h"
#include "engine/obdii_database_pid.h"
#include "engine/obdii_library_context.h"

class LinearPid : public ObdiiPidObdii {
public:
    LinearPid(ObdiiLibraryContext* context, const char* id, uint8_t pid, uint32_t bits,
              double factor, double offset)
        : ObdiiPidObdii(context), factor_(factor), offset_(offset) {
        SetUniqueId(id);
        SetParameterType(100);
        SetRequestType(kRequestJ1979);
        SetParameterId(pid);
        SetFunctional(true);
        SetStartByte(0);
        SetStartBit(7);
        SetBitLength(bits);
        SetDataType(kDataTypeUnm);
        IntArray protocols;
        AddProtocolsFromCode(kProtocolAllObdii, protocols);
        SetProtocolSet(protocols);
        ResetValue();
    }
    ObdiiResultCode DefaultScaleValue() override {
        const ObdiiResultCode result = ObdiiPidObdii::DefaultScaleValue();
        ObdiiPidValue* value = GetPidValue();
        value->EnglishValue = value->MetricValue = value->EnglishValue * factor_ + offset_;
        return result;
    }

private:
    double factor_;
    double offset_;
};

#endif  // ORV_TESTS_ENGINE_LINEAR_PID_H
