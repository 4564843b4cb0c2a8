/*
 * Paints an image stretched into a box, or a placeholder frame while the image is empty, and then
 * the child objects. The box is held as centre and size, and its edges are worked out on each use.
 * Setters mark the object dirty and Draw clears the mark at its end.
 */
#include "vector/core/vector_picture.h"

#include <wx/intl.h>

#include <cmath>

#include "base/arrays.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "vector/core/vector_brush.h"
#include "vector/core/vector_pen.h"
#include "vector/core/vector_xml.h"

wxString ZandelPicture::GetTypeName() const { return wxGetTranslation("Picture"); }

// Starts a new path, so anything the context held before is dropped. The defaults, centre (30, 30)
// and size 20 by 20, give the corners (20, 20) and (40, 40).
void ZandelPicture::AppendBox(cairo_t* cr) const {
    const double left = centre_.x - width_ / 2.0;
    const double top = centre_.y - height_ / 2.0;
    cairo_new_path(cr);
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, left + width_, top);
    cairo_line_to(cr, left + width_, top + height_);
    cairo_line_to(cr, left, top + height_);
    cairo_close_path(cr);
}

void ZandelPicture::PaintImage(cairo_t* cr) {
    // A box without area shows nothing: its pattern matrix would have no inverse and put the
    // context into its error state.
    if (width_ == 0.0 || height_ == 0.0) return;
    cairo_save(cr);
    cairo_surface_t* surface = image_.CreateSurface();
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // The move must come before cairo_set_source, which ties the pattern to the matrix in force at
    // that moment.
    cairo_translate(cr, centre_.x - width_ / 2.0, centre_.y - height_ / 2.0);
    cairo_matrix_t matrix;
    // A pattern matrix maps user space to image pixels, hence pixels over box size: 200 pixels
    // across a box 20 wide give 10, so x = 5 in the box reads column 50.
    cairo_matrix_init_scale(&matrix, image_.GetWidth() / width_, image_.GetHeight() / height_);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, opacity_ / 255.0);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
    cairo_restore(cr);
}

void ZandelPicture::Draw(const ZandelRenderContext& context) {
    const bool finite = std::isfinite(centre_.x) && std::isfinite(centre_.y) &&
                        std::isfinite(width_) && std::isfinite(height_);
    if (finite && !image_.IsEmpty()) {
        PaintImage(context.cr);
    } else if (finite) {
        AppendBox(context.cr);
        ZandelBrush().Fill(context);
        ZandelPen frame;
        frame.SetWidth(0.3);
        frame.SetColor(RgbaColor(255, 0, 0, 255));
        DoubleArray dashes;
        DoubleArray gaps;
        dashes.Add(1.0);
        gaps.Add(0.5);
        frame.SetDashes(dashes, gaps);
        frame.Stroke(context);
    }
    DrawChildren(context, false);
    SetDirty(false);
}

// The caller owns the copy and frees it with cairo_path_destroy. The box also stays behind as the
// context's current path.
cairo_path_t* ZandelPicture::CreatePath(const ZandelRenderContext& context) {
    AppendBox(context.cr);
    return cairo_copy_path(context.cr);
}

void ZandelPicture::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    // Only the centre goes through the full matrix, so a rotation moves the box but leaves its
    // sides parallel to the axes.
    cairo_matrix_transform_point(&matrix, &centre_.x, &centre_.y);
    width_ *= scaleX;
    height_ *= scaleY;
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelPicture::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    // Old elements are removed before new ones are written, so saving twice into the same
    // properties leaves one of each.
    XmlRemoveChildElements(properties, "center_point");
    WritePointXml(properties, "center_point", centre_);
    XmlRemoveChildElements(properties, "width_and_height");
    WriteSizeXml(properties, "width_and_height", width_, height_);
    XmlRemoveChildElements(properties, "picture_image");
    image_.SaveXml(properties, "picture_image");
    XmlSetChildUInt32(properties, "opacity", static_cast<uint32_t>(opacity_));
}

void ZandelPicture::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    if (node == nullptr) return;
    centre_ = ReadPointXml(node, properties, "center_point");
    ReadSizeXml(node, properties, "width_and_height", &width_, &height_);
    image_.LoadXml(node, properties, "picture_image");
    opacity_ = static_cast<int32_t>(node->GetChildUInt32(properties, "opacity"));
}

void ZandelPicture::SetCenterPoint(const ZandelPoint& point) {
    if (ZandelStorePoint(centre_, point)) SetDirty(true);
}

void ZandelPicture::SetSize(double width, double height) {
    const bool changed = ZandelStoreDouble(width_, width);
    // The height is stored on the left of the ||; on the right, a changed width would skip the
    // store.
    if (ZandelStoreDouble(height_, height) || changed) SetDirty(true);
}

void ZandelPicture::SetImage(const CairoImage& image) {
    image_.Assign(image);
    SetDirty(true);
}

void ZandelPicture::SetOpacity(int32_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    SetDirty(true);
}
