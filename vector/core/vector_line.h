// ZandelLine: a filled band from a start point to an end point whose width may change along it
// and which may be broken into dashes. It is also the template a tick-mark kind stamps between
// two points of its own.
#ifndef ORV_VECTOR_CORE_VECTOR_LINE_H
#define ORV_VECTOR_CORE_VECTOR_LINE_H

#include <cairo.h>

#include "base/arrays.h"
#include "vector/core/vector_object.h"

class ZandelLine : public ZandelObject {
public:
    // The most pieces one dash walk makes; what is left of the line after them is one piece.
    static constexpr int kMaxDashPieces = 10000;

    // From (10, 10) to (90, 90), 0.5 wide, solid, black without an outline.
    ZandelLine();
    ZandelLine(const ZandelLine& other) = default;

    uint32_t GetTypeId() const override { return kZandelLine; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelLine(*this); }
    // DrawSegment from the start point to the end point.
    void Draw(const ZandelRenderContext& context) override;
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    // Maps both points; the widths, dashes and gaps are scaled by a mix of the two factors
    // weighted by the line's direction (scale y for a level line, scale x for an upright one).
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    // The band between the two points filled with the brush and stroked with the pen, then the
    // visible children; the line is clean afterwards.
    void DrawSegment(const ZandelRenderContext& context, const ZandelPoint& from,
                     const ZandelPoint& to) override;
    cairo_path_t* SegmentPath(const ZandelRenderContext& context, const ZandelPoint& from,
                              const ZandelPoint& to) override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    // Appends the band from a to b to the context's path: one closed piece per dash (with as
    // many dash and gap lengths as the shorter list holds, in canvas units along the line), or
    // one piece for the whole line without them. A line of length 0 adds nothing; a dash
    // pattern that does not advance gives one piece.
    void BuildOutline(const ZandelRenderContext& context, const ZandelPoint& a,
                      const ZandelPoint& b) const;
    // One closed piece from percent `from` to percent `to` of the way from a to b (each clamped
    // to 0..100), with a vertex on each side at every width station it spans. Adds nothing
    // without widths or while the context is not drawing.
    void AddOutlinePiece(const ZandelRenderContext& context, const ZandelPoint& a,
                         const ZandelPoint& b, double from, double to) const;
    // The width at percent pct of the line: the widths are stations spread evenly from 0 to 100
    // (a single width holds along the whole line), linear between them; 0 without widths.
    double WidthAt(double pct) const;

    ZandelPoint GetStartPoint() const { return start_; }
    void SetStartPoint(const ZandelPoint& point);
    ZandelPoint GetEndPoint() const { return end_; }
    void SetEndPoint(const ZandelPoint& point);
    const DoubleArray& GetWidths() const { return widths_; }
    void SetWidths(const DoubleArray& widths);
    const DoubleArray& GetDashList() const { return dashes_; }
    void SetDashList(const DoubleArray& dashes);
    const DoubleArray& GetGapList() const { return gaps_; }
    void SetGapList(const DoubleArray& gaps);

private:
    ZandelPoint start_{10.0, 10.0};
    ZandelPoint end_{90.0, 90.0};
    DoubleArray widths_;
    DoubleArray dashes_;
    DoubleArray gaps_;
};

#endif
