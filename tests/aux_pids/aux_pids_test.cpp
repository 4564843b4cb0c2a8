// The device PIDs: their scaling of each device's readings, their identities and the lists the
// parameter set makes of them, their answers without an input, without a new frame and for a
// freeze frame, and their time stamps while logging.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "engine/obdii_scan_mode.h"
#include "tests/aux_pids/aux_pid_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/adaptors/aux_streams.h"

namespace {

using namespace aux_test;

// Each case opens its device, hands the driver a stream (none: no frame yet), scans one PID
// and compares both values.
TEST_F(AuxPidTest, Scaling) {
    // The rows fix conversions by number. For Zeitronix MAP, 0x83E8 is 1000 with the top bit set
    // and is expected as -49.12 psi, while 150 without that bit is expected as 15.0 psi; the
    // metric value is the English one times 6.894757, so -49.12 becomes -338.67 kPa. RAVKO timing
    // 10 is expected as -54, and a reading absent from the frame as -100.
    struct Case {
        const char* name;
        const char* type;
        // In a RAVKO entry the last number is the reading. The "lambda 1" row sends two entries
        // that differ in the middle number, and PID 101 has to take the second: 120 * 0.26667 + 68
        // = 100, times 0.01 gives 1.0. Taking the first entry's 5 would give about 0.69.
        Bytes stream;
        // A factory rather than a finished PID, because the table is built before any device is
        // open and each PID needs the fixture's context.
        std::function<ObdiiPid*(ObdiiLibraryContext*)> make;
        // The two units need not follow the usual formula. Zeitronix EGT 800 gives 800 * 1.8 + 32
        // = 1472, but the RAVKO factor is 1.8018, so 500 gives about 932.9 instead of 932. The
        // duty cycle row expects 100 in English and 0 in metric.
        double english;
        double metric;
        // Applies to both units; 0 demands exact equality.
        double tolerance;
    } cases[] = {
        {"zeitronix MAP vacuum", "Zeitronix", ZeitronixFrame(0, 0, 0, 0x83E8, 0, 0),
         [](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 3); }, -49.12,
         -49.12 * 6.894757293168361, 1e-9},
        {"zeitronix MAP in kPa", "Zeitronix", ZeitronixFrame(0, 0, 0, 0x83E8, 0, 0),
         [](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 3); }, -49.12, -338.67,
         0.005},
        {"zeitronix MAP boost", "Zeitronix", ZeitronixFrame(0, 0, 0, 150, 0, 0),
         [](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 3); }, 15.0,
         15.0 * 6.894757293168361, 1e-9},
        {"zeitronix 4 cylinders", "Zeitronix", ZeitronixFrame(0, 0, 2295, 0, 0, 0),
         [](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 14); }, 1000, 1000, 0},
        {"zeitronix rpm timer 0", "Zeitronix", ZeitronixFrame(0, 0, 0, 0, 0, 0),
         [](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 11); }, 0, 0, 0},
        {"zeitronix AFR", "Zeitronix", ZeitronixFrame(147, 0, 0, 0, 0, 0),
         [](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 1); }, 14.7, 14.7, 1e-9},
        {"zeitronix EGT", "Zeitronix", ZeitronixFrame(0, 800, 0, 0, 0, 0),
         [](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 2); }, 1472, 800, 1e-9},
        {"zeitronix AFR before a frame", "Zeitronix", Bytes(),
         [](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 1); }, 0, 0, 0},
        {"ravko duty cycle 1023", "RAVKO", RavkoFrame({{20, 0, 1023}}),
         [](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 1018, false); }, 100.0, 0.0,
         1e-9},
        {"ravko vacuum before any frame", "RAVKO", Bytes(),
         [](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 1001, false); }, 29.93,
         29.93 * 3.386389, 1e-9},
        {"ravko lambda 1", "RAVKO", RavkoFrame({{0, 0, 5}, {0, 1, 120}}),
         [](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 101, false); },
         (120 * 0.26666666666666666 + 68) * 0.01, (120 * 0.26666666666666666 + 68) * 0.01, 1e-12},
        {"ravko EGT 1", "RAVKO", RavkoFrame({{1, 1, 500}}),
         [](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 301, false); },
         500 * 1.8018018018018016 + 32, 500, 1e-9},
        {"ravko timing", "RAVKO", RavkoFrame({{11, 0, 10}}),
         [](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 1009, false); }, -54, -54, 0},
        {"ravko reading missing from the frame", "RAVKO", RavkoFrame({{11, 0, 10}}),
         [](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 1012, false); }, -100, -100, 0},
        {"lm-1 AFR", "LM-1", Words({0xB282, 0x8113, 0x0374}),
         [](ObdiiLibraryContext* c) { return new ObdiiPidLm1(c, 1); }, 14.7, 14.7, 1e-9},
        {"lm-1 lambda", "LM-1", Words({0xB282, 0x8113, 0x0374}),
         [](ObdiiLibraryContext* c) { return new ObdiiPidLm1(c, 2); }, 1.0, 1.0, 1e-12},
        {"techedge AFR", "TechEdge", TechEdgeFrame(28, {{6, 0x9000}}),
         [](ObdiiLibraryContext* c) { return new ObdiiPidTechEdge(c, 1); }, 73.5, 73.5, 1e-9},
        {"aem lambda", "AEM", Text("0.98\n"),
         [](ObdiiLibraryContext* c) { return new ObdiiPidAem(c, 2); }, 0.98, 0.98, 1e-12},
    };
    // A failing ASSERT leaves the whole test, so the rows after it do not run; the trace names the
    // row that stopped it.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObdiiAuxInput* input = nullptr;
        ASSERT_EQ(kObdiiSuccess, api_.OpenAuxInput(Pty(), c.type));
        // Index 0 is this row's device only because the previous pass closed the connection and so
        // deleted its input.
        input = Context()->GetAuxInput(0);
        if (!c.stream.empty()) {
            ASSERT_TRUE(far_.Write(c.stream.data(), c.stream.size()));
            // The frame time stays 0 until the driver has taken in a whole frame, so this waits
            // for parsed data, not just for bytes on the line.
            ASSERT_TRUE(RunUntil(input, [&] { return input->GetFrameTime() != 0; }));
        }
        // Destroyed at the end of the pass, after CloseConnection has deleted the input, so a
        // PID's destructor must not touch its device.
        std::unique_ptr<ObdiiPid> pid(c.make(Context()));
        // The first argument asks for a freeze frame; false reads the live value. Success is
        // expected even in the rows without a stream.
        ASSERT_EQ(kObdiiSuccess, pid->ScanOnce(false, 0));
        const ObdiiPidValue& v = pid->PidValue();
        EXPECT_STREQ(pid->GetUniqueId().c_str(), v.UniqueId.c_str());
        EXPECT_EQ(ObdiiPidValue::kTypeNumber, v.PidValueType);
        EXPECT_NEAR(c.english, v.EnglishValue, c.tolerance);
        EXPECT_NEAR(c.metric, v.MetricValue, c.tolerance);
        EXPECT_TRUE(v.EnglishValueString.IsEmpty());
        EXPECT_EQ(0u, v.TimeStamp);  // not logging
        api_.CloseConnection();      // deletes the input
    }
}

