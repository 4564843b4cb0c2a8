// The device-context entry of Chart::Render: on GTK 3 a wxDC's handle is its cairo context.
#include <wx/dc.h>

#include "graphics/chart/chart.h"

void Chart::Render(wxDC& dc, int width, int height) {
    auto* cr = static_cast<cairo_t*>(dc.GetHandle());
    if (!cr) return;
    Render(cr, width, height);
}
