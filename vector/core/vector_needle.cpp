/*
 * Moves its children to follow a value: it turns them about a centre, shifts them along a track
 * or, in the clip form, leaves them in place and shows only a strip of them. Share turns the value
 * or a test position into a fraction of the range, from which GetAngle and GetTrackOffset derive
 * the movement. Draw, CreatePath and GetTransform each apply that movement in their own way, so a
 * change to it has to suit all three. Setters mark the needle dirty through SetDirty, and drawing
 * clears the mark.
 */
#include "vector/core/vector_needle.h"

#include <wx/intl.h>

#include <cmath>
#include <vector>

#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "graphics/path_helpers.h"
#include "vector/core/vector_brush.h"
#include "vector/core/vector_xml.h"

namespace {

// Pi / 180, for turning the degrees of GetAngle into the radians cairo_matrix_rotate takes.
constexpr double kNeedleRadians = 0.017453292519943295;
// How far the clip region reaches to either side of the track.
constexpr double kNeedleClipReach = 100.0;

void NeedleWritePoint(XmlElementHandle properties, const char* name, const ZandelPoint& point) {
    // Removing the old element first keeps a repeated save into the same properties from leaving
    // an earlier point behind.
    XmlRemoveChildElements(properties, name);
    WritePointXml(properties, name, point);
}

void NeedleMapPoint(const cairo_matrix_t& matrix, ZandelPoint& point) {
    cairo_matrix_transform_point(&matrix, &point.x, &point.y);
}

}  // namespace

// The members are listed by hand, so a new one has to be added here to survive Clone-style
// copying. testPosition_ is not carried over.
ZandelNeedle::ZandelNeedle(const ZandelNeedle& other)
    : ZandelObject(other),
      needleType_(other.needleType_),
      centre_(other.centre_),
      sweep_(other.sweep_),
      circularStart_(other.circularStart_),
      circularEnd_(other.circularEnd_),
      linearType_(other.linearType_),
      linearStartPoint_(other.linearStartPoint_),
      linearEndPoint_(other.linearEndPoint_),
      linearStart_(other.linearStart_),
      linearEnd_(other.linearEnd_),
      clipPoint_(other.clipPoint_),
      value_(other.value_) {}

wxString ZandelNeedle::GetTypeName() const { return wxGetTranslation("Needle"); }

bool ZandelNeedle::CanAcceptChild(const ZandelObject* candidate) const {
    if (candidate == nullptr) return false;
    const uint32_t type = candidate->GetTypeId();
    // Everything else is accepted, another needle included, whose movement then adds to this
    // one's.
    return type != kZandelDashboard && type != kZandelLayer;
}

void ZandelNeedle::Change(bool changed) {
    // A false result does not clear the mark, so an earlier change that has not been drawn yet is
    // kept.
    if (changed) SetDirty(true);
}

void ZandelNeedle::UpdateValues() { Change(value_.Refresh()); }

void ZandelNeedle::SetTestNumber(double number) { Change(value_.SetTestNumber(number)); }

void ZandelNeedle::SetTestText(const BaseString& text) { Change(value_.SetTestText(text)); }

void ZandelNeedle::SetSmoothing(bool enabled, bool adaptive, uint32_t maxIntervalMs) {
    value_.SetSmoothing(enabled, adaptive, maxIntervalMs);
}

StringArray ZandelNeedle::GetRequiredPids() const {
    StringArray pids;
    // Reports the needle's own value only; the children's values are not gathered here.
    pids.Add(value_.GetPid());
    return pids;
}

void ZandelNeedle::SetTestPosition(double percent) {
    // A position of -1 stands for no test position and hands control back to the value, as Share
    // shows.
    if (DoublesAlmostEqual(percent, testPosition_, 2)) return;
    testPosition_ = percent;
    SetDirty(true);
}

