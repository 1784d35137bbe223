#pragma once

// What a drawing context drew, kept in device pixels as small shapes filed by layer: the
// draw view keeps one copy per item to pick items and their parts under the mouse, to
// measure an item's drawing, and to redraw it as a highlight.

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "ui/draw/real_polygon.h"

namespace qb {

class dvDC;

class dvShapeSet {
public:
    class Shape {
    public:
        Shape() = default;
        Shape(const Shape&) = default;
        Shape& operator=(const Shape&) = default;
        virtual ~Shape() = default;
        virtual wxRect GetBounds() const = 0;
        virtual bool IntersectsRect(const wxRect& pick, bool outlineOnly) const = 0;
        // Draws the shape in one colour, thickened by extra pixels on each side; a null DC
        // draws nothing.
        virtual void Draw(dvDC* dc, const wxColour& colour, int extra) const = 0;
        virtual void Offset(int dx, int dy) = 0;
        // Whether this shape is the other moved by the offset: the same kind, place and
        // width. Kinds that cannot tell answer false, which only costs a caller that
        // keeps drawings the reuse.
        virtual bool IsMovedCopyOf(const Shape& /*other*/, const wxPoint& /*offset*/) const { return false; }
    };

    class SolidRect : public Shape {
    public:
        explicit SolidRect(const wxRect& r) : rect_(r) {}
        wxRect GetBounds() const override { return rect_; }
        bool IntersectsRect(const wxRect& pick, bool outlineOnly) const override;
        void Draw(dvDC* dc, const wxColour& colour, int extra) const override;
        void Offset(int dx, int dy) override { rect_.Offset(dx, dy); }
        bool IsMovedCopyOf(const Shape& other, const wxPoint& offset) const override;

    private:
        wxRect rect_;
    };

    class Segment : public Shape {
    public:
        Segment(int x1, int y1, int x2, int y2, int width)
            : x1_(x1), y1_(y1), x2_(x2), y2_(y2), width_(width) {}
        wxRect GetBounds() const override;
        bool IntersectsRect(const wxRect& pick, bool outlineOnly) const override;
        void Draw(dvDC* dc, const wxColour& colour, int extra) const override;
        void Offset(int dx, int dy) override;
        wxPoint GetStart() const { return {x1_, y1_}; }
        wxPoint GetEnd() const { return {x2_, y2_}; }
        int GetWidth() const { return width_; }
        bool IsMovedCopyOf(const Shape& other, const wxPoint& offset) const override;

    private:
        int x1_, y1_, x2_, y2_, width_;
    };

    class Circle : public Shape {
    public:
        Circle(int x, int y, int radius, int width)
            : x_(x), y_(y), radius_(radius), width_(width) {}
        wxRect GetBounds() const override;
        bool IntersectsRect(const wxRect& pick, bool outlineOnly) const override;
        void Draw(dvDC* dc, const wxColour& colour, int extra) const override;
        void Offset(int dx, int dy) override;

    protected:
        int x_, y_, radius_, width_;
    };

    class SolidCircle : public Circle {
    public:
        using Circle::Circle;
        bool IntersectsRect(const wxRect& pick, bool outlineOnly) const override;
        void Draw(dvDC* dc, const wxColour& colour, int extra) const override;
    };

    class Arc : public Shape {
    public:
        Arc(int x1, int y1, int x2, int y2, int xc, int yc, int width)
            : start_(x1, y1), end_(x2, y2), centre_(xc, yc), width_(width) {}
        wxRect GetBounds() const override;
        bool IntersectsRect(const wxRect& pick, bool outlineOnly) const override;
        void Draw(dvDC* dc, const wxColour& colour, int extra) const override;
        void Offset(int dx, int dy) override;

    private:
        // A closed arc (start equal to end) is a full circle of this radius.
        bool IsFullCircle() const { return start_ == end_; }
        int Radius() const;
        wxPoint start_, end_, centre_;
        int width_;
    };

    class EllipticalArc : public Shape {
    public:
        EllipticalArc(const wxRect& ellipse, const wxPoint& start, const wxPoint& end,
                      double startAngle, double endAngle, int width)
            : start_(start), end_(end), ellipse_(ellipse), width_(width),
              startAngle_(startAngle), endAngle_(endAngle) {}
        wxRect GetBounds() const override;
        bool IntersectsRect(const wxRect& pick, bool outlineOnly) const override;
        void Draw(dvDC* dc, const wxColour& colour, int extra) const override;
        void Offset(int dx, int dy) override;

