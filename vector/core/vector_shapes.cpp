/*
 * Builds, paints, transforms and stores figures that are each drawn as one path. Drawing goes
 * through the shared ZandelFigure::Draw, which gets the path from the kind's AppendFigure and then
 * applies brush and pen to it; CreatePath uses the same hook, so both see the same geometry.
 * Loading and saving start at the base class and work outwards, each level handling its own
 * fields, with pen and brush stored under a prefix chosen by the kind. Setters for single values
 * mark the object dirty on a change, those for whole lists do so on every call, and Draw clears
 * the mark.
 */
#include "vector/core/vector_shapes.h"

#include <wx/intl.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "graphics/path_helpers.h"
#include "vector/core/vector_xml.h"

namespace {

constexpr double kShapeArcRadians = 0.017453292519943295;
// The same degree-to-radian factor cut to ten decimals, used by the wedge. Over 360 degrees the
// two differ by about 7e-9 radians.
constexpr double kShapeWedgeRadians = 0.0174532925;

void ShapeMapPoint(const cairo_matrix_t& matrix, ZandelPoint& point) {
    cairo_matrix_transform_point(&matrix, &point.x, &point.y);
}

// Changes the stored points in place through the pointers the list hands out; an empty list is
// left as it is.
void ShapeMapList(const cairo_matrix_t& matrix, ZandelPointList& points) {
    for (uint32_t i = 0; i < points.Count(); ++i) ShapeMapPoint(matrix, *points.Item(i));
}

}  // namespace

// ---- ZandelFigure ----

void ZandelFigure::Draw(const ZandelRenderContext& context) {
    // Without a fresh path, whatever the context still held would be filled and stroked along with
    // this figure.
    cairo_new_path(context.cr);
    // A kind without a figure skips brush and pen, but its children are still drawn and the dirty
    // mark is still cleared.
    if (AppendFigure(context)) {
        GetBrush().Fill(context);
        GetPen().Stroke(context);
    }
    DrawChildren(context, false);
    SetDirty(false);
}

// The caller frees a non-null result with cairo_path_destroy. The figure also remains the
// context's current path.
cairo_path_t* ZandelFigure::CreatePath(const ZandelRenderContext& context) {
    cairo_new_path(context.cr);
    if (!AppendFigure(context)) return nullptr;
    return cairo_copy_path(context.cr);
}

// The prefix "rect" gives "rect_pen" and "rect_brush". Each joined string lives until its call
// ends, so the pointer passed stays valid for that long. LoadStyle must be given the same prefix
// to find the elements again.
void ZandelFigure::SaveStyle(XmlElementHandle properties, const char* prefix) {
    GetPen().SaveXml(properties, (std::string(prefix) + "_pen").c_str());
    GetBrush().SaveXml(properties, (std::string(prefix) + "_brush").c_str());
}

void ZandelFigure::LoadStyle(XmlSettingsNode* node, XmlElementHandle properties,
                             const char* prefix) {
    GetPen().LoadXml(node, properties, (std::string(prefix) + "_pen").c_str());
    GetBrush().LoadXml(node, properties, (std::string(prefix) + "_brush").c_str());
}

// ---- ZandelEllipticFigure and ZandelSweptFigure ----

