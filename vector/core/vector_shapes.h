// The shape kinds that paint one figure with the object's brush and pen: ellipse, rectangle,
// rounded rectangle, arc band, polygon, curve, wedge and free path (the line is in
// vector_line.h). Each builds its path afresh on every draw; angles are degrees with 0 pointing
// right and growing clockwise (y grows downwards).
#ifndef ORV_VECTOR_CORE_VECTOR_SHAPES_H
#define ORV_VECTOR_CORE_VECTOR_SHAPES_H

#include <cairo.h>

#include "vector/core/vector_object.h"

// What the shapes share: Draw starts a new path, lets the kind append its figure, fills it
// with the brush and strokes it with the pen (the outline on top), draws the visible children
// and marks the shape clean; CreatePath returns a copy of the same figure, or null when the
// kind has none (a polygon without points, a path without items).
class ZandelFigure : public ZandelObject {
public:
    void Draw(const ZandelRenderContext& context) override;
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    // Appends the figure to the context's path; false when there is none.
    virtual bool AppendFigure(const ZandelRenderContext& context) const = 0;

protected:
    ZandelFigure() = default;
    ZandelFigure(const ZandelFigure& other) = default;
    // "<prefix>_pen" and "<prefix>_brush".
    void SaveStyle(XmlElementHandle properties, const char* prefix);
    void LoadStyle(XmlSettingsNode* node, XmlElementHandle properties, const char* prefix);
};

// The figures drawn on an axis-aligned ellipse: a centre and two radii, by default (40, 40)
// and 20, 20. A geometry change maps the centre and scales each radius by its factor.
class ZandelEllipticFigure : public ZandelFigure {
public:
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;

    ZandelPoint GetCenter() const { return center_; }
    void SetCenter(const ZandelPoint& center);
    double GetHorzRadius() const { return horzRadius_; }
    void SetHorzRadius(double radius);
    double GetVertRadius() const { return vertRadius_; }
    void SetVertRadius(double radius);

protected:
    ZandelEllipticFigure() = default;
    ZandelEllipticFigure(const ZandelEllipticFigure& other) = default;
    // The base properties, then "center_point", "horz_radius" and "vert_radius".
    void SaveEllipse(XmlElementHandle properties);
    void LoadEllipse(XmlSettingsNode* node, XmlElementHandle properties);

private:
    ZandelPoint center_{40.0, 40.0};
    double horzRadius_ = 20.0;
    double vertRadius_ = 20.0;
};

// An elliptic figure over part of a turn: from the angle (default 180) over the sweep
// (default 90), both kept by geometry changes.
class ZandelSweptFigure : public ZandelEllipticFigure {
public:
    double GetAngle() const { return angle_; }
    void SetAngle(double degrees);
    double GetSweep() const { return sweep_; }
    void SetSweep(double degrees);

protected:
    ZandelSweptFigure() = default;
    ZandelSweptFigure(const ZandelSweptFigure& other) = default;
    // The ellipse's properties, then "angle" and "sweep".
    void SaveSweep(XmlElementHandle properties);
    void LoadSweep(XmlSettingsNode* node, XmlElementHandle properties);

private:
    double angle_ = 180.0;
    double sweep_ = 90.0;
};

class ZandelEllipse : public ZandelEllipticFigure {
public:
    ZandelEllipse() = default;
    ZandelEllipse(const ZandelEllipse& other) = default;

    uint32_t GetTypeId() const override { return kZandelEllipse; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelEllipse(*this); }
    bool AppendFigure(const ZandelRenderContext& context) const override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;
};

class ZandelRectangle : public ZandelFigure {
public:
    ZandelRectangle() = default;
    ZandelRectangle(const ZandelRectangle& other) = default;

    uint32_t GetTypeId() const override { return kZandelRectangle; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelRectangle(*this); }
    bool AppendFigure(const ZandelRenderContext& context) const override;
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    ZandelPoint GetCenter() const { return center_; }
    void SetCenter(const ZandelPoint& center);
    // Width in x, height in y.
    ZandelPoint GetSize() const { return {width_, height_}; }
    double GetWidth() const { return width_; }
    void SetWidth(double width);
    double GetHeight() const { return height_; }
    void SetHeight(double height);

private:
    ZandelPoint center_{25.0, 15.0};
    double width_ = 30.0;
    double height_ = 20.0;
};

