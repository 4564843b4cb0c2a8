// ZandelTickMarks: the scale of a gauge, evenly spaced ticks around an ellipse or along a
// straight track, each optionally labelled with a number running from a start to an end
// value. Every tick is the first Line child stamped between two computed points and every
// label the first Text child written at a computed point; the children are not drawn
// otherwise.
#ifndef ORV_VECTOR_CORE_VECTOR_TICK_MARKS_H
#define ORV_VECTOR_CORE_VECTOR_TICK_MARKS_H

#include <cairo.h>

#include "base/arrays.h"
#include "vector/core/vector_object.h"

class ZandelTickMarks : public ZandelObject {
public:
    enum : int32_t { kCircular = 1, kStraight = 2 };
    // One numbering for both directions.
    enum : int32_t { kFirstSide = 1, kSecondSide = 2, kInside = 3, kOutside = 4 };
    // The most ticks one walk visits; a larger stored count is kept but not walked.
    static constexpr uint32_t kMaxTicks = 10000;

    ZandelTickMarks() = default;
    ZandelTickMarks(const ZandelTickMarks& other) = default;

    uint32_t GetTypeId() const override { return kZandelTickMarks; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelTickMarks(*this); }
    void Draw(const ZandelRenderContext& context) override;
    // Every tick's and label's path joined, or null when no template gave one.
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    // Maps the centre and the track, scales the radii by their axis and the lengths and
    // label positions by the mean of the two factors.
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    // Base properties, then the fields in order; no pen or brush.
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    virtual void DrawCircular(const ZandelRenderContext& context);
    virtual void DrawStraight(const ZandelRenderContext& context);
    virtual cairo_path_t* CircularPath(const ZandelRenderContext& context);
    virtual cairo_path_t* StraightPath(const ZandelRenderContext& context);

    // The first child of the kind, when it is visible itself; a later one is not considered.
    ZandelObject* FindLineTemplate() const;
    ZandelObject* FindTextTemplate() const;

    int32_t GetTickMarksType() const { return type_; }
    void SetTickMarksType(int32_t type);
    uint32_t GetTickCount() const { return count_; }
    void SetTickCount(uint32_t count);
    const IntArray& GetSkipTickList() const { return skip_; }
    void SetSkipTickList(const IntArray& list);
    bool GetShowTickLabels() const { return showLabels_; }
    void SetShowTickLabels(bool show);
    double GetLabelStartRange() const { return labelStart_; }
    void SetLabelStartRange(double value);
    double GetLabelEndRange() const { return labelEnd_; }
    void SetLabelEndRange(double value);
    double GetLabelStartRotation() const { return rotationStart_; }
    void SetLabelStartRotation(double degrees);
    double GetLabelEndRotation() const { return rotationEnd_; }
    void SetLabelEndRotation(double degrees);
    int32_t GetCircularDirection() const { return circularDirection_; }
    void SetCircularDirection(int32_t direction);
    ZandelPoint GetCircularCenterPoint() const { return centre_; }
    void SetCircularCenterPoint(const ZandelPoint& point);
    double GetCircularHorzRadius() const { return radiusX_; }
    void SetCircularHorzRadius(double radius);
    double GetCircularVertRadius() const { return radiusY_; }
    void SetCircularVertRadius(double radius);
    double GetCircularAngle() const { return angle_; }
    void SetCircularAngle(double degrees);
    double GetCircularSweep() const { return sweep_; }
    void SetCircularSweep(double degrees);
    double GetCircularLength() const { return circularLength_; }
    void SetCircularLength(double percent);
    double GetCircularLabelPosition() const { return circularLabel_; }
    void SetCircularLabelPosition(double percent);
    int32_t GetStraightDirection() const { return straightDirection_; }
    void SetStraightDirection(int32_t direction);
    ZandelPoint GetStraightStartPoint() const { return straightStart_; }
    void SetStraightStartPoint(const ZandelPoint& point);
    ZandelPoint GetStraightEndPoint() const { return straightEnd_; }
    void SetStraightEndPoint(const ZandelPoint& point);
    double GetStraightLength() const { return straightLength_; }
    void SetStraightLength(double length);
    double GetStraightLabelPosition() const { return straightLabel_; }
    void SetStraightLabelPosition(double distance);

private:
    struct Tick {
        ZandelPoint start;
        ZandelPoint end;
        ZandelPoint label;
        double value;
        double angle;
    };
    // Calls visit for every tick not skipped, up to kMaxTicks of them.
    template <typename Visit>
    void Walk(bool straight, Visit visit) const;
    void DrawTicks(const ZandelRenderContext& context, bool straight);
    cairo_path_t* TickPaths(const ZandelRenderContext& context, bool straight);
    ZandelObject* FindTemplate(uint32_t type) const;
    void Change(bool changed);

    int32_t type_ = kCircular;
    uint32_t count_ = 21;
    IntArray skip_;
    bool showLabels_ = true;
    double labelStart_ = 0.0;
    double labelEnd_ = 100.0;
    double rotationStart_ = 0.0;
    double rotationEnd_ = 0.0;
    int32_t circularDirection_ = kInside;
    ZandelPoint centre_{40.0, 40.0};
    double radiusX_ = 20.0;
    double radiusY_ = 20.0;
    double angle_ = 135.0;
    double sweep_ = 270.0;
    double circularLength_ = 20.0;
    double circularLabel_ = 30.0;
    int32_t straightDirection_ = kFirstSide;
    ZandelPoint straightStart_{20.0, 40.0};
    ZandelPoint straightEnd_{80.0, 40.0};
    double straightLength_ = 5.0;
    double straightLabel_ = 7.0;
};

#endif
