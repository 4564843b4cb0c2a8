#include "vector/vector_render.h"

#include <cairo.h>
#include <wx/dc.h>

#include "vector/core/vector_dashboard.h"

void RenderOnWindowDc(ZandelDashboard& dashboard, wxDC& dc) {
    // On GTK 3 the handle of a DC is the cairo context it draws with.
    auto* cr = static_cast<cairo_t*>(dc.GetHandle());
    if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    wxSize size = dc.GetSize();
    cairo_save(cr);
    dashboard.Render(cr, size.GetWidth(), size.GetHeight());
    cairo_restore(cr);
}

void ZandelRender(ZandelObject* root, wxDC& dc) {
    if (root == nullptr || root->GetTypeId() != kZandelDashboard) return;
    auto* dashboard = dynamic_cast<ZandelDashboard*>(root);
    if (dashboard != nullptr) RenderOnWindowDc(*dashboard, dc);
}
