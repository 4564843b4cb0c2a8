/*
 * Draws a chart layer by layer into an off-screen surface and then copies the result to the window
 * in a single paint. Render drives the sequence: Begin opens a scaled canvas on the buffer, the
 * plot areas, overlays, legends, pictures and texts go onto it in that order, and End paints the
 * buffer to the window. Later layers cover earlier ones. Automatic legends are refilled from the
 * series groups during each drawn frame, before the legends are painted.
 */
#include "graphics/chart/chart.h"

#include "graphics/chart/chart_box.h"
#include "graphics/path_helpers.h"

cairo_t* ChartBackBuffer::Begin(cairo_t* window, int width, int height) {
    cairo_get_matrix(window, &windowMatrix_);
    EnsureSurface(window, width, height);
    if (!surface_) return nullptr;
    cairo_t* canvas = cairo_create(surface_);
    // One canvas unit is one percent of each dimension. At 800 x 400 pixels a unit is 8 pixels
    // wide and 4 high, so shapes stretch with the window.
    cairo_scale(canvas, width * 0.01, height * 0.01);
    return canvas;
}

void ChartBackBuffer::End(cairo_t* window) {
    if (!surface_) return;
    cairo_save(window);
    // The entry matrix rather than the identity keeps a device origin the caller set.
    cairo_set_matrix(window, &windowMatrix_);
    // Cairo ties a source to the user space in force when it is set, so the matrix has to be in
    // place before this call.
    cairo_set_source_surface(window, surface_, 0, 0);
    cairo_paint(window);
    cairo_restore(window);
}

void ChartBackBuffer::EnsureSurface(cairo_t* window, int width, int height) {
    // A reused surface still holds the previous frame; Render covers it with the background before
    // drawing.
    if (surface_ && width_ == width && height_ == height) return;
    Release();
    cairo_surface_t* surface =
        cairo_surface_create_similar(cairo_get_target(window), CAIRO_CONTENT_COLOR, width, height);
    // Cairo reports failure through an error surface rather than null, and that object must be
    // destroyed too. surface_ then stays null, which Begin and End test.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    surface_ = surface;
    width_ = width;
    height_ = height;
}

void ChartBackBuffer::Release() {
    if (surface_) cairo_surface_destroy(surface_);
    // Clearing the pointer lets Release run twice, as it does when a Chart is destroyed: once from
    // ~Chart and once from the buffer's own destructor.
    surface_ = nullptr;
    width_ = 0;
    height_ = 0;
}

void ChartPlotAreaBase::DrawAxes(cairo_t* cr, int width, int height) {
    for (uint32_t i = 0; i < axes_.Count(); ++i) {
        // Drops any path the previous item left behind, which would otherwise be painted along
        // with this one.
        cairo_new_path(cr);
        axes_.Get(i)->Draw(cr, width, height);
    }
}

void ChartPlotAreaBase::DrawAxesOverlay(cairo_t* cr, int width, int height) {
    for (uint32_t i = 0; i < axes_.Count(); ++i) {
        cairo_new_path(cr);
        axes_.Get(i)->DrawOverlay(cr, width, height);
    }
}

void ChartPlotAreaBase::DrawSeriesGroups(cairo_t* cr, int width, int height) {
    for (uint32_t i = 0; i < groups_.Count(); ++i) {
        cairo_new_path(cr);
        groups_.Get(i)->Draw(cr, width, height);
    }
}

ChartAxisBase* ChartPlotAreaBase::FindAxis(const BaseString& name) const {
    for (uint32_t i = 0; i < axes_.Count(); ++i) {
        if (axes_.Get(i)->GetName().CompareNoCase(name.c_str()) == 0) return axes_.Get(i);
    }
    return nullptr;
}

void ChartPlotAreaBase::BuildLegendEntries() {
    for (uint32_t i = 0; i < groups_.Count(); ++i) groups_.Get(i)->BuildLegendEntries();
}

ChartPlotArea::ChartPlotArea(Chart* chart) : ChartPlotAreaBase(chart) {
    fillStyle_.SetKind(kFillSolid);
    fillStyle_.SetColor(RgbaColor(255, 255, 255, 255));
    borderStyle_.SetWidth(0.2);
    borderStyle_.SetStyle(kLineNone);
}

void ChartPlotArea::Clip(cairo_t* cr) {
    // cairo_clip can only shrink the current clip, so the old one is removed first, including a
    // clip set by the caller.
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x_, y_, width_, height_);
    SnapPathToDevicePixels(cr);
    cairo_clip(cr);
}

void ChartPlotArea::Draw(cairo_t* cr, int width, int height) {
    DrawChartBox(cr, {x_, y_, width_, height_}, shadow_, shadowOffset_, shadowColor_, fillStyle_,
                 borderStyle_);
    // The axes come first so that the series lie over the grid lines.
    DrawAxes(cr, width, height);
    DrawSeriesGroups(cr, width, height);
}

Chart::~Chart() {
    ClearPlotAreas();
    ClearLegends();
    ClearPictures();
    ClearTextItems();
    backBuffer_.Release();
}

ChartLegend* Chart::FindLegend(const BaseString& name) const {
    for (uint32_t i = 0; i < legends_.Count(); ++i) {
        if (legends_.Get(i)->GetName().CompareNoCase(name.c_str()) == 0) return legends_.Get(i);
    }
    return nullptr;
}

void Chart::RebuildLegendEntries() {
    // All automatic legends are emptied before any plot area adds entries; clearing between areas
    // would lose what an earlier area had added. Other legends are not cleared here.
    for (uint32_t i = 0; i < legends_.Count(); ++i) {
        if (legends_.Get(i)->IsAutomatic()) legends_.Get(i)->ClearEntries();
    }
    for (uint32_t i = 0; i < plotAreas_.Count(); ++i) plotAreas_.Get(i)->BuildLegendEntries();
}

void Chart::Render(cairo_t* window, int width, int height) {
    // A minimised window: a zero scale would leave the canvas context in an error state.
    if (width <= 0 || height <= 0) return;
    cairo_save(window);
    cairo_t* canvas = backBuffer_.Begin(window, width, height);
    // Without a canvas the frame is skipped, but control still reaches cairo_restore, which
    // balances the save above.
    if (canvas) {
        cairo_set_source_rgb(canvas, background_.red / 255.0, background_.green / 255.0,
                             background_.blue / 255.0);
        cairo_paint(canvas);
        for (uint32_t i = 0; i < plotAreas_.Count(); ++i) {
            plotAreas_.Get(i)->Draw(canvas, width, height);
        }
        // Overlays get a loop of their own, so no plot area drawn later can cover them.
        for (uint32_t i = 0; i < plotAreas_.Count(); ++i) {
            plotAreas_.Get(i)->DrawOverlay(canvas, width, height);
        }
        RebuildLegendEntries();
        for (uint32_t i = 0; i < legends_.Count(); ++i) {
            legends_.Get(i)->DrawEntries(canvas, width, height);
        }
        for (uint32_t i = 0; i < pictures_.Count(); ++i)
            pictures_.Get(i)->Draw(canvas, width, height);
        for (uint32_t i = 0; i < texts_.Count(); ++i) texts_.Get(i)->Draw(canvas, width, height);
        // Ends only the context; the buffer holds its own reference to the surface, which End
        // still needs.
        cairo_destroy(canvas);
        backBuffer_.End(window);
    }
    cairo_restore(window);
}