void ZandelEllipticFigure::TransformGeometry(const cairo_matrix_t& matrix, double scaleX,
                                             double scaleY) {
    // With a matrix that scales by 2 and 3, the default centre (40, 40) moves to (80, 120) and the
    // radii become 40 and 60. The axes stay horizontal and vertical even under a rotation, since
    // the radii see nothing but the two factors.
    ShapeMapPoint(matrix, center_);
    horzRadius_ *= scaleX;
    vertRadius_ *= scaleY;
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelEllipticFigure::SaveEllipse(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    WritePointXml(properties, "center_point", center_);
    XmlSetChildDouble(properties, "horz_radius", horzRadius_);
    XmlSetChildDouble(properties, "vert_radius", vertRadius_);
}

void ZandelEllipticFigure::LoadEllipse(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // Without a node the base class has still been called, but centre and radii keep their values.
    if (node == nullptr) return;
    center_ = ReadPointXml(node, properties, "center_point");
    horzRadius_ = node->GetChildDouble(properties, "horz_radius");
    vertRadius_ = node->GetChildDouble(properties, "vert_radius");
}

void ZandelEllipticFigure::SetCenter(const ZandelPoint& center) {
    if (ZandelStorePoint(center_, center)) SetDirty(true);
}

void ZandelEllipticFigure::SetHorzRadius(double radius) {
    if (ZandelStoreDouble(horzRadius_, radius)) SetDirty(true);
}

void ZandelEllipticFigure::SetVertRadius(double radius) {
    if (ZandelStoreDouble(vertRadius_, radius)) SetDirty(true);
}

void ZandelSweptFigure::SaveSweep(XmlElementHandle properties) {
    SaveEllipse(properties);
    XmlSetChildDouble(properties, "angle", angle_);
    XmlSetChildDouble(properties, "sweep", sweep_);
}

void ZandelSweptFigure::LoadSweep(XmlSettingsNode* node, XmlElementHandle properties) {
    LoadEllipse(node, properties);
    // Tested again here because the early return in LoadEllipse ends that call and not this one.
    if (node == nullptr) return;
    angle_ = node->GetChildDouble(properties, "angle");
    sweep_ = node->GetChildDouble(properties, "sweep");
}

void ZandelSweptFigure::SetAngle(double degrees) {
    if (ZandelStoreDouble(angle_, degrees)) SetDirty(true);
}

void ZandelSweptFigure::SetSweep(double degrees) {
    if (ZandelStoreDouble(sweep_, degrees)) SetDirty(true);
}

// ---- ZandelEllipse ----

wxString ZandelEllipse::GetTypeName() const { return wxGetTranslation("Ellipse"); }

bool ZandelEllipse::AppendFigure(const ZandelRenderContext& context) const {
    ZandelPoint center = GetCenter();
    // The figure is reported as present whatever the radii are, so brush and pen run for a zero
    // radius too.
    AppendEllipsePath(context.cr, center.x, center.y, GetHorzRadius(), GetVertRadius());
    return true;
}

void ZandelEllipse::SaveProperties(XmlElementHandle properties) {
    SaveEllipse(properties);
    SaveStyle(properties, "ellipse");
}

void ZandelEllipse::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    LoadEllipse(node, properties);
    // Reached with a null node as well; the pen's own LoadXml returns at once in that case and
    // keeps its settings.
    LoadStyle(node, properties, "ellipse");
}

// ---- ZandelRectangle ----

wxString ZandelRectangle::GetTypeName() const { return wxGetTranslation("Rectangle"); }

bool ZandelRectangle::AppendFigure(const ZandelRenderContext& context) const {
    cairo_t* cr = context.cr;
    // Half the size lies on either side of the centre: the default centre (25, 15) with 30 by 20
    // spans x from 10 to 40 and y from 5 to 25.
    double left = center_.x - width_ / 2;
    double top = center_.y - height_ / 2;
    double right = center_.x + width_ / 2;
    double bottom = center_.y + height_ / 2;
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, right, top);
    cairo_line_to(cr, right, bottom);
    cairo_line_to(cr, left, bottom);
    // Closing draws the left side and joins it to the first corner; a plain line back would leave
    // two capped ends there.
    cairo_close_path(cr);
    return true;
}

void ZandelRectangle::TransformGeometry(const cairo_matrix_t& matrix, double scaleX,
                                        double scaleY) {
    ShapeMapPoint(matrix, center_);
    width_ *= scaleX;
    height_ *= scaleY;
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelRectangle::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    WritePointXml(properties, "center_point", center_);
    WriteSizeXml(properties, "width_and_height", width_, height_);
    SaveStyle(properties, "rect");
}

void ZandelRectangle::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // Leaves before the style is read, so a null node keeps position, size, pen and brush
    // together.
    if (node == nullptr) return;
    center_ = ReadPointXml(node, properties, "center_point");
    ReadSizeXml(node, properties, "width_and_height", &width_, &height_);
    LoadStyle(node, properties, "rect");
}

void ZandelRectangle::SetCenter(const ZandelPoint& center) {
    if (ZandelStorePoint(center_, center)) SetDirty(true);
}

void ZandelRectangle::SetWidth(double width) {
    if (ZandelStoreDouble(width_, width)) SetDirty(true);
}

void ZandelRectangle::SetHeight(double height) {
    if (ZandelStoreDouble(height_, height)) SetDirty(true);
}

// ---- ZandelRoundRectangle ----

wxString ZandelRoundRectangle::GetTypeName() const { return wxGetTranslation("Rounded Rectangle"); }

bool ZandelRoundRectangle::AppendFigure(const ZandelRenderContext& context) const {
    ZandelPoint center = GetCenter();
    double w = GetWidth();
    double h = GetHeight();
    double x = center.x - w / 2;
    double y = center.y - h / 2;
    // The device variant takes a single radius, while the other takes one for each axis and is
    // given the same value twice.
    if (uniformRadius_) {
        AppendDeviceRoundedRectangle(context.cr, x, y, w, h, radius_);
    } else {
        AppendRoundedRectangle(context.cr, x, y, w, h, radius_, radius_);
    }
    return true;
}

