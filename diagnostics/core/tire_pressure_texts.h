// What the tire management tab shows, as plain functions: the ten data ids it asks the worker
// for, the table of the last good value per id that the scan results update, the texts of the
// grid and the four tire boxes, and the colour of each road tire, which ranks its pressure
// against the fullest one. Texts are translated through the current catalog.
#ifndef ORV_DIAGNOSTICS_CORE_TIRE_PRESSURE_TEXTS_H
#define ORV_DIAGNOSTICS_CORE_TIRE_PRESSURE_TEXTS_H

#include <cstdint>
#include <functional>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "app/core/obdii_events.h"
#include "base/arrays.h"
#include "engine/core/obdii_pid_value.h"
#include "graphics/rgba_color.h"

// The tires, in the order of the grid's rows.
enum TirePosition : uint32_t {
    kTireRightFront = 0,
    kTireLeftFront = 1,
    kTireLeftRear = 2,
    kTireRightRear = 3,
    kTireSpare = 4,
    kTireCount = 5,
};
// The road tires are the first four.
constexpr uint32_t kRoadTireCount = 4;

// The pressure and the transmitter id of the tire.
const char* TirePressureDataId(TirePosition tire);
const char* TireTransmitterDataId(TirePosition tire);
// The English text of the tire's grid row (column 0); translate it to show it.
const char* TireLocationName(TirePosition tire);

// The ids of a read in the order they are asked: the five pressures left front, right front,
// left rear, right rear and spare, then the five transmitter ids in that order.
wxArrayString TireScanDataIds();

// The last good value of each data id. A result removes the id's old value and, when the id
// was read, stores the new one; a data id occurs at most once.
class TireValueTable {
public:
    // Merges one scan result, item by item in order: ids, success flags (non-zero: read) and
    // values are paired by position; items past the end of the ids or the flags are ignored,
    // and a read item without a value counts as failed.
    void Merge(const wxArrayString& dataIds, const CharArray& successFlags,
               const PidValueArray& values);
    void Merge(const PidScanResultEvent& result);
    // Exact (case-sensitive) search; on a hit copies the stored value into value.
    bool Find(const wxString& dataId, ObdiiPidValue& value) const;
    uint32_t Count() const { return dataIds_.Count(); }

private:
    StringArray dataIds_;
    PidValueArray values_;
};

// Formats a value as it is shown (FormatPidValue in English units).
using TireValueFormatter = std::function<wxString(const ObdiiPidValue& value)>;
// FormatPidValue (value, English).
wxString FormatTireValue(const ObdiiPidValue& value);

// The texts of the grid (pressure column 1 and id column 4 of each row) and of the four tire
// boxes (indexed by TirePosition, the spare's left empty).
struct TireDisplayTexts {
    wxString GridPressure[kTireCount];
    wxString GridId[kTireCount];
    wxString LabelPressure[kRoadTireCount];
    wxString LabelId[kRoadTireCount];
};
// "%s psi" with the formatted pressure, or "N/A"; the formatted id or "N/A" in the grid, and
// "ID: %s" or "ID: <unknown>" in the boxes.
TireDisplayTexts BuildTireDisplayTexts(const TireValueTable& table,
                                       const TireValueFormatter& format = FormatTireValue);

// The colours of the four road tires, indexed by TirePosition.
struct TireColors {
    RgbaColor Color[kRoadTireCount];
};
// Grey (192, 192, 192) for all four when any road-tire pressure is missing. Otherwise, with
// the highest English pressure m and h = m / 2: a tire at p >= h blends from yellow (at h)
// to green (at m), one below h from red (at 0) to yellow. A highest pressure of 0 or below
// makes all four red.
TireColors ComputeTireColors(const TireValueTable& table);
extern const RgbaColor kTireGrey;

#endif
