// The digital gauge (gauge_type 1) on a device context: text only. The static layer is the
// background with the title, multiplier and units; the dynamic layer the value texts, the value
// area showing the current value's own text.
#ifndef ORV_GAUGES_DIGITAL_GAUGE_H
#define ORV_GAUGES_DIGITAL_GAUGE_H

class VirtualGauge;
class wxDC;

void DrawDigitalGaugeStatic(wxDC& dc, VirtualGauge& gauge);
void DrawDigitalGaugeDynamic(wxDC& dc, VirtualGauge& gauge);

#endif
