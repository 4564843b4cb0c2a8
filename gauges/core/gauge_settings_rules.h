// How the gauge settings dialog turns what the user types or picks into the gauge's fields and
// back into what its controls show, without a display: the number text of the double fields,
// the colour bands' clamps, the needles' percent limits, the arc start's offset, the
// justification codes, the multiplier, the value format that follows the gauge type, the text
// areas' highlights, and the gauge template files (.vgt).
#ifndef ORV_GAUGES_CORE_GAUGE_SETTINGS_RULES_H
#define ORV_GAUGES_CORE_GAUGE_SETTINGS_RULES_H

#include <cstdint>

#include <wx/string.h>

#include "gauges/core/gauge_info.h"

// The number at the start of a text field: leading white space skipped, then the longest part
// that reads as a decimal number (sign, digits, point, exponent); 0 when there is none. The
// rest of the text is ignored.
double GaugeLeadingNumber(const wxString& text);
// Whether typing the text changes the stored double: true, with the new value, only when its
// number differs from stored (so "1." after "1" changes nothing).
bool GaugeNumberEdit(const wxString& text, double stored, double& value);
// A double as its text field shows it ("%g").
wxString GaugeNumberText(double value);
// A double as a spin control shows it: truncated toward zero; not a number gives 0 and values
// beyond the int range are held at its ends.
int GaugeSpinValue(double value);
// A spin control's value stored in an unsigned field; a negative value gives 0.
uint32_t GaugeUnsignedValue(int value);

// A band's From value held at the gauge's minimum, its To value at the gauge's maximum.
double GaugeBandFromValue(double typed, double rangeMinimum);
double GaugeBandToValue(double typed, double rangeMaximum);
// A needle's length or width in percent, held to 0..100.
double GaugeNeedlePercent(int value);
// The arc start control shows arc_start + 90, so that 0..360 covers -90..270.
int GaugeArcStartShown(double arcStart);
double GaugeArcStartFromShown(int shown);

// The justification lists: "Left", "Right", "Center" stand for 0, 1, 4 and "Top", "Bottom",
// "Center" for 2, 3, 4; a stored code that is none of the first two shows "Center".
int32_t GaugeHorzJustificationCode(int item);
int GaugeHorzJustificationItem(int32_t code);
int32_t GaugeVertJustificationCode(int item);
int GaugeVertJustificationItem(int32_t code);

// The multiplier list's texts ("1" ... "10000"), read as base-10 integers.
uint32_t GaugeMultiplierFromText(const wxString& text);
wxString GaugeMultiplierText(uint32_t multiplier);

// Sets the gauge type. The value area's format follows a change to and from the digital
// gauge, which shows the value as text: "%s" when the type becomes digital, "%.0f" when it
// stops being digital; other changes keep the format.
void SetGaugeTypeAndValueFormat(GaugeInfo& gauge, uint32_t type);

// The settings dialog's frames around text areas: none at all, or only around one area.
void ClearGaugeHighlights(GaugeInfo& gauge);
void HighlightOnlyGaugeTextArea(GaugeInfo& gauge, int area);

// Gauge template files: a virtual_gauge_template root (any letter case when read) holding one
// gauge_info. Loading starts from the defaults, so a root without gauge_info gives them;
// false, with the gauge unchanged, for a file that cannot be read, is not XML or has another
// root. Saving writes a block stream through the safe writer; false when it failed, with any
// previous file kept.
bool LoadGaugeTemplateFile(const wxString& path, GaugeInfo& gauge);
bool SaveGaugeTemplateFile(const wxString& path, const GaugeInfo& gauge);

#endif
