#ifndef ORV_ENGINE_OBDII_O2_SERVICE_H
#define ORV_ENGINE_OBDII_O2_SERVICE_H

#include <cstdint>

#include "engine/core/obdii_result_code.h"

class ObdiiLibraryContext;
class ObdiiMessage;

// Readiness monitors of Mode $01 PID $01, in the order of the record.
struct ObdiiMonitorStatus {
    enum : uint32_t { kNotSupported = 1, kComplete = 2, kNotComplete = 3 };
    enum : uint32_t {
        kMisfire = 0,
        kFuelSystem,
        kComprehensiveComponents,
        kContinuousReserved,  // the fourth continuous entry (bit 3 of byte B)
        kCatalyst,
        kHeatedCatalyst,
        kEvaporativeSystem,
        kSecondaryAirSystem,
        kAcRefrigerant,
        kOxygenSensor,
        kOxygenSensorHeater,
        kEgrSystem,
        kMonitorCount,
    };
    uint32_t State[kMonitorCount];
};

// Where the oxygen sensors sit (Mode $01 PID $13 or $1D) and the fuel-system status (PID $03).
struct ObdiiO2SensorLocations {
    enum : uint32_t { kLayoutPid13 = 0, kLayoutPid1D = 1 };
    uint32_t LayoutFlag;         // 0: 2 banks of 4 sensors (PID $13); 1: 4 banks of 2 (PID $1D)
    uint32_t SensorPresent[8];   // bits 0 to 7 of the location byte
    uint32_t FuelSystem1Status;  // 1, 2, 4, 8 or 16 as reported; 0 for any other value
    uint32_t FuelSystem2Status;
};

// One oxygen-sensor test of SAE J1979 Mode $05 (test ids 1 to 10), in volts or seconds.
struct ObdiiO2SensorTest {
    uint32_t Present;
    double Value;
    double Minimum;
    double Maximum;
};

struct ObdiiO2SensorTestResults {
    enum : uint32_t { kTestCount = 10 };
    uint32_t LayoutFlag;
    uint32_t Bank;
    uint32_t Sensor;
    uint32_t AnyResult;                   // some test is present
    ObdiiO2SensorTest Tests[kTestCount];  // index 0 is test id 1
};

// The readiness-monitor and oxygen-sensor services. They send functional requests and take
// the primary ECU's answer (or the first answer when it has none within the response time-out);
// they hold no state, and the library context owns one object.
//
// Every service answers 107 without an interface; a request that cannot be sent gives 200 and
// a request nobody answers 201. A negative answer is never read as values: the monitor and
// location reads give 203, a Mode $05 test stays absent, a Mode $06 read finds no test.
class ObdiiO2Service {
public:
    ObdiiO2Service();
    virtual ~ObdiiO2Service();

    // 01 01 into the zeroed record; 80 when the selected vehicle has no diagnostic system.
    ObdiiResultCode ReadMonitorStatus(ObdiiLibraryContext* context,
                                      ObdiiMonitorStatus* status) const;
    // 01 13, or 01 1D when that fails (then the layout flag is 1; both failing answer the
    // second failure); then 01 03, whose result is returned. 80 as above.
    ObdiiResultCode ReadO2SensorsPresent(ObdiiLibraryContext* context,
                                         ObdiiO2SensorLocations* locations) const;
    // 05 TID MASK for test ids 1 to 10; a test without an answer stays absent. 0, or 1100 for
    // a sensor the layout does not have.
    ObdiiResultCode ReadO2SensorTestResultsMode05(ObdiiLibraryContext* context, uint32_t bank,
                                                  uint32_t sensor, uint32_t layoutFlag,
                                                  ObdiiO2SensorTestResults* results) const;
    // 06 MID: the answer's records of test ids 1 to 10 with a known unit; 1100 for a bank or
    // sensor outside 1 to 4.
    ObdiiResultCode ReadO2SensorTestResultsMode06(ObdiiLibraryContext* context, uint32_t bank,
                                                  uint32_t sensor, uint32_t layoutFlag,
                                                  ObdiiO2SensorTestResults* results) const;
    // Mode $06 on ISO 15765, Mode $05 on the other buses.
    ObdiiResultCode ReadO2SensorTestResults(ObdiiLibraryContext* context, uint32_t bank,
                                            uint32_t sensor, uint32_t layoutFlag,
                                            ObdiiO2SensorTestResults* results) const;

    // The twelve states from the bytes B, C and D of the PID $01 answer.
    static void DecodeMonitorStatus(uint8_t b, uint8_t c, uint8_t d, ObdiiMonitorStatus* status);
    // The Mode $05 sensor mask (false for a sensor the layout does not have).
    static bool Mode05SensorMask(uint32_t bank, uint32_t sensor, uint32_t layoutFlag,
                                 uint8_t* mask);
    // The Mode $06 monitor id (bank - 1) x 4 + sensor (false outside 1 to 4).
    static bool Mode06MonitorId(uint32_t bank, uint32_t sensor, uint8_t* monitorId);
    // Scales the 9-byte records of a Mode $06 answer into the tests; sets the any-result flag.
    static void AddMode06Records(const ObdiiMessage& response, ObdiiO2SensorTestResults* results);
};

#endif
