/*
 * Turns a container's offset, rotation and scale into one cairo matrix, which serves drawing, path
 * building and the matrix handed to descendants, and keeps the pictures the root composes its
 * layers from. Draw puts that matrix on the context, whereas CreatePath leaves the context's
 * matrix alone and maps the finished points instead. Setters mark the object dirty only on a real
 * change, and drawing clears the mark. For a layer the mark also travels to the siblings after it,
 * and the cache reads it to decide whether its surface is stale.
 */
#include "vector/core/vector_container.h"

#include <wx/intl.h>

#include <vector>

#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "graphics/path_helpers.h"
#include "vector/core/vector_xml.h"

namespace {

// Stores a changed value and reports whether it changed (doubles within 2 ULPs are equal).
bool ContainerStore(double& field, double value) {
    // A value this close is dropped, so the field keeps its old bits and the caller does not
    // trigger a redraw.
    if (DoublesAlmostEqual(field, value, 2)) return false;
    field = value;
    return true;
}

}  // namespace

wxString ZandelContainer::GetTypeName() const { return wxGetTranslation("Container"); }

bool ZandelContainer::CanAcceptChild(const ZandelObject* candidate) const {
    if (candidate == nullptr) return false;
    uint32_t type = candidate->GetTypeId();
    // The root and its layers exist only at the top of the tree; the root in turn accepts nothing
    // but layers.
    return type != kZandelDashboard && type != kZandelLayer;
}

// Each cairo call puts its step in front of the earlier ones, so a point meets them from the last
// line up. With scale 2, offset (10, 0) and 90 degrees about (50, 50), the point (5, 0) becomes
// (10, 0), then (20, 0), then (100, 20).
void ZandelContainer::ApplyTransformation(cairo_matrix_t* m) const {
    cairo_matrix_translate(m, rotationPoint_.x, rotationPoint_.y);
    cairo_matrix_rotate(m, rotationAngle_ * 0.017453292519943295);
    cairo_matrix_translate(m, -rotationPoint_.x, -rotationPoint_.y);
    cairo_matrix_translate(m, offsetX_, offsetY_);
    cairo_matrix_scale(m, scaleX_, scaleY_);
}

bool ZandelContainer::IsIdentity() const {
    // The rotation point is left out because at angle 0 the two translations around it cancel.
    return offsetX_ == 0 && offsetY_ == 0 && rotationAngle_ == 0 && scaleX_ == 1.0 &&
           scaleY_ == 1.0;
}

void ZandelContainer::Draw(const ZandelRenderContext& context) {
    cairo_t* cr = context.cr;
    // Nothing is changed on the context here, so this path needs no save and restore.
    if (IsIdentity() && !clipping_) {
        DrawChildren(context, false);
        SetDirty(false);
        return;
    }
    cairo_matrix_t own;
    cairo_matrix_init_identity(&own);
    ApplyTransformation(&own);
    cairo_matrix_t current;
    cairo_get_matrix(cr, &current);
    cairo_matrix_t combined;
    // The container's own matrix can be usable while its product with the context's is not, for
    // example when two tiny scales multiply to 0, so both are tested below.
    cairo_matrix_multiply(&combined, &own, &current);
    // cairo would enter its error state for good, and every later sibling would vanish.
    if (!ZandelMatrixUsable(own) || !ZandelMatrixUsable(combined)) {
        // The mark is cleared although nothing was drawn; otherwise the container would ask for a
        // redraw on each pass.
        SetDirty(false);
        return;
    }
    cairo_save(cr);
    cairo_transform(cr, &own);
    ZandelObject* first = GetFirstChild();
    if (clipping_ && first != nullptr && first->IsVisible(false)) {
        cairo_path_t* outline = first->CreatePath(context);
        if (outline != nullptr) {
            // CreatePath leaves its own path in the context, so that is cleared before the outline
            // is appended. Both use the coordinates of the transformed context, which is why the
            // transformation has to be set first.
            cairo_new_path(cr);
            cairo_append_path(cr, outline);
            cairo_clip(cr);
            cairo_path_destroy(outline);
        }
    }
    DrawChildren(context, clipping_);
    SetDirty(false);
    // Takes back the clip together with the matrix, so the siblings drawn next see neither.
    cairo_restore(cr);
}

