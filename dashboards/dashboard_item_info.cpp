/*
 * Draws a dashboard item as a cached static layer with a dynamic layer over it, and draws text
 * areas that keep their own pixels. The dirty flag ties the parts together: a new size or a
 * printed draw sets it, Draw clears it after rendering the static layer, and the text areas
 * consult it before using their cache. Both layers draw in the coordinates of the target context,
 * at the item's rectangle. A text area is either restored from its cache or fitted, painted and
 * then read back from the context.
 */
#include "dashboards/dashboard_item_info.h"

#include <memory>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "dashboards/core/dashboard_drawing.h"

wxColour DashColour(const DashColor& color) { return wxColour(color.red, color.green, color.blue); }

wxFont MakeDashboardFont(const DashboardFont& font, int32_t pointSize) {
    return wxFont(wxFontInfo(pointSize)
                      .FaceName(font.face_name)
                      .Style(static_cast<wxFontStyle>(FontStyleFromStored(font.font_style)))
                      .Weight(FontWeightFromStored(font.font_weight))
                      .Underlined(font.is_underline));
}

DashboardItemInfo::DashboardItemInfo() = default;

DashboardItemInfo::~DashboardItemInfo() = default;

// The static layer's bitmap starts at the rectangle's corner, so a move only changes where it is
// blitted. Going from (0, 0) to (50, 20) at 200 by 100 keeps the layer; widening to 210 marks it
// for rendering.
void DashboardItemInfo::SetRect(const DashRect& rect) {
    rect_.x = rect.x;
    rect_.y = rect.y;
    if (rect.width == rect_.width && rect.height == rect_.height) return;
    rect_.width = rect.width;
    rect_.height = rect.height;
    SetDirty(true);
}

void DashboardItemInfo::ReadXml(XmlElementHandle) {}

void DashboardItemInfo::WriteXml(XmlElementHandle) const {}

void DashboardItemInfo::Draw(wxDC& dc, bool printing, bool transparentBackground, bool blackText) {
    printing_ = printing;
    transparentBackground_ = transparentBackground;
    blackText_ = blackText;
    if (printing_) SetDirty(true);
    // The dynamic layer may ask for a new static layer within this draw by marking the item
    // dirty again.
    do {
        if (dirty_) {
            RenderStaticLayer(dc);
            // Cleared after the rendering, so that text areas of the static layer still see the
            // item as dirty, and before the dynamic layer, so that a mark made there survives to
            // the loop's test. A dynamic layer that marks the item on every pass would keep the
            // loop running.
            SetDirty(false);
        }
        BlitStaticLayer(dc);
        DrawDynamicLayer(dc);
    } while (dirty_);
    // The static layer now holds the printed look: the next draw on the screen renders it anew.
    if (printing_) SetDirty(true);
    printing_ = false;
    transparentBackground_ = false;
    blackText_ = false;
}

void DashboardItemInfo::RenderStaticLayer(wxDC& dc) {
    // A bitmap needs a size: an empty rectangle has no static layer to draw.
    if (rect_.width <= 0 || rect_.height <= 0) {
        // The invalid bitmap makes BlitStaticLayer skip its copy and drops the layer of the former
        // size.
        staticLayer_ = wxBitmap();
        return;
    }
    wxBitmap layer(rect_.width, rect_.height);
    wxMemoryDC memory;
    memory.SelectObject(layer);
    // The static layer draws in the coordinates of dc.
    memory.SetDeviceOrigin(-rect_.x, -rect_.y);
    DrawStaticLayer(memory);
    // The blit reads from (0, 0), which is the bitmap's corner only with the origin back at zero.
    memory.SetDeviceOrigin(0, 0);
    dc.Blit(rect_.x, rect_.y, rect_.width, rect_.height, &memory, 0, 0);
    // The bitmap must leave the memory DC before it is kept and selected into another one.
    memory.SelectObject(wxNullBitmap);
    staticLayer_ = layer;
}

void DashboardItemInfo::BlitStaticLayer(wxDC& dc) {
    if (!staticLayer_.IsOk()) return;
    wxMemoryDC memory;
    // Selecting as a source only spares a private copy of pixels that other items may share.
    memory.SelectObjectAsSource(staticLayer_);
    dc.Blit(rect_.x, rect_.y, rect_.width, rect_.height, &memory, 0, 0);
}

void DashboardItemInfo::SelectAreaFont(wxDC& dc, const DashboardFont& font,
                                       int32_t pointSize) const {
    dc.SetFont(MakeDashboardFont(font, pointSize));
    dc.SetTextForeground(blackText_ ? *wxBLACK : DashColour(font.font_color));
}

