// The built-in scaling of a PID's raw value by its data type, and the thermocouple conversion
// of the auxiliary-input PIDs.
#include <cstddef>

#include "engine/core/obdii_log.h"
#include "engine/obdii_pid.h"

// Fills the PID's value from its raw bytes without any unit conversion: the English and metric
// sides receive the same number or text. An unhandled data type returns before the value is
// touched, so the previous id, time stamp and contents stay.
ObdiiResultCode ObdiiPid::DefaultScaleValue() {
    const ObdiiRawValue& raw = RawValue();
    ObdiiPidValue* value = GetPidValue();
    switch (GetDataType()) {
        case kDataTypeUnm:
        case kDataTypeSnm: {
            const double number = GetDataType() == kDataTypeSnm ? raw.GetBytesAsFloat64Signed()
                                                                : raw.GetBytesAsFloat64();
            value->PidValueType = ObdiiPidValue::kTypeNumber;
            value->EnglishValue = number;
            value->MetricValue = number;
            // The strings are cleared so that text from an earlier scaling does not remain beside
            // the new number. The text cases set the numbers to 0.0 for the same reason.
            value->EnglishValueString.Clear();
            value->MetricValueString.Clear();
            break;
        }
        case kDataTypeAscii: {
            BaseString text;
            for (uint32_t i = 0; i < raw.GetByteCount(); ++i)
                text.AppendChar(static_cast<char>(raw.GetByte(i)));
            value->PidValueType = ObdiiPidValue::kTypeText;
            value->EnglishValue = 0.0;
            value->MetricValue = 0.0;
            value->EnglishValueString.AssignString(text);
            value->MetricValueString.AssignString(text);
            break;
        }
        case kDataTypeEnm: {
            // The raw bytes are taken as one unsigned number, which is the key for the enumeration
            // text.
            const BaseString text = LookupEnumString(raw.GetBytesAsUint32());
            value->PidValueType = ObdiiPidValue::kTypeText;
            value->EnglishValue = 0.0;
            value->MetricValue = 0.0;
            value->EnglishValueString.AssignString(text);
            value->MetricValueString.AssignString(text);
            break;
        }
        default:
            ObdiiLog(1, "Error: ObdiiPid::DefaultScaleValue() is unimplemented for data type %d.",
                     static_cast<int>(GetDataType()));
            return kObdiiNotImplemented;
    }
    value->UniqueId.AssignString(GetUniqueId());
    // The time stamp is that of the raw value, not the moment of scaling.
    value->TimeStamp = raw.GetTimeStamp();
    return kObdiiSuccess;
}

namespace {

// NIST ITS-90 type K inverse coefficients (mV to degrees Celsius), one set per range.
const double kBelowZero[10] = {0.0,
                               2.5173462E+01,
                               -1.1662878E+00,
                               -1.0833638E+00,
                               -8.9773540E-01,
                               -3.7342377E-01,
                               -8.6632643E-02,
                               -1.0450598E-02,
                               -5.1920577E-04,
                               0.0};
const double kToMiddle[10] = {0.0,          2.508355E+01,  7.860106E-02, -2.503131E-01,
                              8.315270E-02, -1.228034E-02, 9.804036E-04, -4.413030E-05,
                              1.057734E-06, -1.052755E-08};
// This range has a nonzero constant term and three fewer coefficients. The zeros at the end pad it
// to ten, so one loop can evaluate all three sets.
const double kToTop[10] = {-1.318058E+02, 4.830222E+01,  -1.646031E+00, 5.464731E-02, -9.650715E-04,
                           8.802193E-06,  -3.110810E-08, 0.0,           0.0,          0.0};

}  // namespace

// Picks the coefficient set for the voltage and evaluates it as a polynomial. For 1.0 mV the
// middle set gives about 24.98, for 30.0 mV the top set about 720.8.
double ThermocoupleMillivoltsToCelsius(double x) {
    const double* c;
    if (x >= -5.891 && x < 0.0) {
        c = kBelowZero;
    } else if (x >= 0.0 && x < 20.644) {
        c = kToMiddle;
    } else if (x >= 20.644 && x < 54.886) {
        c = kToTop;
    } else {
        // Reached below -5.891, from 54.886 upwards and for NaN, which fails all the comparisons.
        // Callers have to test for -9999.9 before using the result as a temperature.
        return -9999.9;
    }
    double sum = 0.0;
    double power = 1.0;
    for (size_t i = 0; i < 10; ++i) {
        sum += c[i] * power;
        // The power is raised after its use, so c[0] is multiplied by 1 and c[i] by x to the i.
        power *= x;
    }
    return sum;
}