    private:
        wxPoint start_, end_;
        wxRect ellipse_;
        int width_;
        double startAngle_, endAngle_;
    };

    // A closed outline of integer points (kept as reals) with its bounding rectangle.
    class Polygon : public Shape {
    public:
        Polygon(int n, const wxPoint points[], int xOffset, int yOffset, int width);
        wxRect GetBounds() const override { return bounds_; }
        bool IntersectsRect(const wxRect& pick, bool outlineOnly) const override;
        void Draw(dvDC* dc, const wxColour& colour, int extra) const override;
        void Offset(int dx, int dy) override;
        // The points the outline runs through: the closed list for a polygon.
        virtual int GetPointCount() const { return static_cast<int>(points_.GetCount()); }

    protected:
        bool OutlineIntersects(const wxRect& pick) const;
        std::vector<wxPoint> PixelPoints() const;
        wxRealPolygon points_;
        wxRect bounds_;
        int width_;
        int count_;
    };

    // An open chain: only the given points, not the closing edge.
    class PolyLine : public Polygon {
    public:
        using Polygon::Polygon;
        int GetPointCount() const override { return count_; }
    };

    class SolidPolygon : public Polygon {
    public:
        using Polygon::Polygon;
        bool IntersectsRect(const wxRect& pick, bool outlineOnly) const override;
        void Draw(dvDC* dc, const wxColour& colour, int extra) const override;
    };

    using ShapePtr = std::shared_ptr<Shape>;
    using ShapeList = std::vector<ShapePtr>;

    dvShapeSet() = default;

    // --- Recording ---
    void StartRecording(int layer);
    void StopRecording();
    bool IsRecording() const { return recording_; }
    int GetCurrentLayer() const { return currentLayer_; }
    void SetLayer(int layer);
    void StoreLayer(const ShapeList& list, int layer);
    void CollapseToBounds();

    void AddSolidRect(const wxRect& r);
    void AddSegment(int x1, int y1, int x2, int y2, int width);
    void AddCircle(int x, int y, int radius, int width);
    void AddSolidCircle(int x, int y, int radius, int width);
    void AddArc(int x1, int y1, int x2, int y2, int xc, int yc, int width);
    void AddEllipticalArc(int x, int y, int w, int h, int x1, int y1, int x2, int y2,
                          double startAngle, double endAngle, int width);
    void AddPolygon(int n, const wxPoint points[], int xOffset, int yOffset, int width);
    void AddPolyLine(int n, const wxPoint points[], int xOffset, int yOffset, int width);
    void AddSolidPolygon(int n, const wxPoint points[], int xOffset, int yOffset, int width);

    // --- Queries of the filed layers ---
    wxRect GetBounds() const;
    wxRect GetLayerBounds(int layer) const;
    // The box of what the set wrote: the bounds of every layer that holds a solid
    // rectangle (text, a value, a picture record one); empty when none does.
    wxRect GetTextBounds() const;
    bool HitAnyLayer(const wxRect& pick) const;
    // Layer -1 means any layer.
    bool HitLayer(const wxRect& pick, int layer) const;
    bool HitLayerOutline(const wxRect& pick, int layer) const;
    std::set<int> GetLayers() const;
    std::set<int> GetLayersHit(const wxRect& pick) const;
    // The filed shapes of a layer (empty when it has none), for inspection.
    ShapeList GetLayerShapes(int layer) const;
    void Offset(int dx, int dy);
    // Whether the filed layers hold, shape for shape and in order, the other set's
    // shapes moved by the offset.
    bool IsMovedCopyOf(const dvShapeSet& other, const wxPoint& offset) const;
    void Draw(dvDC* dc, const wxColour& colour, int extra) const;
    // Layer -1 means all layers.
    void DrawLayer(dvDC* dc, const wxColour& colour, int extra, int layer) const;

private:
    // One filed layer. An item records one layer or two or three at every paint: a short
    // array in layer order costs it no allocation per layer, as a tree's nodes would.
    using Layer = std::pair<int, ShapeList>;

    void Add(ShapePtr shape);
    static bool ListHits(const ShapeList& list, const wxRect& pick, bool outlineOnly);
    // The layer's list, made empty in its place when there is none.
    ShapeList& LayerList(int layer);
    // The layer's list; null when there is none.
    const ShapeList* FindLayer(int layer) const;
    ShapeList* FindLayer(int layer);

    bool recording_ = false;
    int currentLayer_ = -1;
    ShapeList current_;
    std::vector<Layer> layers_;
};

}  // namespace qb
