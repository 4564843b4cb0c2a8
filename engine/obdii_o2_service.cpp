/*
 * Reads monitor readiness, oxygen sensor locations and oxygen sensor test results from the
 * vehicle, and turns the raw answer bytes into plain result records. Requests go through one
 * helper that sends, waits for the primary ECU and maps failures to result codes; separate
 * decoders then pick the bytes apart. Byte 0 of an answer is the service byte, so the data offsets
 * used here count from there. Test results take one of two routes, chosen by the link's protocol:
 * one request per test under service 05, or one request per sensor under service 06. The readers
 * clear the caller's record first, so an early return leaves no stale data in it.
 */
#include "engine/obdii_o2_service.h"

#include <cstring>

#include "adaptors/interface_base.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_message.h"
#include "engine/obdii_services.h"

namespace {

const double kMode06VoltsPerCount = 0.000122;  // unit and scaling id 0x0A
const double kMode06SecondsPerCount = 0.001;   // unit and scaling id 0x10

// Sends a functional request and takes the primary ECU's answer.
ObdiiResultCode Ask(ObdiiInterface* link, std::initializer_list<uint8_t> data,
                    ObdiiMessage* response) {
    ObdiiFunctionalMessage request = ObdiiMakeFunctionalRequest(data);
    // Zero from either call means failure. The two cases stay apart: a request that could not be
    // sent is a communication error, while a sent request without an answer is kObdiiNoResponse.
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    if (link->ReceiveResponseFromPrimaryEcu(request, response, ObdiiInterface::kDefaultTimeout) ==
        0)
        return kObdiiNoResponse;
    // A refusal gets its own code because callers treat it differently: the service 06 reader
    // takes it as an empty result, while ReadMonitorStatus passes it on as a failure.
    if (response->IsNegativeResponse()) return kObdiiGeneralResponse;
    return kObdiiSuccess;
}

// Accepts only values with exactly one of the five low bits set. A combination such as 3, or a
// higher bit such as 32, becomes 0, the same as a reported 0.
uint32_t FuelSystemStatus(uint8_t value) {
    switch (value) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16: return value;
        default: return 0;
    }
}

// Joins two bytes, high byte first, as an unsigned number: 0x01 followed by 0x90 gives 400.
uint32_t Word(const ObdiiMessage& message, uint32_t at) {
    return (static_cast<uint32_t>(message.GetDataByte(at)) << 8) | message.GetDataByte(at + 1);
}

// A results record holding only what the request names.
void StartResults(uint32_t bank, uint32_t sensor, uint32_t layoutFlag,
                  ObdiiO2SensorTestResults* results) {
    // Clearing by bytes also resets the Present and AnyResult flags. It requires the record to
    // stay a plain structure without members that have constructors.
    std::memset(results, 0, sizeof *results);
    results->LayoutFlag = layoutFlag;
    results->Bank = bank;
    results->Sensor = sensor;
}

}  // namespace

ObdiiO2Service::ObdiiO2Service() = default;

ObdiiO2Service::~ObdiiO2Service() = default;

void ObdiiO2Service::DecodeMonitorStatus(uint8_t b, uint8_t c, uint8_t d,
                                         ObdiiMonitorStatus* status) {
    // Continuous monitors: support in bits 0-2 of B, incompleteness in bits 4-6; the fourth
    // entry is bit 3 with bit 7.
    for (uint32_t k = 0; k < 4; ++k) {
        // For b = 0x13, entry 0 is not complete (bits 0 and 4 set), entry 1 is complete (bit 1
        // set, bit 5 clear), and entries 2 and 3 are not supported. The support bit decides first,
        // so an incompleteness bit on an unsupported monitor has no effect.
        const bool supported = (b & (1u << k)) != 0;
        const bool incomplete = (b & (1u << (k + 4))) != 0;
        status->State[k] = !supported   ? ObdiiMonitorStatus::kNotSupported
                           : incomplete ? ObdiiMonitorStatus::kNotComplete
                                        : ObdiiMonitorStatus::kComplete;
    }
    // Non-continuous monitors: support in C, incompleteness in D, bit for bit.
    for (uint32_t k = 0; k < 8; ++k) {
        const bool supported = (c & (1u << k)) != 0;
        const bool incomplete = (d & (1u << k)) != 0;
        // These follow the four continuous entries, filling 4 to 11. With c = 0x21 and d = 0x20,
        // entry 4 is complete and entry 9 is not complete.
        status->State[4 + k] = !supported   ? ObdiiMonitorStatus::kNotSupported
                               : incomplete ? ObdiiMonitorStatus::kNotComplete
                                            : ObdiiMonitorStatus::kComplete;
    }
}

