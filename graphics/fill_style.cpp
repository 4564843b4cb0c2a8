/*
 * Ends a closed path in one of three ways: dropped, filled with one colour, or filled with a
 * repeated hatch tile. Apply picks the way by kind.
 */
#include "graphics/fill_style.h"

void FillStyle::Apply(cairo_t* cr, bool preserve) const {
    if (kind_ == kFillNone) {
        if (!preserve) cairo_new_path(cr);
    } else if (kind_ == kFillHatch) {
        FillPattern(cr, preserve);
    } else {
        FillSolid(cr, preserve);
    }
}

void FillStyle::FillSolid(cairo_t* cr, bool preserve) const {
    color_.SetSource(cr);
    if (preserve) {
        cairo_fill_preserve(cr);
    } else {
        cairo_fill(cr);
    }
}

void FillStyle::FillPattern(cairo_t* cr, bool preserve) const {
    cairo_save(cr);
    cairo_pattern_t* pattern = CreateHatchPattern(cr, hatchStyle_, hatchColor_, color_);
    if (pattern != nullptr) {
        cairo_matrix_t m;
        // A pattern matrix maps user space to tile pixels, hence the inverse: at hatch scale 2 one
        // pixel covers 0.4 units and the inverse scales by 2.5.
        cairo_matrix_init_scale(&m, 0.2, 0.2);
        cairo_matrix_scale(&m, hatchScale_, hatchScale_);
        // A matrix without an inverse would put the pattern, and through it the context,
        // into an error state for good.
        if (cairo_matrix_invert(&m) == CAIRO_STATUS_SUCCESS) {
            cairo_pattern_set_matrix(pattern, &m);
            cairo_set_source(cr, pattern);
            cairo_fill_preserve(cr);
        }
        cairo_pattern_destroy(pattern);
    }
    cairo_restore(cr);
    // The path is not part of the state that cairo_restore brings back, so it is cleared
    // separately.
    if (!preserve) cairo_new_path(cr);
}
