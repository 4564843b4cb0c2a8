// Chart: plot areas, legends, pictures and free texts laid out on a canvas of 0..100 by 0..100
// that is stretched to the target's pixel size, drawn through an off-screen buffer.
#ifndef ORV_GRAPHICS_CHART_CHART_H
#define ORV_GRAPHICS_CHART_CHART_H

#include <cairo.h>

#include <cstdint>

#include "base/base_string.h"
#include "graphics/chart/chart_axis.h"
#include "graphics/chart/chart_legend.h"
#include "graphics/chart/chart_owned_list.h"
#include "graphics/chart/chart_picture_item.h"
#include "graphics/chart/chart_series.h"
#include "graphics/chart/chart_text_item.h"
#include "graphics/fill_style.h"
#include "graphics/line_style.h"
#include "graphics/rgba_color.h"

class Chart;
class wxDC;

// The off-screen surface a chart draws on before it reaches the window in one paint.
class ChartBackBuffer {
public:
    ChartBackBuffer() = default;
    ChartBackBuffer(const ChartBackBuffer&) = delete;
    ChartBackBuffer& operator=(const ChartBackBuffer&) = delete;
    virtual ~ChartBackBuffer() { Release(); }

    // A new context on the buffer scaled to the canvas, which the caller destroys; null when
    // no surface can be made. Remembers the window context's matrix for End.
    cairo_t* Begin(cairo_t* window, int width, int height);
    // Paints the buffer at the origin under the matrix the window context had in Begin.
    void End(cairo_t* window);
    // Keeps a surface of that size, else replaces it by one similar to the window's target,
    // without alpha.
    void EnsureSurface(cairo_t* window, int width, int height);
    void Release();

    cairo_surface_t* GetSurface() const { return surface_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    cairo_matrix_t windowMatrix_{1, 0, 0, 1, 0, 0};
};

class ChartPlotAreaBase {
public:
    explicit ChartPlotAreaBase(Chart* chart) : chart_(chart) {}
    ChartPlotAreaBase(const ChartPlotAreaBase&) = delete;
    ChartPlotAreaBase& operator=(const ChartPlotAreaBase&) = delete;
    virtual ~ChartPlotAreaBase() = default;

    virtual void Clip(cairo_t* cr) = 0;
    virtual void Draw(cairo_t* cr, int width, int height) = 0;
    virtual void DrawOverlay(cairo_t* cr, int width, int height) = 0;
    virtual void DrawAxes(cairo_t* cr, int width, int height);
    virtual void DrawAxesOverlay(cairo_t* cr, int width, int height);
    virtual void DrawSeriesGroups(cairo_t* cr, int width, int height);

    Chart* GetChart() const { return chart_; }

    uint32_t GetAxisCount() const { return axes_.Count(); }
    ChartAxisBase* GetAxis(uint32_t index) const { return axes_.Get(index); }
    void AddAxis(ChartAxisBase* axis) { axes_.Add(axis); }
    void RemoveAxis(uint32_t index) { axes_.Remove(index); }
    void ClearAxes() { axes_.Clear(); }
    // The first axis of that name, ignoring case; null when none.
    ChartAxisBase* FindAxis(const BaseString& name) const;

    uint32_t GetSeriesGroupCount() const { return groups_.Count(); }
    ChartSeriesGroupBase* GetSeriesGroup(uint32_t index) const { return groups_.Get(index); }
    void AddSeriesGroup(ChartSeriesGroupBase* group) { groups_.Add(group); }
    void RemoveSeriesGroup(uint32_t index) { groups_.Remove(index); }
    void ClearSeriesGroups() { groups_.Clear(); }

    void BuildLegendEntries();

protected:
    Chart* chart_;  // not owned
    ChartOwnedList<ChartAxisBase> axes_;
    ChartOwnedList<ChartSeriesGroupBase> groups_;
};

// A framed rectangle of the canvas holding axes and series groups.
class ChartPlotArea : public ChartPlotAreaBase {
public:
    explicit ChartPlotArea(Chart* chart);

