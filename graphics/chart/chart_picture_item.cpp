/*
 * Paints the image stretched over a box, or a dashed outline when the image is empty. The position
 * is the centre, so a 20 by 20 box at (30, 30) covers 20 to 40 on both axes.
 */
#include "graphics/chart/chart_picture_item.h"

#include "base/arrays.h"
#include "graphics/fill_style.h"
#include "graphics/line_style.h"

void ChartPictureItem::Draw(cairo_t* cr, int /*width*/, int /*height*/) {
    double left = position_.x - size_.width / 2.0;
    double top = position_.y - size_.height / 2.0;
    if (!image_.IsEmpty()) {
        // A box without area shows nothing; its pattern matrix would have no inverse and put
        // the caller's context into its error state.
        if (size_.width == 0.0 || size_.height == 0.0) return;
        cairo_save(cr);
        cairo_surface_t* surface = image_.CreateSurface();
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        cairo_translate(cr, left, top);
        cairo_matrix_t matrix;
        // A pattern matrix maps user space to image pixels, hence pixels over units: 200 pixels
        // across a width of 20 give 10. The translation must precede cairo_set_source, which fixes
        // the pattern to the user space of that moment.
        cairo_matrix_init_scale(&matrix, image_.GetWidth() / size_.width,
                                image_.GetHeight() / size_.height);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, opacity_ / 255.0);
        cairo_pattern_destroy(pattern);
        cairo_surface_destroy(surface);
        cairo_restore(cr);
        return;
    }

    cairo_new_path(cr);
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, left + size_.width, top);
    cairo_line_to(cr, left + size_.width, top + size_.height);
    cairo_line_to(cr, left, top + size_.height);
    cairo_close_path(cr);
    // True keeps the path, which the frame then strokes.
    FillStyle().Apply(cr, true);
    LineStyle frame;
    frame.SetWidth(0.3);
    frame.SetColor(RgbaColor(255, 0, 0, 255));
    DoubleArray dashes;
    DoubleArray gaps;
    dashes.Add(1.0);
    gaps.Add(0.5);
    frame.SetDashes(dashes, gaps);
    frame.Apply(cr, false);
}