// No device is opened here: a PID must know its identity from its constructor arguments alone.
TEST_F(AuxPidTest, Identities) {
    struct Case {
        std::function<ObdiiPid*(ObdiiLibraryContext*)> make;
        // One type number can cover several products, and the code picks the names. Type 10001
        // gives AUX.LM1 for code 3 and AUX.LC1 for code 11; type 10002 gives TempDAQ for kind 2
        // and EEPod for kind 3.
        uint32_t type;
        // The degree sign is written as its UTF-8 bytes, in a literal separate from the letter
        // after it. F and C are hex digits, so "\xB0F" would be read as one longer escape.
        const char *id, *name, *category, *manufacturer, *english, *metric;
        // Decimal places can differ between the units of one PID: fuel pressure has 1 in psi and 3
        // in kPa.
        uint32_t englishPrecision, metricPrecision;
    } cases[] = {
        {[](ObdiiLibraryContext* c) { return new ObdiiPidLm1(c, 3); }, 10001, "AUX.LM1.BATT_V",
         "LM-1 Wide Band O2 Sensor Battery Voltage", "General", "Innovate Motorsports", "V", "V", 1,
         1},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidLm1(c, 11); }, 10001, "AUX.LC1.LAMBDA",
         "LC-1 Wide Band O2 Sensor Lambda", "O2", "Innovate Motorsports", "Lambda", "Lambda", 3, 3},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidAem(c, 1); }, 10003, "AUX.AEM.AFR",
         "AEM Wide Band O2 Sensor Air/Fuel Ratio", "O2", "AEM", "AFR", "AFR", 1, 1},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidTechEdge(c, 5); }, 10004,
         "AUX.TECHEDGE.V3", "TechEdge Wide Band O2 Sensor User 3 ADC Voltage", "General",
         "TechEdge", "V", "V", 3, 3},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 1000, false); }, 10005,
         "AUX.RAVKO.FLUID_TEMP", "Fluid Temperature", "Temperature", "RAVKO",
         "\xC2\xB0"
         "F",
         "\xC2\xB0"
         "C",
         1, 1},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 1009, false); }, 10005,
         "AUX.RAVKO.TIMING", "Engine Timing", "Spark", "RAVKO", "\xC2\xB0", "\xC2\xB0", 0, 0},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidRavko(c, 1008, false); }, 10005,
         "AUX.RAVKO.FP", "Fuel Pressure", "Fuel", "RAVKO", "psi", "kPa", 1, 3},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 20); }, 10006,
         "AUX.ZTX.RPM_10CYL", "RPM (10 Cylinder Engine)", "Speed", "Zeitronix", "rpm", "rpm", 0, 0},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidZeitronix(c, 2); }, 10006, "AUX.ZTX.EGT",
         "Exhaust Gas Temperature", "Temperature", "Zeitronix",
         "\xC2\xB0"
         "F",
         "\xC2\xB0"
         "C",
         1, 1},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidJ2534Analog(c, 6, 2); }, 10002,
         "AUX.TEMPDAQ.CH6_TEMP", "TempDAQ Channel 6 Temperature", "Temperature",
         "Drew Technologies",
         "\xC2\xB0"
         "F",
         "\xC2\xB0"
         "C",
         1, 1},
        {[](ObdiiLibraryContext* c) { return new ObdiiPidJ2534Analog(c, 3, 3); }, 10002,
         "AUX.EEPOD.CH3_V", "Channel 3 Voltage", "Voltage", "EEPod", "V", "V", 3, 3},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ObdiiPid> pid(c.make(Context()));
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.type, pid->GetParameterType());
        // The STREQ checks compare the text; EXPECT_EQ on two char pointers would compare
        // addresses.
        EXPECT_STREQ(c.id, pid->GetUniqueId().c_str());
        EXPECT_STREQ(c.name, pid->GetName().c_str());
        EXPECT_STREQ(c.category, pid->GetCategory().c_str());
        EXPECT_STREQ(c.manufacturer, pid->GetManufacturer().c_str());
        EXPECT_STREQ(c.english, pid->GetEnglishUnits().c_str());
        EXPECT_STREQ(c.metric, pid->GetMetricUnits().c_str());
        EXPECT_EQ(c.englishPrecision, pid->GetEnglishPrecision());
        EXPECT_EQ(c.metricPrecision, pid->GetMetricPrecision());
        EXPECT_EQ(1u, pid->GetPriority());
    }
}

