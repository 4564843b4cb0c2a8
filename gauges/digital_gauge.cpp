/*
 * Draws a gauge made of text alone: the static pass paints the background before it checks the
 * area's size, and the dynamic pass only adds value texts, erasing nothing itself.
 */
#include "gauges/digital_gauge.h"

#include <wx/dc.h>

#include "gauges/core/gauge_rules.h"
#include "gauges/gauge_drawing.h"
#include "gauges/virtual_gauge.h"

void DrawDigitalGaugeStatic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    DrawGaugeBackground(dc, info, GaugePrintColours(gauge).background);
    if (!GaugeAreaHasSize(info)) return;
    DrawGaugeStaticTexts(dc, gauge, ReadGaugeTextValues(info.parameter));
}

void DrawDigitalGaugeDynamic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    if (!GaugeAreaHasSize(info)) return;
    DrawGaugeValueTexts(dc, gauge, ReadGaugeTextValues(info.parameter));
}
