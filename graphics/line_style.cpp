/*
 * Strokes paths with a pen that stays round on the device, and draws the moving two-colour
 * outline. Both measure lengths with UserLengthToDevice while the user matrix is still in force,
 * then switch to the identity matrix and stroke. Cairo keeps path points in device space, so the
 * switch does not move the path.
 */
#include "graphics/line_style.h"

#include <cmath>
#include <new>

#include "base/clock.h"

void LineStyle::SetDashes(const DoubleArray& dashes, const DoubleArray& gaps) {
    dashes_ = dashes;
    gaps_ = gaps;
}

void LineStyle::Apply(cairo_t* cr, bool preserve) const {
    if (style_ == kLineNone) {
        if (!preserve) cairo_new_path(cr);
        return;
    }

    uint32_t pairs = dashes_.Count() > gaps_.Count() ? dashes_.Count() : gaps_.Count();
    // If the allocation fails, values stays 0 and the line is drawn solid.
    double* pattern = pairs > 0 ? new (std::nothrow) double[pairs * 2] : nullptr;
    int values = 0;
    if (pattern != nullptr) {
        for (uint32_t i = 0; i < pairs; ++i) {
            double dash = i < dashes_.Count() ? *dashes_.ItemPtr(i) : 0.0;
            double gap = i < gaps_.Count() ? *gaps_.ItemPtr(i) : 0.0;
            dash = UserLengthToDevice(cr, dash);
            gap = UserLengthToDevice(cr, gap);
            // Dropping a pair keeps dashes and gaps alternating. If no pair remains, the zero
            // count below turns dashing off.
            if (dash != 0.0 && gap != 0.0) {
                pattern[values++] = dash;
                pattern[values++] = gap;
            }
        }
    }

    cairo_set_line_width(cr, width_);
    cairo_set_line_cap(cr, static_cast<cairo_line_cap_t>(cap_));
    cairo_set_dash(cr, pattern, values, 0.0);
    color_.SetSource(cr);

    double deviceWidth = UserLengthToDevice(cr, width_);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_line_width(cr, deviceWidth);
    if (preserve) {
        cairo_stroke_preserve(cr);
    } else {
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The dash pattern was set before cairo_save, so the restore brought it back and it must be
    // cleared here.
    cairo_set_dash(cr, nullptr, 0, 0.0);
    delete[] pattern;
}

void MatrixAxisLengths(const cairo_matrix_t& m, double* major, double* minor) {
    // For a scale of 3 by 1: p = 9, q = 1, g = 5 and r = 4, which gives axes 3 and 1.
    // UserLengthToDevice then turns a length of 2 into 4.
    double p = m.xx * m.xx + m.yx * m.yx;
    double q = m.xy * m.xy + m.yy * m.yy;
    double g = (p + q) / 2;
    double f = (p - q) / 2;
    double cross = m.xx * m.xy + m.yx * m.yy;
    double r = std::sqrt(f * f + cross * cross);
    double small = g - r;
    if (major != nullptr) *major = std::sqrt(g + r);
    // Rounding can push the difference slightly below zero, where the square root would be NaN.
    if (minor != nullptr) *minor = std::sqrt(small > 0 ? small : 0);
}

double UserLengthToDevice(cairo_t* cr, double length) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double major = 0;
    double minor = 0;
    MatrixAxisLengths(m, &major, &minor);
    return length * (major + minor) / 2;
}

double MarchingAntsOffset(int64_t nowMs, uint32_t periodMs) {
    if (periodMs == 0) return 0.0;
    // Whole division makes the offset jump once per period: at 1250 ms with period 100, k is 12
    // and the offset 24 mod 20 = 4.
    int64_t k = nowMs / static_cast<int64_t>(periodMs);
    return std::fmod(static_cast<double>(k) * 2.0, 20.0);
}

void DrawMarchingAnts(cairo_t* cr, const RgbaColor& first, const RgbaColor& second,
                      uint32_t periodMs) {
    DrawMarchingAntsAt(cr, first, second, periodMs, CurrentTimeMs());
}

void DrawMarchingAntsAt(cairo_t* cr, const RgbaColor& first, const RgbaColor& second,
                        uint32_t periodMs, int64_t nowMs) {
    cairo_save(cr);
    double dx = 1.0;
    double dy = 1.0;
    cairo_device_to_user_distance(cr, &dx, &dy);
    double lineWidth = UserLengthToDevice(cr, (dx + dy) / 2);
    cairo_identity_matrix(cr);
    const double dashes[2] = {10.0, 10.0};
    double offset = MarchingAntsOffset(nowMs, periodMs);
    cairo_set_dash(cr, dashes, 2, offset);
    first.SetSource(cr);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke_preserve(cr);
    // Shifted by one dash length, the second colour fills exactly the gaps of the first, which is
    // why the first stroke preserves the path.
    cairo_set_dash(cr, dashes, 2, offset + 10.0);
    second.SetSource(cr);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
    cairo_restore(cr);
}
