// The analog meter (gauge_type 3) on a device context, everything cut at the area's edge since
// its pivot may lie at or beyond it: the static layer is the background, the colour bands
// outside the arc, the arc (and the outer border), the ticks with their labels, and the title,
// multiplier and units; the dynamic layer the value texts, the needles and the pivot disc. The
// geometry comes from gauges/core.
#ifndef ORV_GAUGES_ANALOG_GAUGE_H
#define ORV_GAUGES_ANALOG_GAUGE_H

class VirtualGauge;
class wxDC;

void DrawAnalogMeterStatic(wxDC& dc, VirtualGauge& gauge);
void DrawAnalogMeterDynamic(wxDC& dc, VirtualGauge& gauge);

#endif
