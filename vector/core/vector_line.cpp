/*
 * Draws a line as a closed polygon band rather than a stroked segment. BuildOutline cuts the
 * segment into dashes and AddOutlinePiece turns each into one closed piece whose half-widths come
 * from WidthAt. DrawSegment paints that path and SegmentPath returns a copy of it; Draw and
 * CreatePath make the same calls with the stored end points. Positions along the line are
 * percentages from 0 to 100, so dash and gap lengths are first divided by the segment's length.
 */
#include "vector/core/vector_line.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/numeric_helpers.h"
#include "base/xml/xml_settings_node.h"
#include "vector/core/vector_xml.h"

namespace {

double LineItem(const DoubleArray& list, uint32_t i) { return *list.ItemPtr(i); }

// The width stations of n widths (at least two): 0, then steps of 100 / (n - 1) added up, the
// last one exactly 100.
std::vector<double> LineStations(uint32_t widthCount) {
    // Treating a single width as two keeps n - 1 above zero. Three widths give the stations 0, 50
    // and 100.
    uint32_t n = std::max<uint32_t>(widthCount, 2);
    std::vector<double> stations(n, 0.0);
    double step = 100.0 / (n - 1);
    for (uint32_t j = 1; j + 1 < n; ++j) stations[j] = stations[j - 1] + step;
    // Set outright, since the added steps could round to just under 100 and leave the end of the
    // line beyond the last station.
    stations[n - 1] = 100.0;
    return stations;
}

double LineClampPercent(double pct) { return pct < 0 ? 0 : (pct > 100 ? 100 : pct); }

void LineScaleAll(DoubleArray& list, double factor) {
    for (uint32_t i = 0; i < list.Count(); ++i) *list.ItemPtr(i) *= factor;
}

}  // namespace

ZandelLine::ZandelLine() {
    // AddOutlinePiece adds nothing without a width, so a new line needs this entry to be visible.
    widths_.Add(0.5);
    GetPen().SetWidth(0.1);
    GetPen().SetColor(RgbaColor(255, 255, 255, 255));
    GetPen().SetStyle(kPenTransparent);
    GetBrush().SetColor(RgbaColor(0, 0, 0, 255));
}

wxString ZandelLine::GetTypeName() const { return wxGetTranslation("Line"); }

void ZandelLine::Draw(const ZandelRenderContext& context) { DrawSegment(context, start_, end_); }

cairo_path_t* ZandelLine::CreatePath(const ZandelRenderContext& context) {
    return SegmentPath(context, start_, end_);
}

void ZandelLine::DrawSegment(const ZandelRenderContext& context, const ZandelPoint& from,
                             const ZandelPoint& to) {
    cairo_new_path(context.cr);
    BuildOutline(context, from, to);
    // The brush and the pen work on the one outline built above, so Fill has to leave the path in
    // place for Stroke.
    GetBrush().Fill(context);
    GetPen().Stroke(context);
    DrawChildren(context, false);
    SetDirty(false);
}

cairo_path_t* ZandelLine::SegmentPath(const ZandelRenderContext& context, const ZandelPoint& from,
                                      const ZandelPoint& to) {
    cairo_new_path(context.cr);
    BuildOutline(context, from, to);
    // The caller owns the copy and frees it with cairo_path_destroy. Whatever path the context
    // held before is lost.
    return cairo_copy_path(context.cr);
}

