/*
 * Draws a scale by repeating one line and one text along an elliptical arc or a straight segment.
 * Walk works out the end points, label point, label value and label angle of each tick and hands
 * them to a visitor. DrawTicks paints through that visitor and TickPaths collects outlines through
 * it, so both use the same geometry. The line and the text are child objects serving as templates;
 * if one is missing or hidden, its part of the scale is left out.
 */
#include "vector/core/vector_tick_marks.h"

#include <wx/intl.h>

#include <cmath>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "vector/core/vector_xml.h"

namespace {

// Degrees to radians as the scale has always turned its ticks (not pi / 180 exactly).
constexpr double kTickRadians = 0.0174532925;

void TickWritePoint(XmlElementHandle properties, const char* name, const ZandelPoint& point) {
    // Earlier elements of this name are removed first, so a repeated save does not pile up points.
    XmlRemoveChildElements(properties, name);
    WritePointXml(properties, name, point);
}

void TickMapPoint(const cairo_matrix_t& matrix, ZandelPoint& point) {
    cairo_matrix_transform_point(&matrix, &point.x, &point.y);
}

}  // namespace

wxString ZandelTickMarks::GetTypeName() const { return wxGetTranslation("Tick Marks"); }

void ZandelTickMarks::Change(bool changed) {
    if (changed) SetDirty(true);
}

ZandelObject* ZandelTickMarks::FindTemplate(uint32_t type) const {
    for (ZandelObject* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        // The search ends at the first child of the type, even when it is hidden. A visible second
        // Line or Text is therefore not used in its place.
        if (child->GetTypeId() == type) return child->IsVisible(false) ? child : nullptr;
    }
    return nullptr;
}

ZandelObject* ZandelTickMarks::FindLineTemplate() const { return FindTemplate(kZandelLine); }

ZandelObject* ZandelTickMarks::FindTextTemplate() const { return FindTemplate(kZandelText); }

template <typename Visit>
void ZandelTickMarks::Walk(bool straight, Visit visit) const {
    // The limit bounds the loop only. The spacing below still uses the full count_, so a count
    // over the limit cuts off the end of the scale and does not squeeze the ticks together.
    const uint32_t count = count_ < kMaxTicks ? count_ : kMaxTicks;
    for (uint32_t i = 0; i < count; ++i) {
        // A skipped tick keeps its slot: the others do not move and their values stay the same.
        if (skip_.Find(static_cast<int32_t>(i), nullptr)) continue;
        // A single tick sits at the start, which also avoids dividing by zero. Subtracting 1.0
        // makes the divisor a double.
        const double f = count_ == 1 ? 0.0 : static_cast<double>(i) / (count_ - 1.0);
        Tick tick;
        tick.value = labelStart_ + f * (labelEnd_ - labelStart_);
        tick.angle = rotationStart_ + f * (rotationEnd_ - rotationStart_);
        if (straight) {
            // The side offset takes its direction from the start point to the tick. At f = 0 the
            // two would coincide and give no direction, so the first tick moves along by a
            // thousandth: 0.2 on a segment 200 long.
            const double g = f == 0.0 ? 0.001 : f;
            tick.start = ZandelPoint{straightStart_.x + g * (straightEnd_.x - straightStart_.x),
                                     straightStart_.y + g * (straightEnd_.y - straightStart_.y)};
            const bool otherSide = straightDirection_ == kFirstSide;
            // The tick's end and its label go to the same side, and both distances start at the
            // tick's foot on the segment.
            tick.end = OffsetSegmentEnd(straightStart_, tick.start, straightLength_, otherSide);
            tick.label = OffsetSegmentEnd(straightStart_, tick.start, straightLabel_, otherSide);
        } else {
            // Angle 0 points along +x. With angle 135 and sweep 270 the middle tick is at 270
            // degrees; for centre (100, 100) and radii of 50 it starts at about (100, 50), the top
            // where y grows downwards.
            const double a = (f * sweep_ + angle_) * kTickRadians;
            const double ca = std::cos(a);
            const double sa = std::sin(a);
            const double length = circularLength_ * 0.01;
            const bool outside = circularDirection_ == kOutside;
            // The length is a percentage of each radius: with radius 50 and length 10 the tick
            // ends 55 from the centre when outside and 45 when inside. On an ellipse, ticks are
            // therefore longer towards the longer radius.
            const double reach = outside ? 1.0 + length : 1.0 - length;
            // The label is measured from the arc and not from the tick's end, so equal percentages
            // put it exactly at that end.
            const double k = outside ? 1.0 + circularLabel_ * 0.01 : 1.0 - circularLabel_ * 0.01;
            tick.start = ZandelPoint{centre_.x + ca * radiusX_, centre_.y + sa * radiusY_};
            tick.end =
                ZandelPoint{centre_.x + ca * reach * radiusX_, centre_.y + sa * reach * radiusY_};
            tick.label = ZandelPoint{centre_.x + k * radiusX_ * ca, centre_.y + k * radiusY_ * sa};
        }
        visit(tick);
    }
}