// The lists depend on the type name only, so no input is open. First, last and count together
// catch a missing or reordered entry at the ends; the checks after the loop look inside two of the
// lists.
TEST_F(AuxPidTest, ParameterSetListsPerTypeName) {
    struct Case {
        const char* type;
        uint32_t count;
        const char* first;
        const char* last;
    } cases[] = {
        {"LM-1", 10, "AUX.LM1.AFR", "AUX.LC1.LAMBDA"},
        {"AEM", 2, "AUX.AEM.AFR", "AUX.AEM.LAMBDA"},
        {"TechEdge", 5, "AUX.TECHEDGE.AFR", "AUX.TECHEDGE.V3"},
        {"RAVKO", 25, "AUX.RAVKO.LAMBDA_0", "AUX.RAVKO.DC"},
        {"Zeitronix", 15, "AUX.ZTX.AFR", "AUX.ZTX.RPM_10CYL"},
        {"TempDAQ", 12, "AUX.TEMPDAQ.CH1_V", "AUX.TEMPDAQ.CH6_TEMP"},
        {"EEPod", 4, "AUX.EEPOD.CH1_V", "AUX.EEPOD.CH4_V"},
    };
    ObdiiParameterSet* set = Context()->GetParameterSet();
    for (const Case& c : cases) {
        // Adding parameters appends to the set, so without this the counts would run up from row
        // to row.
        set->Clear();
        ASSERT_EQ(kObdiiSuccess, api_.AddAuxInputParameters(c.type)) << c.type;
        // Must stop the test on a mismatch, because the index count - 1 below relies on it.
        ASSERT_EQ(c.count, set->GetCount()) << c.type;
        EXPECT_STREQ(c.first, set->GetAt(0)->GetUniqueId().c_str());
        EXPECT_STREQ(c.last, set->GetAt(c.count - 1)->GetUniqueId().c_str());
    }
    // LM-1 has no code 9: AUX5 is followed by the LC-1's AFR.
    set->Clear();
    ASSERT_EQ(kObdiiSuccess, api_.AddAuxInputParameters("LM-1"));
    // Positions count from 0 and codes from 1: code 8 sits at index 7, and code 10 follows at
    // index 8. That also explains the 10 entries for codes 1 to 11.
    EXPECT_STREQ("AUX.LM1.AUX5", set->GetAt(7)->GetUniqueId().c_str());
    EXPECT_STREQ("AUX.LC1.AFR", set->GetAt(8)->GetUniqueId().c_str());
    // TempDAQ: each channel's voltage, then its temperature.
    set->Clear();
    ASSERT_EQ(kObdiiSuccess, api_.AddAuxInputParameters("TempDAQ"));
    EXPECT_STREQ("AUX.TEMPDAQ.CH1_TEMP", set->GetAt(1)->GetUniqueId().c_str());
    EXPECT_STREQ("AUX.TEMPDAQ.CH2_V", set->GetAt(2)->GetUniqueId().c_str());
    set->Clear();
    // An unknown name must fail without leaving a partial list behind.
    EXPECT_EQ(kObdiiUnknownAuxInputType, api_.AddAuxInputParameters("LM-2"));
    EXPECT_EQ(0u, set->GetCount());
}

