// The line graph on a device context: the static layer (backgrounds, plot area, grid lines,
// Y axes, titles and units) and the dynamic layer (X axis, lines with their markers, values
// and the current-frame line), in item coordinates.
#ifndef ORV_GAUGES_GRAPH_RENDERER_H
#define ORV_GAUGES_GRAPH_RENDERER_H

class VirtualGraph;
class wxDC;

void DrawLineGraphStatic(wxDC& dc, VirtualGraph& graph);
void DrawLineGraphDynamic(wxDC& dc, VirtualGraph& graph);

#endif