void ZandelTickMarks::DrawTicks(const ZandelRenderContext& context, bool straight) {
    // The templates are looked up once for the whole scale. They are used through the base class,
    // so no cast to the line or text type is needed.
    ZandelObject* line = FindLineTemplate();
    ZandelObject* text = showLabels_ ? FindTextTemplate() : nullptr;
    Walk(straight, [&](const Tick& tick) {
        if (line != nullptr) line->DrawSegment(context, tick.start, tick.end);
        // The text's own string acts as the format for the value, and the tick's angle replaces
        // the text's own rotation.
        if (text != nullptr) text->DrawNumberAt(context, tick.label, tick.value, tick.angle);
    });
}

cairo_path_t* ZandelTickMarks::TickPaths(const ZandelRenderContext& context, bool straight) {
    ZandelObject* line = FindLineTemplate();
    ZandelObject* text = showLabels_ ? FindTextTemplate() : nullptr;
    // Holds paths owned by this function until they are joined below. They are kept apart at first
    // because the templates may build their outlines on the same cairo context.
    std::vector<cairo_path_t*> kept;
    auto keep = [&kept](cairo_path_t* path) {
        if (path != nullptr) kept.push_back(path);
    };
    Walk(straight, [&](const Tick& tick) {
        if (line != nullptr) keep(line->SegmentPath(context, tick.start, tick.end));
        if (text != nullptr) keep(text->NumberPathAt(context, tick.label, tick.value, tick.angle));
    });
    // With no template, or with every tick skipped, the result is null, so the caller has to allow
    // for that.
    if (kept.empty()) return nullptr;
    // BuildStringPath leaves its glyphs in the current path; without this reset they would be
    // mixed into the joined result.
    cairo_new_path(context.cr);
    for (cairo_path_t* path : kept) {
        cairo_append_path(context.cr, path);
        cairo_path_destroy(path);
    }
    // The caller gets its own copy to destroy. The joined outlines also remain as the current path
    // of the context.
    return cairo_copy_path(context.cr);
}

// Uses the arc whatever type_ says, and leaves the dirty mark alone; Draw is the one that clears
// it.
void ZandelTickMarks::DrawCircular(const ZandelRenderContext& context) {
    DrawTicks(context, false);
}

void ZandelTickMarks::DrawStraight(const ZandelRenderContext& context) { DrawTicks(context, true); }

cairo_path_t* ZandelTickMarks::CircularPath(const ZandelRenderContext& context) {
    return TickPaths(context, false);
}

cairo_path_t* ZandelTickMarks::StraightPath(const ZandelRenderContext& context) {
    return TickPaths(context, true);
}

void ZandelTickMarks::Draw(const ZandelRenderContext& context) {
    // Any code other than kStraight, including an unknown one from a settings file, is drawn as an
    // arc. The children are not drawn on their own here, so the templates show up only at the
    // ticks.
    if (type_ == kStraight) {
        DrawStraight(context);
    } else {
        DrawCircular(context);
    }
    SetDirty(false);
}

cairo_path_t* ZandelTickMarks::CreatePath(const ZandelRenderContext& context) {
    return type_ == kStraight ? StraightPath(context) : CircularPath(context);
}

