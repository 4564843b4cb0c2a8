/*
 * Implements the tree mechanics every drawing node inherits: linking, deep copying, visibility,
 * dirtiness and destruction, plus a few geometry helpers. Link changes go through AddChild,
 * RemoveChild and SwapWithNext, which keep firstChild_, prev_, next_ and parent_ consistent with
 * one another. Edits pass through SetDirty, which climbs the parent links, while drawing and
 * geometry changes run down the child list. Derived kinds override the virtual methods and call
 * the base versions for the shared part.
 */
#include "vector/core/vector_object.h"

#include <wx/intl.h>

#include <cmath>

#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "vector/core/vector_xml.h"

ZandelObject::ZandelObject(const ZandelObject& other) { CopyFrom(other); }

// Without the self check, deleting the children would destroy the source before it is copied. The
// target keeps its own parent and sibling links, so it stays at its place in its tree.
ZandelObject& ZandelObject::operator=(const ZandelObject& other) {
    if (&other == this) return *this;
    DeleteAllChildren();
    CopyFrom(other);
    return *this;
}

void ZandelObject::CopyFrom(const ZandelObject& other) {
    visible_ = other.visible_;
    id_ = other.id_;
    description_ = other.description_;
    pen_ = other.pen_;
    brush_ = other.brush_;
    dirty_ = true;
    for (ZandelObject* child = other.firstChild_; child != nullptr; child = child->next_) {
        // Clone gives the copy the child's real kind and recurses through that kind's copy
        // constructor. A kind whose Clone returns null is left out of the copied tree.
        ZandelObject* copy = child->Clone();
        if (copy != nullptr) AddChild(copy);
    }
}

ZandelObject::~ZandelObject() {
    // Plain unlinking: no virtual call may reach a half-destroyed object.
    if (parent_ != nullptr) parent_->Unlink(this);
    ZandelObject* child = firstChild_;
    firstChild_ = nullptr;
    while (child != nullptr) {
        ZandelObject* next = child->next_;
        // With its links cleared, the child's own destructor skips Unlink and so never reaches
        // back into this object. The next sibling was read beforehand because the child is about
        // to go.
        child->parent_ = nullptr;
        child->prev_ = nullptr;
        child->next_ = nullptr;
        delete child;
        child = next;
    }
}

wxString ZandelObject::GetTypeName() const { return wxGetTranslation("Unknown"); }

// A hidden object is hidden whatever its parents say, and a visible one without a parent counts as
// shown. The climb stops below the root, whose own flag is not consulted.
bool ZandelObject::IsVisible(bool ownOnly) const {
    if (ownOnly || !visible_) return visible_;
    if (parent_ == nullptr) return true;
    if (!parent_->ShowsChild(this)) return false;
    if (parent_->GetTypeId() == kZandelDashboard) return true;
    return parent_->IsVisible(false);
}

void ZandelObject::SetDirty(bool dirty) {
    dirty_ = dirty;
    // Only a true flag climbs; cleaning one object says nothing about its siblings, so the parent
    // keeps its flag.
    if (dirty && parent_ != nullptr && parent_->GetTypeId() != kZandelDashboard) {
        parent_->SetDirty(true);
    }
}

void ZandelObject::Draw(const ZandelRenderContext& /*context*/) { SetDirty(false); }

// The base adds no matrix of its own: accumulated, it passes on the parent's result, and otherwise
// it gives the identity.
cairo_matrix_t ZandelObject::GetTransform(bool accumulate) const {
    if (accumulate && parent_ != nullptr) return parent_->GetTransform(true);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    return identity;
}

void ZandelObject::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    pen_.TransformGeometry(matrix, scaleX, scaleY);
    brush_.TransformGeometry(matrix, scaleX, scaleY);
    SetDirty(true);
    for (ZandelObject* child = firstChild_; child != nullptr; child = child->next_) {
        child->TransformGeometry(matrix, scaleX, scaleY);
        child->SetDirty(true);
    }
}

void ZandelObject::SaveProperties(XmlElementHandle properties) {
    XmlSetChildBool(properties, "visible", visible_ ? 1 : 0);
    XmlSetChildText(properties, "object_id", id_.c_str());
    XmlSetChildText(properties, "description", description_.c_str());
}

void ZandelObject::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    visible_ = ReadBoolXml(node, properties, "visible");
    bool readable = node != nullptr && properties != nullptr;
    // An unreadable node or element leaves both texts empty instead of keeping the old ones.
    id_ = readable ? node->GetChildText(properties, "object_id") : "";
    description_ = readable ? node->GetChildText(properties, "description") : "";
    SetDirty(true);
}

ZandelObject* ZandelObject::GetLastChild() const {
    ZandelObject* child = firstChild_;
    while (child != nullptr && child->next_ != nullptr) child = child->next_;
    return child;
}

ZandelObject* ZandelObject::GetChild(uint32_t index) const {
    ZandelObject* child = firstChild_;
    for (uint32_t i = 0; i < index && child != nullptr; ++i) child = child->next_;
    return child;
}

int ZandelObject::GetChildCount() const {
    int count = 0;
    for (ZandelObject* child = firstChild_; child != nullptr; child = child->next_) ++count;
    return count;
}

bool ZandelObject::HasChild(const ZandelObject* object) const {
    return object != nullptr && object->parent_ == this;
}

void ZandelObject::SetParent(ZandelObject* parent) {
    parent_ = parent;
    SetDirty(true);
}