ObdiiResultCode ObdiiO2Service::ReadMonitorStatus(ObdiiLibraryContext* context,
                                                  ObdiiMonitorStatus* status) const {
    std::memset(status, 0, sizeof *status);
    const ObdiiResultCode check = ObdiiCheckLinkAndSystem(context);
    if (check != kObdiiSuccess) return check;
    ObdiiMessage response;
    const ObdiiResultCode result = Ask(ObdiiServiceInterface(context), {0x01, 0x01}, &response);
    if (result != kObdiiSuccess) return result;
    // Bytes 0 and 1 are the service and PID and byte 2 is A, so B, C and D start at byte 3.
    DecodeMonitorStatus(response.GetDataByte(3), response.GetDataByte(4), response.GetDataByte(5),
                        status);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiO2Service::ReadO2SensorsPresent(ObdiiLibraryContext* context,
                                                     ObdiiO2SensorLocations* locations) const {
    std::memset(locations, 0, sizeof *locations);
    const ObdiiResultCode check = ObdiiCheckLinkAndSystem(context);
    if (check != kObdiiSuccess) return check;
    ObdiiInterface* link = ObdiiServiceInterface(context);
    ObdiiMessage response;
    // PIDs 0x13 and 0x1D describe the sensors in two different layouts. Any failure of the first
    // leads to a try of the second, and only the second one's error is returned. The flag is set
    // only after 0x1D has answered; otherwise it stays at the zero from the memset.
    if (Ask(link, {0x01, 0x13}, &response) != kObdiiSuccess) {
        const ObdiiResultCode result = Ask(link, {0x01, 0x1D}, &response);
        if (result != kObdiiSuccess) return result;
        locations->LayoutFlag = ObdiiO2SensorLocations::kLayoutPid1D;
    }
    const uint8_t present = response.GetDataByte(2);
    // The index is the raw bit number, so its bank and sensor depend on LayoutFlag. Bit 2 is bank
    // 1 sensor 3 in the default layout, but bank 2 sensor 1 in the 0x1D layout.
    for (uint32_t bit = 0; bit < 8; ++bit) locations->SensorPresent[bit] = (present >> bit) & 1u;
    const ObdiiResultCode result = Ask(link, {0x01, 0x03}, &response);
    // If this last request fails, the sensor bits already stored remain in the record although an
    // error is returned.
    if (result != kObdiiSuccess) return result;
    locations->FuelSystem1Status = FuelSystemStatus(response.GetDataByte(2));
    locations->FuelSystem2Status = FuelSystemStatus(response.GetDataByte(3));
    return kObdiiSuccess;
}

bool ObdiiO2Service::Mode05SensorMask(uint32_t bank, uint32_t sensor, uint32_t layoutFlag,
                                      uint8_t* mask) {
    uint32_t shift;
    // The layout must be the one the presence read reported, since the same sensor has a different
    // bit in each. Bank 2 sensor 2 gives shift 3 and mask 0x08 with four banks of two, but shift 5
    // and mask 0x20 with two banks of four. The range checks keep the shift within 0 to 7, so the
    // mask fits one byte.
    if (layoutFlag == ObdiiO2SensorLocations::kLayoutPid1D) {
        if (bank < 1 || bank > 4 || sensor < 1 || sensor > 2) return false;
        shift = 2 * bank - 2 + (sensor - 1);
    } else {
        if (bank < 1 || bank > 2 || sensor < 1 || sensor > 4) return false;
        shift = (sensor - 1) + 4 * (bank - 1);
    }
    *mask = static_cast<uint8_t>(1u << shift);
    return true;
}

bool ObdiiO2Service::Mode06MonitorId(uint32_t bank, uint32_t sensor, uint8_t* monitorId) {
    // Four ids per bank, whatever the layout: bank 2 sensor 1 is id 5, and the limits give ids 1
    // to 16. On failure the output is left untouched.
    if (bank < 1 || bank > 4 || sensor < 1 || sensor > 4) return false;
    *monitorId = static_cast<uint8_t>((bank - 1) * 4 + sensor);
    return true;
}

ObdiiResultCode ObdiiO2Service::ReadO2SensorTestResultsMode05(
    ObdiiLibraryContext* context, uint32_t bank, uint32_t sensor, uint32_t layoutFlag,
    ObdiiO2SensorTestResults* results) const {
    StartResults(bank, sensor, layoutFlag, results);
    ObdiiInterface* link = ObdiiServiceInterface(context);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    uint8_t mask = 0;
    if (!Mode05SensorMask(bank, sensor, layoutFlag, &mask)) return kObdiiInvalidO2Sensor;
    // Test ids start at 1 and the result slots at 0, hence the tid - 1 below. The 8-bit counter
    // needs kTestCount to stay below 255, or the loop would not end.
    for (uint8_t tid = 1; tid <= ObdiiO2SensorTestResults::kTestCount; ++tid) {
        ObdiiMessage response;
        // A test that fails for any reason is skipped and its slot stays zero. The method
        // therefore returns success even when no test answered; callers must look at AnyResult and
        // Present.
        if (Ask(link, {0x05, tid, mask}, &response) != kObdiiSuccess) continue;
        const double a = response.GetDataByte(3);
        const double b = response.GetDataByte(4);
        const double c = response.GetDataByte(5);
        ObdiiO2SensorTest& test = results->Tests[tid - 1];
        if (tid <= 4) {
            // Threshold voltages: a value with the sensor's fixed range.
            test.Value = a * 0.005;
            test.Minimum = 0.0;
            test.Maximum = 1.275;
        } else {
            // The scale depends on the test id and applies to value and limits alike. A raw 25
            // becomes 0.1 for tests 5 and 6, 0.125 for 7 and 8, and 1.0 from 9 on.
            const double scale = tid <= 6 ? 0.004 : tid <= 8 ? 0.005 : 0.04;
            test.Value = a * scale;
            test.Minimum = b * scale;
            test.Maximum = c * scale;
        }
        test.Present = 1;
        results->AnyResult = 1;
    }
    return kObdiiSuccess;
}

void ObdiiO2Service::AddMode06Records(const ObdiiMessage& response,
                                      ObdiiO2SensorTestResults* results) {
    const uint32_t length = response.GetDataLength();
    // Each record takes nine bytes after the service byte: monitor id, test id, unit id and three
    // two-byte numbers. A length of 19 gives two records, and 15 gives one with the rest ignored.
    // The zero check keeps the unsigned subtraction from wrapping to a huge count.
    const uint32_t records = length > 0 ? (length - 1) / 9 : 0;
    for (uint32_t i = 0; i < records; ++i) {
        const uint32_t at = 1 + 9 * i;
        const uint8_t tid = response.GetDataByte(at + 1);
        // Keeps tid - 1 inside the result array; zero would wrap round. If a test id occurs twice,
        // the later record overwrites the earlier one.
        if (tid == 0 || tid > ObdiiO2SensorTestResults::kTestCount) continue;
        const uint8_t unit = response.GetDataByte(at + 2);
        double scale;
        // Without a known unit the raw numbers cannot be scaled, so only that record is dropped
        // and the loop goes on with the next.
        if (unit == 0x0A) {
            scale = kMode06VoltsPerCount;
        } else if (unit == 0x10) {
            scale = kMode06SecondsPerCount;
        } else {
            ObdiiLog(1, "Unsupported unit and scaling id (0x%02x) for oxygen sensor test results.",
                     unit);
            ObdiiLog(1, "Contact your software vendor to add support for this.");
            continue;
        }
        ObdiiO2SensorTest& test = results->Tests[tid - 1];
        // A raw 0x1000 is 4096, which gives 0.499712 with the volt scale and 4.096 with the
        // seconds scale.
        test.Value = Word(response, at + 3) * scale;
        test.Minimum = Word(response, at + 5) * scale;
        test.Maximum = Word(response, at + 7) * scale;
        test.Present = 1;
        results->AnyResult = 1;
    }
}

ObdiiResultCode ObdiiO2Service::ReadO2SensorTestResultsMode06(
    ObdiiLibraryContext* context, uint32_t bank, uint32_t sensor, uint32_t layoutFlag,
    ObdiiO2SensorTestResults* results) const {
    // The layout flag is only recorded here; unlike the service 05 route, it plays no part in
    // choosing the sensor.
    StartResults(bank, sensor, layoutFlag, results);
    ObdiiInterface* link = ObdiiServiceInterface(context);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    uint8_t monitorId = 0;
    if (!Mode06MonitorId(bank, sensor, &monitorId)) return kObdiiInvalidO2Sensor;
    ObdiiMessage response;
    const ObdiiResultCode result = Ask(link, {0x06, monitorId}, &response);
    // A refusal carries no records: no test results, and no error.
    if (result == kObdiiGeneralResponse) return kObdiiSuccess;
    if (result != kObdiiSuccess) return result;
    AddMode06Records(response, results);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiO2Service::ReadO2SensorTestResults(ObdiiLibraryContext* context, uint32_t bank,
                                                        uint32_t sensor, uint32_t layoutFlag,
                                                        ObdiiO2SensorTestResults* results) const {
    ObdiiInterface* link = ObdiiServiceInterface(context);
    if (link == nullptr) {
        // The protocol cannot be read without a link, so this path fills in the record itself and
        // the caller still gets cleared results naming the requested sensor.
        StartResults(bank, sensor, layoutFlag, results);
        return kObdiiInterfaceNotConnected;
    }
    const uint32_t type = GetProtocolType(link->GetCurrentProtocol());
    // On CAN (ISO 15765) oxygen sensor results come through service 06 instead of service 05, with
    // either identifier length. Every other protocol type takes the service 05 route.
    if (type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit)
        return ReadO2SensorTestResultsMode06(context, bank, sensor, layoutFlag, results);
    return ReadO2SensorTestResultsMode05(context, bank, sensor, layoutFlag, results);
}
