// Drawing a vector dashboard on a wx device context.
#ifndef ORV_VECTOR_VECTOR_RENDER_H
#define ORV_VECTOR_VECTOR_RENDER_H

class wxDC;
class ZandelDashboard;
class ZandelObject;

// Renders the dashboard (its cached layers) at the context's size from the context's origin,
// through the cairo context the DC draws with; the DC's state is left as it was. Nothing for
// a DC without a cairo context.
void RenderOnWindowDc(ZandelDashboard& dashboard, wxDC& dc);
// The entry point of the same for a root handle: nothing for null or an object that is no
// root.
void ZandelRender(ZandelObject* root, wxDC& dc);

#endif
