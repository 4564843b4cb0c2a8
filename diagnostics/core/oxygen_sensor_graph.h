// The oxygen sensors tab's example picture: a stylised switching sensor signal between the
// rich and the lean level, the band between the two threshold voltages, and the levels and
// intervals the ten test ids stand for, each labelled with its id. It shows no vehicle data.
// Drawn on a logical canvas of 0..100 by 0..100 stretched to the pixel size; the panel and
// the tests render it into a cairo image surface.
#ifndef ORV_DIAGNOSTICS_CORE_OXYGEN_SENSOR_GRAPH_H
#define ORV_DIAGNOSTICS_CORE_OXYGEN_SENSOR_GRAPH_H

#include <cairo.h>

#include "graphics/cairo_image.h"

class OxygenSensorGraph {
public:
    // The whole picture over width x height pixels of the context; the context's state is
    // kept. Nothing for an empty size.
    static void DrawExample(cairo_t* cr, int width, int height);
    // The example signal, added to the current path.
    static void AddWaveformPath(cairo_t* cr);
    // A double-headed arrow at y 90 from x1 to x2.
    static void DrawIntervalArrow(cairo_t* cr, double x1, double x2);
    // A short line with a shadow.
    static void DrawLevelMarker(cairo_t* cr, double x1, double y1, double x2, double y2);

    // The picture in a new image of that size (order 4); an empty image for an empty size.
    static CairoImage Render(int width, int height);
};

#endif