// Corners limited to half the width and height; with a uniform radius they stay circular on
// the device however the canvas is scaled, otherwise they are circular in canvas units.
class ZandelRoundRectangle : public ZandelRectangle {
public:
    ZandelRoundRectangle() = default;
    ZandelRoundRectangle(const ZandelRoundRectangle& other) = default;

    uint32_t GetTypeId() const override { return kZandelRoundRectangle; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelRoundRectangle(*this); }
    bool AppendFigure(const ZandelRenderContext& context) const override;
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    double GetRadius() const { return radius_; }
    void SetRadius(double radius);
    bool GetUniformRadius() const { return uniformRadius_; }
    void SetUniformRadius(bool uniform);

private:
    double radius_ = 5.0;
    bool uniformRadius_ = false;
};

// A band of the given width centred on an arc of the ellipse, from the angle over the sweep.
// When the inner radius is 0 or less, the outer arc ends with a line to the centre.
class ZandelArc : public ZandelSweptFigure {
public:
    ZandelArc() = default;
    ZandelArc(const ZandelArc& other) = default;

    uint32_t GetTypeId() const override { return kZandelArc; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelArc(*this); }
    bool AppendFigure(const ZandelRenderContext& context) const override;
    // Also the band's width, by the mean of the two factors.
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    double GetWidth() const { return width_; }
    void SetWidth(double width);

private:
    double width_ = 2.0;
};

// A closed outline through its points; no figure without points.
class ZandelPolygon : public ZandelFigure {
public:
    ZandelPolygon();
    ZandelPolygon(const ZandelPolygon& other) = default;

    uint32_t GetTypeId() const override { return kZandelPolygon; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelPolygon(*this); }
    bool AppendFigure(const ZandelRenderContext& context) const override;
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    const ZandelPointList& GetPoints() const { return points_; }
    void SetPoints(const ZandelPointList& points);

private:
    ZandelPointList points_;
};

// One cubic Bezier curve; the path stays open, so the fill closes it and the outline does not.
class ZandelCurve : public ZandelFigure {
public:
    ZandelCurve() = default;
    ZandelCurve(const ZandelCurve& other) = default;

    uint32_t GetTypeId() const override { return kZandelCurve; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelCurve(*this); }
    bool AppendFigure(const ZandelRenderContext& context) const override;
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    ZandelPoint GetStartPoint() const { return start_; }
    void SetStartPoint(const ZandelPoint& point);
    ZandelPoint GetFirstControlPoint() const { return control1_; }
    void SetFirstControlPoint(const ZandelPoint& point);
    ZandelPoint GetSecondControlPoint() const { return control2_; }
    void SetSecondControlPoint(const ZandelPoint& point);
    ZandelPoint GetEndPoint() const { return end_; }
    void SetEndPoint(const ZandelPoint& point);

private:
    ZandelPoint start_{30.0, 50.0};
    ZandelPoint control1_{40.0, 20.0};
    ZandelPoint control2_{50.0, 20.0};
    ZandelPoint end_{60.0, 30.0};
};

// A pie slice of the ellipse from the angle over the sweep (a sweep above 359 degrees stops
// at 359.99, an almost full pie).
class ZandelWedge : public ZandelSweptFigure {
public:
    ZandelWedge() = default;
    ZandelWedge(const ZandelWedge& other) = default;

    uint32_t GetTypeId() const override { return kZandelWedge; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelWedge(*this); }
    bool AppendFigure(const ZandelRenderContext& context) const override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;
};

// A free path of move, line, curve and close items after a move to (0, 0); an item with
// fewer points than it needs (one for move and line, three for a curve) is skipped, an item
// of an unknown kind adds nothing. No figure without items.
class ZandelPath : public ZandelFigure {
public:
    // A drop and a diamond, blue.
    ZandelPath();
    ZandelPath(const ZandelPath& other) = default;

    uint32_t GetTypeId() const override { return kZandelPath; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelPath(*this); }
    bool AppendFigure(const ZandelRenderContext& context) const override;
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    const ZandelPathItemList& GetPathItems() const { return items_; }
    void SetPathItems(const ZandelPathItemList& items);

private:
    ZandelPathItemList items_;
};

#endif
