/*
 * Turns the selection display and the cross-hair into pixel rectangles to repaint. Paths are
 * walked in canvas units, converted to client pixels through the scratch, gathered into a box per
 * segment or per path, then widened by a margin and clipped to the client area. Thin strips along
 * the lines keep the inside of a large object out of the repaint. The cache keeps the last list
 * and relies on its owner to report a changed selection.
 */
#include "designer/core/canvas_repaint.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels beyond a stroke's own box: the dashes are about a pixel wide and drawn smooth.
constexpr int kCanvasRepaintMargin = 3;

// Collects the box of client points and turns it into a rectangle held in the client area.
class CanvasRepaintBox {
public:
    void Add(double x, double y) {
        // A NaN or infinity would spoil the running minimum and maximum and could not be converted
        // to a pixel.
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        if (empty_) {
            x1_ = x2_ = x;
            y1_ = y2_ = y;
            empty_ = false;
            return;
        }
        x1_ = std::min(x1_, x);
        y1_ = std::min(y1_, y);
        x2_ = std::max(x2_, x);
        y2_ = std::max(y2_, y);
    }
    void AppendTo(std::vector<DesignerRect>* rects, int width, int height) const {
        if (empty_) return;
        // Clamping comes before the cast because converting a double outside the int range is
        // undefined.
        auto held = [](double v, int high) {
            return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(high)));
        };
        // Rounding goes outward before the margin is added: x from 10.2 to 20.7 gives left 10 - 3
        // = 7 and right 21 + 3 = 24, a width of 17.
        const int left = held(std::floor(x1_) - kCanvasRepaintMargin, width);
        const int top = held(std::floor(y1_) - kCanvasRepaintMargin, height);
        const int right = held(std::ceil(x2_) + kCanvasRepaintMargin, width);
        const int bottom = held(std::ceil(y2_) + kCanvasRepaintMargin, height);
        // A box wholly outside collapses here: in an area 100 wide, x from 110 to 120 clamps to
        // 100 on both sides and is dropped.
        if (right > left && bottom > top) rects->push_back({left, top, right - left, bottom - top});
    }

private:
    bool empty_ = true;
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

int CanvasRepaintSegments(const cairo_path_t* path) {
    int segments = 0;
    // The length counts the header and its points: 2 for a move or a line, 4 for a curve, 1 for a
    // close. Stepping by anything else would read a point as a header.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) ++segments;
    return segments;
}

// One rectangle per segment (a curve by its control points; a close by the line back to the
// figure's start).
void CanvasRepaintSegmentRects(const cairo_path_t* path, const CanvasScratch& scratch,
                               std::vector<DesignerRect>* rects) {
    // Both points are kept in client pixels, so a segment's first end need not be converted again.
    ZandelPoint current{0, 0};
    ZandelPoint start{0, 0};
    bool hasCurrent = false;
    auto toClient = [&scratch](const cairo_path_data_t& point) {
        return scratch.ToClient(point.point.x, point.point.y);
    };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* data = &path->data[i];
        CanvasRepaintBox box;
        switch (data->header.type) {
            case CAIRO_PATH_MOVE_TO:
                current = start = toClient(data[1]);
                hasCurrent = true;
                box.Add(current.x, current.y);
                break;
            case CAIRO_PATH_LINE_TO: {
                const ZandelPoint end = toClient(data[1]);
                if (hasCurrent) box.Add(current.x, current.y);
                box.Add(end.x, end.y);
                current = end;
                hasCurrent = true;
                break;
            }
            case CAIRO_PATH_CURVE_TO: {
                if (hasCurrent) box.Add(current.x, current.y);
                // A Bezier curve stays within the hull of its end and control points, so their box
                // covers it without flattening; it may be larger than the curve.
                for (int k = 1; k <= 3; ++k) {
                    const ZandelPoint p = toClient(data[k]);
                    box.Add(p.x, p.y);
                }
                current = toClient(data[3]);
                hasCurrent = true;
                break;
            }
            case CAIRO_PATH_CLOSE_PATH:
                if (hasCurrent) {
                    box.Add(current.x, current.y);
                    box.Add(start.x, start.y);
                }
                // Closing moves cairo's current point back to the figure's start, where a
                // following segment without its own move begins.
                current = start;
                break;
        }
        box.AppendTo(rects, scratch.Width(), scratch.Height());
    }
}

