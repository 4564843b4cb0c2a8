// The decoding and numbering rules of the diagnostic services, without a vehicle link.
#include <gtest/gtest.h>

#include <vector>

#include "engine/obdii_dtc.h"
#include "engine/obdii_dtc_service.h"
#include "engine/core/obdii_message.h"
#include "engine/obdii_o2_service.h"
#include "engine/obdii_vehicle_info_reader.h"
#include "tests/engine/core/log_capture.h"

namespace {

// Sets the ECU address and the data, which begins with the service byte. Nothing in the message
// tells the bus type, so the decoder is given that separately.
ObdiiMessage Answer(uint32_t ecu, std::vector<uint8_t> data) {
    ObdiiMessage m;
    m.SetEcuAddress(ecu);
    m.SetDataBytes(static_cast<uint32_t>(data.size()), data.data());
    return m;
}

// The top two bits of a code's first byte choose the letter and the rest are the digits: 01 43 is
// P0143, 81 23 is B0123 and C1 00 is U0100. On ISO 15765 a count byte precedes the codes; on other
// buses they follow the service byte directly. The negative answer is long enough to hold three
// codes, so it must be rejected by its first byte.
TEST(ServicesDecode, EmissionsCodesByBusType) {
    struct Case {
        const char* name;
        bool isoTp;
        std::vector<uint8_t> data;
        std::vector<const char*> codes;
    } cases[] = {
        {"three to a message, zeros skipped",
         false,
         {0x43, 0x01, 0x43, 0x00, 0x00, 0x00, 0x00},
         {"P0143"}},
        {"three codes",
         false,
         {0x43, 0x01, 0x43, 0xC1, 0x00, 0x81, 0x23},
         {"P0143", "U0100", "B0123"}},
        {"ISO 15765 count and codes",
         true,
         {0x43, 0x02, 0x01, 0x43, 0xC1, 0x00},
         {"P0143", "U0100"}},
        {"ISO 15765 no codes", true, {0x43, 0x00}, {}},
        // A count beyond the answer reads zero codes, which are skipped.
        {"ISO 15765 count too large", true, {0x43, 0x05, 0x03, 0x01}, {"P0301"}},
        {"negative answer", false, {0x7F, 0x03, 0x12, 0x01, 0x02, 0x03, 0x04}, {}},
    };
    for (const Case& c : cases) {
        ObdiiDtcList list;
        ObdiiDtcService::AddEmissionsCodes(Answer(0x7E8, c.data), c.isoTp, &list);
        // Must stop on a mismatch, because the loop reads c.codes by the list's index.
        ASSERT_EQ(c.codes.size(), list.GetCount()) << c.name;
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            EXPECT_STREQ(c.codes[i], list.GetAt(i).GetCodeText().c_str()) << c.name;
            EXPECT_EQ(0x7E8u, list.GetAt(i).GetEcuAddress()) << c.name;
        }
    }
}

TEST(ServicesDecode, MonitorStatus) {
    const uint32_t N = ObdiiMonitorStatus::kNotSupported;
    const uint32_t C = ObdiiMonitorStatus::kComplete;
    const uint32_t I = ObdiiMonitorStatus::kNotComplete;
    // Entries 0 to 3 take their support from bits 0 to 3 of B and their incomplete flag from bits
    // 4 to 7. Entries 4 to 11 take support from C and incomplete from the same bit of D. So B =
    // 0x88 makes entry 3 supported and not complete. Without support the incomplete bit is
    // ignored, as the row with D = 0xFF shows.
    struct Case {
        uint8_t b, c, d;
        uint32_t states[ObdiiMonitorStatus::kMonitorCount];
    } cases[] = {
        // Misfire, fuel system and components complete, the fourth entry not supported;
        // catalyst, evaporative system, oxygen sensor and its heater complete.
        {0x07, 0x65, 0x00, {C, C, C, N, C, N, C, N, N, C, C, N}},
        {0x00, 0x00, 0xFF, {N, N, N, N, N, N, N, N, N, N, N, N}},
        // Incomplete bits of B and D.
        {0x7F, 0xFF, 0x81, {I, I, I, C, I, C, C, C, C, C, C, I}},
        {0x88, 0x01, 0x01, {N, N, N, I, I, N, N, N, N, N, N, N}},
    };
    for (const Case& c : cases) {
        ObdiiMonitorStatus status;
        ObdiiO2Service::DecodeMonitorStatus(c.b, c.c, c.d, &status);
        for (uint32_t k = 0; k < ObdiiMonitorStatus::kMonitorCount; ++k)
            EXPECT_EQ(c.states[k], status.State[k]) << "B=" << int(c.b) << " entry " << k;
    }
}

