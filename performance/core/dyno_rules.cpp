/*
 * Holds the arithmetic and the decisions behind the dyno tab, apart from any window. Field texts
 * become numbers through DynoFieldNumber, the refusal functions test those numbers and the
 * session's state, and an empty message means go ahead. Incoming PID values then feed either the
 * pull recorder, which keeps all accepted samples and their peak, or the final-drive estimate,
 * which keeps just two values of each kind. The graph ranges are worked out last, from the
 * calculator's results.
 */
#include "performance/core/dyno_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <wx/intl.h>

#include "base/text_conversion.h"
#include "performance/core/dyno_calculator.h"

namespace {

// Each conversion rounds to a whole number, so a round trip can shift the mass: 3500 lb gives
// 1587.57, shown as 1588 kg, and 1588 kg gives 3500.94, shown as 3501 lb.
constexpr double kDynoKgPerPound = 0.45359237;
constexpr double kDynoPoundsPerKg = 2.20462262;
constexpr double kDynoInchesPerMm = 0.03937007874015748;

wxString DynoWholeNumberText(double value) { return wxString::Format("%.0f", value); }

// The first failed check of the session, in the order both refusals share.
wxString DynoSessionRefusal(const DynoSessionFacts& facts) {
    if (!facts.connected) return _("You must be connected to the vehicle to do this!");
    if (facts.loggingActive) return _("You must stop all data logging before doing this!");
    if (!facts.speedSupported) {
        return _("The vehicle speed parameter is not supported!\nPlease validate the parameters.");
    }
    return wxString();
}

// The pair keeps the last two values, the newest second.
void DynoShiftIntoPair(PidValueArray& pair, const ObdiiPidValue& value) {
    // Until the pair is full, values are just appended. After that the oldest goes first and the
    // other slides to index 0: 2000, 2050 followed by 2100 leaves 2050, 2100.
    if (pair.Count() < 2) {
        pair.Add(value, 1);
        return;
    }
    pair.RemoveAt(0, 1);
    pair.Add(value, 1);
}

// Exact multiples stay as they are: with step 500, 4000 stays 4000, 4001 becomes 4500 and 0 stays
// 0. In 64 bits, adding step - 1 to the largest 32-bit value cannot wrap.
uint64_t DynoRoundUp(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }

}  // namespace

double DynoFieldNumber(const wxString& text) { return TextToDouble(text.utf8_str(), nullptr); }

// For 225/45/17 the two sidewalls are 0.45 × 225 × 2 = 202.5 mm, or 7.972 inches, which with the
// rim makes 24.972 inches.
double DynoTireDiameter(double width, double ratio, double rim) {
    return ratio * 0.01 * width * 2.0 * kDynoInchesPerMm + rim;
}

wxString DynoTireSizeText(const wxString& width, const wxString& ratio, const wxString& rim) {
    return wxString::Format("%s/%s/%s", width, ratio, rim);
}

wxString FormatDynoThousandths(double value) { return wxString::Format("%.3f", value); }

wxString ConvertDynoMassText(const wxString& text, bool toMetric) {
    const double value = DynoFieldNumber(text);
    return DynoWholeNumberText(value * (toMetric ? kDynoKgPerPound : kDynoPoundsPerKg));
}

// Goes through the rounded text on purpose, so the mass used for the curve equals the one a pull
// file stores: 1588 kg counts as 3501 lb, not 3500.94.
double DynoMassPounds(const wxString& text, bool metric) {
    return DynoFieldNumber(DynoMassPoundsText(text, metric));
}

wxString DynoMassPoundsText(const wxString& text, bool metric) {
    return metric ? ConvertDynoMassText(text, false) : text;
}

wxString DynoMassLabel(bool metric) { return metric ? _("Weight (kg.)") : _("Weight (lbs.)"); }

wxString DynoPullRefusal(double tireDiameter, double finalDriveRatio, double massPounds,
                         const DynoSessionFacts& facts) {
    // An empty field reads as exactly 0, so comparing with 0.0 is enough to find it. The fields
    // are checked before the session, so missing input is reported even without a connection.
    if (tireDiameter == 0.0) return _("You must fill in the tire specs!");
    if (finalDriveRatio == 0.0) return _("You must fill in the final drive ratio!");
    if (massPounds == 0.0) return _("You must fill in the vehicle mass (weight)!");
    return DynoSessionRefusal(facts);
}

wxString DynoFinalDriveRefusal(double tireDiameter, const DynoSessionFacts& facts) {
    if (tireDiameter == 0.0) return _("You must fill in the tire specs!");
    const wxString refusal = DynoSessionRefusal(facts);
    if (!refusal.empty()) return refusal;
    if (!facts.rpmSupported) {
        return _("The engine RPM parameter is not supported!\nPlease validate the parameters.");
    }
    return wxString();
}