void DashboardItemInfo::DrawTextArea(wxDC& dc, const wxString& text, DashboardTextArea& area,
                                     const DashRect& itemRect, bool drawBorder,
                                     bool allowAutoSize) {
    if (!area.active) return;
    if (CanUseTextAreaCache(area, text, printing_, dirty_)) {
        const DashRect at = ScalePercentRectDouble(itemRect, area.area);
        // Only the position is worked out anew, since the item may have moved without becoming
        // dirty; the cached width and height still hold.
        area.cache.x = at.x;
        area.cache.y = at.y;
        BlitCachedTextArea(dc, area);
        return;
    }

    int32_t fitWidth = 0, fitHeight = 0;
    TextAreaFitBox(itemRect, area.area, fitWidth, fitHeight);
    // The font is fitted to this text, which takes min_digits into account, while the layout below
    // uses the extent of the real text.
    const wxString measuring = MeasuringText(text, area.min_digits);
    const DashboardFont& font = area.font_info;
    const int32_t size = FitFontSize(font.font_size, area.auto_size_font && allowAutoSize, fitWidth,
                                     fitHeight, [&](int32_t pointSize) {
                                         SelectAreaFont(dc, font, pointSize);
                                         const wxSize extent = dc.GetTextExtent(measuring);
                                         return TextExtent{extent.x, extent.y};
                                     });
    wxSize textSize;
    if (size > 0) {
        // The fitting leaves the last size it tried in dc, which need not be the one it chose.
        SelectAreaFont(dc, font, size);
        textSize = dc.GetTextExtent(text);
    }

    dc.SetPen(drawBorder ? wxPen(DashColour(font.font_color), 1, wxPENSTYLE_SOLID)
                         : *wxTRANSPARENT_PEN);
    dc.SetBrush(area.transparent_background || transparentBackground_
                    ? *wxTRANSPARENT_BRUSH
                    : wxBrush(DashColour(area.background_color), wxBRUSHSTYLE_SOLID));
    const TextAreaLayout layout = LayoutTextArea(itemRect, area, textSize.x, textSize.y);
    if (layout.rotated) {
        wxPoint corners[4];
        for (int i = 0; i < 4; ++i) corners[i] = wxPoint(layout.corners[i].x, layout.corners[i].y);
        dc.DrawPolygon(4, corners, 0, 0, wxODDEVEN_RULE);
    } else {
        dc.DrawRectangle(layout.x0, layout.y0, layout.x1 - layout.x0, layout.y1 - layout.y0);
    }
    // No size: the text does not fit at all (or the stored size is 0); the area keeps its size.
    if (size <= 0) return;
    // The fitted size replaces the stored one, so the next fit is given this size; font refers to
    // the same record.
    area.font_info.font_size = size;
    // wxDC turns text counter-clockwise for positive angles, hence the negation: a stored 90 is
    // passed as -90 and turns the text clockwise.
    if (layout.rotated)
        dc.DrawRotatedText(text, layout.text.x, layout.text.y, -area.rotation_angle);
    else
        dc.DrawText(text, layout.text.x, layout.text.y);

    // A printed area is not cached either: its black text and missing background would
    // otherwise come back on the screen while the text stays the same.
    if (area.transparent_background || printing_) {
        // The pixels of a transparent area include whatever lay beneath it, which may differ at
        // the next draw.
        area.cache.valid = false;
        area.cache.bitmap.reset();
        return;
    }
    CacheTextArea(dc, text, area,
                  DashRect{layout.x0, layout.y0, layout.x1 - layout.x0, layout.y1 - layout.y0});
}

void DashboardItemInfo::CacheTextArea(wxDC& dc, const wxString& text, DashboardTextArea& area,
                                      const DashRect& rect) {
    TextAreaCache& cache = area.cache;
    if (rect.width <= 0 || rect.height <= 0) {
        cache.valid = false;
        return;
    }
    // A bitmap of its own: copies of the area share the one they had.
    wxBitmap pixels(rect.width, rect.height);
    {
        // The inner scope ends the memory DC, and so releases the bitmap, before the cache takes
        // it.
        wxMemoryDC memory(pixels);
        memory.Blit(0, 0, rect.width, rect.height, &dc, rect.x, rect.y);
    }
    cache.bitmap = std::make_shared<TextAreaCacheBitmap>(pixels);
    cache.valid = true;
    cache.x = rect.x;
    cache.y = rect.y;
    cache.width = rect.width;
    cache.height = rect.height;
    cache.text = text;
}

void DashboardItemInfo::BlitCachedTextArea(wxDC& dc, const DashboardTextArea& area) {
    const TextAreaCache& cache = area.cache;
    if (cache.bitmap == nullptr || !cache.bitmap->bitmap.IsOk()) return;
    wxMemoryDC memory;
    memory.SelectObjectAsSource(cache.bitmap->bitmap);
    dc.Blit(cache.x, cache.y, cache.width, cache.height, &memory, 0, 0);
}
