/*
 * Draws the root of the tree through a stack of layer caches, each holding the background and
 * everything up to its layer, so a frame without changes costs one composite of the topmost
 * visible cache. Render first updates the zoom fit, then redraws from the lowest stale layer
 * upwards, then composites. Contents use a 0 to 100 canvas, which is scaled to the pixels,
 * letterboxed if an aspect ratio is kept, and finally zoomed by the fit. RenderUncached draws the
 * same picture straight to a context and puts the fit and dirty marks back, so the caches are not
 * disturbed. The passwords and canvas settings are saved with the root; the zoom is not.
 */
#include "vector/core/vector_dashboard.h"

#include <wx/intl.h>

#include <cmath>
#include <vector>

#include "base/clock.h"
#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "graphics/path_helpers.h"
#include "vector/core/vector_brush.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_password.h"
#include "vector/core/vector_xml.h"

namespace {

ZandelLayer* DashboardNewLayer(const wxString& description) {
    auto* layer = new ZandelLayer;
    // The name goes through UTF-8; it was translated when the layer was made and does not follow a
    // later change of language.
    layer->SetDescription(BaseString(description.utf8_str().data()));
    return layer;
}

ZandelLayer* DashboardAsLayer(ZandelObject* child) { return dynamic_cast<ZandelLayer*>(child); }

// Also turns away NaN and infinity, which a file or a setter can put into the ratio.
bool DashboardRatioUsable(double ratio) { return std::isfinite(ratio) && ratio > 0; }

// The dirty marks of a tree, so that drawing it for an export leaves them as they were.
void DashboardCollectDirty(ZandelObject* object, std::vector<ZandelObject*>* dirty) {
    for (ZandelObject* child = object->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        if (child->IsDirty()) dirty->push_back(child);
        // Descends into clean children as well, since a dirty object may sit under a clean one.
        // The starting object itself is not recorded.
        DashboardCollectDirty(child, dirty);
    }
}

// A scratch context over a tiny one-bit surface, for measuring and matrix arithmetic.
class DashboardScratch {
public:
    explicit DashboardScratch(int side)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_A1, side, side)),
          cr_(cairo_create(surface_)) {}
    ~DashboardScratch() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    // A copy would destroy the same surface and context a second time.
    DashboardScratch(const DashboardScratch&) = delete;
    DashboardScratch& operator=(const DashboardScratch&) = delete;
    cairo_t* cr() const { return cr_; }

private:
    // Must stay declared before cr_: members are initialised in this order, and the context is
    // created on the surface.
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace

ZandelDashboard::ZandelDashboard() {
    AddChild(DashboardNewLayer(wxGetTranslation("Background")));
    AddChild(DashboardNewLayer(wxGetTranslation("Foreground")));
}

ZandelDashboard& ZandelDashboard::operator=(const ZandelDashboard& other) {
    // Without this test, the base assignment would work on the very object it reads from.
    if (&other == this) return *this;
    ZandelObject::operator=(other);
    openPassword_ = other.openPassword_;
    editPassword_ = other.editPassword_;
    background_ = other.background_;
    maintainAspectRatio_ = other.maintainAspectRatio_;
    aspectRatioX_ = other.aspectRatioX_;
    aspectRatioY_ = other.aspectRatioY_;
    zoom_ = other.zoom_;
    // The fit belongs to the former contents, so it is thrown away and the next Render computes a
    // new one.
    ResetViewState();
    SetDirty(true);
    return *this;
}

// The fit and the render time are not taken over; they describe how the source was last shown.
ZandelDashboard::ZandelDashboard(const ZandelDashboard& other)
    : ZandelObject(other),
      openPassword_(other.openPassword_),
      editPassword_(other.editPassword_),
      background_(other.background_),
      maintainAspectRatio_(other.maintainAspectRatio_),
      aspectRatioX_(other.aspectRatioX_),
      aspectRatioY_(other.aspectRatioY_),
      zoom_(other.zoom_) {}

void ZandelDashboard::ResetViewState() {
    fitScaleX_ = 1.0;
    fitScaleY_ = 1.0;
    fitOffsetX_ = 0.0;
    fitOffsetY_ = 0.0;
    // No real size equals -1, so the next Render is certain to call ComputeFit.
    fittedWidth_ = -1.0;
    fittedHeight_ = -1.0;
    renderTime_ = 0;
}

