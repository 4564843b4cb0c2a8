/*
 * Turns the latest readings of auxiliary devices and pass-through analog channels into parameter
 * values in English and metric units. The device classes share a base that takes the identity from
 * a table row, finds the input, refuses a frame already scaled and stores the result; the derived
 * classes add the conversions. The analog class stands apart: its pre-scan calls the device and
 * its scale step uses what that call stored, so the order matters. At the end, a factory and a
 * frame reporter are handed to the engine as function pointers. A code must mean the same in its
 * table row and its conversion.
 */
#include "aux_pids/aux_pids.h"

#include <cmath>

#include "adaptors/aux/aux_devices.h"
#include "adaptors/interface_base.h"
#include "adaptors/j2534_driver.h"
#include "base/base_string.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_translate.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_scan_mode.h"

namespace {

// The degree sign in UTF-8, alone and before F or C.
#define ORV_DEG "\xC2\xB0"
// The unit letter is a separate literal because F and C are hex digits: written directly after
// \xB0 they would be read as part of the escape.
const char* const kDegF = ORV_DEG "F";
const char* const kDegC = ORV_DEG "C";
const char* const kDeg = ORV_DEG;
#undef ORV_DEG

// Kilopascals in one psi: 14.7 psi gives about 101.35 kPa.
const double kPsiToKpa = 6.894757293168361;

// Both times must come from the same monotonic millisecond clock. A start of 5000 and a frame at
// 5250 give 250.
uint32_t StampSince(const ObdiiLibraryContext* context, uint64_t frameTime) {
    const ObdiiScanMode* scanMode = context ? context->GetScanMode() : nullptr;
    if (scanMode == nullptr) return 0;
    const uint64_t start = scanMode->GetMonotonicStartTime();
    // Must come before the subtraction, which is unsigned: a frame older than the start would
    // otherwise wrap to a huge stamp instead of giving 0.
    if (start == 0 || frameTime <= start) return 0;
    return static_cast<uint32_t>(frameTime - start);
}

}  // namespace

// ---- Common part ----

ObdiiPidAux::ObdiiPidAux(ObdiiLibraryContext* context, uint32_t parameterType, uint32_t auxType,
                         uint32_t code, const char* manufacturer, const Identity* table,
                         uint32_t rows)
    : ObdiiPid(context), auxType_(auxType), code_(code) {
    SetParameterType(parameterType);
    SetManufacturer(manufacturer);
    // The codes have gaps, so the row is searched for and not indexed. The first match wins, which
    // means a duplicate code further down a table would have no effect.
    for (uint32_t i = 0; i < rows; ++i) {
        const Identity& row = table[i];
        if (row.code != code) continue;
        SetUniqueId(row.uniqueId);
        // Only the name is translated; the unique id is stored as the table has it, so it does not
        // change with the language.
        SetName(ObdiiTranslateText(row.name));
        SetCategory(row.category);
        SetEnglishUnits(row.englishUnits);
        SetMetricUnits(row.metricUnits);
        SetDefaultEnglishPrecision(row.englishPrecision);
        SetDefaultMetricPrecision(row.metricPrecision);
        break;
    }
    SetDefaultPriority(1);
    ResetValue();
}

// A PID without a context counts as one without an input: it is unsupported, and its pre-scan and
// scale steps return the not-connected code.
ObdiiAuxInput* ObdiiPidAux::FindInput() const {
    return GetContext() ? GetContext()->FindAuxInputByType(auxType_) : nullptr;
}

// Goes through the virtual lookup, so an importing RAVKO PID is judged by the import device and
// not by a live input.
bool ObdiiPidAux::IsSupported() const { return FindInput() != nullptr; }