// The PIDs find their input at every scan: none before it opens, the first of its type while
// it is open, none again once the connection closes (the PID outlives the input).
TEST_F(AuxPidTest, SupportFollowsTheInput) {
    // Both types are listed before any device opens, so the set can hold PIDs whose input does not
    // exist.
    ASSERT_EQ(kObdiiSuccess, api_.AddAuxInputParameters("Zeitronix"));
    ASSERT_EQ(kObdiiSuccess, api_.AddAuxInputParameters("AEM"));
    ObdiiParameterSet* set = Context()->GetParameterSet();
    // These pointers stay in use after CloseConnection below, so closing must leave the parameter
    // set's PIDs alive.
    ObdiiPid* zeitronix = set->Find("AUX.ZTX.AFR");
    ObdiiPid* aem = set->Find("AUX.AEM.AFR");
    ASSERT_NE(nullptr, zeitronix);
    ASSERT_NE(nullptr, aem);
    EXPECT_FALSE(zeitronix->IsSupported());
    // Each step looks for the input itself, so calling one without the other still gives the
    // error.
    EXPECT_EQ(kObdiiAuxInputNotConnected, zeitronix->PreScan());
    EXPECT_EQ(kObdiiAuxInputNotConnected, zeitronix->ScaleValue());
    ASSERT_EQ(kObdiiSuccess, api_.OpenAuxInput(Pty(), "Zeitronix"));
    EXPECT_TRUE(zeitronix->IsSupported());  // the device has sent nothing yet
    // An open input of another type does not count.
    EXPECT_FALSE(aem->IsSupported());
    api_.CloseConnection();
    EXPECT_FALSE(zeitronix->IsSupported());
    EXPECT_EQ(kObdiiAuxInputNotConnected, zeitronix->ScanOnce(false, 0));
}

TEST_F(AuxPidTest, NoNewFrameGives804AndFreezeFrames802) {
    // Open casts to the template type unchecked, so the class has to match the type name.
    ObdiiAuxInputZeitronix* input = Open<ObdiiAuxInputZeitronix>("Zeitronix");
    ASSERT_NE(nullptr, input);
    ObdiiPidZeitronix pid(Context(), 1);
    // Before the first frame every scan succeeds with the reading 0.
    EXPECT_EQ(kObdiiSuccess, pid.ScanOnce(false, 0));
    // Scanning twice shows that the "no new frame" answer starts only after a first frame has been
    // read.
    EXPECT_EQ(kObdiiSuccess, pid.ScanOnce(false, 0));
    // Two rounds, so that a new frame is shown to end the not-ready state: 120 reads as 12.0, the
    // repeated scan is refused and keeps 12.0, then 130 reads as 13.0.
    for (uint8_t afr : {120, 130}) {
        const Bytes frame = ZeitronixFrame(afr, 0, 0, 0, 0, 0);
        const uint64_t before = input->GetFrameTime();
        ASSERT_TRUE(far_.Write(frame.data(), frame.size()));
        ASSERT_TRUE(RunUntil(input, [&] { return input->GetAfrTimesTen() == afr; }));
        // The PID tells a new frame by its time, so the scan below can succeed only if the time
        // has moved.
        ASSERT_NE(before, input->GetFrameTime());
        ASSERT_EQ(kObdiiSuccess, pid.ScanOnce(false, 0)) << int(afr);
        EXPECT_DOUBLE_EQ(afr * 0.1, pid.PidValue().EnglishValue);
        EXPECT_EQ(kObdiiAuxDataNotReady, pid.ScanOnce(false, 0)) << int(afr);
        EXPECT_DOUBLE_EQ(afr * 0.1, pid.PidValue().EnglishValue);  // the value stays
        // A newer frame with the same time (same millisecond) would look old: wait it out.
        ASSERT_TRUE(testwait::WaitUntil(
            [&] { return MonotonicTimeMs() > static_cast<int64_t>(input->GetFrameTime()); }));
    }
    // Asked directly, the PID refuses the freeze frame itself; through the facade further down,
    // the same request ends with a different code.
    EXPECT_EQ(kObdiiNoAuxFreezeFrameValue, pid.ScanOnce(true, 0));
    // The facade refuses a freeze frame of any PID that is not a database PID.
    ASSERT_EQ(kObdiiSuccess, api_.AddAuxInputParameters("Zeitronix"));
    ObdiiConnectionInfo dummy;
    dummy.InterfaceType = "DUMMY";
    ASSERT_EQ(kObdiiSuccess, api_.OpenConnection(dummy));
    ObdiiPidValue value;
    EXPECT_EQ(kObdiiNotObdiiParameter, api_.ScanParameter("AUX.ZTX.AFR", &value, true, 0));
}