    // Resets the clip to the area's rectangle snapped to whole device pixels.
    void Clip(cairo_t* cr) override;
    // Shadow, fill and border, then the axes and the series groups.
    void Draw(cairo_t* cr, int width, int height) override;
    void DrawOverlay(cairo_t*, int, int) override {}

    double GetX() const { return x_; }
    double GetY() const { return y_; }
    double GetWidth() const { return width_; }
    double GetHeight() const { return height_; }
    void SetX(double x) { x_ = x; }
    void SetY(double y) { y_ = y; }
    void SetWidth(double width) { width_ = width; }
    void SetHeight(double height) { height_ = height; }
    LineStyle& GetBorderLineStyle() { return borderStyle_; }
    void SetBorderLineStyle(const LineStyle& style) { borderStyle_ = style; }
    void SetShadow(bool shadow) { shadow_ = shadow; }

private:
    double x_ = 10.0;
    double y_ = 10.0;
    double width_ = 80.0;
    double height_ = 80.0;
    FillStyle fillStyle_;
    LineStyle borderStyle_;
    bool shadow_ = false;
    double shadowOffset_ = 0.5;
    RgbaColor shadowColor_{0, 0, 0, 96};
};

class Chart {
public:
    Chart() = default;
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;
    virtual ~Chart();

    uint32_t GetPlotAreaCount() const { return plotAreas_.Count(); }
    ChartPlotAreaBase* GetPlotArea(uint32_t index) const { return plotAreas_.Get(index); }
    void AddPlotArea(ChartPlotAreaBase* area) { plotAreas_.Add(area); }
    void RemovePlotArea(uint32_t index) { plotAreas_.Remove(index); }
    void ClearPlotAreas() { plotAreas_.Clear(); }

    uint32_t GetLegendCount() const { return legends_.Count(); }
    ChartLegend* GetLegend(uint32_t index) const { return legends_.Get(index); }
    void AddLegend(ChartLegend* legend) { legends_.Add(legend); }
    void RemoveLegend(uint32_t index) { legends_.Remove(index); }
    void ClearLegends() { legends_.Clear(); }

    uint32_t GetPictureCount() const { return pictures_.Count(); }
    ChartPictureItem* GetPicture(uint32_t index) const { return pictures_.Get(index); }
    void AddPicture(ChartPictureItem* picture) { pictures_.Add(picture); }
    void RemovePicture(uint32_t index) { pictures_.Remove(index); }
    void ClearPictures() { pictures_.Clear(); }

    uint32_t GetTextItemCount() const { return texts_.Count(); }
    ChartTextItem* GetTextItem(uint32_t index) const { return texts_.Get(index); }
    void AddTextItem(ChartTextItem* item) { texts_.Add(item); }
    void RemoveTextItem(uint32_t index) { texts_.Remove(index); }
    void ClearTextItems() { texts_.Clear(); }

    // The first legend of that name, ignoring case; null when none.
    ChartLegend* FindLegend(const BaseString& name) const;
    void SetBackgroundColor(const RgbaColor& color) { background_ = color; }
    const RgbaColor& GetBackgroundColor() const { return background_; }

    // Draws the whole chart at the origin of the context, width x height pixels, between a
    // cairo_save and a cairo_restore. A width or height of 0 or less draws nothing.
    void Render(cairo_t* window, int width, int height);
    // The same on a device context's cairo context (graphics_wx).
    void Render(wxDC& dc, int width, int height);
    // Empties the automatic legends and lets every series group refill them.
    void RebuildLegendEntries();

    const ChartBackBuffer& GetBackBuffer() const { return backBuffer_; }

private:
    ChartOwnedList<ChartPlotAreaBase> plotAreas_;
    ChartOwnedList<ChartLegend> legends_;
    ChartOwnedList<ChartPictureItem> pictures_;
    ChartOwnedList<ChartTextItem> texts_;
    ChartBackBuffer backBuffer_;
    RgbaColor background_{226, 230, 238, 255};
};

#endif