void ZandelLine::BuildOutline(const ZandelRenderContext& context, const ZandelPoint& a,
                              const ZandelPoint& b) const {
    double length = PointDistance(a, b);
    // Written as a negated comparison so that a NaN length stops here too.
    if (!(length > 0) || !std::isfinite(length)) return;
    uint32_t k = std::min(dashes_.Count(), gaps_.Count());
    // A pattern whose round does not move forward would never reach the end of the line.
    double round = 0;
    for (uint32_t i = 0; i < k; ++i) round += LineItem(dashes_, i) + LineItem(gaps_, i);
    if (k == 0 || !(round / length * 100 > 0) || !std::isfinite(round)) {
        AddOutlinePiece(context, a, b, 0, 100);
        return;
    }
    double pos = 0;
    uint32_t i = 0;
    for (int pieces = 1; pos < 100; ++pieces) {
        // Counting starts at 1, so 9999 dashes are laid before the remainder becomes the last
        // piece. This bounds the walk when the pattern is tiny against the line.
        if (pieces == kMaxDashPieces) {
            AddOutlinePiece(context, a, b, pos, 100);
            return;
        }
        double end = pos + LineItem(dashes_, i) / length * 100;
        AddOutlinePiece(context, a, b, pos, end);
        pos = end + LineItem(gaps_, i) / length * 100;
        if (++i == k) i = 0;
    }
}

void ZandelLine::AddOutlinePiece(const ZandelRenderContext& context, const ZandelPoint& a,
                                 const ZandelPoint& b, double from, double to) const {
    from = LineClampPercent(from);
    to = LineClampPercent(to);
    if (widths_.IsEmpty() || !context.drawing) return;
    ZandelPoint p = PointAlongSegment(a, b, from);
    ZandelPoint q = PointAlongSegment(a, b, to);
    std::vector<double> stations = LineStations(widths_.Count());
    const uint32_t n = static_cast<uint32_t>(stations.size());
    // Finds the first station strictly beyond the start; the one before it opens the span. With
    // three widths and a piece from 20 to 70, j is 1, first is 0 and last becomes 2, so the piece
    // has vertices at 20, 50 and 70 percent.
    uint32_t j = 1;
    while (j < n && !(from < stations[j])) ++j;
    uint32_t first = j < n ? j - 1 : 0;
    if (j >= n) j = 1;
    uint32_t last = n - 1;
    for (uint32_t index = j; index < n; ++index) {
        if (to <= stations[index]) {
            last = index;
            break;
        }
    }
    // last is at least j and first is below j, so m is at least 2 and the division by m - 1 below
    // is defined.
    const uint32_t m = last - first + 1;
    auto vertex = [&](uint32_t v, bool otherSide) {
        double t;
        if (v == 0 || v == m - 1) {
            t = static_cast<double>(v) / (m - 1);
        } else {
            // Turns an inner station's percentage into a share of this piece: station 50 in a
            // piece from 20 to 70 gives 30 / 50 = 0.6.
            t = ((first + v) * 100.0 / (n - 1) - from) / (to - from);
        }
        // At t = 0 the point x would fall on p and the pair handed to OffsetSegmentEnd would have
        // no direction. The small step moves the starting edge in by a thousandth of the piece.
        if (t == 0 || std::isnan(t)) t = 0.001;
        ZandelPoint x{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        // The width is looked up by percentage of the whole line, not of the piece, so a taper
        // carries on across the gaps.
        double half = WidthAt(from + t * (to - from)) / 2;
        return OffsetSegmentEnd(p, x, half, otherSide);
    };
    cairo_t* cr = context.cr;
    for (uint32_t v = 0; v < m; ++v) {
        ZandelPoint point = vertex(v, true);
        if (v == 0) {
            cairo_move_to(cr, point.x, point.y);
        } else {
            cairo_line_to(cr, point.x, point.y);
        }
    }
    // The other side is walked backwards so that the polygon runs round the band instead of
    // crossing it.
    for (uint32_t v = m; v-- > 0;) {
        ZandelPoint point = vertex(v, false);
        cairo_line_to(cr, point.x, point.y);
    }
    cairo_close_path(cr);
}

double ZandelLine::WidthAt(double pct) const {
    const uint32_t count = widths_.Count();
    if (count == 0) return 0;
    if (count == 1) return LineItem(widths_, 0);
    if (count == 2) {
        double w0 = LineItem(widths_, 0);
        return w0 + (LineItem(widths_, 1) - w0) * pct * 0.01;
    }
    // With widths 2, 4 and 8, percent 75 lies between stations 50 and 100 and gives 4 + 4 * 25 /
    // 50 = 6.
    std::vector<double> stations = LineStations(count);
    uint32_t lower = 0;
    uint32_t upper = count - 1;
    // At 100 the search is skipped and the outer pair stays, which works out to exactly the last
    // width.
    if (pct < stations[count - 1]) {
        for (uint32_t s = 0; s < count; ++s) {
            if (stations[s] <= pct) lower = s;
        }
        for (uint32_t s = 0; s < count; ++s) {
            if (stations[s] >= pct) {
                upper = s;
                break;
            }
        }
    }
    double wl = LineItem(widths_, lower);
    // A percentage that falls on a station gives the same index twice; returning here avoids
    // dividing by a zero span.
    if (upper == lower) return wl;
    double span = stations[upper] - stations[lower];
    return wl + (LineItem(widths_, upper) - wl) * (pct - stations[lower]) / span;
}

void ZandelLine::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    cairo_matrix_transform_point(&matrix, &start_.x, &start_.y);
    cairo_matrix_transform_point(&matrix, &end_.x, &end_.y);
    double dx = end_.x - start_.x;
    // With dx at zero the slope would be infinite and the angle exactly 90, which the fmod below
    // turns into 0, as if the line were level. The tiny dx keeps the angle just short of 90.
    if (DoublesAlmostEqual(dx, 0.0, 2)) dx = 1e-8;
    double angle = std::atan((end_.y - start_.y) / dx) * 57.29577951308232;
    // e runs from 0 for a level line to nearly 1 for an upright one, measured on the points
    // already mapped. At 45 degrees it is 0.5, so scales of 2 in x and 1 in y give a factor of
    // 1.5.
    double e = std::fabs(std::fmod(angle, 90.0)) * 0.011111111111111112;
    double factor = scaleY * (1 - e) + scaleX * e;
    LineScaleAll(widths_, factor);
    LineScaleAll(dashes_, factor);
    LineScaleAll(gaps_, factor);
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelLine::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    WritePointXml(properties, "start_point", start_);
    WritePointXml(properties, "end_point", end_);
    WriteDoubleListXml(properties, "width", widths_);
    WriteDoubleListXml(properties, "dash_list", dashes_);
    WriteDoubleListXml(properties, "gap_list", gaps_);
    GetPen().SaveXml(properties, "line_pen");
    GetBrush().SaveXml(properties, "line_brush");
}

