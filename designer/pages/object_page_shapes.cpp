// The pages of the kinds that draw a shape or an image: the base page, one category of the
// kind's geometry and, for every kind but the picture, the pen and brush pages.
#include <wx/intl.h>

#include "designer/pages/object_pages.h"
#include "designer/pages/page_rows.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_picture.h"
#include "vector/core/vector_shapes.h"

namespace {

// Centre and radii, as the ellipse, the arc and the wedge show them under their prefix.
void PageShapesBuildEllipse(wxPropertyGrid* grid, ZandelEllipticFigure& figure,
                            const wxString& prefix) {
    // The prefix makes the rows the kind's own: "Arc" gives "Arc_CenterPoint" and "Wedge" gives
    // "Wedge_CenterPoint". The labels stay the same for all three kinds. The category must already
    // be on the page, as this adds rows only.
    AppendPointRow(grid, wxTRANSLATE("Center Point"), prefix + "_CenterPoint", figure.GetCenter());
    AppendDoubleRow(grid, wxTRANSLATE("Horizontal Radius"), prefix + "_HorizontalRadius",
                    figure.GetHorzRadius());
    AppendDoubleRow(grid, wxTRANSLATE("Vertical Radius"), prefix + "_VerticalRadius",
                    figure.GetVertRadius());
}

// The counterpart of the rows above, which works only with the prefix they were built under. It
// takes the shared base of the three figures, so the setters are named once here and not for each
// kind.
void PageShapesApplyEllipse(wxPropertyGrid* grid, ZandelEllipticFigure& figure,
                            const wxString& prefix) {
    ApplyPagePoint(grid, prefix + "_CenterPoint", figure, &ZandelEllipticFigure::SetCenter);
    figure.SetHorzRadius(ReadPageDouble(grid, prefix + "_HorizontalRadius"));
    figure.SetVertRadius(ReadPageDouble(grid, prefix + "_VerticalRadius"));
}

// The swept figures' angle and sweep rows, labelled by the kind ("Arc Angle", "Wedge Sweep").
void PageShapesBuildSweep(wxPropertyGrid* grid, ZandelSweptFigure& figure, const wxString& prefix,
                          const char* angleLabel, const char* sweepLabel) {
    // The labels come in from the caller, where wxTRANSLATE can mark them as whole literals for
    // the message catalogue. Joining the kind's name and "Angle" here would leave no such literal
    // to collect.
    AppendDoubleRow(grid, angleLabel, prefix + "_Angle", figure.GetAngle());
    AppendDoubleRow(grid, sweepLabel, prefix + "_Sweep", figure.GetSweep());
}

// Needs the prefix but not the labels, since a row's label plays no part in the lookup.
void PageShapesApplySweep(wxPropertyGrid* grid, ZandelSweptFigure& figure, const wxString& prefix) {
    figure.SetAngle(ReadPageDouble(grid, prefix + "_Angle"));
    figure.SetSweep(ReadPageDouble(grid, prefix + "_Sweep"));
}

}  // namespace

