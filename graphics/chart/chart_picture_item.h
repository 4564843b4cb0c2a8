// ChartPictureItem: an image stretched to fill a box of the caller's user space, painted with
// an opacity; an empty image shows a placeholder box.
#ifndef ORV_GRAPHICS_CHART_CHART_PICTURE_ITEM_H
#define ORV_GRAPHICS_CHART_CHART_PICTURE_ITEM_H

#include <cairo.h>

#include "graphics/cairo_image.h"
#include "graphics/chart/chart_geometry.h"

class ChartPictureItem {
public:
    ChartPictureItem() = default;
    virtual ~ChartPictureItem() = default;

    void SetPosition(const ChartPoint& centre) { position_ = centre; }
    void SetSize(const ChartSize& size) { size_ = size; }
    // Copies the pixels.
    void SetImage(const CairoImage& image) { image_.Assign(image); }
    void SetOpacity(int opacity) { opacity_ = opacity; }  // 0..255

    const ChartPoint& GetPosition() const { return position_; }
    const ChartSize& GetSize() const { return size_; }
    const CairoImage& GetImage() const { return image_; }
    int GetOpacity() const { return opacity_; }

    // Paints the whole image into the box, its aspect not kept. An empty image draws a white
    // box with a red dashed outline instead. Width and height are the target's pixel size.
    virtual void Draw(cairo_t* cr, int width, int height);

private:
    ChartPoint position_{30.0, 30.0};  // centre of the box
    ChartSize size_{20.0, 20.0};
    CairoImage image_;
    int opacity_ = 255;
};

#endif
