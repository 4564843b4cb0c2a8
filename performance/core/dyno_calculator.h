// The dyno computation: the vehicle-speed samples of one full-throttle pull become power and
// torque over engine speed. Between two samples the acceleration times the mass is the
// tractive force, force times speed the power; the engine speed comes from the road speed,
// the final drive ratio and the tire diameter, and the torque from power and engine speed.
// The points are smoothed, their maxima found, and the calculator serves them to a chart as
// the series "HP" and "TQ" over engine speed. GUI thread.
#ifndef ORV_PERFORMANCE_CORE_DYNO_CALCULATOR_H
#define ORV_PERFORMANCE_CORE_DYNO_CALCULATOR_H

#include <cstdint>

#include "app/core/obdii_events.h"
#include "graphics/chart/chart_series.h"

// One computed point of a pull, always in hp and lb·ft.
struct DynoPoint {
    uint32_t SampleTime = 0;   // ms; mean of the pair's stamps, truncated
    double Power = 0.0;        // hp
    double Torque = 0.0;       // lb·ft
    double EngineSpeed = 0.0;  // rpm
    double Speed = 0.0;        // mph; mean of the pair
    double MetricSpeed = 0.0;  // km/h
};

using DynoPointArray = OwnedCopyArray<DynoPoint>;

// mph × 336 × ratio / diameter (inches), in that order.
double EngineRpmFromSpeed(double mph, double finalDriveRatio, double tireDiameter);

class DynoCalculator : public ChartDataSource {
public:
    DynoCalculator() = default;
    ~DynoCalculator() override = default;

    // Replaces the points and maxima from the "SAE.VSS" samples (not changed), the final
    // drive ratio, the tire diameter in inches, the mass in pounds and the smooth factor in
    // seconds. Keeps both when fewer than two samples of rising speed and stamp remain, or
    // when the ratio, diameter or mass is not above 0.
    void CalculateDyno(const PidValueArray& samples, double finalDriveRatio, double tireDiameter,
                       double vehicleMass, double smoothFactor);

    // The power or torque of the point at the index (clamped) of the array, in kW or N·m
    // when the metric flag and convert are both set; 0 for an empty array.
    double GetPower(const DynoPointArray& points, int64_t index, bool convert) const;
    double GetTorque(const DynoPointArray& points, int64_t index, bool convert) const;

    // Recomputes the maxima and the engine-speed range from the points, in display units.
    void FindMaxima();
    // Runs FindMaxima when the flag changes.
    void SetMetric(bool metric);
    bool IsMetric() const { return metric_; }

    const DynoPointArray& GetPoints() const { return points_; }
    double GetMaxPower() const { return maxPower_; }
    double GetMaxPowerRpm() const { return maxPowerRpm_; }
    double GetMaxTorque() const { return maxTorque_; }
    double GetMaxTorqueRpm() const { return maxTorqueRpm_; }
    double GetMinRpm() const { return minRpm_; }
    double GetMaxRpm() const { return maxRpm_; }

    // A new DynoDataSet over the engine-speed range; the caller deletes it.
    ChartDataSet* CreateDataSet(double rangeStart, double rangeEnd, int flags) override;

    // The sample rate taken for the smoothing: 1000 / the mean interval of the stamps (whole
    // milliseconds), at least 3; 3 for fewer than two samples or a mean interval of 0.
    static uint32_t SampleRate(const PidValueArray& samples);

private:
    // Means power and torque over a window of 2 × (n / 2) + 1 points, the edge points
    // repeated where the window runs past an end.
    void SmoothDynoResults(uint32_t n);

    DynoPointArray points_;  // ascending engine speed
    double maxPower_ = 0.0;
    double maxPowerRpm_ = 0.0;
    double maxTorque_ = 0.0;
    double maxTorqueRpm_ = 0.0;
    double minRpm_ = 0.0;
    double maxRpm_ = 0.0;
    bool metric_ = false;
};

// One walk of a chart series over the points in an engine-speed range.
class DynoDataSet : public ChartDataSet {
public:
    DynoDataSet(const DynoCalculator* calculator, double rangeStart, double rangeEnd, int flags)
        : ChartDataSet(rangeStart, rangeEnd, flags), calculator_(calculator) {}

    // The first point at or above the range start; the range end is not looked at.
    bool First(double* x) override;
    // The next point, until the last one or the first above the range end.
    bool Next(double* x) override;
    // "HP" gives the current point's power, "TQ" its torque, in display units; any other
    // series nothing. x is not read.
    bool GetValue(double* y, double x, const ChartSeriesBase& series, int flags) override;
    bool QueryValue(double* value, double x, const ChartSeriesBase& series) override;

private:
    const DynoCalculator* calculator_;  // not owned
    int64_t index_ = -1;
};

#endif