// While logging, a reading's time stamp is its frame's time since the scan mode's monotonic
// start; a frame from before the start, or no logging, gives 0.
TEST_F(AuxPidTest, TimeStampsCountFromTheLoggingStart) {
    // The dummy interface stands in for the vehicle connection that logging runs on; the AEM input
    // is opened beside it.
    ObdiiConnectionInfo dummy;
    dummy.InterfaceType = "DUMMY";
    ASSERT_EQ(kObdiiSuccess, api_.OpenConnection(dummy));
    ASSERT_EQ(kObdiiSuccess, api_.AddAuxInputParameters("AEM"));
    ObdiiAuxInputAem* input = Open<ObdiiAuxInputAem>("AEM");
    ASSERT_NE(nullptr, input);
    ObdiiPid* afr = Context()->GetParameterSet()->Find("AUX.AEM.AFR");
    ASSERT_NE(nullptr, afr);
    const Bytes early = Text("12.5\n");
    ASSERT_TRUE(far_.Write(early.data(), early.size()));
    ASSERT_TRUE(RunUntil(input, [&] { return input->GetAfr() == 12.5; }));
    // Makes the start strictly later than the frame. Within the same millisecond the difference
    // would be 0 anyway, and the check below would prove nothing about older frames.
    ASSERT_TRUE(testwait::WaitUntil(
        [&] { return MonotonicTimeMs() > static_cast<int64_t>(input->GetFrameTime()); }));
    StringArray ids;
    ids.Add(BaseString("AUX.AEM.AFR"));
    ASSERT_EQ(kObdiiSuccess, api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids));
    ASSERT_EQ(kObdiiSuccess, afr->ScanOnce(false, 0));
    // The times are unsigned, so a frame at 998 with a start at 1000 would wrap to a huge number
    // if simply subtracted; the PID has to answer 0 instead.
    EXPECT_EQ(0u, afr->PidValue().TimeStamp);  // the frame is older than the start
    // Leaves a gap that the last check needs: with a start at 1000 the wait ends at 1003 or later,
    // so the next frame's stamp cannot be 0.
    ASSERT_TRUE(testwait::WaitUntil([&] {
        return MonotonicTimeMs() >
               static_cast<int64_t>(Context()->GetScanMode()->GetMonotonicStartTime()) + 2;
    }));
    const Bytes late = Text("13.5\n");
    ASSERT_TRUE(far_.Write(late.data(), late.size()));
    // Waits for the new reading itself, since the frame time is already nonzero from the first
    // one.
    ASSERT_TRUE(RunUntil(input, [&] { return input->GetAfr() == 13.5; }));
    ASSERT_EQ(kObdiiSuccess, afr->ScanOnce(false, 0));
    const uint64_t start = Context()->GetScanMode()->GetMonotonicStartTime();
    // The expected stamp comes from the frame's time, not the scan's, so a delay between receiving
    // and scanning does not shift it.
    EXPECT_EQ(input->GetFrameTime() - start, afr->PidValue().TimeStamp);
    EXPECT_GT(afr->PidValue().TimeStamp, 0u);
}

}  // namespace
