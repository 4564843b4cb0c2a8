// ZandelContainer groups objects under one transformation, optionally clipped to the outline
// of its first child; ZandelLayer is the container directly under the root, with the cache the
// root keeps of it.
#ifndef ORV_VECTOR_CORE_VECTOR_CONTAINER_H
#define ORV_VECTOR_CORE_VECTOR_CONTAINER_H

#include <cairo.h>

#include <cstdint>

#include "vector/core/vector_object.h"

class ZandelContainer : public ZandelObject {
public:
    ZandelContainer() = default;
    ZandelContainer(const ZandelContainer& other) = default;

    uint32_t GetTypeId() const override { return kZandelContainer; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelContainer(*this); }
    // Every kind but the root and a layer.
    bool CanAcceptChild(const ZandelObject* candidate) const override;
    // Draws the visible children under the transformation (clipped to the first child's path
    // when clipping is on; the first child is then the outline only). A transformation that
    // cairo cannot take (singular or not finite) draws no child and leaves the context usable.
    void Draw(const ZandelRenderContext& context) override;
    // The visible children's paths joined and mapped by the transformation; no segments when
    // the container is hidden or the transformation unusable. Replaces the context's path.
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    // The parent's accumulated matrix (or the identity), then this transformation.
    cairo_matrix_t GetTransform(bool accumulate) const override;
    // Scales the offsets by the factors, then as the base.
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    void SaveProperties(XmlElementHandle properties) override;
    // A missing value reads as 0 (scales included) or false.
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;
    virtual bool IsClipping() const { return clipping_; }
    // Moves the transformation into the children's geometry and resets the container to the
    // identity; the drawing stays the same.
    virtual void ApplyTransformToChildren();

    // Applied to a child's point in this order: scale, offset, rotation about the rotation
    // point (degrees).
    void ApplyTransformation(cairo_matrix_t* matrix) const;
    bool IsIdentity() const;

    double GetOffsetX() const { return offsetX_; }
    void SetOffsetX(double offset);
    double GetOffsetY() const { return offsetY_; }
    void SetOffsetY(double offset);
    double GetRotationAngle() const { return rotationAngle_; }
    void SetRotationAngle(double degrees);
    ZandelPoint GetRotationPoint() const { return rotationPoint_; }
    void SetRotationPoint(const ZandelPoint& point);
    double GetScaleX() const { return scaleX_; }
    void SetScaleX(double scale);
    double GetScaleY() const { return scaleY_; }
    void SetScaleY(double scale);
    void SetClipping(bool clipping);

private:
    void ResetTransformation();

    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
    double rotationAngle_ = 0.0;
    ZandelPoint rotationPoint_{50.0, 50.0};
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool clipping_ = false;
};

// The root's picture of everything up to and including one layer.
struct ZandelLayerCache {
    ZandelLayerCache() = default;
    ZandelLayerCache(const ZandelLayerCache&) = delete;
    ZandelLayerCache& operator=(const ZandelLayerCache&) = delete;
    ~ZandelLayerCache() { Release(); }
    void Release();
    // No surface, one of another size than the context's, or a dirty layer.
    bool IsStale(const ZandelRenderContext& context, const ZandelObject& layer) const;
    // Keeps a surface of the context's size; otherwise makes one similar to the context's
    // target, colour only (opaque). False when cairo could not make it (no surface then).
    bool Ensure(const ZandelRenderContext& context);
    // Paints the surface, if any, at (0, 0) of the context.
    void Composite(const ZandelRenderContext& context) const;

    cairo_surface_t* surface = nullptr;
    int width = 0;  // the size the surface was made for; 0, 0 without one
    int height = 0;
    // How often the render pass drew this cache; a copy's cache starts again at 0.
    uint64_t redraws = 0;
};

class ZandelLayer : public ZandelContainer {
public:
    ZandelLayer() = default;
    // A copy starts with an empty cache.
    ZandelLayer(const ZandelLayer& other) : ZandelContainer(other) {}

    uint32_t GetTypeId() const override { return kZandelLayer; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelLayer(*this); }
    // Marking a layer marks every layer above it first: they are composed over its cache.
    void SetDirty(bool dirty) override;
    ZandelLayerCache& GetLayerCache() { return cache_; }

private:
    ZandelLayerCache cache_;
};

#endif
