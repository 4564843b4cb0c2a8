// ZandelPicture: a raster image held in the document, stretched into a box given by its
// centre and size and painted with an overall opacity. Without an image it shows a white box
// with a red dashed outline, so that it can be seen and picked.
#ifndef ORV_VECTOR_CORE_VECTOR_PICTURE_H
#define ORV_VECTOR_CORE_VECTOR_PICTURE_H

#include <cairo.h>

#include "graphics/cairo_image.h"
#include "vector/core/vector_object.h"

class ZandelPicture : public ZandelObject {
public:
    ZandelPicture() = default;
    // Copies the pixels.
    ZandelPicture(const ZandelPicture& other) = default;

    uint32_t GetTypeId() const override { return kZandelPicture; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelPicture(*this); }
    // A box whose width or height is not finite draws nothing; nor does an image in a box
    // without area.
    void Draw(const ZandelRenderContext& context) override;
    // The box, with or without an image.
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    // Base properties, then centre, size, image and opacity; no pen or brush.
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    ZandelPoint GetCenterPoint() const { return centre_; }
    void SetCenterPoint(const ZandelPoint& point);
    double GetWidth() const { return width_; }
    double GetHeight() const { return height_; }
    void SetSize(double width, double height);
    CairoImage& GetImage() { return image_; }
    const CairoImage& GetImage() const { return image_; }
    // Copies the pixels.
    void SetImage(const CairoImage& image);
    int32_t GetOpacity() const { return opacity_; }  // 0..255
    void SetOpacity(int32_t opacity);

private:
    void AppendBox(cairo_t* cr) const;
    void PaintImage(cairo_t* cr);

    ZandelPoint centre_{30.0, 30.0};
    double width_ = 20.0;
    double height_ = 20.0;
    CairoImage image_;
    int32_t opacity_ = 255;
};

#endif