void CanvasRepaintWholeRect(const cairo_path_t* path, const CanvasScratch& scratch,
                            std::vector<DesignerRect>* rects) {
    double x1, y1, x2, y2;
    if (!scratch.PathExtents(path, &x1, &y1, &x2, &y2)) return;
    CanvasRepaintBox box;
    // Two opposite corners are enough because the window mapping scales and shifts but does not
    // rotate.
    const ZandelPoint a = scratch.ToClient(x1, y1);
    const ZandelPoint b = scratch.ToClient(x2, y2);
    box.Add(a.x, a.y);
    box.Add(b.x, b.y);
    box.AppendTo(rects, scratch.Width(), scratch.Height());
}

}  // namespace

std::vector<DesignerRect> SelectionRepaintRects(const CanvasSelection& selection,
                                                const CanvasScratch& scratch) {
    std::vector<DesignerRect> rects;
    if (!scratch.Usable()) return rects;
    const cairo_path_t* outline = selection.outline.get();
    if (outline != nullptr) {
        // Bounds the length of the list: 256 segments still get their own rectangles, 257 share
        // one.
        if (CanvasRepaintSegments(outline) > kCanvasRepaintMaxSegments) {
            CanvasRepaintWholeRect(outline, scratch, &rects);
        } else {
            CanvasRepaintSegmentRects(outline, scratch, &rects);
        }
    }
    const CanvasBounds& b = selection.bounds;
    if (b.IsShown()) {
        const ZandelPoint corners[4] = {scratch.ToClient(b.x, b.y),
                                        scratch.ToClient(b.x + b.width, b.y),
                                        scratch.ToClient(b.x + b.width, b.y + b.height),
                                        scratch.ToClient(b.x, b.y + b.height)};
        // The edges run round the box, and % 4 joins the last corner to the first. A box of 200 x
        // 100 pixels at whole coordinates, clear of the client's edges, gives two strips of 206 x
        // 6 and two of 6 x 106, leaving the middle alone.
        for (int i = 0; i < 4; ++i) {
            CanvasRepaintBox edge;
            edge.Add(corners[i].x, corners[i].y);
            edge.Add(corners[(i + 1) % 4].x, corners[(i + 1) % 4].y);
            edge.AppendTo(&rects, scratch.Width(), scratch.Height());
        }
    }
    // The rotation handle's line is long: covered segment by segment like an outline.
    for (int i = 0; i < kCanvasHandleCount; ++i) {
        const cairo_path_t* handle = selection.handles[i].get();
        if (handle == nullptr) continue;
        if (i == kCanvasRotationHandle) {
            CanvasRepaintSegmentRects(handle, scratch, &rects);
        } else {
            CanvasRepaintWholeRect(handle, scratch, &rects);
        }
    }
    return rects;
}

// The selection itself is not compared, so a change without Invalidate returns the old rectangles.
// The returned reference points into the cache, and its contents change at the next recomputation;
// a caller that needs the rectangles from before and after a change must copy the first list.
const std::vector<DesignerRect>& SelectionRepaintCache::Rects(const CanvasSelection& selection,
                                                              const CanvasScratch& scratch) {
    cairo_matrix_t mapping;
    cairo_get_matrix(scratch.cr(), &mapping);
    // The size alone is not enough, since a new aspect ratio can alter the matrix at the same
    // client size. Exact comparison of doubles will do: a tiny difference merely costs a
    // recomputation.
    const bool sameMapping = scratch.Width() == width_ && scratch.Height() == height_ &&
                             mapping.xx == mapping_.xx && mapping.yx == mapping_.yx &&
                             mapping.xy == mapping_.xy && mapping.yy == mapping_.yy &&
                             mapping.x0 == mapping_.x0 && mapping.y0 == mapping_.y0;
    if (!valid_ || !sameMapping) {
        rects_ = SelectionRepaintRects(selection, scratch);
        width_ = scratch.Width();
        height_ = scratch.Height();
        mapping_ = mapping;
        valid_ = true;
    }
    return rects_;
}

std::vector<DesignerRect> CrosshairRepaintRects(int x, int y, int width, int height) {
    std::vector<DesignerRect> rects;
    if (x == -1 || y == -1 || width < 1 || height < 1) return rects;
    // A pixel on either side of each line.
    if (x >= 0 && x < width) {
        // At x = 50 this gives columns 49 to 51; at x = 0 the left neighbour is cut off and the
        // width is 2. The two lines are tested separately, so a pointer outside in one direction
        // still yields the other line.
        const int left = std::max(0, x - 1);
        rects.push_back({left, 0, std::min(width, x + 2) - left, height});
    }
    if (y >= 0 && y < height) {
        const int top = std::max(0, y - 1);
        rects.push_back({0, top, width, std::min(height, y + 2) - top});
    }
    return rects;
}