// The fraction of the range that has been covered. In a range of 0 to 8000 a value of 2000 gives
// 0.25, and 9000 is held at the end and gives 1.
double ZandelNeedle::Share(double start, double end) const {
    double share;
    if (!DoublesAlmostEqual(testPosition_, -1.0, 2)) {
        // A test position is a percentage and is not clamped, so 150 gives 1.5 and carries the
        // needle past its range.
        share = testPosition_ * 0.01;
    } else {
        double v = value_.GetNumber();
        // The negated comparison also sends a NaN value to the start of the range.
        if (!(v >= start)) v = start;
        if (v > end) v = end;
        share = (v - start) / (end - start);
    }
    // A range whose start equals its end divides zero by zero; the needle then rests at its start.
    return std::isfinite(share) ? share : 0.0;
}

double ZandelNeedle::GetAngle() const {
    // The angle is relative to how the children are laid out, so their drawn pose is the start of
    // the range. A share of 0.25 with a sweep of 270 turns them by 67.5 degrees.
    const double angle = Share(circularStart_, circularEnd_) * sweep_;
    return std::isfinite(angle) ? angle : 0.0;
}

double ZandelNeedle::GetFraction() const { return Share(linearStart_, linearEnd_); }

// A displacement from the track's start, not a point on the canvas. A track from (10, 50) to (90,
// 50) at a share of 0.25 gives (20, 0).
ZandelPoint ZandelNeedle::GetTrackOffset() const {
    const double f = GetFraction();
    ZandelPoint d{f * (linearEndPoint_.x - linearStartPoint_.x),
                  f * (linearEndPoint_.y - linearStartPoint_.y)};
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return ZandelPoint{0.0, 0.0};
    return d;
}

void ZandelNeedle::AppendCircularTransform(cairo_matrix_t* matrix) const {
    // Cairo applies the operation added last to the points first: they move so that the centre is
    // at the origin, turn, and move back. With the centre at (50, 50), a quarter turn takes (50,
    // 10) to (90, 50).
    cairo_matrix_translate(matrix, centre_.x, centre_.y);
    cairo_matrix_rotate(matrix, GetAngle() * kNeedleRadians);
    cairo_matrix_translate(matrix, -centre_.x, -centre_.y);
}

void ZandelNeedle::AppendLinearTransform(cairo_matrix_t* matrix) const {
    // In the clip form the value moves the edge of the visible strip, not the children.
    if (linearType_ == kClip) return;
    const ZandelPoint d = GetTrackOffset();
    cairo_matrix_translate(matrix, d.x, d.y);
}

void ZandelNeedle::Draw(const ZandelRenderContext& context) {
    // Any type other than kLinear is treated as circular, here and in CreatePath and GetTransform,
    // so an unknown number from a document still draws.
    if (needleType_ == kLinear) {
        DrawLinear(context);
    } else {
        DrawCircular(context);
    }
}

void ZandelNeedle::DrawCircular(const ZandelRenderContext& context) {
    cairo_matrix_t own;
    cairo_matrix_init_identity(&own);
    AppendCircularTransform(&own);
    // A centre that is not finite would put cairo in its error state for good.
    if (!ZandelMatrixUsable(own)) {
        // Marked clean even though nothing was drawn, the children included.
        SetDirty(false);
        return;
    }
    cairo_t* cr = context.cr;
    cairo_save(cr);
    cairo_transform(cr, &own);
    DrawChildren(context, false);
    SetDirty(false);
    cairo_restore(cr);
}

