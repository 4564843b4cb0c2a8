// ZandelDashboard: the root of every vector dashboard tree, with the document-wide settings
// a file keeps: the open and edit passwords (in their stored form, vector_password.h), the
// background colour below the lowest layer and the aspect ratio the canvas may keep; and the
// view: the zoom, the fit it gives for the window size, and the render pass that keeps one
// cached picture per layer so that a change redraws only its layer and those above.
//
// A canvas point reaches the window through the fit (scale, then offset), the aspect-ratio
// letterbox, then the window scale (width / 100, height / 100).
#ifndef ORV_VECTOR_CORE_VECTOR_DASHBOARD_H
#define ORV_VECTOR_CORE_VECTOR_DASHBOARD_H

#include <cairo.h>

#include <cstdint>

#include "graphics/rgba_color.h"
#include "vector/core/vector_object.h"

class ZandelLayer;

class ZandelDashboard : public ZandelObject {
public:
    // No passwords, background 128, 128, 128, opaque, no aspect ratio kept (1 : 1), and two
    // empty layers described "Background" and "Foreground" (translated).
    ZandelDashboard();
    // A copy takes every document field and the zoom; its fit is computed at its first
    // render, its layers have caches of their own and its render time is 0.
    ZandelDashboard(const ZandelDashboard& other);
    // Replaces the children and copies every document field and the zoom, and resets the
    // view state as a copy has it; the root is dirty afterwards.
    ZandelDashboard& operator=(const ZandelDashboard& other);
    void Assign(const ZandelDashboard& other) { *this = other; }

    uint32_t GetTypeId() const override { return kZandelDashboard; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelDashboard(*this); }
    // Only a layer.
    bool CanAcceptChild(const ZandelObject* candidate) const override;
    // The base properties, then "open_password", "edit_password" (a password still in the
    // clear is hashed first, and kept hashed), "background_color", "maintain_aspect_ratio",
    // "aspect_ratio_x" and "aspect_ratio_y".
    void SaveProperties(XmlElementHandle properties) override;
    // The same; a ratio that reads as exactly 0 (a missing one included) sets both to 1.
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;
    // Replaces passwords held in the clear (a document of an earlier version) by their
    // stored form.
    void HashPlainPasswords();

    // The stored forms: empty, a hash, or a password in the clear read from an old document.
    BaseString GetOpenPassword() const { return openPassword_; }
    void SetOpenPassword(const BaseString& stored) { openPassword_ = stored; }
    BaseString GetEditPassword() const { return editPassword_; }
    void SetEditPassword(const BaseString& stored) { editPassword_ = stored; }
    RgbaColor GetBackgroundColor() const { return background_; }
    void SetBackgroundColor(const RgbaColor& color);
    bool GetMaintainAspectRatio() const { return maintainAspectRatio_; }
    void SetMaintainAspectRatio(bool maintain);
    double GetAspectRatioX() const { return aspectRatioX_; }
    void SetAspectRatioX(double ratio);
    double GetAspectRatioY() const { return aspectRatioY_; }
    void SetAspectRatioY(double ratio);

    double GetZoom() const { return zoom_; }
    // 0 fits the contents, 1 is 100 percent, other values scale about the canvas centre. A
    // new value dirties the root, and the next render computes the fit for its size.
    void SetZoom(double zoom);
    // The fit for a window of that size: zoom 1 (or a zoom that is not finite) the identity;
    // zoom 0 the bounding box of the visible layers' paths scaled to span the canvas in its
    // larger side and centred in the other (the identity without content, or with an empty or
    // not finite box); any other zoom z scale z about (50, 50).
    void ComputeFit(double width, double height);
    // Translates by the fit offset, then scales by the fit scale (nothing for an unusable fit).
    void ApplyFit(cairo_t* cr) const;
    // Letterboxes the 0..100 square into the context's current 0..100 space when the aspect
    // ratio is kept and both ratios are finite and above 0.
    void ApplyAspectRatio(cairo_t* cr, double width, double height) const;
    // Multiplies the window scale (width / 100, height / 100), then the letterbox, onto the
    // context's matrix: the 0..100 canvas mapped to a window of that size, without the fit.
    void ApplyWindowMapping(cairo_t* cr, int width, int height) const;
    // The window point in canvas units relative to the rectangle, or to the part of it that
    // the letterbox leaves; the fit and the zoom are not applied. (0, 0) for an empty
    // rectangle.
    ZandelPoint WindowToLogical(int x, int y, int left, int top, int width, int height) const;
    double GetFitScaleX() const { return fitScaleX_; }
    double GetFitScaleY() const { return fitScaleY_; }
    double GetFitOffsetX() const { return fitOffsetX_; }
    double GetFitOffsetY() const { return fitOffsetY_; }

    // Draws the dashboard on the context (whose matrix maps pixels, as a window's does) at
    // that size: redraws the caches of the dirty or stale visible layers and those above,
    // then paints the topmost visible layer's cache; only the background without one. A side
    // of 0 or below draws nothing. The context's state is as it was afterwards.
    virtual void Render(cairo_t* cr, int width, int height);
    // Draws the visible layers straight onto the context at that size, for printing and
    // export: with a fit of its own, leaving the caches, the window's fit and every dirty mark
    // as they were.
    void RenderUncached(cairo_t* cr, int width, int height);
    // Milliseconds the last redraw of the caches took.
    int64_t GetRenderTime() const { return renderTime_; }

private:
    void ResetViewState();
    bool AnyVisibleLayerStale(const ZandelRenderContext& context) const;
    bool NeedsRedraw(const ZandelRenderContext& context) const;
    ZandelLayer* FirstLayerToRedraw(const ZandelRenderContext& context);
    void DrawLayers(const ZandelRenderContext& context);
    void RedrawCache(const ZandelRenderContext& context, ZandelLayer* layer);
    void PrepareBackground(const ZandelRenderContext& cacheContext, ZandelLayer* layer) const;
    void PaintBackground(cairo_t* cr, int width, int height) const;
    // Maps the 0..100 canvas to the target: window scale, letterbox, fit.
    void ApplyCanvasTransform(cairo_t* cr, int width, int height) const;
    // Visible layers among the children, in order; the first one with none given.
    ZandelLayer* NextVisibleLayer(const ZandelObject* after) const;
    ZandelLayer* LastVisibleLayer() const;

    BaseString openPassword_;
    BaseString editPassword_;
    RgbaColor background_{128, 128, 128, 255};
    bool maintainAspectRatio_ = false;
    double aspectRatioX_ = 1.0;
    double aspectRatioY_ = 1.0;
    double zoom_ = 1.0;
    double fitScaleX_ = 1.0;
    double fitScaleY_ = 1.0;
    double fitOffsetX_ = 0.0;
    double fitOffsetY_ = 0.0;
    double fittedWidth_ = -1.0;  // -1 forces a new fit at the next render
    double fittedHeight_ = -1.0;
    int64_t renderTime_ = 0;
};

#endif
