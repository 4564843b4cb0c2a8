// ZandelNeedle: makes its children follow a live value. It paints nothing of its own; a
// circular needle turns its children about a centre through an angle proportional to the
// value, a linear one moves them along a track (offset) or uncovers them between the value's
// point on the track and a fixed clip point (clip).
#ifndef ORV_VECTOR_CORE_VECTOR_NEEDLE_H
#define ORV_VECTOR_CORE_VECTOR_NEEDLE_H

#include <cairo.h>

#include "vector/core/vector_object.h"
#include "vector/core/vector_value.h"

class ZandelNeedle : public ZandelObject {
public:
    enum : int32_t { kCircular = 0, kLinear = 1 };
    enum : int32_t { kOffset = 1, kClip = 2 };

    ZandelNeedle() = default;
    // The copy has no test position.
    ZandelNeedle(const ZandelNeedle& other);

    uint32_t GetTypeId() const override { return kZandelNeedle; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelNeedle(*this); }
    // Every kind but the root and a layer.
    bool CanAcceptChild(const ZandelObject* candidate) const override;
    // Refresh the binding (or give it the test value) and mark the needle dirty on a change.
    void UpdateValues() override;
    void SetTestNumber(double number) override;
    void SetTestText(const BaseString& text) override;
    void SetSmoothing(bool enabled, bool adaptive, uint32_t maxIntervalMs) override;
    // The binding's PID, children or not.
    StringArray GetRequiredPids() const override;
    // 0..100 of the sweep or track, not limited; -1 follows the value again.
    void SetTestPosition(double percent) override;
    void Draw(const ZandelRenderContext& context) override;
    // The visible children's paths joined and moved as they are drawn (a clip needle's are
    // not moved). Replaces the context's path.
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    cairo_matrix_t GetTransform(bool accumulate) const override;
    // Maps the centre, the track and the clip point; sweep and ranges stay.
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    // Base properties, then the needle's in field order and the binding last; no pen or brush.
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    virtual void DrawCircular(const ZandelRenderContext& context);
    virtual void DrawLinear(const ZandelRenderContext& context);
    virtual cairo_path_t* CircularPath(const ZandelRenderContext& context);
    virtual cairo_path_t* LinearPath(const ZandelRenderContext& context);
    virtual void AppendCircularTransform(cairo_matrix_t* matrix) const;
    virtual void AppendLinearTransform(cairo_matrix_t* matrix) const;

    // Degrees of the turn now; 0 when it is not finite (an empty range, a sweep that is not a
    // number).
    double GetAngle() const;
    // How far along the linear track, 0..1 for values in the range; 0 when not finite.
    double GetFraction() const;
    // The linear move: fraction times the track.
    ZandelPoint GetTrackOffset() const;

    int32_t GetNeedleType() const { return needleType_; }
    void SetNeedleType(int32_t type);
    ZandelPoint GetCircularCenterPoint() const { return centre_; }
    void SetCircularCenterPoint(const ZandelPoint& point);
    double GetCircularSweep() const { return sweep_; }
    void SetCircularSweep(double degrees);
    double GetCircularRangeStart() const { return circularStart_; }
    void SetCircularRangeStart(double value);
    double GetCircularRangeEnd() const { return circularEnd_; }
    void SetCircularRangeEnd(double value);
    int32_t GetLinearType() const { return linearType_; }
    void SetLinearType(int32_t type);
    ZandelPoint GetLinearStartPoint() const { return linearStartPoint_; }
    void SetLinearStartPoint(const ZandelPoint& point);
    ZandelPoint GetLinearEndPoint() const { return linearEndPoint_; }
    void SetLinearEndPoint(const ZandelPoint& point);
    double GetLinearRangeStart() const { return linearStart_; }
    void SetLinearRangeStart(double value);
    double GetLinearRangeEnd() const { return linearEnd_; }
    void SetLinearRangeEnd(double value);
    ZandelPoint GetLinearClipPoint() const { return clipPoint_; }
    void SetLinearClipPoint(const ZandelPoint& point);
    double GetTestPosition() const { return testPosition_; }
    ZandelObdiiValue& GetValue() { return value_; }
    const ZandelObdiiValue& GetValue() const { return value_; }
    // Replaces the binding and marks the needle dirty.
    void SetValue(const ZandelObdiiValue& value);

private:
    // The share of the range the value (limited to it) or the test position gives.
    double Share(double start, double end) const;
    cairo_path_t* JoinedChildPaths(const ZandelRenderContext& context);
    void Change(bool changed);

    int32_t needleType_ = kCircular;
    ZandelPoint centre_{50.0, 50.0};
    double sweep_ = 270.0;
    double circularStart_ = 0.0;
    double circularEnd_ = 100.0;
    int32_t linearType_ = kOffset;
    ZandelPoint linearStartPoint_{20.0, 40.0};
    ZandelPoint linearEndPoint_{80.0, 40.0};
    double linearStart_ = 0.0;
    double linearEnd_ = 100.0;
    ZandelPoint clipPoint_{50.0, 40.0};
    double testPosition_ = -1.0;
    ZandelObdiiValue value_;
};

#endif