void ZandelRoundRectangle::TransformGeometry(const cairo_matrix_t& matrix, double scaleX,
                                             double scaleY) {
    // One radius serves both directions, so it follows the mean factor: 5 under scales of 2 and 4
    // becomes 15. This holds with the uniform flag on or off. Centre and size are left to the
    // rectangle's version.
    radius_ *= (scaleX + scaleY) / 2;
    ZandelRectangle::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelRoundRectangle::SaveProperties(XmlElementHandle properties) {
    ZandelRectangle::SaveProperties(properties);
    // These names carry their own prefix and sit beside the rectangle's elements in the same
    // properties, after its pen and brush.
    XmlSetChildDouble(properties, "round_rect_radius", radius_);
    XmlSetChildBool(properties, "round_rect_uniform_radius", uniformRadius_ ? 1 : 0);
}

void ZandelRoundRectangle::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelRectangle::LoadProperties(node, properties);
    if (node == nullptr) return;
    radius_ = node->GetChildDouble(properties, "round_rect_radius");
    uniformRadius_ = ReadBoolXml(node, properties, "round_rect_uniform_radius");
}

void ZandelRoundRectangle::SetRadius(double radius) {
    if (ZandelStoreDouble(radius_, radius)) SetDirty(true);
}

void ZandelRoundRectangle::SetUniformRadius(bool uniform) {
    if (uniform == uniformRadius_) return;
    uniformRadius_ = uniform;
    SetDirty(true);
}

// ---- ZandelArc ----

wxString ZandelArc::GetTypeName() const { return wxGetTranslation("Arc"); }

bool ZandelArc::AppendFigure(const ZandelRenderContext& context) const {
    cairo_t* cr = context.cr;
    ZandelPoint c = GetCenter();
    // The band reaches half its width to each side of the ellipse. With the defaults, radii 20 and
    // width 2, the outer radii are 21 and the inner ones 19.
    double half = width_ / 2;
    double a0 = GetAngle() * kShapeArcRadians;
    double a1 = (GetAngle() + GetSweep()) * kShapeArcRadians;
    // With angle 180 and sweep 90 the outer arc runs from (19, 40), left of the centre, to (40,
    // 19) above it. The inner arc is then taken back from a1 to a0, from (40, 21) to (21, 40), so
    // the outline goes once round the band before it closes.
    AppendCentredEllipseArc(cr, c.x, c.y, GetHorzRadius() + half, GetVertRadius() + half, a0, a1,
                            false);
    double innerX = GetHorzRadius() - half;
    double innerY = GetVertRadius() - half;
    // Both inner radii must be positive. Radii 20 and 5 with width 12 give 14 and -1, so the inner
    // arc is dropped and the band becomes a slice that reaches the centre.
    if (innerX > 0 && innerY > 0) {
        AppendCentredEllipseArc(cr, c.x, c.y, innerX, innerY, a1, a0, true);
    } else {
        cairo_line_to(cr, c.x, c.y);
    }
    cairo_close_path(cr);
    return true;
}

void ZandelArc::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    width_ *= (scaleX + scaleY) / 2;
    ZandelSweptFigure::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelArc::SaveProperties(XmlElementHandle properties) {
    SaveSweep(properties);
    // Does not collide with the pen's "width", which is stored one level down inside "arc_pen".
    XmlSetChildDouble(properties, "width", width_);
    SaveStyle(properties, "arc");
}

void ZandelArc::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    LoadSweep(node, properties);
    // Guarded on its own instead of returning, so the style is still handed on when the node is
    // null.
    if (node != nullptr) width_ = node->GetChildDouble(properties, "width");
    LoadStyle(node, properties, "arc");
}

void ZandelArc::SetWidth(double width) {
    if (ZandelStoreDouble(width_, width)) SetDirty(true);
}

// ---- ZandelPolygon ----

ZandelPolygon::ZandelPolygon() {
    // A new polygon starts as this pentagon, with its tip at (15, 5), so it has a figure before
    // SetPoints is called.
    for (const ZandelPoint& point : {ZandelPoint{10, 10}, ZandelPoint{15, 5}, ZandelPoint{20, 10},
                                     ZandelPoint{18, 20}, ZandelPoint{12, 20}}) {
        AppendPointToList(points_, point);
    }
}

wxString ZandelPolygon::GetTypeName() const { return wxGetTranslation("Polygon"); }

