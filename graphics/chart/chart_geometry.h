// Points and sizes in the chart's user space (canvas units inside a chart).
#ifndef ORV_GRAPHICS_CHART_CHART_GEOMETRY_H
#define ORV_GRAPHICS_CHART_CHART_GEOMETRY_H

struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
};

struct ChartSize {
    double width = 0.0;
    double height = 0.0;
};

struct ChartRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

#endif