void ZandelDashboard::SetZoom(double zoom) {
    if (DoublesAlmostEqual(zoom, zoom_, 2)) return;
    zoom_ = zoom;
    // The fit does not depend on the size passed in, which is merely remembered, so 1 by 1 gives
    // the new fit at once. The remembered size is then reset so that the next Render measures
    // again.
    ComputeFit(1, 1);
    fittedWidth_ = -1.0;
    fittedHeight_ = -1.0;
    SetDirty(true);
}

// Zoom 0 means fitting the contents to the canvas, and another finite value is a plain factor
// about the centre. The identity is set first, so each early return below leaves a usable fit.
void ZandelDashboard::ComputeFit(double width, double height) {
    fitScaleX_ = 1.0;
    fitScaleY_ = 1.0;
    fitOffsetX_ = 0.0;
    fitOffsetY_ = 0.0;
    fittedWidth_ = width;
    fittedHeight_ = height;
    if (!std::isfinite(zoom_) || DoublesAlmostEqual(zoom_, 1.0, 2)) return;
    if (!DoublesAlmostEqual(zoom_, 0.0, 2)) {
        fitScaleX_ = zoom_;
        fitScaleY_ = zoom_;
        // Keeps the middle of the canvas in place: zoom 2 gives an offset of -50, and 50 * 2 - 50
        // is 50 again.
        fitOffsetX_ = (100 - zoom_ * 100) * 0.5;
        fitOffsetY_ = fitOffsetX_;
        return;
    }
    // The contents are measured on the bare canvas: the letterbox comes after the fit, so the
    // fit maps them onto the canvas that the letterbox then places.
    DashboardScratch scratch(100);
    cairo_t* cr = scratch.cr();
    ZandelRenderContext context(cr, 100, 100);
    // Each layer's CreatePath replaces the path in the scratch context, so the copies are gathered
    // before they are joined.
    std::vector<cairo_path_t*> paths;
    for (ZandelObject* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (DashboardAsLayer(child) == nullptr) continue;
        cairo_path_t* path = child->CreatePath(context);
        if (path != nullptr) paths.push_back(path);
    }
    cairo_new_path(cr);
    for (cairo_path_t* path : paths) {
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    // A cairo error stays with the context, and its extents would then mean nothing; the identity
    // fit is kept.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    double dx = x2 - x1;
    double dy = y2 - y1;
    // Gives up on empty contents, or on a single point. A straight horizontal or vertical line
    // still has one positive extent and can be fitted.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(dx) || !std::isfinite(dy) ||
        (dx <= 0 && dy <= 0)) {
        return;
    }
    // The longer side fills the canvas and the shorter one is centred. Contents from (20, 10) to
    // (60, 30) give f = 2.5 and offsets of -50 and 0, so x runs from 0 to 100 and y from 25 to 75.
    double f = dx > dy ? 100 / dx : 100 / dy;
    // An extremely small extent makes the division overflow to infinity.
    if (!std::isfinite(f)) return;
    fitScaleX_ = f;
    fitScaleY_ = f;
    fitOffsetX_ = (100 - f * dx) * 0.5 - f * x1;
    fitOffsetY_ = (100 - f * dy) * 0.5 - f * y1;
}

void ZandelDashboard::ApplyFit(cairo_t* cr) const {
    cairo_matrix_t fit;
    cairo_matrix_init(&fit, fitScaleX_, 0, 0, fitScaleY_, fitOffsetX_, fitOffsetY_);
    // An unusable matrix would put the context into its error state, so the contents are then
    // shown without the zoom.
    if (ZandelMatrixUsable(fit)) cairo_transform(cr, &fit);
}

void ZandelDashboard::ApplyAspectRatio(cairo_t* cr, double width, double height) const {
    // The sizes are tested as "not at least 1" so that NaN fails too; converting NaN or a negative
    // number to unsigned is undefined.
    if (!maintainAspectRatio_ || !DashboardRatioUsable(aspectRatioX_) ||
        !DashboardRatioUsable(aspectRatioY_) || !(width >= 1) || !(height >= 1)) {
        return;
    }
    FitAspectRatio(cr, static_cast<uint32_t>(width), static_cast<uint32_t>(height), aspectRatioX_,
                   aspectRatioY_);
}