cairo_path_t* ZandelContainer::CreatePath(const ZandelRenderContext& context) {
    cairo_t* cr = context.cr;
    cairo_matrix_t own;
    cairo_matrix_init_identity(&own);
    ApplyTransformation(&own);
    // When this is false the loop is skipped and the result is a path without segments, not null.
    // The caller frees it with cairo_path_destroy either way.
    bool usable = ZandelMatrixUsable(own) && IsVisible(false);
    // Each child builds its path in the shared context, replacing what is there, so the
    // paths are collected first and joined afterwards.
    std::vector<cairo_path_t*> paths;
    for (ZandelObject* child = GetFirstChild(); usable && child != nullptr;
         child = child->GetNextSibling()) {
        if (!child->IsVisible(false)) continue;
        cairo_path_t* path = child->CreatePath(context);
        if (path != nullptr) paths.push_back(path);
    }
    cairo_new_path(cr);
    for (cairo_path_t* path : paths) {
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    cairo_path_t* result = cairo_copy_path(cr);
    // The children built their paths without this transformation on the context, so it is applied
    // here exactly once. A nested container has already mapped its own points the same way.
    if (usable) TransformPathPoints(result, own);
    return result;
}

cairo_matrix_t ZandelContainer::GetTransform(bool accumulate) const {
    cairo_matrix_t m = ZandelObject::GetTransform(accumulate);
    // Added after the parents' part, so a point passes through this container first and its
    // ancestors afterwards.
    ApplyTransformation(&m);
    return m;
}

void ZandelContainer::TransformGeometry(const cairo_matrix_t& matrix, double scaleX,
                                        double scaleY) {
    offsetX_ *= scaleX;
    offsetY_ *= scaleY;
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelContainer::ApplyTransformToChildren() {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    ApplyTransformation(&m);
    for (ZandelObject* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        // The scale factors go along separately because a child may hold lengths, such as a
        // container's offsets, that are scaled and not mapped as points. They are read from the
        // fields here, so the reset must wait until the loop is done.
        child->TransformGeometry(m, scaleX_, scaleY_);
        child->SetDirty(true);
    }
    ResetTransformation();
    SetDirty(true);
}

void ZandelContainer::ResetTransformation() {
    // The middle of the 0 to 100 canvas, as for a new container. The caller marks the object
    // dirty.
    rotationPoint_ = {50.0, 50.0};
    offsetX_ = 0.0;
    offsetY_ = 0.0;
    rotationAngle_ = 0.0;
    scaleX_ = 1.0;
    scaleY_ = 1.0;
}

void ZandelContainer::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    XmlSetChildDouble(properties, "offset_x", offsetX_);
    XmlSetChildDouble(properties, "offset_y", offsetY_);
    XmlSetChildDouble(properties, "rotation_angle", rotationAngle_);
    // Removed before writing, so no point from an earlier save stays beside the new one.
    XmlRemoveChildElements(properties, "rotation_point");
    WritePointXml(properties, "rotation_point", rotationPoint_);
    XmlSetChildDouble(properties, "scale_x", scaleX_);
    XmlSetChildDouble(properties, "scale_y", scaleY_);
    XmlSetChildBool(properties, "enable_clipping", clipping_ ? 1 : 0);
}

void ZandelContainer::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    if (node == nullptr) return;
    offsetX_ = node->GetChildDouble(properties, "offset_x");
    offsetY_ = node->GetChildDouble(properties, "offset_y");
    rotationAngle_ = node->GetChildDouble(properties, "rotation_angle");
    rotationPoint_ = ReadPointXml(node, properties, "rotation_point");
    // A scale read as 0 makes the matrix singular, and Draw then shows no child.
    scaleX_ = node->GetChildDouble(properties, "scale_x");
    scaleY_ = node->GetChildDouble(properties, "scale_y");
    clipping_ = ReadBoolXml(node, properties, "enable_clipping");
}

void ZandelContainer::SetOffsetX(double offset) {
    if (ContainerStore(offsetX_, offset)) SetDirty(true);
}

void ZandelContainer::SetOffsetY(double offset) {
    if (ContainerStore(offsetY_, offset)) SetDirty(true);
}

void ZandelContainer::SetRotationAngle(double degrees) {
    if (ContainerStore(rotationAngle_, degrees)) SetDirty(true);
}

void ZandelContainer::SetRotationPoint(const ZandelPoint& point) {
    bool changed = ContainerStore(rotationPoint_.x, point.x);
    // The store comes first in the condition: with the operands swapped, a changed x would skip
    // storing y.
    if (ContainerStore(rotationPoint_.y, point.y) || changed) SetDirty(true);
}

void ZandelContainer::SetScaleX(double scale) {
    if (ContainerStore(scaleX_, scale)) SetDirty(true);
}

void ZandelContainer::SetScaleY(double scale) {
    if (ContainerStore(scaleY_, scale)) SetDirty(true);
}

void ZandelContainer::SetClipping(bool clipping) {
    if (clipping == clipping_) return;
    clipping_ = clipping;
    SetDirty(true);
}

void ZandelLayerCache::Release() {
    // Clearing the pointer makes a second call harmless, so Ensure and the destructor can both
    // call this. The redraw count is kept.
    if (surface != nullptr) cairo_surface_destroy(surface);
    surface = nullptr;
    width = 0;
    height = 0;
}

bool ZandelLayerCache::IsStale(const ZandelRenderContext& context,
                               const ZandelObject& layer) const {
    return layer.IsDirty() || surface == nullptr || width != context.width ||
           height != context.height;
}

bool ZandelLayerCache::Ensure(const ZandelRenderContext& context) {
    if (surface != nullptr && width == context.width && height == context.height) return true;
    Release();
    cairo_surface_t* made = cairo_surface_create_similar(
        cairo_get_target(context.cr), CAIRO_CONTENT_COLOR, context.width, context.height);
    // On failure cairo returns a surface in an error state, not null, and that too has to be
    // destroyed. The old surface is already gone, so the cache stays empty and IsStale keeps
    // reporting it.
    if (cairo_surface_status(made) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(made);
        return false;
    }
    surface = made;
    width = context.width;
    height = context.height;
    return true;
}

void ZandelLayerCache::Composite(const ZandelRenderContext& context) const {
    if (surface == nullptr) return;
    cairo_save(context.cr);
    // The surface lands at the origin of the context's current matrix, so it maps pixel for pixel
    // only before a canvas transformation is applied.
    cairo_set_source_surface(context.cr, surface, 0, 0);
    cairo_paint(context.cr);
    cairo_restore(context.cr);
}

wxString ZandelLayer::GetTypeName() const { return wxGetTranslation("Layer"); }

void ZandelLayer::SetDirty(bool dirty) {
    // The call recurses along the siblings, so with three layers marking the first marks the
    // third, then the second, then the first. Clearing stays with this layer, as the ones above
    // may still be waiting for their redraw.
    if (dirty && GetNextSibling() != nullptr) GetNextSibling()->SetDirty(true);
    ZandelContainer::SetDirty(dirty);
}