void ZandelNeedle::DrawLinear(const ZandelRenderContext& context) {
    cairo_t* cr = context.cr;
    const ZandelPoint d = GetTrackOffset();
    if (linearType_ == kClip) {
        // One end of the strip follows the value along the track and the other stays at the clip
        // point. With a track from (10, 50) to (90, 50), the clip point at (10, 50) and a share of
        // 0.25, the children show between x = 10 and x = 30.
        const ZandelPoint p{linearStartPoint_.x + d.x, linearStartPoint_.y + d.y};
        // The corners go round the strip: one at the clip point, two at p, then back to the clip
        // point. The middle two pass the segment reversed, which swaps its sides, so the flags
        // alternate to keep the outline from crossing itself.
        const ZandelPoint corners[4] = {
            OffsetSegmentEnd(p, clipPoint_, kNeedleClipReach, false),
            OffsetSegmentEnd(clipPoint_, p, kNeedleClipReach, true),
            OffsetSegmentEnd(clipPoint_, p, kNeedleClipReach, false),
            OffsetSegmentEnd(p, clipPoint_, kNeedleClipReach, true),
        };
        for (const ZandelPoint& c : corners) {
            // Tested before cairo_save, so this return leaves no saved state to restore.
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) {
                SetDirty(false);
                return;
            }
        }
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, corners[0].x, corners[0].y);
        for (int i = 1; i < 4; ++i) cairo_line_to(cr, corners[i].x, corners[i].y);
        cairo_close_path(cr);
        // Narrows the clip already in force and uses up the path. The cairo_restore at the end
        // brings the old clip back.
        cairo_clip(cr);
    } else {
        // Each branch saves exactly once, to match the single cairo_restore after the children are
        // drawn.
        cairo_save(cr);
        cairo_translate(cr, d.x, d.y);
    }
    DrawChildren(context, false);
    SetDirty(false);
    cairo_restore(cr);
}

cairo_path_t* ZandelNeedle::JoinedChildPaths(const ZandelRenderContext& context) {
    // A child's CreatePath may replace the context's path: gather them all first.
    std::vector<cairo_path_t*> paths;
    for (ZandelObject* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (!child->IsVisible(false)) continue;
        cairo_path_t* path = child->CreatePath(context);
        if (path != nullptr) paths.push_back(path);
    }
    cairo_t* cr = context.cr;
    // Clears what the last child left on the context before the collected paths are joined.
    cairo_new_path(cr);
    for (cairo_path_t* path : paths) {
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    // The caller owns this copy. The joined path also stays on the context, without the needle's
    // movement.
    return cairo_copy_path(cr);
}

cairo_path_t* ZandelNeedle::CircularPath(const ZandelRenderContext& context) {
    cairo_path_t* path = JoinedChildPaths(context);
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    AppendCircularTransform(&m);
    // The movement is applied to the points of the copy, so the context's own matrix stays as it
    // was.
    TransformPathPoints(path, m);
    return path;
}

cairo_path_t* ZandelNeedle::LinearPath(const ZandelRenderContext& context) {
    cairo_path_t* path = JoinedChildPaths(context);
    // The clip form returns the visible children's whole outlines, not just the part inside the
    // strip.
    if (linearType_ == kClip) return path;
    const ZandelPoint d = GetTrackOffset();
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, d.x, d.y);
    TransformPathPoints(path, m);
    return path;
}

cairo_path_t* ZandelNeedle::CreatePath(const ZandelRenderContext& context) {
    return needleType_ == kLinear ? LinearPath(context) : CircularPath(context);
}

cairo_matrix_t ZandelNeedle::GetTransform(bool accumulate) const {
    // The needle's movement is added after the base matrix, so points go through the movement
    // first and then through the base transform.
    cairo_matrix_t m = ZandelObject::GetTransform(accumulate);
    if (needleType_ == kLinear) {
        AppendLinearTransform(&m);
    } else {
        AppendCircularTransform(&m);
    }
    return m;
}