void DynoPullRecorder::Reset() {
    samples_.Clear();
    peak_ = ObdiiPidValue();
}

bool DynoPullRecorder::Add(const ObdiiPidValue& value) {
    // Zero speeds are dropped, so time spent standing still neither enters the samples nor counts
    // as the drop that ends a pull.
    if (value.UniqueId.CompareNoCase("SAE.VSS") != 0 || value.MetricValue == 0.0) return false;
    samples_.Add(value, 1);
    // A later sample of equal speed does not replace the peak; the first one stays.
    if (value.MetricValue > peak_.MetricValue) peak_ = value;
    return true;
}

bool DynoPullRecorder::HasEnded() const {
    // Without samples there is no last item to read, and the index below would underflow.
    if (samples_.Count() == 0) return false;
    // The drop must exceed 5 mph: after a peak of 60, a newest sample of 55 does not end the pull,
    // but 54.9 does.
    return peak_.EnglishValue - 5.0 > samples_.Item(samples_.Count() - 1).EnglishValue;
}

void DynoPullRecorder::SetSamples(const PidValueArray& samples) {
    samples_ = samples;
    // The peak is found again from the samples, since it has to match them for HasEnded to work.
    // The samples are taken as given, without the filter in Add.
    peak_ = ObdiiPidValue();
    for (uint32_t i = 0; i < samples_.Count(); ++i) {
        if (samples_.Item(i).MetricValue > peak_.MetricValue) peak_ = samples_.Item(i);
    }
}

void DynoFinalDriveEstimate::Reset() {
    rpm_.Clear();
    speed_.Clear();
}

void DynoFinalDriveEstimate::Add(const ObdiiPidValue& value) {
    if (value.UniqueId.CompareNoCase("SAE.RPM") == 0) {
        DynoShiftIntoPair(rpm_, value);
    } else if (value.UniqueId.CompareNoCase("SAE.VSS") == 0) {
        DynoShiftIntoPair(speed_, value);
    }
}

bool DynoFinalDriveEstimate::Estimate(double tireDiameter, double* ratio) const {
    if (rpm_.Count() < 2 || speed_.Count() < 2) return false;
    const ObdiiPidValue& speed = speed_.Item(0);
    // The 15 mph floor also keeps the divisor below away from zero.
    if (speed.MetricValue != speed_.Item(1).MetricValue || speed.EnglishValue < 15.0) return false;
    const double first = rpm_.Item(0).MetricValue;
    const double second = rpm_.Item(1).MetricValue;
    const double mean = (first + second) / 2.0;
    // Written as a negated "less than" so that two zero engine speeds (0 < 0 is false) and NaN are
    // refused too. For example, 2000 and 2032 rpm have a mean of 2016 and differ by 32, below the
    // limit of 100.8; at 60 mph on a 25 inch tire the ratio is 25 × 2016 / (60 × 336) = 2.5.
    if (!(std::fabs(first - second) < 0.05 * mean)) return false;
    *ratio = tireDiameter * mean / (speed.EnglishValue * 336.0);
    return true;
}

uint32_t DynoAxisValue(double value) {
    // NaN, negative and too large values have to be caught before the cast, because converting a
    // double outside the target's range is undefined.
    if (std::isnan(value) || value <= 0.0) return 0;
    const double top = std::numeric_limits<uint32_t>::max();
    if (value >= top) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(value);
}

// Example: 1730 to 5240 rpm with 187 power and 212 torque gives an rpm axis from 1500 to 5500.
// Power rounds up to 200 and torque to 250, so the shared vertical axis ends at 250.
DynoAxisRanges DynoGraphRanges(double minRpm, double maxRpm, double maxPower, double maxTorque) {
    const uint64_t low = DynoAxisValue(minRpm);
    const uint64_t high = DynoAxisValue(maxRpm);
    const uint64_t power = std::max<uint64_t>(DynoRoundUp(DynoAxisValue(maxPower), 50), 200);
    const uint64_t torque = std::max<uint64_t>(DynoRoundUp(DynoAxisValue(maxTorque), 50), 200);
    DynoAxisRanges ranges;
    ranges.rpmMinimum = static_cast<double>(low - low % 500);
    ranges.rpmMaximum = static_cast<double>(std::max<uint64_t>(DynoRoundUp(high, 500), 4000));
    ranges.verticalMaximum = static_cast<double>(std::max(power, torque));
    return ranges;
}

DynoAxisRanges DynoGraphRanges(const DynoCalculator& calculator) {
    return DynoGraphRanges(calculator.GetMinRpm(), calculator.GetMaxRpm(), calculator.GetMaxPower(),
                           calculator.GetMaxTorque());
}