void ZandelDashboard::ApplyWindowMapping(cairo_t* cr, int width, int height) const {
    // Maps the canvas to pixels: at a width of 800 the factor is 8, and 50 lands on pixel 400. The
    // letterbox is applied inside this scale.
    cairo_scale(cr, width * 0.01, height * 0.01);
    ApplyAspectRatio(cr, width, height);
}

ZandelPoint ZandelDashboard::WindowToLogical(int x, int y, int left, int top, int width,
                                             int height) const {
    // Guards the divisions at the end.
    if (width <= 0 || height <= 0) return {0.0, 0.0};
    if (maintainAspectRatio_ && DashboardRatioUsable(aspectRatioX_) &&
        DashboardRatioUsable(aspectRatioY_)) {
        // Only the matrix of this context is used and nothing is drawn, so one pixel is enough.
        DashboardScratch scratch(1);
        cairo_t* cr = scratch.cr();
        ApplyWindowMapping(cr, width, height);
        // Opposite corners of the canvas, sent through the same mapping as the drawing, give the
        // letterbox in pixels, cut to whole numbers.
        double x1 = 0, y1 = 0, x2 = 100, y2 = 100;
        cairo_user_to_device(cr, &x1, &y1);
        cairo_user_to_device(cr, &x2, &y2);
        int boxLeft = static_cast<int>(x1);
        int boxTop = static_cast<int>(y1);
        int boxWidth = static_cast<int>(x2) - boxLeft;
        int boxHeight = static_cast<int>(y2) - boxTop;
        // A letterbox thinner than a pixel leaves the plain rectangle.
        if (boxWidth > 0 && boxHeight > 0) {
            left = boxLeft;
            top = boxTop;
            width = boxWidth;
            height = boxHeight;
        }
    }
    // The cast avoids integer division. With left 10 and width 400, x = 210 gives 50. A position
    // outside the rectangle is not clamped and gives a value below 0 or above 100.
    return {static_cast<double>(x - left) / width * 100,
            static_cast<double>(y - top) / height * 100};
}

ZandelLayer* ZandelDashboard::NextVisibleLayer(const ZandelObject* after) const {
    // Null starts at the first child, so callers walk the visible layers by passing back the last
    // result.
    ZandelObject* child = after == nullptr ? GetFirstChild() : after->GetNextSibling();
    for (; child != nullptr; child = child->GetNextSibling()) {
        ZandelLayer* layer = DashboardAsLayer(child);
        if (layer != nullptr && layer->IsVisible(false)) return layer;
    }
    return nullptr;
}

ZandelLayer* ZandelDashboard::LastVisibleLayer() const {
    ZandelLayer* last = nullptr;
    for (ZandelLayer* layer = NextVisibleLayer(nullptr); layer != nullptr;
         layer = NextVisibleLayer(layer)) {
        last = layer;
    }
    return last;
}

bool ZandelDashboard::AnyVisibleLayerStale(const ZandelRenderContext& context) const {
    for (ZandelLayer* layer = NextVisibleLayer(nullptr); layer != nullptr;
         layer = NextVisibleLayer(layer)) {
        // Hidden layers are not asked, so a change inside one does not cause a redraw by itself.
        if (layer->GetLayerCache().IsStale(context, *layer)) return true;
    }
    return false;
}

bool ZandelDashboard::NeedsRedraw(const ZandelRenderContext& context) const {
    return IsDirty() || AnyVisibleLayerStale(context);
}

// A dirty root, for instance after a new background colour, invalidates every cache. Marking the
// first layer spreads to all layers above it, and a hidden first layer serves as well, because
// DrawLayers steps over it.
ZandelLayer* ZandelDashboard::FirstLayerToRedraw(const ZandelRenderContext& context) {
    if (IsDirty()) {
        ZandelLayer* first = nullptr;
        for (ZandelObject* child = GetFirstChild(); child != nullptr && first == nullptr;
             child = child->GetNextSibling()) {
            first = DashboardAsLayer(child);
        }
        if (first != nullptr) first->SetDirty(true);
        return first;
    }
    ZandelLayer* last = nullptr;
    for (ZandelLayer* layer = NextVisibleLayer(nullptr); layer != nullptr;
         layer = NextVisibleLayer(layer)) {
        if (layer->GetLayerCache().IsStale(context, *layer)) return layer;
        last = layer;
    }
    return last;
}

