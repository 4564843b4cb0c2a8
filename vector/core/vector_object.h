// ZandelObject: the base of every node of a vector dashboard's tree, with the render context
// that every drawing operation receives and the plane geometry several kinds share.
//
// A parent owns its children, a doubly linked list in drawing order (later siblings on top).
// A change marks the object dirty, and dirtiness climbs to the layer that holds it, never to
// the root. Every field has a public getter and setter; a setter that changes the drawing
// marks the object dirty.
#ifndef ORV_VECTOR_CORE_VECTOR_OBJECT_H
#define ORV_VECTOR_CORE_VECTOR_OBJECT_H

#include <cairo.h>
#include <wx/string.h>

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/xml/xml_handles.h"
#include "vector/core/vector_brush.h"
#include "vector/core/vector_lists.h"
#include "vector/core/vector_pen.h"

class XmlSettingsNode;

// The kinds' type ids, as documents store them.
enum : uint32_t {
    kZandelUnknown = 0,
    kZandelDashboard = 1,
    kZandelLayer = 2,
    kZandelContainer = 3,
    kZandelLine = 100,
    kZandelEllipse = 101,
    kZandelRectangle = 102,
    kZandelRoundRectangle = 103,
    kZandelArc = 104,
    kZandelPolygon = 105,
    kZandelCurve = 106,
    kZandelWedge = 107,
    kZandelPath = 108,
    kZandelPicture = 300,
    kZandelTickMarks = 301,
    kZandelText = 302,
    kZandelNeedle = 303,
    kZandelCondition = 304,
    kZandelStateTracker = 305,
    kZandelStateItem = 306,
};

// What every draw and path operation receives. The context's matrix already maps the 0..100
// canvas to the target; the record does not own the context.
struct ZandelRenderContext {
    ZandelRenderContext(cairo_t* context, int targetWidth, int targetHeight)
        : cr(context), width(targetWidth), height(targetHeight) {}

    cairo_t* cr;
    bool drawing = true;  // children are drawn under a save and restore while it is set
    int width;            // target size in pixels
    int height;
};

class ZandelObject {
public:
    ZandelObject() = default;
    // Destroys every child, recursively; an object still in a list unlinks itself first.
    virtual ~ZandelObject();

