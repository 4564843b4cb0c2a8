// The round dial (gauge_type 0) on a device context, in the DC's coordinates where the
// gauge's area is its rectangle: the static layer (background, face, bands, ticks and labels,
// title, multiplier and units) and the dynamic layer (value texts, needles, pivot). The
// geometry and texts come from gauges/core.
#ifndef ORV_GAUGES_DIAL_GAUGE_H
#define ORV_GAUGES_DIAL_GAUGE_H

class VirtualGauge;
class wxDC;

void DrawDialGaugeStatic(wxDC& dc, VirtualGauge& gauge);
void DrawDialGaugeDynamic(wxDC& dc, VirtualGauge& gauge);

#endif
