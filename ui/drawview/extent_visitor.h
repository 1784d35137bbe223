#pragma once

// ktDrawView::ExtentVisitor: the device rectangle that the figure covers under the view's
// current transform, found from the items themselves and never from what the canvas
// showed at its last paint, so that a figure reaching far beyond the canvas is measured
// whole (zoom and scale to fit, scale to the page and the scroll range rely on that).
//
// The document is walked twice. The first walk takes the items whose geometry bounds
// them: points at their positions, lines by the box of their two defining points, circles
// by the square around them, ellipses by their box. The second walk takes every other
// shown item the way the view draws it (labels at their distance on paper, typeset
// values, texts, pictures, plots, tables, polygons, arcs, loci), recorded afresh on a
// context of the visitor's own with nothing culled at the canvas edge, and the sampled
// points of function graphs. Curves without an end (hyperbolas, parabolas, function
// graphs) cannot be measured whole: they count within a window around what the first walk
// found (the page when it found nothing), so that fitting the figure twice does nothing
// the second time. Infinite lines and the axes count nowhere.

#include <memory>

#include <wx/gdicmn.h>

#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "engine/numeric/s_point.h"
#include "ui/drawview/draw_view.h"

class wxBitmap;
class wxGCDCEx;
class wxMemoryDC;

namespace qb {

class dvDC;

class ktDrawView::ExtentVisitor : public ktItemVisitor {
public:
    // clipToWindow: only what lies inside the canvas counts; selectedOnly: only selected
    // items count.
    ExtentVisitor(ktDrawView* view, ktDoc* document, bool clipToWindow, bool selectedOnly);
    ~ExtentVisitor() override;
    ExtentVisitor(const ExtentVisitor&) = delete;
    ExtentVisitor& operator=(const ExtentVisitor&) = delete;

    // Both walks over the document; the extent found (empty: width and height 0).
    wxRect Measure();

    // Moves on to the next walk; false after the second.
    bool NextPass();
    // Grows the extent to hold the rectangle's first and last pixel (cut to the canvas
    // first when only the canvas counts); an empty rectangle adds nothing.
    void AddDeviceRect(const wxRect& r);
    // Grows the extent to hold the device pixel of the world point.
    void AddWorldPoint(const s_point& p);

    wxRect GetExtent() const { return extent_; }
    // The points, lines and circles taken into account.
    int GetItemCount() const { return itemCount_; }

    void Visit(ktItem& item, const ktItemWeakRef& self) override;
    void VisitCartesianFunction(ktCartesianFunction& item, const ktItemWeakRef& self) override;
    void VisitParametricCurve(ktParametricCurve& item, const ktItemWeakRef& self) override;
    void VisitPolarFunction(ktPolarFunction& item, const ktItemWeakRef& self) override;
    void VisitConic(ktConic& item, const ktItemWeakRef& self) override;
    void VisitCircle(ktCircle& item, const ktItemWeakRef& self) override;
    void VisitFunction(ktFunction& item, const ktItemWeakRef& self) override;
    void VisitLine(ktLine& item, const ktItemWeakRef& self) override;
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;
    void VisitLineAxis(ktLineAxis& item, const ktItemWeakRef& self) override;
    void VisitLineInfinite(ktLineInfinite& item, const ktItemWeakRef& self) override;
    void VisitPoint(ktPoint& item, const ktItemWeakRef& self) override;

private:
    static constexpr int kBoundedPass = 0;
    static constexpr int kDrawnPass = 1;

    // Visible for its display kind, and selected when only the selection counts.
    bool Counts(const ktItem& item) const;
    // The device pixel of a real device point, rounded as the transform rounds.
    static wxPoint DevicePixel(const s_point& device);
    // The rectangle spanning two real device points, both corner pixels included.
    static wxRect PixelsSpanning(const s_point& a, const s_point& b);
    // The drawn pass's window: around the bounded items, else the page, else the canvas.
    wxRect MakeCurveWindow() const;
    // The recording context of the drawn pass, made at its first use.
    dvDC* RecordingContext();
    // The item drawn afresh with drawing off; what it records is added.
    void AddDrawnShapes(const ktItemWeakRef& self);

    int pass_ = kBoundedPass;
    int itemCount_ = 0;
    ktDrawView* view_;
    ktDoc* document_;
    ViewTransform* transform_ = nullptr;
    wxRect extent_{0, 0, 0, 0};
    std::shared_ptr<ktDoc::ItemLookup> lookup_;
    bool clipToWindow_;
    bool selectedOnly_;
    wxRect windowRect_{0, 0, 0, 0};
    // Where unbounded curves count in the drawn pass.
    wxRect curveWindow_{0, 0, 0, 0};

    // The drawn pass's own shape cache, lent to the view while one item is recorded: the
    // view's cache keeps describing the screen.
    std::unique_ptr<ItemShapeCache> scratchShapes_;
    std::unique_ptr<wxBitmap> bitmap_;
    std::unique_ptr<wxMemoryDC> memory_;
    std::unique_ptr<wxGCDCEx> graphics_;
    std::shared_ptr<dvDC> context_;
    std::unique_ptr<DrawVisitor> recorder_;
};

}  // namespace qb