void ZandelTickMarks::TransformGeometry(const cairo_matrix_t& matrix, double scaleX,
                                        double scaleY) {
    // The centre goes through the full matrix while the radii take only the scales, so a turning
    // matrix moves the arc without changing its start angle.
    TickMapPoint(matrix, centre_);
    radiusX_ *= scaleX;
    radiusY_ *= scaleY;
    // A tick's length on the segment belongs to neither axis, so it takes the mean of both: scales
    // 2 and 4 give 3.
    const double k = (scaleX + scaleY) / 2.0;
    circularLength_ *= k;
    circularLabel_ *= k;
    straightLength_ *= k;
    straightLabel_ *= k;
    TickMapPoint(matrix, straightStart_);
    TickMapPoint(matrix, straightEnd_);
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelTickMarks::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    XmlSetChildInt32(properties, "tick_marks_type", type_);
    XmlSetChildUInt32(properties, "tick_count", count_);
    ZandelUInt32List skip;
    // The list is kept signed but written unsigned. LoadProperties casts back, so the indexes
    // survive the round trip.
    for (uint32_t i = 0; i < skip_.Count(); ++i) {
        skip.push_back(static_cast<uint32_t>(*skip_.ItemPtr(i)));
    }
    XmlRemoveChildElements(properties, "skip_tick_list");
    WriteUint32ListXml(properties, "skip_tick_list", skip);
    XmlSetChildBool(properties, "show_tick_labels", showLabels_);
    XmlSetChildDouble(properties, "label_start_range", labelStart_);
    XmlSetChildDouble(properties, "label_end_range", labelEnd_);
    XmlSetChildDouble(properties, "label_start_rotation", rotationStart_);
    XmlSetChildDouble(properties, "label_end_rotation", rotationEnd_);
    XmlSetChildInt32(properties, "circular_direction", circularDirection_);
    TickWritePoint(properties, "circular_center_point", centre_);
    XmlSetChildDouble(properties, "circular_horz_radius", radiusX_);
    XmlSetChildDouble(properties, "circular_vert_radius", radiusY_);
    XmlSetChildDouble(properties, "circular_angle", angle_);
    XmlSetChildDouble(properties, "circular_sweep", sweep_);
    XmlSetChildDouble(properties, "circular_length", circularLength_);
    XmlSetChildDouble(properties, "circular_label_position", circularLabel_);
    XmlSetChildInt32(properties, "straight_direction", straightDirection_);
    TickWritePoint(properties, "straight_start_point", straightStart_);
    TickWritePoint(properties, "straight_end_point", straightEnd_);
    XmlSetChildDouble(properties, "straight_length", straightLength_);
    XmlSetChildDouble(properties, "straight_label_position", straightLabel_);
}

void ZandelTickMarks::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // As in the text class, the fields stay as they are when there is no node.
    if (node == nullptr) return;
    type_ = node->GetChildInt32(properties, "tick_marks_type");
    // A count above kMaxTicks is stored as it is read; Walk applies the limit.
    count_ = node->GetChildUInt32(properties, "tick_count");
    // Emptied first, because Add would otherwise append the loaded indexes to the old ones.
    skip_ = IntArray();
    for (uint32_t index : ReadUint32ListXml(node, properties, "skip_tick_list")) {
        skip_.Add(static_cast<int32_t>(index));
    }
    showLabels_ = ReadBoolXml(node, properties, "show_tick_labels");
    labelStart_ = node->GetChildDouble(properties, "label_start_range");
    labelEnd_ = node->GetChildDouble(properties, "label_end_range");
    rotationStart_ = node->GetChildDouble(properties, "label_start_rotation");
    rotationEnd_ = node->GetChildDouble(properties, "label_end_rotation");
    circularDirection_ = node->GetChildInt32(properties, "circular_direction");
    centre_ = ReadPointXml(node, properties, "circular_center_point");
    radiusX_ = node->GetChildDouble(properties, "circular_horz_radius");
    radiusY_ = node->GetChildDouble(properties, "circular_vert_radius");
    angle_ = node->GetChildDouble(properties, "circular_angle");
    sweep_ = node->GetChildDouble(properties, "circular_sweep");
    circularLength_ = node->GetChildDouble(properties, "circular_length");
    circularLabel_ = node->GetChildDouble(properties, "circular_label_position");
    straightDirection_ = node->GetChildInt32(properties, "straight_direction");
    straightStart_ = ReadPointXml(node, properties, "straight_start_point");
    straightEnd_ = ReadPointXml(node, properties, "straight_end_point");
    straightLength_ = node->GetChildDouble(properties, "straight_length");
    straightLabel_ = node->GetChildDouble(properties, "straight_label_position");
}