    virtual uint32_t GetTypeId() const { return kZandelUnknown; }
    virtual wxString GetTypeName() const;
    // A deep copy with every child (the caller owns it), or null for a kind that is not
    // stored.
    virtual ZandelObject* Clone() const { return nullptr; }
    virtual bool CanAcceptChild(const ZandelObject* /*candidate*/) const { return false; }
    // With ownOnly, the own flag alone; otherwise also every parent up to the layer, and each
    // parent's ShowsChild.
    virtual bool IsVisible(bool ownOnly) const;
    // Stores the flag; a true one also marks the parent unless the parent is the root.
    virtual void SetDirty(bool dirty);
    virtual void UpdateValues() {}
    virtual void SetTestNumber(double /*number*/) {}
    virtual void SetTestText(const BaseString& /*text*/) {}
    virtual void SetSmoothing(bool /*enabled*/, bool /*adaptive*/, uint32_t /*maxIntervalMs*/) {}
    virtual StringArray GetRequiredPids() const { return StringArray(); }
    virtual void SetTestPosition(double /*percent*/) {}
    // The base only marks the object clean; kinds fill with the brush, stroke with the pen,
    // draw their visible children, then call it.
    virtual void Draw(const ZandelRenderContext& context);
    // The outline in the parent's coordinates as a new path (the caller destroys it), or null.
    virtual cairo_path_t* CreatePath(const ZandelRenderContext& /*context*/) { return nullptr; }
    // With accumulate, the matrix from this object's child coordinates to the canvas;
    // otherwise the object's own share of it.
    virtual cairo_matrix_t GetTransform(bool accumulate) const;
    // Applies the change to the pen, the brush and every child, and marks them dirty. Kinds
    // first map their points by the matrix and scale their sizes.
    virtual void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY);
    // Templates: a Line draws itself between two points, a Text at a point.
    virtual void DrawSegment(const ZandelRenderContext& /*context*/, const ZandelPoint& /*from*/,
                             const ZandelPoint& /*to*/) {}
    virtual void DrawTextAt(const ZandelRenderContext& /*context*/, const ZandelPoint& /*at*/,
                            const BaseString& /*text*/) {}
    virtual void DrawNumberAt(const ZandelRenderContext& /*context*/, const ZandelPoint& /*at*/,
                              double /*number*/, double /*angle*/) {}
    virtual void DrawAt(const ZandelRenderContext& /*context*/, const ZandelPoint& /*at*/) {}
    virtual cairo_path_t* SegmentPath(const ZandelRenderContext& /*context*/,
                                      const ZandelPoint& /*from*/, const ZandelPoint& /*to*/) {
        return nullptr;
    }
    virtual cairo_path_t* TextPathAt(const ZandelRenderContext& /*context*/,
                                     const ZandelPoint& /*at*/, const BaseString& /*text*/) {
        return nullptr;
    }
    virtual cairo_path_t* NumberPathAt(const ZandelRenderContext& /*context*/,
                                       const ZandelPoint& /*at*/, double /*number*/,
                                       double /*angle*/) {
        return nullptr;
    }
    virtual cairo_path_t* PathAt(const ZandelRenderContext& /*context*/,
                                 const ZandelPoint& /*at*/) {
        return nullptr;
    }
    // "visible", "object_id", "description", each replacing a same-named child. Kinds write
    // the base first, then their own.
    virtual void SaveProperties(XmlElementHandle properties);
    // Reads the same (a missing "visible" hides the object), then marks the object dirty.
    virtual void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties);
    // Whether this parent shows the child at all; every kind does except one that chooses
    // among its branches.
    virtual bool ShowsChild(const ZandelObject* /*child*/) const { return true; }

    // Tree links and operations.
    ZandelObject* GetParent() const { return parent_; }
    ZandelObject* GetPrevSibling() const { return prev_; }
    ZandelObject* GetNextSibling() const { return next_; }
    ZandelObject* GetFirstChild() const { return firstChild_; }
    ZandelObject* GetLastChild() const;
    ZandelObject* GetChild(uint32_t index) const;  // null past the end
    int GetChildCount() const;
    bool HasChild(const ZandelObject* object) const;
    // Sets the parent link, then marks this object dirty.
    void SetParent(ZandelObject* parent);
    // Appends the object (which the tree then owns) as the last child.
    void AddChild(ZandelObject* child);
    // Unlinks a direct child without destroying it (the caller owns it again) and marks this
    // object dirty; nothing for any other object.
    void RemoveChild(ZandelObject* child);
    // Swap a direct child with its neighbour; nothing at the ends or for a stranger.
    void MoveChildUp(ZandelObject* child);
    void MoveChildDown(ZandelObject* child);
    void DeleteAllChildren();
    // Draws every child whose IsVisible(false) holds, in order, each under a save and restore.
    void DrawChildren(const ZandelRenderContext& context, bool skipFirstChild);

    bool GetVisible() const { return visible_; }
    void SetVisible(bool visible);
    BaseString GetId() const { return id_; }
    void SetId(const BaseString& id) { id_ = id; }
    BaseString GetDescription() const { return description_; }
    void SetDescription(const BaseString& description) { description_ = description; }
    ZandelPen& GetPen() { return pen_; }
    const ZandelPen& GetPen() const { return pen_; }
    ZandelBrush& GetBrush() { return brush_; }
    const ZandelBrush& GetBrush() const { return brush_; }
    // Replace the pen or brush and mark the object dirty.
    void SetPen(const ZandelPen& pen);
    void SetBrush(const ZandelBrush& brush);
    bool IsDirty() const { return dirty_; }

protected:
    // A copy takes visible, id, description, pen and brush, is dirty and unlinked, and holds a
    // clone of every child of the source, in order.
    ZandelObject(const ZandelObject& other);
    // Destroys this object's children, then copies as the copy constructor does.
    ZandelObject& operator=(const ZandelObject& other);

private:
    void CopyFrom(const ZandelObject& other);
    void Unlink(ZandelObject* child);
    void SwapWithNext(ZandelObject* child);

    ZandelObject* parent_ = nullptr;
    ZandelObject* prev_ = nullptr;
    ZandelObject* next_ = nullptr;
    ZandelObject* firstChild_ = nullptr;
    bool visible_ = true;
    BaseString id_;
    BaseString description_;
    ZandelPen pen_;
    ZandelBrush brush_;
    bool dirty_ = true;
};

// Store the value in the field when it differs (doubles by more than 2 units in the last
// place); true when it did, so that the caller marks its object dirty.
bool ZandelStoreDouble(double& field, double value);
bool ZandelStorePoint(ZandelPoint& field, const ZandelPoint& value);

// Plane geometry on canvas points.
double PointDistance(const ZandelPoint& a, const ZandelPoint& b);
// percent 0..100 of the way from a to b.
ZandelPoint PointAlongSegment(const ZandelPoint& a, const ZandelPoint& b, double percent);
// The point turned about the centre by the angle in degrees (0.0174532925 per degree).
ZandelPoint RotatePointDegrees(double angleDegrees, const ZandelPoint& point,
                               const ZandelPoint& centre);
// The point reached from b by the distance at right angles to a -> b: towards +y from a
// segment running towards +x, towards -y from one running back (otherSide picks the opposite
// side); a = b counts as a segment of length 1e-8.
ZandelPoint OffsetSegmentEnd(const ZandelPoint& a, const ZandelPoint& b, double distance,
                             bool otherSide);

#endif