void ZandelNeedle::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    // Only the points are mapped. The sweep is an angle and the range limits are in units of the
    // value, so both stay as they are.
    NeedleMapPoint(matrix, centre_);
    NeedleMapPoint(matrix, linearStartPoint_);
    NeedleMapPoint(matrix, linearEndPoint_);
    NeedleMapPoint(matrix, clipPoint_);
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelNeedle::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    XmlSetChildInt32(properties, "needle_type", needleType_);
    NeedleWritePoint(properties, "circular_center_point", centre_);
    XmlSetChildDouble(properties, "circular_sweep", sweep_);
    XmlSetChildDouble(properties, "circular_range_start", circularStart_);
    XmlSetChildDouble(properties, "circular_range_end", circularEnd_);
    XmlSetChildInt32(properties, "linear_type", linearType_);
    NeedleWritePoint(properties, "linear_start_point", linearStartPoint_);
    NeedleWritePoint(properties, "linear_end_point", linearEndPoint_);
    XmlSetChildDouble(properties, "linear_range_start", linearStart_);
    XmlSetChildDouble(properties, "linear_range_end", linearEnd_);
    NeedleWritePoint(properties, "linear_clip_point", clipPoint_);
    // As with the points, the old element goes first so that a repeated save does not leave a
    // second value.
    XmlRemoveChildElements(properties, "needle_obdii_value");
    value_.SaveXml(properties, "needle_obdii_value");
}

void ZandelNeedle::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // With a null node the needle's own fields keep their present values; the base class has
    // already had its turn.
    if (node == nullptr) return;
    // Both type numbers are taken as stored, without a range check. The names here must match
    // those in SaveProperties.
    needleType_ = node->GetChildInt32(properties, "needle_type");
    centre_ = ReadPointXml(node, properties, "circular_center_point");
    sweep_ = node->GetChildDouble(properties, "circular_sweep");
    circularStart_ = node->GetChildDouble(properties, "circular_range_start");
    circularEnd_ = node->GetChildDouble(properties, "circular_range_end");
    linearType_ = node->GetChildInt32(properties, "linear_type");
    linearStartPoint_ = ReadPointXml(node, properties, "linear_start_point");
    linearEndPoint_ = ReadPointXml(node, properties, "linear_end_point");
    linearStart_ = node->GetChildDouble(properties, "linear_range_start");
    linearEnd_ = node->GetChildDouble(properties, "linear_range_end");
    clipPoint_ = ReadPointXml(node, properties, "linear_clip_point");
    value_.LoadXml(node, properties, "needle_obdii_value");
}

void ZandelNeedle::SetNeedleType(int32_t type) {
    if (type == needleType_) return;
    needleType_ = type;
    SetDirty(true);
}

void ZandelNeedle::SetCircularCenterPoint(const ZandelPoint& point) {
    // ZandelStorePoint and ZandelStoreDouble report whether the field changed, and Change marks
    // the needle dirty only then.
    Change(ZandelStorePoint(centre_, point));
}

void ZandelNeedle::SetCircularSweep(double degrees) { Change(ZandelStoreDouble(sweep_, degrees)); }

void ZandelNeedle::SetCircularRangeStart(double value) {
    Change(ZandelStoreDouble(circularStart_, value));
}

void ZandelNeedle::SetCircularRangeEnd(double value) {
    Change(ZandelStoreDouble(circularEnd_, value));
}

void ZandelNeedle::SetLinearType(int32_t type) {
    if (type == linearType_) return;
    linearType_ = type;
    SetDirty(true);
}

void ZandelNeedle::SetLinearStartPoint(const ZandelPoint& point) {
    Change(ZandelStorePoint(linearStartPoint_, point));
}

void ZandelNeedle::SetLinearEndPoint(const ZandelPoint& point) {
    Change(ZandelStorePoint(linearEndPoint_, point));
}

void ZandelNeedle::SetLinearRangeStart(double value) {
    Change(ZandelStoreDouble(linearStart_, value));
}

void ZandelNeedle::SetLinearRangeEnd(double value) { Change(ZandelStoreDouble(linearEnd_, value)); }

void ZandelNeedle::SetLinearClipPoint(const ZandelPoint& point) {
    Change(ZandelStorePoint(clipPoint_, point));
}

void ZandelNeedle::SetValue(const ZandelObdiiValue& value) {
    value_ = value;
    // The new value is not compared with the old one, so every call asks for a redraw.
    SetDirty(true);
}