void ZandelObject::AddChild(ZandelObject* child) {
    if (child == nullptr || child == this) return;
    // Unlinking comes before the search for the last child. Adding the current last child again
    // would otherwise make it its own predecessor; this way, re-adding a child just moves it to
    // the end.
    if (child->parent_ != nullptr) child->parent_->Unlink(child);
    ZandelObject* last = GetLastChild();
    child->prev_ = last;
    child->next_ = nullptr;
    if (last == nullptr) {
        firstChild_ = child;
    } else {
        last->next_ = child;
    }
    // The parent link is set last, through SetParent, so that the dirty mark climbs into the new
    // parent.
    child->SetParent(this);
}

// Repairs both neighbours, or firstChild_ when the child led the list. The child must belong to
// this object, and no dirty flag changes here, which lets the destructor use it.
void ZandelObject::Unlink(ZandelObject* child) {
    if (child->prev_ != nullptr) {
        child->prev_->next_ = child->next_;
    } else {
        firstChild_ = child->next_;
    }
    if (child->next_ != nullptr) child->next_->prev_ = child->prev_;
    child->prev_ = nullptr;
    child->next_ = nullptr;
    child->parent_ = nullptr;
}

void ZandelObject::RemoveChild(ZandelObject* child) {
    if (!HasChild(child)) return;
    Unlink(child);
    child->SetParent(nullptr);
    SetDirty(true);
}

// Needs a child with a next sibling. The outer neighbours are read before any link changes: in A,
// B, C, D, swapping B takes A as before and D as after, giving A, C, B, D.
void ZandelObject::SwapWithNext(ZandelObject* child) {
    ZandelObject* next = child->next_;
    ZandelObject* before = child->prev_;
    ZandelObject* after = next->next_;
    if (before != nullptr) {
        before->next_ = next;
    } else {
        firstChild_ = next;
    }
    if (after != nullptr) after->prev_ = child;
    next->prev_ = before;
    next->next_ = child;
    child->prev_ = next;
    child->next_ = after;
}

void ZandelObject::MoveChildUp(ZandelObject* child) {
    if (HasChild(child) && child->prev_ != nullptr) SwapWithNext(child->prev_);
}

void ZandelObject::MoveChildDown(ZandelObject* child) {
    if (HasChild(child) && child->next_ != nullptr) SwapWithNext(child);
}

void ZandelObject::DeleteAllChildren() {
    while (firstChild_ != nullptr) {
        ZandelObject* child = firstChild_;
        // Removing first moves firstChild_ on, which ends the loop, and leaves the child no parent
        // to unlink from when it is deleted.
        RemoveChild(child);
        delete child;
    }
}

void ZandelObject::DrawChildren(const ZandelRenderContext& context, bool skipFirstChild) {
    ZandelObject* child = firstChild_;
    if (skipFirstChild && child != nullptr) child = child->next_;
    for (; child != nullptr; child = child->next_) {
        if (!child->IsVisible(false)) continue;
        // The save and restore keep one child's matrix, clip and source from carrying over to the
        // next sibling.
        if (context.drawing) cairo_save(context.cr);
        child->Draw(context);
        if (context.drawing) cairo_restore(context.cr);
    }
}

void ZandelObject::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    SetDirty(true);
}

void ZandelObject::SetPen(const ZandelPen& pen) {
    pen_ = pen;
    SetDirty(true);
}

void ZandelObject::SetBrush(const ZandelBrush& brush) {
    brush_ = brush;
    SetDirty(true);
}

// A value within the tolerance leaves the field untouched, so storing the same number again causes
// no redraw.
bool ZandelStoreDouble(double& field, double value) {
    if (DoublesAlmostEqual(field, value, 2)) return false;
    field = value;
    return true;
}

bool ZandelStorePoint(ZandelPoint& field, const ZandelPoint& value) {
    bool changed = ZandelStoreDouble(field.x, value.x);
    // The y store stands before the || so that it runs even when x has changed; the other order
    // would skip it.
    return ZandelStoreDouble(field.y, value.y) || changed;
}

double PointDistance(const ZandelPoint& a, const ZandelPoint& b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    return std::sqrt(dy * dy + dx * dx);
}

// The percentage is not limited: 25 from (0, 0) to (80, 40) gives (20, 10), and 150 goes past b.
ZandelPoint PointAlongSegment(const ZandelPoint& a, const ZandelPoint& b, double percent) {
    return {a.x + percent * 0.01 * (b.x - a.x), a.y + percent * 0.01 * (b.y - a.y)};
}

ZandelPoint RotatePointDegrees(double angleDegrees, const ZandelPoint& point,
                               const ZandelPoint& centre) {
    return RotatePointAbout(angleDegrees, point, centre);
}

ZandelPoint OffsetSegmentEnd(const ZandelPoint& a, const ZandelPoint& b, double distance,
                             bool otherSide) {
    double length = PointDistance(a, b);
    double dx = b.x - a.x;
    if ((!otherSide && dx < 0) || (otherSide && dx >= 0)) distance = -distance;
    double r = std::sqrt(length * length + distance * distance);
    double base = length == 0 ? 1e-8 : length;
    double theta = std::asin((b.y - a.y) / base) + std::atan(distance / base);
    // asin covers only the right half plane, so a segment running towards -x has its angle
    // mirrored about the vertical.
    if (a.x > b.x) theta = 3.14159265 - theta;
    return {a.x + r * std::cos(theta), a.y + r * std::sin(theta)};
}
