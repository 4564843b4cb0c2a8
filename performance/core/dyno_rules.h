// The dyno tab's plain rules: reading and converting its fields, the refusals before a pull
// or a final-drive estimate, the recording of a pull and its end, the final-drive estimate
// from a steady cruise, and the axis ranges of the dyno graph. GUI thread.
#ifndef ORV_PERFORMANCE_CORE_DYNO_RULES_H
#define ORV_PERFORMANCE_CORE_DYNO_RULES_H

#include <cstdint>

#include <wx/string.h>

#include "app/core/obdii_events.h"

class DynoCalculator;

// The leading number of a field's text; text without one reads as 0.
double DynoFieldNumber(const wxString& text);
// Twice the sidewall (mm, ratio in percent) in inches plus the rim (inches).
double DynoTireDiameter(double width, double ratio, double rim);
// "width/ratio/rim" of the three fields as typed.
wxString DynoTireSizeText(const wxString& width, const wxString& ratio, const wxString& rim);
// "%.3f", the form of the tire-diameter and final-drive fields.
wxString FormatDynoThousandths(double value);
// The mass field's text in the other unit, "%.0f": pounds to kilograms when toMetric, else
// kilograms to pounds.
wxString ConvertDynoMassText(const wxString& text, bool toMetric);
// The mass in pounds from the field as shown: under metric the kilograms converted to whole
// pounds, otherwise the field's number.
double DynoMassPounds(const wxString& text, bool metric);
// The mass text a pull file stores: under metric the whole pounds, otherwise the text as typed.
wxString DynoMassPoundsText(const wxString& text, bool metric);
// "Weight (kg.)" or "Weight (lbs.)", translated.
wxString DynoMassLabel(bool metric);

// What the checks before a pull or an estimate ask of the session.
struct DynoSessionFacts {
    bool connected = false;
    bool loggingActive = false;  // a session runs, or the tab's own pull or estimate
    bool speedSupported = false;
    bool rpmSupported = false;
};

// The message of the first failed check before a pull, translated; empty when all pass.
wxString DynoPullRefusal(double tireDiameter, double finalDriveRatio, double massPounds,
                         const DynoSessionFacts& facts);
// The same before a final-drive estimate.
wxString DynoFinalDriveRefusal(double tireDiameter, const DynoSessionFacts& facts);

// The samples of one pull and the highest speed among them.
class DynoPullRecorder {
public:
    // Drops the samples and the peak.
    void Reset();
    // Appends a moving "SAE.VSS" value (any letter case, metric value not 0); true when it
    // was recorded.
    bool Add(const ObdiiPidValue& value);
    // The newest sample is more than 5 mph below the highest speed recorded.
    bool HasEnded() const;
    const PidValueArray& GetSamples() const { return samples_; }
    // A loaded pull: its samples, the peak among them.
    void SetSamples(const PidValueArray& samples);

private:
    PidValueArray samples_;
    ObdiiPidValue peak_;
};

// The last two engine-speed and road-speed values of a steady cruise.
class DynoFinalDriveEstimate {
public:
    void Reset();
    // "SAE.RPM" and "SAE.VSS" values (any letter case) go into their pairs, the newest
    // second; other values are ignored.
    void Add(const ObdiiPidValue& value);
    // When both pairs are full, the two speeds equal and at least 15 mph and the two engine
    // speeds within 5 % of their mean: the ratio tire diameter × mean rpm / (mph × 336).
    bool Estimate(double tireDiameter, double* ratio) const;
    uint32_t EngineSpeedCount() const { return rpm_.Count(); }
    uint32_t RoadSpeedCount() const { return speed_.Count(); }

private:
    PidValueArray rpm_;
    PidValueArray speed_;
};

// The calculator's value for an axis: NaN and negatives as 0, past the unsigned 32-bit range
// as its top, then truncated.
uint32_t DynoAxisValue(double value);

struct DynoAxisRanges {
    double rpmMinimum = 0;       // rounded down to 500
    double rpmMaximum = 0;       // rounded up to 500, at least 4000
    double verticalMaximum = 0;  // the larger of the power and torque tops (50s, at least 200)
};

DynoAxisRanges DynoGraphRanges(double minRpm, double maxRpm, double maxPower, double maxTorque);
// From the calculator's current range and maxima, in its current units.
DynoAxisRanges DynoGraphRanges(const DynoCalculator& calculator);

#endif