void ZandelLine::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // The element names must match those in SaveProperties. The three lists are replaced whole,
    // not merged with what the line held.
    start_ = ReadPointXml(node, properties, "start_point");
    end_ = ReadPointXml(node, properties, "end_point");
    widths_ = ReadDoubleListXml(node, properties, "width");
    dashes_ = ReadDoubleListXml(node, properties, "dash_list");
    gaps_ = ReadDoubleListXml(node, properties, "gap_list");
    GetPen().LoadXml(node, properties, "line_pen");
    GetBrush().LoadXml(node, properties, "line_brush");
}

void ZandelLine::SetStartPoint(const ZandelPoint& point) {
    if (ZandelStorePoint(start_, point)) SetDirty(true);
}

void ZandelLine::SetEndPoint(const ZandelPoint& point) {
    if (ZandelStorePoint(end_, point)) SetDirty(true);
}

void ZandelLine::SetWidths(const DoubleArray& widths) {
    // Unlike the point setters, the list setters do not compare, so setting equal values still
    // marks the line dirty.
    widths_ = widths;
    SetDirty(true);
}

void ZandelLine::SetDashList(const DoubleArray& dashes) {
    dashes_ = dashes;
    SetDirty(true);
}

void ZandelLine::SetGapList(const DoubleArray& gaps) {
    gaps_ = gaps;
    SetDirty(true);
}