bool ZandelPolygon::AppendFigure(const ZandelRenderContext& context) const {
    // Must come before the read of point 0, which an empty list does not have. Returning false
    // also makes Draw skip brush and pen and CreatePath return null.
    if (points_.IsEmpty()) return false;
    cairo_t* cr = context.cr;
    const ZandelPoint* first = points_.Item(0);
    cairo_move_to(cr, first->x, first->y);
    // Starts at 1 because point 0 was used by the move. The last side, back to point 0, comes from
    // the close, so the list need not repeat its first point.
    for (uint32_t i = 1; i < points_.Count(); ++i) {
        cairo_line_to(cr, points_.Item(i)->x, points_.Item(i)->y);
    }
    cairo_close_path(cr);
    return true;
}

void ZandelPolygon::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    ShapeMapList(matrix, points_);
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelPolygon::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    WritePointListXml(properties, "polygon_points", points_);
    SaveStyle(properties, "polygon");
}

void ZandelPolygon::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // The list is replaced as a whole; none of the default or earlier points are merged with what
    // is read.
    points_ = ReadPointListXml(node, properties, "polygon_points");
    LoadStyle(node, properties, "polygon");
}

void ZandelPolygon::SetPoints(const ZandelPointList& points) {
    // The lists are not compared, so setting equal points marks the polygon dirty too.
    points_ = points;
    SetDirty(true);
}

// ---- ZandelCurve ----

wxString ZandelCurve::GetTypeName() const { return wxGetTranslation("Curve"); }

bool ZandelCurve::AppendFigure(const ZandelRenderContext& context) const {
    cairo_t* cr = context.cr;
    cairo_move_to(cr, start_.x, start_.y);
    // The curve leaves the start towards the first control point and reaches the end from the
    // direction of the second, without passing through either in general. With the defaults its
    // halfway point is (45, 25).
    cairo_curve_to(cr, control1_.x, control1_.y, control2_.x, control2_.y, end_.x, end_.y);
    return true;
}

void ZandelCurve::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    // An affine map of a Bezier curve equals the curve through its mapped points, so moving these
    // four transforms the whole curve exactly.
    for (ZandelPoint* point : {&start_, &control1_, &control2_, &end_}) {
        ShapeMapPoint(matrix, *point);
    }
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelCurve::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    WritePointXml(properties, "start_point", start_);
    WritePointXml(properties, "first_control_point", control1_);
    WritePointXml(properties, "second_control_point", control2_);
    WritePointXml(properties, "end_point", end_);
    SaveStyle(properties, "curve");
}

void ZandelCurve::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // All four points are read before the style, and each replaces its default separately, under
    // the same name SaveProperties wrote.
    start_ = ReadPointXml(node, properties, "start_point");
    control1_ = ReadPointXml(node, properties, "first_control_point");
    control2_ = ReadPointXml(node, properties, "second_control_point");
    end_ = ReadPointXml(node, properties, "end_point");
    LoadStyle(node, properties, "curve");
}

void ZandelCurve::SetStartPoint(const ZandelPoint& point) {
    if (ZandelStorePoint(start_, point)) SetDirty(true);
}

void ZandelCurve::SetFirstControlPoint(const ZandelPoint& point) {
    if (ZandelStorePoint(control1_, point)) SetDirty(true);
}

void ZandelCurve::SetSecondControlPoint(const ZandelPoint& point) {
    if (ZandelStorePoint(control2_, point)) SetDirty(true);
}

void ZandelCurve::SetEndPoint(const ZandelPoint& point) {
    if (ZandelStorePoint(end_, point)) SetDirty(true);
}

// ---- ZandelWedge ----

wxString ZandelWedge::GetTypeName() const { return wxGetTranslation("Wedge"); }

bool ZandelWedge::AppendFigure(const ZandelRenderContext& context) const {
    cairo_t* cr = context.cr;
    ZandelPoint c = GetCenter();
    double rx = GetHorzRadius();
    double ry = GetVertRadius();
    double sweep = GetSweep();
    double a0 = GetAngle() * kShapeWedgeRadians;
    // A full turn would end where it starts, and an arc given by its end points could not be told
    // from no arc. Any sweep above 359 therefore becomes 359.99: both 359.5 and 400 do, while 359
    // is used unchanged.
    double a1 = (GetAngle() + (sweep > 359 ? 359.99 : sweep)) * kShapeWedgeRadians;
    // The arc call is given no start of its own, so the current point has to be on the ellipse
    // first. Angle 180 with the default centre and radii puts it at (20, 40).
    cairo_move_to(cr, c.x + rx * std::cos(a0), c.y + ry * std::sin(a0));
    // Two arcs of the same ellipse can join these points in one direction of travel or the other;
    // the flag asks for the longer one when the sweep exceeds half a turn. A sweep of 90 clears
    // it, 270 sets it.
    AppendEllipticalArc(cr, rx, ry, 0, sweep > 180, true, c.x + rx * std::cos(a1),
                        c.y + ry * std::sin(a1));
    cairo_line_to(cr, c.x, c.y);
    cairo_close_path(cr);
    return true;
}

