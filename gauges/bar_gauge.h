// The bar gauge (gauge_type 2) on a device context: the static layer is the background, the
// bar's body with ticks on both long sides and labels on one or both, and the title, multiplier
// and units; the dynamic layer the value texts, the value bar from the start value to the
// current value, and the needles' markers across the bar. The geometry comes from gauges/core.
#ifndef ORV_GAUGES_BAR_GAUGE_H
#define ORV_GAUGES_BAR_GAUGE_H

class VirtualGauge;
class wxDC;

void DrawBarGaugeStatic(wxDC& dc, VirtualGauge& gauge);
void DrawBarGaugeDynamic(wxDC& dc, VirtualGauge& gauge);

#endif