// The widths, dashes and gaps are lists of doubles, so even the "Width" row holds a list and not a
// single number. The pen and brush pages close the page.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelLine& line) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(line));
    AppendPageCategory(grid, wxTRANSLATE("Line"));
    AppendPointRow(grid, wxTRANSLATE("Start Point"), "Line_StartPoint", line.GetStartPoint());
    AppendPointRow(grid, wxTRANSLATE("End Point"), "Line_EndPoint", line.GetEndPoint());
    AppendFloat64ListRow(grid, wxTRANSLATE("Width"), "Line_Width", line.GetWidths());
    AppendFloat64ListRow(grid, wxTRANSLATE("Dash Sizes"), "Line_DashList", line.GetDashList());
    AppendFloat64ListRow(grid, wxTRANSLATE("Gap Sizes"), "Line_GapList", line.GetGapList());
    BuildPenAndBrushPages(grid, line);
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelLine& line) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(line));
    ApplyPagePoint(grid, "Line_StartPoint", line, &ZandelLine::SetStartPoint);
    ApplyPagePoint(grid, "Line_EndPoint", line, &ZandelLine::SetEndPoint);
    // One array serves three reads in turn. Each setter runs only when its own read returned true,
    // so widths left in the array by the first read are not stored as dash sizes when the second
    // returns false.
    DoubleArray list;
    if (ReadPageFloat64List(grid, "Line_Width", list)) line.SetWidths(list);
    if (ReadPageFloat64List(grid, "Line_DashList", list)) line.SetDashList(list);
    if (ReadPageFloat64List(grid, "Line_GapList", list)) line.SetGapList(list);
    ApplyPenAndBrushPages(grid, line);
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelEllipse& ellipse) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(ellipse));
    AppendPageCategory(grid, wxTRANSLATE("Ellipse"));
    PageShapesBuildEllipse(grid, ellipse, "Ellipse");
    BuildPenAndBrushPages(grid, ellipse);
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelEllipse& ellipse) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(ellipse));
    // "Ellipse" must match the prefix given in the build. The ellipse has no swept angle, so this
    // one helper covers its geometry.
    PageShapesApplyEllipse(grid, ellipse, "Ellipse");
    ApplyPenAndBrushPages(grid, ellipse);
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelRectangle& rectangle) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(rectangle));
    AppendPageCategory(grid, wxTRANSLATE("Rectangle"));
    AppendPointRow(grid, wxTRANSLATE("Center Point"), "Rectangle_CenterPoint",
                   rectangle.GetCenter());
    // Width and height are separate in the rectangle but share one row, so they are packed into a
    // PGSize for the grid and unpacked again by the apply.
    AppendSizeRow(grid, wxTRANSLATE("Size"), "Rectangle_Size",
                  PGSize{rectangle.GetWidth(), rectangle.GetHeight()});
    BuildPenAndBrushPages(grid, rectangle);
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelRectangle& rectangle) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(rectangle));
    ApplyPagePoint(grid, "Rectangle_CenterPoint", rectangle, &ZandelRectangle::SetCenter);
    // Starts from the present width and height, so both members hold valid values before the read.
    // The rectangle is touched only if the read returns true, and then both sides are set
    // together.
    PGSize size{rectangle.GetWidth(), rectangle.GetHeight()};
    if (ReadPageSize(grid, "Rectangle_Size", size)) {
        rectangle.SetWidth(size.width);
        rectangle.SetHeight(size.height);
    }
    ApplyPenAndBrushPages(grid, rectangle);
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelRoundRectangle& rectangle) {
    // Builds the entire rectangle page, its pen and brush included, so the new category has to be
    // inserted into a finished page. The rectangle's rows keep their "Rectangle_" names here.
    BuildPropertyPage(grid, static_cast<ZandelRectangle&>(rectangle));
    // Between the rectangle's geometry and its pen, not after the brush.
    wxPGProperty* category =
        InsertPageCategory(grid, wxTRANSLATE("Rounded Rectangle"), wxTRANSLATE("Pen"));
    // The rows are made first and then put under the category just inserted. That category is no
    // longer the last one on the page, so the helpers that append at the end would not do.
    AppendPageRowIn(grid, category,
                    MakeDoubleRow(wxTRANSLATE("Radius"), "RoundRectangle_Radius",
                                  rectangle.GetRadius()));
    AppendPageRowIn(grid, category,
                    MakeBoolRow(wxTRANSLATE("Uniform Radius"), "RoundRectangle_UniformRadius",
                                rectangle.GetUniformRadius()));
}