ObdiiResultCode ObdiiPidAux::DefaultPreScan() {
    const ObdiiAuxInput* input = FindInput();
    if (input == nullptr) return kObdiiAuxInputNotConnected;
    const uint64_t frame = input->GetFrameTime();
    // The frame time serves as the identity of a frame. A zero on either side means there is
    // nothing to compare, because nothing was scaled yet or the input has no frame time, and the
    // scan goes on. After frame 5250 was scaled, 5250 is refused and 5300 accepted.
    if (frame != 0 && lastFrameTime_ != 0 && frame == lastFrameTime_) return kObdiiAuxDataNotReady;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPidAux::DefaultScaleValue() {
    // Looked up again although the pre-scan did so too, because the pointer is not kept between
    // the steps and the input may be gone by now.
    const ObdiiAuxInput* input = FindInput();
    if (input == nullptr) return kObdiiAuxInputNotConnected;
    ObdiiPidValue value;
    value.UniqueId.AssignString(GetUniqueId());
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    Compute(*input, &value.EnglishValue, &value.MetricValue);
    value.TimeStamp = TimeStampOf(*input);
    SetPidValue(value);
    // Marks the frame as used, so the next pre-scan waits for a newer one. A scan that ends before
    // this line leaves the frame available.
    lastFrameTime_ = input->GetFrameTime();
    return kObdiiSuccess;
}

// Refuses a freeze frame before the base class does any work. For a live scan the frame number is
// dropped and 0 is passed on.
ObdiiResultCode ObdiiPidAux::ScanOnce(bool freezeFrame, uint32_t) {
    if (freezeFrame) return kObdiiNoAuxFreezeFrameValue;
    return ObdiiPid::ScanOnce(false, 0);
}

uint32_t ObdiiPidAux::TimeStampOf(const ObdiiAuxInput& input) const {
    return StampSince(GetContext(), input.GetFrameTime());
}

// ---- Identity tables ----

namespace {

using Identity = ObdiiPidAux::Identity;

// One table serves two devices that share a parameter type and an input type: codes 1 to 8 are the
// LM-1, 10 and 11 the LC-1, and 9 has no row. The last two columns are the English and the metric
// precision.
const Identity kLm1Table[] = {
    {1, "AUX.LM1.AFR", "LM-1 Wide Band O2 Sensor Air/Fuel Ratio", "O2", "AFR", "AFR", 1, 1},
    {2, "AUX.LM1.LAMBDA", "LM-1 Wide Band O2 Sensor Lambda", "O2", "Lambda", "Lambda", 3, 3},
    {3, "AUX.LM1.BATT_V", "LM-1 Wide Band O2 Sensor Battery Voltage", "General", "V", "V", 1, 1},
    {4, "AUX.LM1.AUX1", "LM-1 Wide Band O2 Sensor Aux Input 1", "Aux", "V", "V", 3, 3},
    {5, "AUX.LM1.AUX2", "LM-1 Wide Band O2 Sensor Aux Input 2", "Aux", "V", "V", 3, 3},
    {6, "AUX.LM1.AUX3", "LM-1 Wide Band O2 Sensor Aux Input 3", "Aux", "V", "V", 3, 3},
    {7, "AUX.LM1.AUX4", "LM-1 Wide Band O2 Sensor Aux Input 4", "Aux", "V", "V", 3, 3},
    {8, "AUX.LM1.AUX5", "LM-1 Wide Band O2 Sensor Aux Input 5", "Aux", "V", "V", 3, 3},
    {10, "AUX.LC1.AFR", "LC-1 Wide Band O2 Sensor Air/Fuel Ratio", "O2", "AFR", "AFR", 1, 1},
    {11, "AUX.LC1.LAMBDA", "LC-1 Wide Band O2 Sensor Lambda", "O2", "Lambda", "Lambda", 3, 3},
};

const Identity kAemTable[] = {
    {1, "AUX.AEM.AFR", "AEM Wide Band O2 Sensor Air/Fuel Ratio", "O2", "AFR", "AFR", 1, 1},
    {2, "AUX.AEM.LAMBDA", "AEM Wide Band O2 Sensor Lambda", "O2", "Lambda", "Lambda", 3, 3},
};

const Identity kTechEdgeTable[] = {
    {1, "AUX.TECHEDGE.AFR", "TechEdge Wide Band O2 Sensor Air/Fuel Ratio", "O2", "AFR", "AFR", 1,
     1},
    {2, "AUX.TECHEDGE.LAMBDA", "TechEdge Wide Band O2 Sensor Lambda", "O2", "Lambda", "Lambda", 3,
     3},
    {3, "AUX.TECHEDGE.V1", "TechEdge Wide Band O2 Sensor User 1 ADC Voltage", "General", "V", "V",
     3, 3},
    {4, "AUX.TECHEDGE.V2", "TechEdge Wide Band O2 Sensor User 2 ADC Voltage", "General", "V", "V",
     3, 3},
    {5, "AUX.TECHEDGE.V3", "TechEdge Wide Band O2 Sensor User 3 ADC Voltage", "General", "V", "V",
     3, 3},
};

// Codes 11 to 20 are one timer reading interpreted for 1 to 10 cylinders; Compute gets the
// cylinder count as the code minus 10, so these codes must stay in step with the names.
const Identity kZeitronixTable[] = {
    {1, "AUX.ZTX.AFR", "Wideband O2 Sensor Air/Fuel Ratio", "O2", "AFR", "AFR", 1, 1},
    {2, "AUX.ZTX.EGT", "Exhaust Gas Temperature", "Temperature", kDegF, kDegC, 1, 1},
    {3, "AUX.ZTX.MAP", "Manifold Pressure", "Airflow", "psi", "kPa", 1, 0},
    {4, "AUX.ZTX.TPS", "Throttle Position Sensor", "General", "%", "%", 0, 0},
    {5, "AUX.ZTX.USER1", "User1 (Voltage)", "General", "V", "V", 3, 3},
    {11, "AUX.ZTX.RPM_1CYL", "RPM (1 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {12, "AUX.ZTX.RPM_2CYL", "RPM (2 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {13, "AUX.ZTX.RPM_3CYL", "RPM (3 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {14, "AUX.ZTX.RPM_4CYL", "RPM (4 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {15, "AUX.ZTX.RPM_5CYL", "RPM (5 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {16, "AUX.ZTX.RPM_6CYL", "RPM (6 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {17, "AUX.ZTX.RPM_7CYL", "RPM (7 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {18, "AUX.ZTX.RPM_8CYL", "RPM (8 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {19, "AUX.ZTX.RPM_9CYL", "RPM (9 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
    {20, "AUX.ZTX.RPM_10CYL", "RPM (10 Cylinder Engine)", "Speed", "rpm", "rpm", 0, 0},
};

// Lambda and air/fuel rows with the same sensor number scale the same raw reading. Codes from 1000
// on are turned into reading addresses by arithmetic in ReadingOf, so a new row there also needs
// its range, a case in Compute and a place in kRavkoReportOrder.
const Identity kRavkoTable[] = {
    {100, "AUX.RAVKO.LAMBDA_0", "Wideband O2 Sensor 0 Lambda", "O2", "Lambda", "Lambda", 3, 3},
    {101, "AUX.RAVKO.LAMBDA_1", "Wideband O2 Sensor 1 Lambda", "O2", "Lambda", "Lambda", 3, 3},
    {200, "AUX.RAVKO.GAS_AFR_0", "Wideband O2 Sensor 0 (Gasoline) Air/Fuel Ratio", "O2", "AFR",
     "AFR", 1, 1},
    {201, "AUX.RAVKO.GAS_AFR_1", "Wideband O2 Sensor 1 (Gasoline) Air/Fuel Ratio", "O2", "AFR",
     "AFR", 1, 1},
    {300, "AUX.RAVKO.EGT_0", "Exhaust Gas Temperature Sensor 0", "Temperature", kDegF, kDegC, 1, 1},
    {301, "AUX.RAVKO.EGT_1", "Exhaust Gas Temperature Sensor 1", "Temperature", kDegF, kDegC, 1, 1},
    {1000, "AUX.RAVKO.FLUID_TEMP", "Fluid Temperature", "Temperature", kDegF, kDegC, 1, 1},
    {1001, "AUX.RAVKO.VAC", "Vacuum", "Airflow", "inHg", "kPa", 2, 1},
    {1002, "AUX.RAVKO.BOOST", "Boost", "Airflow", "psi", "kPa", 2, 2},
    {1003, "AUX.RAVKO.IAT", "Intake Air Temperature", "Temperature", kDegF, kDegC, 1, 1},
    {1004, "AUX.RAVKO.RPM", "RPM", "Speed", "rpm", "rpm", 0, 0},
    {1005, "AUX.RAVKO.SPEED", "Speed", "Speed", "mph", "km/h", 1, 1},
    {1006, "AUX.RAVKO.TP", "Throttle Position", "General", "%", "%", 0, 0},
    {1007, "AUX.RAVKO.LOAD", "Engine Load", "General", "%", "%", 0, 0},
    {1008, "AUX.RAVKO.FP", "Fuel Pressure", "Fuel", "psi", "kPa", 1, 3},
    {1009, "AUX.RAVKO.TIMING", "Engine Timing", "Spark", kDeg, kDeg, 0, 0},
    {1010, "AUX.RAVKO.MAP", "Manifold Pressure", "Airflow", "inHg", "kPa", 1, 0},
    {1011, "AUX.RAVKO.MAF", "Mass Air Flow", "Airflow", "lb/min", "g/s", 2, 0},
    {1012, "AUX.RAVKO.SHORT_FT", "Short Term Fuel Trim", "Fuel", "%", "%", 0, 0},
    {1013, "AUX.RAVKO.LONG_FT", "Long Term Fuel Trim", "Fuel", "%", "%", 0, 0},
    {1014, "AUX.RAVKO.NB_O2", "Narrowband O2 Sensor", "O2", "%", "V", 0, 3},
    {1015, "AUX.RAVKO.FL", "Fuel Level", "Fuel", "%", "%", 0, 0},
    {1016, "AUX.RAVKO.VOLT_METER", "Volt Meter", "General", "V", "V", 3, 3},
    {1017, "AUX.RAVKO.KNOCK", "Knock (Volts)", "Spark", "V", "V", 3, 3},
    {1018, "AUX.RAVKO.DC", "Duty Cycle", "General", "%", "%", 1, 1},
};

// Works on real arrays only; given a pointer it would divide the pointer's size and yield a wrong
// row count.
#define ORV_ROWS(table) static_cast<uint32_t>(sizeof table / sizeof table[0])

}  // namespace

// ---- LM-1 / LC-1 ----

ObdiiPidLm1::ObdiiPidLm1(ObdiiLibraryContext* context, uint32_t code)
    : ObdiiPidAux(context, kParameterTypeAuxLm1, ObdiiAuxInput::kTypeLm1, code,
                  "Innovate Motorsports", kLm1Table, ORV_ROWS(kLm1Table)) {}

// The cast is unchecked and relies on the base lookup by kTypeLm1 having returned this class.
// Ratios and volts have no separate metric form, so both results are equal; an unknown code gives
// 0.
void ObdiiPidLm1::Compute(const ObdiiAuxInput& input, double* english, double* metric) const {
    const ObdiiAuxInputLm1& lm1 = static_cast<const ObdiiAuxInputLm1&>(input);
    double v = 0.0;
    switch (code_) {
        case 1: v = lm1.GetLm1Afr(); break;
        case 2: v = lm1.GetLm1Lambda(); break;
        case 3: v = lm1.GetBatteryVoltage(); break;
        case 4:
        case 5:
        case 6:
        case 7:
        // The accessor counts from 0 while the names count from 1: code 6, Aux Input 3, reads
        // index 2.
        case 8: v = lm1.GetAuxVoltage(code_ - 4); break;
        case 10: v = lm1.GetLc1Afr(); break;
        case 11: v = lm1.GetLc1Lambda(); break;
        default: break;
    }
    *english = *metric = v;
}

// ---- AEM ----

ObdiiPidAem::ObdiiPidAem(ObdiiLibraryContext* context, uint32_t code)
    : ObdiiPidAux(context, kParameterTypeAuxAem, ObdiiAuxInput::kTypeAem, code, "AEM", kAemTable,
                  ORV_ROWS(kAemTable)) {}

// Like the LM-1 class, relies on the lookup by input type for its cast, gives both units the same
// number and yields 0 for an unknown code.
void ObdiiPidAem::Compute(const ObdiiAuxInput& input, double* english, double* metric) const {
    const ObdiiAuxInputAem& aem = static_cast<const ObdiiAuxInputAem&>(input);
    *english = *metric = code_ == 1 ? aem.GetAfr() : code_ == 2 ? aem.GetLambda() : 0.0;
}

// ---- TechEdge ----

ObdiiPidTechEdge::ObdiiPidTechEdge(ObdiiLibraryContext* context, uint32_t code)
    : ObdiiPidAux(context, kParameterTypeAuxTechEdge, ObdiiAuxInput::kTypeTechEdge, code,
                  "TechEdge", kTechEdgeTable, ORV_ROWS(kTechEdgeTable)) {}

void ObdiiPidTechEdge::Compute(const ObdiiAuxInput& input, double* english, double* metric) const {
    const ObdiiAuxInputTechEdge& te = static_cast<const ObdiiAuxInputTechEdge&>(input);
    double v = 0.0;
    if (code_ == 1) v = te.GetAfr();
    if (code_ == 2) v = te.GetLambda();
    // The user voltages are numbered from 1 here, unlike the LM-1 ones: code 3 reads voltage 1 and
    // code 5 voltage 3.
    if (code_ >= 3 && code_ <= 5) v = te.GetUserVoltage(code_ - 2);
    *english = *metric = v;
}

// ---- Zeitronix ----

ObdiiPidZeitronix::ObdiiPidZeitronix(ObdiiLibraryContext* context, uint32_t code)
    : ObdiiPidAux(context, kParameterTypeAuxZeitronix, ObdiiAuxInput::kTypeZeitronix, code,
                  "Zeitronix", kZeitronixTable, ORV_ROWS(kZeitronixTable)) {}

void ObdiiPidZeitronix::Compute(const ObdiiAuxInput& input, double* english, double* metric) const {
    const ObdiiAuxInputZeitronix& z = static_cast<const ObdiiAuxInputZeitronix&>(input);
    double e = 0.0;
    double m = 0.0;
    switch (code_) {
        // The device delivers the ratio in tenths: 147 gives 14.7.
        case 1: e = m = z.GetAfrTimesTen() * 0.1; break;
        case 2:
            // The reading is already Celsius, so the English value is derived from it: 500 gives
            // 932.
            m = z.GetEgt();
            e = m * 1.8 + 32.0;
            break;
        case 3: {
            // The low 15 bits hold the size in tenths and the top bit selects a negative pressure,
            // whose size is also multiplied by 0.4912 to get psi. Raw 150 gives 15.0 psi or about
            // 103.4 kPa; raw 0x80C8 is 200 with the top bit, so 20.0 becomes -9.824 psi or about
            // -67.7 kPa.
            const uint32_t raw = z.GetManifold();
            double x = (raw & 0x7FFF) * 0.1;
            if (raw & 0x8000) x *= -0.4912;
            e = x;
            m = x * kPsiToKpa;
            break;
        }
        case 4: e = m = z.GetThrottle(); break;
        // Scales a full byte to five volts: 255 gives 5.0 and 51 gives 1.0.
        case 5: e = m = z.GetUser1() * 0.0196078431372549; break;
        default:
            if (code_ >= 11 && code_ <= 20) {
                // Held as a double so that halving an odd count keeps its fraction; one cylinder
                // divides by 0.5, where integer division would give 0.
                const double cylinders = code_ - 10;
                const uint32_t t = z.GetRpmTimer();
                // A timer of 0 would divide by zero, so it reads as 0 rpm. Timer 1300 with code 14
                // gives 769.23 * 4.59 / 2 = 1765.4, floored to 1765; with code 11 the same timer
                // gives 7061.
                e = m = t == 0 ? 0.0 : std::floor(1000000.0 / t * 4.59 / (cylinders * 0.5));
            }
            break;
    }
    *english = e;
    *metric = m;
}

// ---- RAVKO ----

ObdiiPidRavko::ObdiiPidRavko(ObdiiLibraryContext* context, uint32_t code, bool import)
    : ObdiiPidAux(context, kParameterTypeAuxRavko, ObdiiAuxInput::kTypeRavko, code, "RAVKO",
                  kRavkoTable, ORV_ROWS(kRavkoTable)),
      import_(import) {}

// Used both by Compute and by ReportRavkoFrame, so the check that a reading exists and the scaling
// look at the same one. Both outputs are cleared first, which means an unknown code ends up at
// address 0, instance 0, the same as code 100.
void ObdiiPidRavko::ReadingOf(uint32_t code, uint32_t* address, uint32_t* instance) {
    *address = 0;
    *instance = 0;
    switch (code) {
        case 100:
        case 200: break;
        case 101:
        case 201: *instance = 1; break;
        case 300: *address = 1; break;
        case 301:
            *address = 1;
            *instance = 1;
            break;
        default:
            // Addresses 0 and 1 belong to the oxygen and exhaust temperature sensors, so the
            // others start at 2: code 1000 gives 2, 1003 gives 5 and 1018 gives 20.
            if (code >= 1000 && code <= 1018) *address = code - 998;
            break;
    }
}

ObdiiAuxInput* ObdiiPidRavko::FindInput() const {
    if (!import_) return ObdiiPidAux::FindInput();
    ObdiiAuxInput* device = GetContext() ? GetContext()->GetDataImport() : nullptr;
    // The type must be checked here because Compute and TimeStampOf cast the input without
    // checking; an import device of another type counts as not connected.
    return device && device->GetAuxType() == ObdiiAuxInput::kTypeRavko ? device : nullptr;
}

uint32_t ObdiiPidRavko::TimeStampOf(const ObdiiAuxInput& input) const {
    const ObdiiAuxInputRavko& ravko = static_cast<const ObdiiAuxInputRavko&>(input);
    // Asks the device and not import_ whether it is importing. Downloaded frames get their time
    // from their position, so the frame counter times the fixed spacing replaces the clock
    // difference.
    if (ravko.IsImporting())
        return ravko.GetFrameCounter() * ObdiiAuxInputRavko::kImportFrameSpacingMs;
    return ObdiiPidAux::TimeStampOf(input);
}

void ObdiiPidRavko::Compute(const ObdiiAuxInput& input, double* english, double* metric) const {
    const ObdiiAuxInputRavko& ravko = static_cast<const ObdiiAuxInputRavko&>(input);
    uint32_t address = 0;
    uint32_t instance = 0;
    ReadingOf(code_, &address, &instance);
    // Every case below starts from this raw number; which units are derived from which differs by
    // code.
    const double r = ravko.GetValue(address, instance);
    double e = 0.0;
    double m = 0.0;
    switch (code_) {
        case 100:
        // Raw 120 gives (32 + 68) * 0.01 = 1.00 lambda.
        case 101: e = m = (r * 0.26666666666666666 + 68.0) * 0.01; break;
        case 200:
        // The same raw 120 gives (47.06 + 100) * 0.1 = 14.7, the gasoline ratio that matches
        // lambda 1.
        case 201: e = m = (r * 0.3921568627450981 + 100.0) * 0.1; break;
        case 300:
        case 301:
        case 1000:
        case 1003:
            // The raw number is the metric value and the English one is computed from it: 100
            // shows as 100.0 and 212.2.
            m = r;
            e = r * 1.8018018018018016 + 32.0;
            break;
        case 1001:
            // The vacuum falls as the raw number rises: 0 gives 29.93 inHg or about 101.4 kPa, 200
            // gives about 12.37 inHg or 41.9 kPa. Above about 340 the result turns negative.
            e = 29.93 - r * 0.08779631255487269;
            m = e * 3.386389;
            break;
        case 1002:
            e = r * 0.04399472063352398;
            m = e * kPsiToKpa;
            break;
        case 1004: e = m = r * 19.55; break;
        case 1005:
            // Each unit has its own factor from the raw number, so a change to one must be made to
            // the other too: raw 400 gives about 62.6 mph and 100.8 km/h.
            e = r * 0.1564945226917058;
            m = r * 0.2518891687657431;
            break;
        case 1006:
        case 1007:
        case 1015: e = m = r; break;
        case 1008:
            // Raw 1023 gives 200 psi, which is then converted to about 1379 kPa.
            e = r * 0.19550342130987292;
            m = e * kPsiToKpa;
            break;
        // The raw number is offset by 64 so that it can express negative timing: 80 gives 16
        // degrees and 60 gives -4.
        case 1009: e = m = r - 64.0; break;
        case 1010:
            // Here kPa is the raw number itself: 100 gives about 29.53 inHg.
            e = r * 0.2952998016471233;
            m = r;
            break;
        case 1011:
            e = r * 0.13262599469496023;
            m = r;
            break;
        case 1012:
        // Raw 100 means no correction; 95 gives -5 % and 110 gives 10 %.
        case 1013: e = m = r - 100.0; break;
        case 1014:
            // The two results are different quantities and not one in two units: raw 80 shows as
            // 80 % in English and as about 1.02 V in metric.
            e = r;
            m = r * 0.012750223128904755;
            break;
        // Raw 1023 gives 20 V here and 5 V for the knock reading below.
        case 1016: e = m = r * 0.019550342130987292; break;
        case 1017: e = m = r * 0.004887585532746823; break;
        case 1018:
            // The metric value is the complement of the English one: raw 256 gives about 25.0 %
            // and 75.0 %.
            e = r * 0.09775171065493646;
            m = 100.0 - e;
            break;
        default: break;
    }
    *english = e;
    *metric = m;
}

// ---- Pass-through analog inputs ----

ObdiiPidJ2534Analog::ObdiiPidJ2534Analog(ObdiiLibraryContext* context, uint32_t channel,
                                         uint32_t kind)
    : ObdiiPid(context), channel_(channel), kind_(kind) {
    SetParameterType(kParameterTypeAuxJ2534Analog);
    const char* uniqueId = "";
    const char* name = "";
    // The kind chooses the text patterns, units and precisions. No kind is rejected here; one
    // outside 1 to 3 is turned away by DefaultPreScan.
    if (kind == 1) {
        uniqueId = "AUX.TEMPDAQ.CH%d_V";
        name = "TempDAQ Channel %d Voltage";
        SetManufacturer("Drew Technologies");
        SetCategory("Temperature");
        SetEnglishUnits("V");
        SetMetricUnits("V");
        SetDefaultEnglishPrecision(3);
        SetDefaultMetricPrecision(3);
    } else if (kind == 2) {
        uniqueId = "AUX.TEMPDAQ.CH%d_TEMP";
        name = "TempDAQ Channel %d Temperature";
        SetManufacturer("Drew Technologies");
        SetCategory("Temperature");
        SetEnglishUnits(kDegF);
        SetMetricUnits(kDegC);
        SetDefaultEnglishPrecision(1);
        SetDefaultMetricPrecision(1);
    } else if (kind == 3) {
        uniqueId = "AUX.EEPOD.CH%d_V";
        name = "Channel %d Voltage";
        SetManufacturer("EEPod");
        SetCategory("Voltage");
        SetEnglishUnits("V");
        SetMetricUnits("V");
        SetDefaultEnglishPrecision(3);
        SetDefaultMetricPrecision(3);
    }
    BaseString text;
    // The cast matches the %d in the pattern, as the channel is unsigned. Kind 2 on channel 3
    // becomes AUX.TEMPDAQ.CH3_TEMP.
    text.Format(uniqueId, static_cast<int>(channel));
    SetUniqueId(text.c_str());
    text.Format(name, static_cast<int>(channel));
    // The channel number is put in before the translation, so the translator is given the finished
    // text, such as "TempDAQ Channel 3 Voltage", and not the pattern.
    SetName(ObdiiTranslateText(text.c_str()));
    SetDefaultPriority(1);
    ResetValue();
}

bool ObdiiPidJ2534Analog::IsSupported() const {
    ObdiiInterface* interface = GetContext() ? GetContext()->GetInterface() : nullptr;
    // Checks the driver type only. Whether the attached device answers for this kind and channel
    // shows first in DefaultPreScan.
    return interface != nullptr && interface->GetInterfaceType() == ObdiiInterface::kTypeJ2534;
}

ObdiiResultCode ObdiiPidJ2534Analog::DefaultPreScan() {
    ObdiiInterface* interface = GetContext() ? GetContext()->GetInterface() : nullptr;
    if (interface == nullptr) return kObdiiInterfaceCommFailure;
    if (interface->GetInterfaceType() != ObdiiInterface::kTypeJ2534)
        return kObdiiInterfaceNotSupported;
    // This downcast is valid only because the interface type was compared just above.
    ObdiiInterfaceJ2534* j2534 = static_cast<ObdiiInterfaceJ2534*>(interface);
    uint32_t reading = 0;
    if (kind_ == 1 || kind_ == 2) {
        // Channels 1 to 6 map to the controls 0x10010 to 0x10015; any other channel passes control
        // 0.
        const uint32_t id = channel_ >= 1 && channel_ <= 6 ? 0x1000F + channel_ : 0;
        // Goes in as the capacity of the array and comes back as the number of readings written.
        uint32_t count = kTempDaqReadings;
        uint32_t readings[kTempDaqReadings] = {};
        if (j2534->IoctlJ2534(j2534->GetChannelId(), id, &count, readings) != 1)
            return kObdiiAuxDataNotValid;
        // The device sets the count; one outside the array is no reading.
        if (count == 0 || count > kTempDaqReadings) return kObdiiAuxDataNotValid;
        // Takes the last reading of the batch: a count of 5 uses index 4. The range check above
        // keeps the index inside the array.
        reading = readings[count - 1];
    } else if (kind_ == 3) {
        // Channels 1 to 4 map to the controls 0x10000 to 0x10003. Unlike the TempDAQ call, this
        // one passes 0 as the channel id and gets a single value back.
        const uint32_t id = channel_ >= 1 && channel_ <= 4 ? 0xFFFF + channel_ : 0;
        if (j2534->IoctlJ2534(0, id, nullptr, &reading) != 1) return kObdiiAuxDataNotValid;
    } else {
        return kObdiiInvalidParameterType;
    }
    // Stored only after a successful call, so a failed one leaves the previous reading and its
    // time together and unchanged.
    reading_ = reading;
    const int64_t now = MonotonicTimeMs();
    // The guard keeps a negative clock value from becoming a huge unsigned time; a stored 0 leads
    // to a time stamp of 0.
    readingTime_ = now > 0 ? static_cast<uint64_t>(now) : 0;
    return kObdiiSuccess;
}

// Needs no object or device. Kind 1 passes the raw number through, kind 3 divides by a thousand,
// so 3300 gives 3.3, and an unknown kind gives 0 in both units.
void ObdiiPidJ2534Analog::Scale(uint32_t kind, uint32_t reading, double* english, double* metric) {
    *english = *metric = 0.0;
    if (kind == 1) {
        *english = *metric = reading;
    } else if (kind == 2) {
        // Raw 6125 is the zero point: 7125 gives about 2.539 mV and anything below 6125 a negative
        // voltage.
        const double mv = (static_cast<double>(reading) - 6125.0) * 0.002538715410002539;
        // An input out of range is reported as exactly -9999.9, so the equality test below is
        // enough. Converting it would give -17967.82, which no longer looks like the marker.
        const double celsius = ThermocoupleMillivoltsToCelsius(mv);
        *metric = celsius;
        // Outside the polynomial's ranges both units carry the marker of no value.
        *english = celsius == -9999.9 ? celsius : celsius * 1.8 + 32.0;
    } else if (kind == 3) {
        *english = *metric = reading * 0.001;
    }
}

// Does no device access: it scales what the last successful DefaultPreScan stored. There is no
// check for a repeated frame, because each pre-scan asks the device anew.
ObdiiResultCode ObdiiPidJ2534Analog::DefaultScaleValue() {
    ObdiiPidValue value;
    value.UniqueId.AssignString(GetUniqueId());
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    Scale(kind_, reading_, &value.EnglishValue, &value.MetricValue);
    // The stamp is the host's clock at the time of the read and not the time of this step.
    value.TimeStamp = StampSince(GetContext(), readingTime_);
    SetPidValue(value);
    return kObdiiSuccess;
}

// Repeats the rule of the auxiliary devices because this class derives from ObdiiPid directly and
// does not inherit theirs.
ObdiiResultCode ObdiiPidJ2534Analog::ScanOnce(bool freezeFrame, uint32_t) {
    if (freezeFrame) return kObdiiNoAuxFreezeFrameValue;
    return ObdiiPid::ScanOnce(false, 0);
}

// ---- Installation ----

namespace {

// The caller receives a newly allocated PID, or null for a type not listed. The input argument is
// ignored, since the device PIDs find theirs by type through the context. For the analog type the
// code is the channel number, and only that type uses the kind.
ObdiiPid* MakeAuxPid(ObdiiLibraryContext* context, ObdiiAuxInput*, uint32_t parameterType,
                     uint32_t code, uint32_t kind) {
    switch (parameterType) {
        case ObdiiPid::kParameterTypeAuxLm1: return new ObdiiPidLm1(context, code);
        case ObdiiPid::kParameterTypeAuxJ2534Analog:
            return new ObdiiPidJ2534Analog(context, code, kind);
        case ObdiiPid::kParameterTypeAuxAem: return new ObdiiPidAem(context, code);
        case ObdiiPid::kParameterTypeAuxTechEdge: return new ObdiiPidTechEdge(context, code);
        case ObdiiPid::kParameterTypeAuxRavko: return new ObdiiPidRavko(context, code, false);
        case ObdiiPid::kParameterTypeAuxZeitronix: return new ObdiiPidZeitronix(context, code);
        default: return nullptr;
    }
}

// The codes of a downloaded frame in the order they are reported.
const uint32_t kRavkoReportOrder[] = {100,  101,  200,  201,  300,  301,  1000, 1001, 1002,
                                      1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011,
                                      1012, 1013, 1014, 1015, 1016, 1017, 1018};

// Presence is asked of the device passed in, but the PIDs read the context's import device, so the
// two have to be the same object.
void ReportRavkoFrame(ObdiiLinkHost* host, ObdiiAuxInputRavko* device) {
    // The host of an engine-made device is always its library context.
    ObdiiLibraryContext* context = static_cast<ObdiiLibraryContext*>(host);
    for (uint32_t code : kRavkoReportOrder) {
        uint32_t address = 0;
        uint32_t instance = 0;
        ObdiiPidRavko::ReadingOf(code, &address, &instance);
        // Codes without a reading in the frame are left out, so a frame reports just what it
        // holds.
        if (!device->HasReading(address, instance)) continue;
        // A fresh PID for each code starts with no remembered frame time, so its pre-scan cannot
        // refuse the frame as already used. A failed scan skips that code and the loop goes on.
        ObdiiPidRavko pid(context, code, true);
        if (pid.ScanOnce(false, 0) != kObdiiSuccess) continue;
        ObdiiPidValue value = pid.PidValue();
        // The pointer refers to a local that ends with this pass of the loop; a receiver that
        // wants to keep the value has to copy it.
        context->GetEventCallbacks()->NotifyLogging(ObdiiEventCallbacks::kLoggingPidValue, &value);
    }
}

}  // namespace

// Both functions are in an unnamed namespace, so these pointers are how code elsewhere gets to
// call them.
void ObdiiInstallAuxInputPids() {
    ObdiiSetAuxPidFactory(&MakeAuxPid);
    ObdiiSetRavkoImportReporter(&ReportRavkoFrame);
}