void ZandelWedge::SaveProperties(XmlElementHandle properties) {
    SaveSweep(properties);
    SaveStyle(properties, "wedge");
}

void ZandelWedge::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    LoadSweep(node, properties);
    LoadStyle(node, properties, "wedge");
}

// ---- ZandelPath ----

ZandelPath::ZandelPath() {
    const struct {
        uint32_t type;
        std::initializer_list<ZandelPoint> points;
    } items[] = {
        {kPathMoveTo, {{50, 30}}},
        {kPathLineTo, {{70, 70}}},
        {kPathLineTo, {{50, 70}}},
        {kPathCurveTo, {{35, 70}, {35, 50}, {50, 50}}},
        {kPathClose, {}},
        {kPathMoveTo, {{37.5, 30}}},
        {kPathLineTo, {{47.5, 40}}},
        {kPathLineTo, {{37.5, 50}}},
        {kPathLineTo, {{27.5, 40}}},
        {kPathClose, {}},
    };
    // Each round builds a new item, so its point list starts empty and the close items keep none.
    for (const auto& entry : items) {
        ZandelPathStruct item;
        item.type = entry.type;
        for (const ZandelPoint& point : entry.points) AppendPointToList(item.points, point);
        AppendPathItem(items_, item);
    }
    GetBrush().SetColor(RgbaColor(0, 0, 255, 255));
}

wxString ZandelPath::GetTypeName() const { return wxGetTranslation("Path"); }

bool ZandelPath::AppendFigure(const ZandelRenderContext& context) const {
    if (items_.IsEmpty()) return false;
    cairo_t* cr = context.cr;
    // Gives the path a current point, so a list that begins with a line or curve starts from the
    // origin. A leading move simply replaces it.
    cairo_move_to(cr, 0, 0);
    for (uint32_t i = 0; i < items_.Count(); ++i) {
        const ZandelPathStruct* item = items_.Item(i);
        // An item short of its kind's points is passed over.
        const int needed = PathKindPointCount(item->type);
        // The sign test comes first because a negative count cast to unsigned would be huge: -1
        // turns into 4294967295. A curve with two points is skipped, and the next item continues
        // from the point reached before it.
        if (needed > 0 && item->points.Count() < static_cast<uint32_t>(needed)) continue;
        const ZandelPointList& p = item->points;
        switch (item->type) {
            case kPathMoveTo: cairo_move_to(cr, p.Item(0)->x, p.Item(0)->y); break;
            case kPathLineTo: cairo_line_to(cr, p.Item(0)->x, p.Item(0)->y); break;
            case kPathCurveTo:
                // Points 0 and 1 are the control points and point 2 is the end, which becomes the
                // current point for the next item.
                cairo_curve_to(cr, p.Item(0)->x, p.Item(0)->y, p.Item(1)->x, p.Item(1)->y,
                               p.Item(2)->x, p.Item(2)->y);
                break;
            // Cairo goes back to the start of the closed part, so a line right after a close
            // begins there. A separate outline needs its own move, as the second one in the
            // default path has.
            case kPathClose: cairo_close_path(cr); break;
            default: break;
        }
    }
    // True even if every item was skipped, because only an empty list counts as having no figure.
    return true;
}

void ZandelPath::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    // Item kinds and order stay the same; just the points move, control points included. Close
    // items have no points by default and pass through unchanged.
    for (uint32_t i = 0; i < items_.Count(); ++i) ShapeMapList(matrix, items_.Item(i)->points);
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelPath::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    WritePathItemsXml(properties, "path", items_);
    SaveStyle(properties, "path");
}

void ZandelPath::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // Replaces the whole list, so the default outline from the constructor does not survive a
    // load.
    items_ = ReadPathItemsXml(node, properties, "path");
    LoadStyle(node, properties, "path");
}

void ZandelPath::SetPathItems(const ZandelPathItemList& items) {
    // As with the polygon, no comparison is made and every call marks the path dirty.
    items_ = items;
    SetDirty(true);
}