// Pen and brush are applied by the rectangle's part, before the radius. The place of the inserted
// category does not matter here, because rows are found by name.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelRoundRectangle& rectangle) {
    ApplyPropertyPage(grid, static_cast<ZandelRectangle&>(rectangle));
    rectangle.SetRadius(ReadPageDouble(grid, "RoundRectangle_Radius"));
    rectangle.SetUniformRadius(ReadPageBool(grid, "RoundRectangle_UniformRadius"));
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelArc& arc) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(arc));
    AppendPageCategory(grid, wxTRANSLATE("Arc"));
    PageShapesBuildEllipse(grid, arc, "Arc");
    // The arc passes as an elliptic figure to the first helper and as a swept figure to this one.
    // Neither helper is overloaded, so no cast is needed, unlike for the base page.
    PageShapesBuildSweep(grid, arc, "Arc", wxTRANSLATE("Arc Angle"), wxTRANSLATE("Arc Sweep"));
    AppendDoubleRow(grid, wxTRANSLATE("Arc Width"), "Arc_Width", arc.GetWidth());
    BuildPenAndBrushPages(grid, arc);
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelArc& arc) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(arc));
    PageShapesApplyEllipse(grid, arc, "Arc");
    PageShapesApplySweep(grid, arc, "Arc");
    // The width belongs to the arc alone; the wedge, which shares the other geometry rows, has
    // none.
    arc.SetWidth(ReadPageDouble(grid, "Arc_Width"));
    ApplyPenAndBrushPages(grid, arc);
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelPolygon& polygon) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(polygon));
    AppendPageCategory(grid, wxTRANSLATE("Polygon"));
    AppendPointListRow(grid, wxTRANSLATE("Points"), "Polygon_Points", polygon.GetPoints());
    BuildPenAndBrushPages(grid, polygon);
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelPolygon& polygon) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(polygon));
    // The row holds a copy of its own: the polygon gets new points.
    wxArrayPGPoint points;
    // The points are replaced as a whole or not at all: when the read returns false, the polygon
    // keeps the points it has.
    if (ReadPagePointList(grid, "Polygon_Points", points)) polygon.SetPoints(points);
    ApplyPenAndBrushPages(grid, polygon);
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelCurve& curve) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(curve));
    AppendPageCategory(grid, wxTRANSLATE("Curve"));
    // The rows run from the start through the two control points to the end. All four hold plain
    // points, so the order and the labels are what guides the user.
    AppendPointRow(grid, wxTRANSLATE("Start Point"), "Curve_StartPoint", curve.GetStartPoint());
    AppendPointRow(grid, wxTRANSLATE("First Control Point"), "Curve_FirstControlPoint",
                   curve.GetFirstControlPoint());
    AppendPointRow(grid, wxTRANSLATE("Second Control Point"), "Curve_SecondControlPoint",
                   curve.GetSecondControlPoint());
    AppendPointRow(grid, wxTRANSLATE("End Point"), "Curve_EndPoint", curve.GetEndPoint());
    BuildPenAndBrushPages(grid, curve);
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelCurve& curve) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(curve));
    // Four setters of like shape are paired with four names. A wrong pair would compile and
    // quietly exchange two points of the curve.
    ApplyPagePoint(grid, "Curve_StartPoint", curve, &ZandelCurve::SetStartPoint);
    ApplyPagePoint(grid, "Curve_FirstControlPoint", curve, &ZandelCurve::SetFirstControlPoint);
    ApplyPagePoint(grid, "Curve_SecondControlPoint", curve, &ZandelCurve::SetSecondControlPoint);
    ApplyPagePoint(grid, "Curve_EndPoint", curve, &ZandelCurve::SetEndPoint);
    ApplyPenAndBrushPages(grid, curve);
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelWedge& wedge) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(wedge));
    AppendPageCategory(grid, wxTRANSLATE("Wedge"));
    PageShapesBuildEllipse(grid, wedge, "Wedge");
    // Same rows as the arc's under the "Wedge" prefix, but with labels that name the wedge.
    PageShapesBuildSweep(grid, wedge, "Wedge", wxTRANSLATE("Wedge Angle"),
                         wxTRANSLATE("Wedge Sweep"));
    BuildPenAndBrushPages(grid, wedge);
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelWedge& wedge) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(wedge));
    PageShapesApplyEllipse(grid, wedge, "Wedge");
    PageShapesApplySweep(grid, wedge, "Wedge");
    ApplyPenAndBrushPages(grid, wedge);
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelPath& path) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(path));
    AppendPageCategory(grid, wxTRANSLATE("Path"));
    // Category and row share the label "Path", while the row is found by its name "Path_Path".
    AppendPathRow(grid, wxTRANSLATE("Path"), "Path_Path", path.GetPathItems());
    BuildPenAndBrushPages(grid, path);
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelPath& path) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(path));
    ZandelPathStructArray items;
    // As with the polygon's points, the items are handed over in one piece and only after a read
    // that returned true. Otherwise the path stays as it was.
    if (ReadPagePath(grid, "Path_Path", items)) path.SetPathItems(items);
    ApplyPenAndBrushPages(grid, path);
}

// Ends after its own category: the picture is the one kind in these shape pages that does not call
// the pen and brush pages.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelPicture& picture) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(picture));
    AppendPageCategory(grid, wxTRANSLATE("Picture"));
    AppendPointRow(grid, wxTRANSLATE("Center Point"), "Picture_CenterPoint",
                   picture.GetCenterPoint());
    AppendSizeRow(grid, wxTRANSLATE("Size"), "Picture_Size",
                  PGSize{picture.GetWidth(), picture.GetHeight()});
    AppendImageRow(grid, wxTRANSLATE("Picture"), "Picture_Picture", picture.GetImage());
    AppendIntRow(grid, wxTRANSLATE("Opacity"), "Picture_Opacity", picture.GetOpacity());
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelPicture& picture) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(picture));
    ApplyPagePoint(grid, "Picture_CenterPoint", picture, &ZandelPicture::SetCenterPoint);
    PGSize size{picture.GetWidth(), picture.GetHeight()};
    // Unlike the rectangle, which has a setter for each side, the picture takes both sides in one
    // call.
    if (ReadPageSize(grid, "Picture_Size", size)) picture.SetSize(size.width, size.height);
    CairoImage image;
    // The local image starts out default constructed and reaches the picture only when the read
    // returns true, so a false result does not replace the present image with that default.
    if (ReadPageImage(grid, "Picture_Picture", image)) picture.SetImage(image);
    picture.SetOpacity(static_cast<int32_t>(ReadPageInt(grid, "Picture_Opacity")));
}