TEST(ServicesDecode, OxygenSensorNumbers) {
    // Layout 0 has two banks of four sensors and layout 1 four banks of two, with one mask bit per
    // sensor. Bank 2 sensor 1 in layout 0 is bit 4, 0x10; bank 3 sensor 2 in layout 1 is bit 5,
    // 0x20. Numbers start at 1, so bank 0 is refused.
    struct Case {
        uint32_t bank, sensor, layout;
        bool valid;
        uint8_t mask;
    } mode05[] = {
        {1, 1, 0, true, 0x01}, {1, 4, 0, true, 0x08}, {2, 1, 0, true, 0x10}, {2, 4, 0, true, 0x80},
        {3, 1, 0, false, 0},   {1, 5, 0, false, 0},   {0, 1, 0, false, 0},   {1, 1, 1, true, 0x01},
        {1, 2, 1, true, 0x02}, {3, 2, 1, true, 0x20}, {4, 2, 1, true, 0x80}, {1, 3, 1, false, 0},
        {5, 1, 1, false, 0},
    };
    for (const Case& c : mode05) {
        uint8_t mask = 0;
        EXPECT_EQ(c.valid, ObdiiO2Service::Mode05SensorMask(c.bank, c.sensor, c.layout, &mask))
            << c.bank << "/" << c.sensor << "/" << c.layout;
        // The mask is compared after a successful call alone; what a refused call leaves in it is
        // not tested.
        if (c.valid) {
            EXPECT_EQ(c.mask, mask) << c.bank << "/" << c.sensor << "/" << c.layout;
        }
    }
    uint8_t mid = 0;
    // Here each of the four banks has four sensors, numbered (bank - 1) * 4 + sensor: 2/3 gives 7
    // and 4/4 gives 16.
    EXPECT_TRUE(ObdiiO2Service::Mode06MonitorId(1, 1, &mid));
    EXPECT_EQ(0x01, mid);
    EXPECT_TRUE(ObdiiO2Service::Mode06MonitorId(2, 3, &mid));
    EXPECT_EQ(0x07, mid);
    EXPECT_TRUE(ObdiiO2Service::Mode06MonitorId(4, 4, &mid));
    EXPECT_EQ(0x10, mid);
    EXPECT_FALSE(ObdiiO2Service::Mode06MonitorId(5, 1, &mid));
    EXPECT_FALSE(ObdiiO2Service::Mode06MonitorId(1, 0, &mid));
}

TEST(ServicesDecode, Mode06RecordsScale) {
    LogCapture log(1);
    // Starts from zeros, so a Present of 1 must come from the call.
    ObdiiO2SensorTestResults results = {};
    // Test 1 in volts, test 5 in seconds, TID 0 and 11 skipped, an unknown unit left absent.
    ObdiiO2Service::AddMode06Records(
        Answer(0x7E8, {0x46, 0x01, 0x01, 0x0A, 0x1C, 0x20, 0x00, 0x00, 0xFF, 0xFF,  //
                       0x01, 0x05, 0x10, 0x00, 0x64, 0x00, 0x0A, 0x01, 0x00,        //
                       0x01, 0x00, 0x0A, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,        //
                       0x01, 0x0B, 0x0A, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,        //
                       0x01, 0x02, 0x0B, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,        //
                       0x01, 0x03}),  // a short record is not read
        &results);
    EXPECT_EQ(1u, results.AnyResult);
    const ObdiiO2SensorTest& t1 = results.Tests[0];
    EXPECT_EQ(1u, t1.Present);
    // 0x1C20 is 7200, and 7200 * 0.000122 V is 0.8784. The maximum is 65535 * 0.000122.
    EXPECT_NEAR(0.8784, t1.Value, 1e-9);
    EXPECT_EQ(0.0, t1.Minimum);
    EXPECT_NEAR(7.99527, t1.Maximum, 1e-9);
    // Test n is stored at index n - 1. Unit 0x10 counts milliseconds, so 0x0064 is 100 ms, or
    // 0.100 s.
    const ObdiiO2SensorTest& t5 = results.Tests[4];
    EXPECT_EQ(1u, t5.Present);
    EXPECT_NEAR(0.100, t5.Value, 1e-12);
    EXPECT_NEAR(0.010, t5.Minimum, 1e-12);
    EXPECT_NEAR(0.256, t5.Maximum, 1e-12);
    // These are the indexes other than 0 and 4. Index 1 is the unknown unit and index 2 the short
    // record.
    for (uint32_t i : {1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u}) EXPECT_EQ(0u, results.Tests[i].Present);
    EXPECT_TRUE(
        log.Contains("Unsupported unit and scaling id (0x0b) for oxygen sensor test results."));
    EXPECT_TRUE(log.Contains("Contact your software vendor to add support for this."));

    ObdiiO2SensorTestResults none = {};
    ObdiiO2Service::AddMode06Records(Answer(0x7E8, {0x7F, 0x06, 0x12}), &none);
    EXPECT_EQ(0u, none.AnyResult);
}

TEST(ServicesDecode, ObdComplianceNames) {
    // Checks both ends of the named range, 1 and 13, and their neighbours 0 and 14, so a table
    // shifted by one would show. A number without a name gives a text, not a null pointer.
    EXPECT_STREQ("OBD-II (California ARB)", ObdiiVehicleInfoReader::GetObdComplianceName(1));
    EXPECT_STREQ("EOBD (Europe)", ObdiiVehicleInfoReader::GetObdComplianceName(6));
    EXPECT_STREQ("JOBD, EOBD and OBD-II", ObdiiVehicleInfoReader::GetObdComplianceName(13));
    EXPECT_STREQ("Unknown", ObdiiVehicleInfoReader::GetObdComplianceName(0));
    EXPECT_STREQ("Unknown", ObdiiVehicleInfoReader::GetObdComplianceName(14));
    EXPECT_STREQ("Unknown", ObdiiVehicleInfoReader::GetObdComplianceName(200));
}

}  // namespace