void ZandelDashboard::DrawLayers(const ZandelRenderContext& context) {
    // Each cache holds the ones below it, so every layer above the first one redrawn follows.
    for (ZandelObject* child = FirstLayerToRedraw(context); child != nullptr;
         child = child->GetNextSibling()) {
        ZandelLayer* layer = DashboardAsLayer(child);
        if (layer == nullptr) continue;
        if (layer->IsVisible(false)) {
            RedrawCache(context, layer);
        } else {
            // A hidden layer has no picture to update, but its mark is cleared with the rest of
            // the pass.
            layer->SetDirty(false);
        }
    }
}

void ZandelDashboard::RedrawCache(const ZandelRenderContext& context, ZandelLayer* layer) {
    ZandelLayerCache& cache = layer->GetLayerCache();
    // If no surface can be made, the layer is marked clean, but the cache without a surface still
    // counts as stale, so the next Render tries again.
    if (cache.IsStale(context, *layer) && !cache.Ensure(context)) {
        layer->SetDirty(false);
        return;
    }
    cairo_t* cr = cairo_create(cache.surface);
    ZandelRenderContext cacheContext(cr, cache.width, cache.height);
    // Has to come before the canvas transformation, since both the cache below and the background
    // are placed in pixels. It covers the whole surface, so the old picture needs no clearing.
    PrepareBackground(cacheContext, layer);
    ApplyCanvasTransform(cr, cache.width, cache.height);
    layer->Draw(cacheContext);
    cairo_destroy(cr);
    ++cache.redraws;
}

void ZandelDashboard::PrepareBackground(const ZandelRenderContext& cacheContext,
                                        ZandelLayer* layer) const {
    for (ZandelObject* below = layer->GetPrevSibling(); below != nullptr;
         below = below->GetPrevSibling()) {
        ZandelLayer* previous = DashboardAsLayer(below);
        if (previous != nullptr && previous->IsVisible(false)) {
            // The nearest visible layer already contains everything beneath it, so the search ends
            // here. Its cache is up to date because DrawLayers works from the bottom up.
            previous->GetLayerCache().Composite(cacheContext);
            return;
        }
    }
    PaintBackground(cacheContext.cr, cacheContext.width, cacheContext.height);
}

