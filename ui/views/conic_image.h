#pragma once

// A conic item: an ellipse, a hyperbola, a parabola or a pair of lines, whichever the
// numeric conic of its engine object is at the moment. Each kind is drawn by sampling its
// standard form (the unit circle, the branch (cosh t, sinh t), the parabola (t, t^2)) and
// mapping the samples with the conic's frame transform; hyperbola and parabola branches are
// sampled only over the parameters that can reach the view. A whole ellipse is a filled
// polygon of 180 sides; a range (the curve-tracing mode) is a polyline between two
// parameters. Everything goes to layer 1.
//
// At a trial value of an engine variable the conic is rebuilt from its defining points at
// that value and drawn unfilled; the engine object is not touched.

#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/transform.h"
#include "ui/views/item_image.h"

namespace qb {

class gellipse;
class ktConic;
class s_region;

class ktConicImage : public ktItemImage {
public:
    static constexpr int kConicLayer = 1;
    // Ellipse samples: 2 degrees apart.
    static constexpr int kEllipseSteps = 180;
    static constexpr int kHyperbolaSteps = 16;
    static constexpr int kParabolaSteps = 32;

    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    void DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                     const ktItem::ItemLookup* lookup, const SymScalar& variable,
                     const HBReal& trialValue) const override;
    int GetEditKind() const override { return -1; }

    // The conic between two parameters (equal ones: the whole conic), as the curve-tracing
    // mode draws it.
    static void DrawRange(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item, HBReal from, HBReal to);

    // The ellipse through the DC with the pen and brush: a whole one (from equals to) as a
    // clipped polygon of 180 sides, filled unless the brush is transparent; a range of
    // angles of the standard form as polylines, a range past 2 pi in two pieces. Without a
    // transform the conic's points are device points already.
    static void DrawEllipse(dvDC* dc, const ViewTransform* view, const s_ellipse& conic, HBReal from, HBReal to,
                            const wxPen& pen, const wxBrush& brush);

    // Whether a sample segment between the parameters pA and pB (of its ends A and B) is
    // drawn for the range [from, to], and with which ends: a segment reaching past the range
    // has its end replaced by the conic's point at the range's end. saved becomes pB.
    static bool ClipSampleToRange(const gellipse& conic, HBReal from, HBReal to, HBReal pA, HBReal pB,
                                  HBReal& saved, s_point& a, s_point& b);

private:
    static void DrawConic(dvDC& dc, const ViewTransform& view, const ktConic& item, const s_ellipse& conic,
                          const gellipse* engine, HBReal from, HBReal to, bool dragged);
    static void DrawHyperbola(dvDC& dc, const ViewTransform& view, const s_ellipse& conic, const gellipse* engine,
                              HBReal from, HBReal to);
    static void DrawParabola(dvDC& dc, const ViewTransform& view, const s_ellipse& conic, const gellipse* engine,
                             HBReal from, HBReal to);
    static void DrawConicLine(dvDC& dc, const ViewTransform& view, const s_line& line);
};

}  // namespace qb
