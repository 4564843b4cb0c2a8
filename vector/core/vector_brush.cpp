/*
 * Paints a vector object's area by filling the current cairo path, which stays in place for a
 * later stroke or fill. Fill picks one painter by style. The gradient, hatch and image painters
 * each build a cairo pattern plus a matrix from pattern to user space, hand both to BrushFillWith
 * and then drop their own references. TransformGeometry moves the stored geometry along with the
 * object. SaveXml and LoadXml must agree on the element names and on which values sit in the
 * parent instead of the brush element.
 */
#include "vector/core/vector_brush.h"

#include <cmath>

#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "graphics/hatch_pattern.h"
#include "vector/core/vector_object.h"
#include "vector/core/vector_xml.h"

namespace {

// The direction of a linear gradient's axis in degrees.
double BrushAxisDegrees(const ZandelPoint& p1, const ZandelPoint& p2) {
    double dx = p2.x - p1.x;
    // Keeps the division defined for a vertical axis: a rise of 10 gives atan(1e9), practically 90
    // degrees. Two equal points give 0. The result lies between -90 and 90, so swapping the two
    // points does not change it.
    if (DoublesAlmostEqual(dx, 0.0, 2)) dx = 1e-8;
    return std::atan((p2.y - p1.y) / dx) * 57.29577951308232;
}

ZandelPoint BrushMapPoint(const cairo_matrix_t& matrix, const ZandelPoint& p) {
    // cairo transforms the coordinates in place, so the work is done on a copy.
    ZandelPoint q = p;
    cairo_matrix_transform_point(&matrix, &q.x, &q.y);
    return q;
}

// Sets the pattern with the inverse of patternToUser as the context's source and fills;
// false, touching nothing, when cairo could not use the pattern or the matrix.
bool BrushFillWith(cairo_t* cr, cairo_pattern_t* pattern, const cairo_matrix_t& patternToUser,
                   bool paintImage, double alpha) {
    if (pattern == nullptr || cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) return false;
    // cairo wants the matrix from user to pattern space, the reverse of what the callers build: a
    // tile scale of 0.2 becomes 5 pattern pixels per user unit.
    cairo_matrix_t userToPattern = patternToUser;
    // All tests run before the context is touched, because an error in a cairo context is sticky
    // and would stop all later drawing. The inverse is tested too: a scale of 1e-160 passes at
    // first, but the determinant of its inverse overflows.
    if (!ZandelMatrixUsable(patternToUser) ||
        cairo_matrix_invert(&userToPattern) != CAIRO_STATUS_SUCCESS ||
        !ZandelMatrixUsable(userToPattern)) {
        return false;
    }
    cairo_pattern_set_matrix(pattern, &userToPattern);
    // The context takes its own reference, so callers destroy the pattern whether or not this
    // succeeded.
    cairo_set_source(cr, pattern);
    if (paintImage) {
        // Painting with alpha covers the whole clip, so the path becomes the clip first. The clip
        // stays narrowed until cairo_restore, so a caller passing paintImage must have called
        // cairo_save.
        cairo_clip_preserve(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        cairo_fill_preserve(cr);
    }
    return true;
}

}  // namespace

bool ZandelMatrixUsable(const cairo_matrix_t& m) {
    const double values[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    // cairo's own test: its inversion of a plain scale skips it, but the context applies it.
    double determinant = m.xx * m.yy - m.yx * m.xy;
    // Finite entries can still overflow when multiplied, and a NaN would pass a plain comparison
    // with zero, hence both tests.
    if (!std::isfinite(determinant) || determinant == 0.0) return false;
    // cairo_matrix_invert overwrites its argument, so a copy is inverted and only the status is
    // used.
    cairo_matrix_t inverse = m;
    return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}

// Offsets are percentages. FillGradient puts the brush colour at 0 in front of these two, so a new
// brush's gradient has stops at 0, 0.5 and 1.
ZandelBrush::ZandelBrush() {
    AppendColorStop(colorStops_, 50.0, RgbaColor(255, 0, 0, 128));
    AppendColorStop(colorStops_, 100.0, RgbaColor(0, 0, 0, 255));
}

void ZandelBrush::Fill(const ZandelRenderContext& context) {
    switch (style_) {
        case kBrushTransparent: return;
        case kBrushGradient: FillGradient(context); return;
        case kBrushHatch: FillHatch(context); return;
        case kBrushImagePattern: FillImagePattern(context); return;
        // Styles are stored unchecked by SetStyle and LoadXml, so unknown numbers end up here as
        // well as kBrushSolid.
        default: FillSolid(context); return;
    }
}

void ZandelBrush::FillSolid(const ZandelRenderContext& context) {
    if (context.cr == nullptr) return;
    color_.SetSource(context.cr);
    cairo_fill_preserve(context.cr);
}

void ZandelBrush::FillGradient(const ZandelRenderContext& context) {
    cairo_t* cr = context.cr;
    if (cr == nullptr) return;
    const double geometry[6] = {gradientPoint1_.x, gradientPoint1_.y, gradientPoint2_.x,
                                gradientPoint2_.y, gradientRadius1_,  gradientRadius2_};
    // Tested before the pattern is created, so this return has nothing to release.
    for (double v : geometry) {
        if (!std::isfinite(v)) return;
    }
    // The linear form ignores the radii. The radial form runs from the circle around point 1 to
    // the circle around point 2; with the default values both share the centre (40, 40), with
    // radii 1 and 40.
    cairo_pattern_t* pattern =
        gradientStyle_ == kGradientLinear
            ? cairo_pattern_create_linear(gradientPoint1_.x, gradientPoint1_.y, gradientPoint2_.x,
                                          gradientPoint2_.y)
            : cairo_pattern_create_radial(gradientPoint1_.x, gradientPoint1_.y, gradientRadius1_,
                                          gradientPoint2_.x, gradientPoint2_.y, gradientRadius2_);
    // Past either end the stops run backwards, so position 1.25 shows the colour of 0.75.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
    auto addStop = [pattern](double offset, const RgbaColor& c) {
        cairo_pattern_add_color_stop_rgba(pattern, offset, c.red / 255.0, c.green / 255.0,
                                          c.blue / 255.0, c.alpha / 255.0);
    };
    // Added first, so a stored stop at 0 percent comes after it: cairo keeps stops of equal offset
    // in the order they were added.
    addStop(0.0, color_);
    for (uint32_t i = 0; i < colorStops_.Count(); ++i) {
        const ZandelColorStop* stop = colorStops_.Item(i);
        // cairo takes a NaN offset as is; the stop list would no longer be ordered.
        if (std::isfinite(stop->offset)) addStop(stop->offset * 0.01, stop->color);
    }
    // The gradient points are already in user coordinates, so no mapping is needed.
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    BrushFillWith(cr, pattern, identity, false, 1.0);
    cairo_pattern_destroy(pattern);
}

void ZandelBrush::FillHatch(const ZandelRenderContext& context) {
    cairo_t* cr = context.cr;
    if (cr == nullptr) return;
    cairo_save(cr);
    cairo_pattern_t* pattern = CreateHatchPattern(cr, hatchStyle_, hatchColor_, color_);
    if (pattern != nullptr) {
        cairo_matrix_t m;
        // With a hatch scale of 2 a tile pixel covers 0.4 user units. A hatch scale of 0 leaves a
        // matrix without an inverse, and BrushFillWith then paints nothing.
        cairo_matrix_init_scale(&m, 0.2, 0.2);
        cairo_matrix_scale(&m, hatchScale_, hatchScale_);
        BrushFillWith(cr, pattern, m, false, 1.0);
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr);
}

void ZandelBrush::FillImagePattern(const ZandelRenderContext& context) {
    cairo_t* cr = context.cr;
    if (cr == nullptr) return;
    if (image_.GetWidth() == 0 || image_.GetHeight() == 0) {
        FillSolid(context);
        return;
    }
    // This surface is released below. The null return comes before cairo_save, so there is no
    // state to restore.
    cairo_surface_t* surface = image_.CreateSurface();
    if (surface == nullptr) return;
    cairo_save(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    double w = image_.GetWidth();
    double h = image_.GetHeight();
    cairo_matrix_t m;
    // Each cairo_matrix call is applied to a point before the earlier ones, so read these upwards:
    // shift by (w, h), turn, shift back, scale. The fixed point of the turn is therefore the tile
    // corner (-w, -h). For a 100 by 50 image at image scale 1 that corner lands on (-10, -5)
    // whatever the rotation.
    cairo_matrix_init_scale(&m, 0.1, 0.1);
    cairo_matrix_scale(&m, imageScale_, imageScale_);
    cairo_matrix_translate(&m, -w, -h);
    cairo_matrix_rotate(&m, imageRotation_ * 0.017453292519943295);
    cairo_matrix_translate(&m, w, h);
    BrushFillWith(cr, pattern, m, true, imageOpacity_ / 255.0);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
    cairo_restore(cr);
}

void ZandelBrush::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    bool linear = style_ == kBrushGradient && gradientStyle_ == kGradientLinear;
    // Must be measured before the points are mapped, since the correction below needs the old
    // direction.
    double before = linear ? BrushAxisDegrees(gradientPoint1_, gradientPoint2_) : 0.0;
    gradientPoint1_ = BrushMapPoint(matrix, gradientPoint1_);
    gradientPoint2_ = BrushMapPoint(matrix, gradientPoint2_);
    // Radii and scales are single numbers, so an uneven resize uses the mean: factors 2 and 1 give
    // 1.5. They are updated for every style, so they still fit after a later style change.
    double k = (scaleX + scaleY) / 2;
    gradientRadius1_ *= k;
    gradientRadius2_ *= k;
    hatchScale_ *= k;
    imageScale_ *= k;
    if (!linear) return;
    double after = BrushAxisDegrees(gradientPoint1_, gradientPoint2_);
    if (DoublesAlmostEqual(after, before, 2)) return;
    ZandelPoint middle{(gradientPoint1_.x + gradientPoint2_.x) / 2,
                       (gradientPoint1_.y + gradientPoint2_.y) / 2};
    // An axis that went from 0 to 30 degrees is turned by -15 and ends at 15. Turning about the
    // middle keeps the centre and the length of the gradient.
    double turn = (before - after) / 2;
    gradientPoint1_ = RotatePointDegrees(turn, gradientPoint1_, middle);
    gradientPoint2_ = RotatePointDegrees(turn, gradientPoint2_, middle);
}

void ZandelBrush::SaveXml(XmlElementHandle parent, const char* name) {
    // The image and its opacity go into the parent, so they are written before the brush element
    // exists.
    image_.SaveXml(parent, "image_pattern");
    XmlSetChildUInt32(parent, "image_opacity", static_cast<uint32_t>(imageOpacity_));
    XmlElementHandle element = XmlAddChildElement(parent, name);
    WriteColorXml(element, "color", color_);
    XmlSetChildUInt32(element, "opacity", color_.alpha);
    XmlSetChildUInt32(element, "style", static_cast<uint32_t>(style_));
    XmlSetChildUInt32(element, "gradient_style", static_cast<uint32_t>(gradientStyle_));
    WritePointXml(element, "gradient_point_1", gradientPoint1_);
    WritePointXml(element, "gradient_point_2", gradientPoint2_);
    XmlSetChildDouble(element, "gradient_radius_1", gradientRadius1_);
    XmlSetChildDouble(element, "gradient_radius_2", gradientRadius2_);
    WriteColorStopsXml(element, "gradient_color_stops", colorStops_);
    XmlSetChildUInt32(element, "hatch_style", static_cast<uint32_t>(hatchStyle_));
    WriteColorXml(element, "hatch_color", hatchColor_);
    XmlSetChildUInt32(element, "hatch_opacity", hatchColor_.alpha);
    XmlSetChildDouble(element, "hatch_scale", hatchScale_);
    XmlSetChildDouble(element, "image_scale", imageScale_);
    XmlSetChildDouble(element, "image_rotation", imageRotation_);
}

void ZandelBrush::LoadXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    if (node == nullptr) return;
    image_.LoadXml(node, parent, "image_pattern");
    imageOpacity_ = static_cast<int>(node->GetChildUInt32(parent, "image_opacity"));
    // Without a parent there is no element to search for, and the reads below get a null handle.
    XmlElementHandle element = parent != nullptr ? node->FindChildElement(parent, name) : nullptr;
    auto alpha = [&](const char* key) {
        // Only the low eight bits count: 255 stays 255, while 256 becomes 0.
        return static_cast<uint8_t>(node->GetChildUInt32(element, key) & 0xFF);
    };
    color_ = ReadColorXml(node, element, "color");
    // Has to follow the colour read, which replaces the whole colour including its alpha.
    color_.alpha = alpha("opacity");
    style_ = static_cast<int>(node->GetChildUInt32(element, "style"));
    gradientStyle_ = static_cast<int>(node->GetChildUInt32(element, "gradient_style"));
    gradientPoint1_ = ReadPointXml(node, element, "gradient_point_1");
    gradientPoint2_ = ReadPointXml(node, element, "gradient_point_2");
    gradientRadius1_ = node->GetChildDouble(element, "gradient_radius_1");
    gradientRadius2_ = node->GetChildDouble(element, "gradient_radius_2");
    // Replaces the whole list, so the constructor's two stops do not mix with the loaded ones.
    colorStops_ = ReadColorStopsXml(node, element, "gradient_color_stops");
    hatchStyle_ = static_cast<int>(node->GetChildUInt32(element, "hatch_style"));
    hatchColor_ = ReadColorXml(node, element, "hatch_color");
    hatchColor_.alpha = alpha("hatch_opacity");
    hatchScale_ = node->GetChildDouble(element, "hatch_scale");
    imageScale_ = node->GetChildDouble(element, "image_scale");
    imageRotation_ = node->GetChildDouble(element, "image_rotation");
}