void ZandelDashboard::PaintBackground(cairo_t* cr, int width, int height) const {
    // Painted opaque; the stored colour keeps its alpha for the file.
    RgbaColor opaque = background_;
    opaque.alpha = 255;
    cairo_save(cr);
    opaque.SetSource(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_restore(cr);
}

void ZandelDashboard::ApplyCanvasTransform(cairo_t* cr, int width, int height) const {
    ApplyWindowMapping(cr, width, height);
    ApplyFit(cr);
}

void ZandelDashboard::Render(cairo_t* cr, int width, int height) {
    // A minimised window: a zero scale would break every cache's context.
    if (width <= 0 || height <= 0) return;
    cairo_save(cr);
    ZandelRenderContext context(cr, width, height);
    ZandelLayer* top = LastVisibleLayer();
    // Without a visible layer there is no cache to composite, so the background goes directly onto
    // the target.
    if (top == nullptr) PaintBackground(cr, width, height);
    // Must precede the redraw, which reads the fit through ApplyCanvasTransform. A new size also
    // makes every visible cache stale, so the new fit reaches all of them.
    if (width != fittedWidth_ || height != fittedHeight_) ComputeFit(width, height);
    if (NeedsRedraw(context)) {
        int64_t start = MonotonicTimeMs();
        DrawLayers(context);
        // Clears the root's own mark; the layers cleared theirs while being drawn.
        ZandelObject::SetDirty(false);
        renderTime_ = MonotonicTimeMs() - start;
    }
    if (top != nullptr) top->GetLayerCache().Composite(context);
    cairo_restore(cr);
}

void ZandelDashboard::RenderUncached(cairo_t* cr, int width, int height) {
    if (width <= 0 || height <= 0) return;
    std::vector<ZandelObject*> dirty;
    // Has to be gathered before drawing, because Draw clears the marks as it goes.
    DashboardCollectDirty(this, &dirty);
    bool rootDirty = IsDirty();
    double savedFit[6] = {fitScaleX_,  fitScaleY_,   fitOffsetX_,
                          fitOffsetY_, fittedWidth_, fittedHeight_};
    // Overwrites the fit the window uses, hence the copy taken above.
    ComputeFit(width, height);
    cairo_save(cr);
    PaintBackground(cr, width, height);
    ApplyCanvasTransform(cr, width, height);
    ZandelRenderContext context(cr, width, height);
    for (ZandelLayer* layer = NextVisibleLayer(nullptr); layer != nullptr;
         layer = NextVisibleLayer(layer)) {
        // A container with an identity transformation draws without saving the context, so each
        // layer is wrapped here.
        cairo_save(cr);
        layer->Draw(context);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    fitScaleX_ = savedFit[0];
    fitScaleY_ = savedFit[1];
    fitOffsetX_ = savedFit[2];
    fitOffsetY_ = savedFit[3];
    fittedWidth_ = savedFit[4];
    fittedHeight_ = savedFit[5];
    // Drawing marked the drawn objects clean; the window's caches still need what changed.
    for (ZandelObject* object : dirty) object->SetDirty(true);
    // Done last, so that marking the children cannot leave the root with a different mark than it
    // had.
    ZandelObject::SetDirty(rootDirty);
}

wxString ZandelDashboard::GetTypeName() const { return wxGetTranslation("Dashboard"); }

bool ZandelDashboard::CanAcceptChild(const ZandelObject* candidate) const {
    return candidate != nullptr && candidate->GetTypeId() == kZandelLayer;
}

void ZandelDashboard::HashPlainPasswords() {
    // The fields themselves are replaced, so after a save the object holds the stored form and no
    // longer the text it was given.
    openPassword_ = ZandelStoredPasswordForm(openPassword_);
    editPassword_ = ZandelStoredPasswordForm(editPassword_);
}

void ZandelDashboard::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    HashPlainPasswords();
    XmlSetChildText(properties, "open_password", openPassword_.c_str());
    XmlSetChildText(properties, "edit_password", editPassword_.c_str());
    XmlRemoveChildElements(properties, "background_color");
    WriteColorXml(properties, "background_color", background_);
    XmlSetChildBool(properties, "maintain_aspect_ratio", maintainAspectRatio_ ? 1 : 0);
    XmlSetChildDouble(properties, "aspect_ratio_x", aspectRatioX_);
    XmlSetChildDouble(properties, "aspect_ratio_y", aspectRatioY_);
}

void ZandelDashboard::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    if (node == nullptr) return;
    // Taken as read; a plain password in the file stays plain in memory until HashPlainPasswords
    // runs.
    openPassword_ = node->GetChildText(properties, "open_password");
    editPassword_ = node->GetChildText(properties, "edit_password");
    background_ = ReadColorXml(node, properties, "background_color");
    maintainAspectRatio_ = ReadBoolXml(node, properties, "maintain_aspect_ratio");
    aspectRatioX_ = node->GetChildDouble(properties, "aspect_ratio_x");
    aspectRatioY_ = node->GetChildDouble(properties, "aspect_ratio_y");
    // One zero resets both, so 16 with a missing second value becomes 1:1 and not 16:1. A negative
    // ratio passes here, but the drawing ignores it.
    if (aspectRatioX_ == 0 || aspectRatioY_ == 0) {
        aspectRatioX_ = 1.0;
        aspectRatioY_ = 1.0;
    }
}

void ZandelDashboard::SetBackgroundColor(const RgbaColor& color) {
    // Alpha counts as a change although the background is painted opaque, because it is saved to
    // the file.
    if (color.red == background_.red && color.green == background_.green &&
        color.blue == background_.blue && color.alpha == background_.alpha) {
        return;
    }
    background_ = color;
    SetDirty(true);
}

void ZandelDashboard::SetMaintainAspectRatio(bool maintain) {
    if (maintain == maintainAspectRatio_) return;
    maintainAspectRatio_ = maintain;
    // The fit can stay as it is: it is measured without the letterbox.
    SetDirty(true);
}

void ZandelDashboard::SetAspectRatioX(double ratio) {
    // The ratio is not checked here; with one that is zero, negative or not finite, the letterbox
    // is simply left out.
    if (ZandelStoreDouble(aspectRatioX_, ratio)) SetDirty(true);
}

void ZandelDashboard::SetAspectRatioY(double ratio) {
    if (ZandelStoreDouble(aspectRatioY_, ratio)) SetDirty(true);
}