void ZandelTickMarks::SetTickMarksType(int32_t type) {
    // Compared before storing, since afterwards the two values would always be equal.
    Change(type != type_);
    type_ = type;
}

void ZandelTickMarks::SetTickCount(uint32_t count) {
    Change(count != count_);
    count_ = count;
}

void ZandelTickMarks::SetSkipTickList(const IntArray& list) {
    // Setting an equal list leaves the scale clean and so causes no redraw.
    Change(!list.Equals(skip_));
    skip_ = list;
}

void ZandelTickMarks::SetShowTickLabels(bool show) {
    Change(show != showLabels_);
    showLabels_ = show;
}

void ZandelTickMarks::SetLabelStartRange(double value) {
    // The start may be greater than the end, which gives a falling scale: 100 to 0 with 5 ticks
    // labels them 100, 75, 50, 25 and 0.
    Change(ZandelStoreDouble(labelStart_, value));
}

void ZandelTickMarks::SetLabelEndRange(double value) {
    Change(ZandelStoreDouble(labelEnd_, value));
}

void ZandelTickMarks::SetLabelStartRotation(double degrees) {
    // Label angles are spread evenly from start to end: -45 to 45 with 3 ticks gives -45, 0 and
    // 45. Equal values turn all labels alike.
    Change(ZandelStoreDouble(rotationStart_, degrees));
}

void ZandelTickMarks::SetLabelEndRotation(double degrees) {
    Change(ZandelStoreDouble(rotationEnd_, degrees));
}

void ZandelTickMarks::SetCircularDirection(int32_t direction) {
    // Walk treats any code other than kOutside as inside.
    Change(direction != circularDirection_);
    circularDirection_ = direction;
}

void ZandelTickMarks::SetCircularCenterPoint(const ZandelPoint& point) {
    Change(ZandelStorePoint(centre_, point));
}

void ZandelTickMarks::SetCircularHorzRadius(double radius) {
    Change(ZandelStoreDouble(radiusX_, radius));
}

void ZandelTickMarks::SetCircularVertRadius(double radius) {
    Change(ZandelStoreDouble(radiusY_, radius));
}

void ZandelTickMarks::SetCircularAngle(double degrees) {
    Change(ZandelStoreDouble(angle_, degrees));
}

void ZandelTickMarks::SetCircularSweep(double degrees) {
    // A negative sweep runs the other way round. At 360 the last tick falls on the first, so one
    // of them may need to go on the skip list.
    Change(ZandelStoreDouble(sweep_, degrees));
}

void ZandelTickMarks::SetCircularLength(double percent) {
    // An inside length of 100 reaches the centre.
    Change(ZandelStoreDouble(circularLength_, percent));
}

void ZandelTickMarks::SetCircularLabelPosition(double percent) {
    // A negative percentage puts the label on the opposite side of the arc from the tick.
    Change(ZandelStoreDouble(circularLabel_, percent));
}

void ZandelTickMarks::SetStraightDirection(int32_t direction) {
    Change(direction != straightDirection_);
    straightDirection_ = direction;
}

void ZandelTickMarks::SetStraightStartPoint(const ZandelPoint& point) {
    Change(ZandelStorePoint(straightStart_, point));
}

void ZandelTickMarks::SetStraightEndPoint(const ZandelPoint& point) {
    Change(ZandelStorePoint(straightEnd_, point));
}

void ZandelTickMarks::SetStraightLength(double length) {
    Change(ZandelStoreDouble(straightLength_, length));
}

void ZandelTickMarks::SetStraightLabelPosition(double distance) {
    // Counted from the segment, so the label clears the tick only when this is greater than the
    // straight length.
    Change(ZandelStoreDouble(straightLabel_, distance));
}
