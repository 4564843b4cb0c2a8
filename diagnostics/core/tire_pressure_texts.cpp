/*
 * Holds the latest tire readings by data id and turns them into display texts and colours.
 * TireScanDataIds lists what to request, Merge folds the answer into the table, and the text and
 * colour builders look values up by id, so they do not depend on the order of a read. An id absent
 * from the table means no data: it shows as "N/A" in the grid, and one missing road tire pressure
 * turns all the colours grey.
 */
#include "diagnostics/core/tire_pressure_texts.h"

#include <algorithm>
#include <initializer_list>

#include <wx/intl.h>

#include "app/core/obdii_worker.h"

namespace {

// The two ids are lookup keys and must stay untranslated; Location is English text marked for the
// catalog.
struct TireIds {
    const char* Pressure;
    const char* Transmitter;
    const char* Location;
};
// Indexed by TirePosition: each id is bound to its row here, not by its place in a read.
const TireIds kTires[kTireCount] = {
    {"TIRE_PRES_RF", "TIRE_TRANSID_RF", wxTRANSLATE("Right Front")},
    {"TIRE_PRES_LF", "TIRE_TRANSID_LF", wxTRANSLATE("Left Front")},
    {"TIRE_PRES_LR", "TIRE_TRANSID_LR", wxTRANSLATE("Left Rear")},
    {"TIRE_PRES_RR", "TIRE_TRANSID_RR", wxTRANSLATE("Right Rear")},
    {"TIRE_PRES_SPR", "TIRE_TRANSID_SPR", wxTRANSLATE("Spare")},
};

// The order of a read.
const TirePosition kScanOrder[kTireCount] = {kTireLeftFront, kTireRightFront, kTireLeftRear,
                                             kTireRightRear, kTireSpare};

const RgbaColor kRed(255, 0, 0, 255);
const RgbaColor kYellow(255, 255, 0, 255);
const RgbaColor kGreen(0, 255, 0, 255);

}  // namespace

const RgbaColor kTireGrey(192, 192, 192, 255);

const char* TirePressureDataId(TirePosition tire) {
    return tire < kTireCount ? kTires[tire].Pressure : "";
}

const char* TireTransmitterDataId(TirePosition tire) {
    return tire < kTireCount ? kTires[tire].Transmitter : "";
}

const char* TireLocationName(TirePosition tire) {
    return tire < kTireCount ? kTires[tire].Location : "";
}

// Lists all the pressures first and then all the transmitter ids, ten entries in total.
wxArrayString TireScanDataIds() {
    wxArrayString ids;
    for (TirePosition tire : kScanOrder) ids.Add(TirePressureDataId(tire));
    for (TirePosition tire : kScanOrder) ids.Add(TireTransmitterDataId(tire));
    return ids;
}

// Position i in the three arrays belongs to the same id. Ids that are not part of this read keep
// their earlier values, so partial reads can be merged one after another.
void TireValueTable::Merge(const wxArrayString& dataIds, const CharArray& successFlags,
                           const PidValueArray& values) {
    const uint32_t count =
        std::min<uint32_t>(static_cast<uint32_t>(dataIds.GetCount()), successFlags.Count());
    for (uint32_t i = 0; i < count; ++i) {
        const BaseString id(dataIds[i].utf8_str().data());
        uint32_t index = 0;
        // The old entry goes before the success flag is looked at, so a failed read clears the
        // value instead of leaving a stale one. It also keeps ids unique: if one read names an id
        // twice, the last occurrence decides.
        if (dataIds_.Find(id, &index, true)) {
            dataIds_.RemoveAt(index);
            values_.RemoveAt(index, 1);
        }
        if (*successFlags.ItemPtr(i) != 0 && i < values.Count()) {
            // Both arrays grow and shrink together, because Find uses the index of an id to fetch
            // its value.
            dataIds_.Add(id);
            values_.Add(values.Item(i), 1);
        }
    }
}

void TireValueTable::Merge(const PidScanResultEvent& result) {
    Merge(result.GetDataIds(), result.GetSuccessFlags(), result.GetValues());
}

bool TireValueTable::Find(const wxString& dataId, ObdiiPidValue& value) const {
    uint32_t index = 0;
    // On a miss value is left untouched, so callers must check the result before using it.
    if (!dataIds_.Find(BaseString(dataId.utf8_str().data()), &index, true)) return false;
    value = values_.Item(index);
    return true;
}

wxString FormatTireValue(const ObdiiPidValue& value) { return FormatPidValue(value, true); }

// The formatter runs just for values that were found. Positions from kRoadTireCount on, such as
// the spare, get grid texts but no label texts.
TireDisplayTexts BuildTireDisplayTexts(const TireValueTable& table,
                                       const TireValueFormatter& format) {
    TireDisplayTexts texts;
    for (uint32_t i = 0; i < kTireCount; ++i) {
        const auto tire = static_cast<TirePosition>(i);
        ObdiiPidValue value;
        wxString pressure = _("N/A");
        if (table.Find(TirePressureDataId(tire), value)) {
            pressure = wxString::Format(_("%s psi"), format(value));
        }
        wxString id;
        const bool haveId = table.Find(TireTransmitterDataId(tire), value);
        if (haveId) id = format(value);
        texts.GridPressure[i] = pressure;
        texts.GridId[i] = haveId ? id : _("N/A");
        if (i < kRoadTireCount) {
            texts.LabelPressure[i] = pressure;
            texts.LabelId[i] = haveId ? wxString::Format(_("ID: %s"), id) : _("ID: <unknown>");
        }
    }
    return texts;
}

// Ranks the road tires against the highest pressure among them, not against a fixed target, so
// equally low tires all look good.
TireColors ComputeTireColors(const TireValueTable& table) {
    TireColors colors;
    double pressure[kRoadTireCount] = {};
    for (uint32_t i = 0; i < kRoadTireCount; ++i) {
        ObdiiPidValue value;
        if (!table.Find(TirePressureDataId(static_cast<TirePosition>(i)), value)) {
            for (RgbaColor& color : colors.Color) color = kTireGrey;
            return colors;
        }
        pressure[i] = GetPidValueNumber(value, true);
    }
    // The highest pressure, starting from the left front tire.
    double highest = pressure[kTireLeftFront];
    for (TirePosition tire : {kTireRightFront, kTireLeftRear, kTireRightRear}) {
        if (pressure[tire] > highest) highest = pressure[tire];
    }
    // Half of nothing leaves no range to rank in: every tire is as empty as the fullest.
    if (!(highest > 0)) {
        // The negated comparison also catches a NaN, which a plain "highest <= 0" would let
        // through.
        for (RgbaColor& color : colors.Color) color = kRed;
        return colors;
    }
    const double half = highest * 0.5;
    for (uint32_t i = 0; i < kRoadTireCount; ++i) {
        const double p = pressure[i];
        // With a highest pressure of 36, half is 18: 27 gives (27 - 18) / 18 = 0.5 between yellow
        // and green, and 9 gives 9 / 18 = 0.5 between red and yellow. The early return above
        // ensures highest is positive, so neither divisor is zero.
        colors.Color[i] = p >= half
                              ? RgbaColor::Blend((p - half) / (highest - half), kYellow, kGreen)
                              : RgbaColor::Blend(p / half, kRed, kYellow);
    }
    return colors;
}
