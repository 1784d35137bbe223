/*
 * Turns a conic item into polygons, polylines and line segments on the DC. Draw and DrawRange read
 * the numeric conic from the engine object, DrawDragged builds a trial one from moved defining
 * points, and both paths meet in DrawConic, which sets layer and pen and picks the drawing by
 * kind. Equal from and to ask for the whole conic. A range cuts an ellipse by the angle of its
 * standard form, whereas hyperbola and parabola samples are first projected on the engine conic to
 * learn their parameters, so a range on these two needs an engine object.
 */
#include "ui/views/conic_image.h"

#include <cmath>

#include "doc/items/conic.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "engine/graph/gellipse.h"
#include "engine/numeric/central_conic_constructions.h"
#include "engine/numeric/math_constants.h"
#include "engine/numeric/s_region.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr double kConicTwoPi = 2.0 * kPi;
constexpr double kConicShortestRange = 1e-12;

// The raw pointer owns nothing, so it may be used only while the item keeps its engine object;
// DrawRange holds its lock on the item for as long as it draws with it.
const gellipse* EngineConicOf(const ktConic& item) {
    return AsConic(item.GetEngineObject().get());
}

// The sampled polyline of one branch: each used sample segment adds its start when the
// polyline is still empty, then its end.
class ConicPolyline {
public:
    explicit ConicPolyline(const ViewTransform& view) : view_(view) {}
    void Add(const s_point& a, const s_point& b) {
        if (points_.empty()) points_.push_back(view_.WorldToDevice(a));
        points_.push_back(view_.WorldToDevice(b));
    }
    void Draw(dvDC& dc) const {
        if (points_.size() >= 2) dc.DrawClippedPolyline(points_);
    }

private:
    // Held by reference: the view must outlive the polyline.
    const ViewTransform& view_;
    std::vector<s_point> points_;
};

// Samples a branch p(t) = N(f(t)) over [t0, t1] in the given number of steps; with a range,
// each piece is kept or cut by the engine conic's parameters of its ends.
template <typename StandardPoint>
void SampleBranch(const transform& n, StandardPoint standard, HBReal t0, HBReal t1, int steps, const gellipse* engine,
                  HBReal from, HBReal to, bool wrapAround, ConicPolyline& out) {
    // An empty, reversed or vanishingly short range adds nothing to the polyline.
    if (!((t1 - t0) > HBReal(kConicShortestRange))) return;
    const bool whole = from == to;
    // Cutting needs the engine's parameters of the samples, which differ from t, so a range
    // without an engine conic draws nothing.
    if (!whole && engine == nullptr) return;
    const HBReal step = (t1 - t0) / HBReal(static_cast<double>(steps));
    s_point previous = transform::ApplyToPoint(n, standard(t0));
    HBReal previousParameter;
    if (!whole) {
        s_point foot;
        // Only the parameter is wanted here; the foot of the projection is thrown away.
        engine->project_point(foot, previous, previousParameter);
    }
    for (int i = 1; i <= steps; ++i) {
        // The last step takes t1 itself, so that rounding in the sum cannot leave the branch short
        // of its end or past it.
        const HBReal t = i == steps ? t1 : t0 + step * HBReal(static_cast<double>(i));
        s_point a = previous;
        s_point b = transform::ApplyToPoint(n, standard(t));
        // Kept before the clipping below, which may move b onto the end of the range; the next
        // segment must start from the true sample.
        previous = b;
        if (whole) {
            out.Add(a, b);
            continue;
        }
        s_point foot;
        HBReal parameter;
        engine->project_point(foot, b, parameter);
        // A positive parameter followed by a negative one is read as a step over the end of a
        // turn. With 3.1 and then -3.1 the first becomes about -3.18, so the segment spans 0.08
        // instead of 6.2 and is not mistaken for nearly the whole turn.
        if (wrapAround && previousParameter > HBReal(0.0) && parameter < HBReal(0.0))
            previousParameter = previousParameter - HBReal(kConicTwoPi);
        HBReal saved;
        if (ktConicImage::ClipSampleToRange(*engine, from, to, previousParameter, parameter, saved, a, b)) out.Add(a, b);
        // saved is the parameter of the unclipped b. It is set on each pass, because
        // ClipSampleToRange leaves it alone only for equal from and to, and those took the whole
        // branch above.
        previousParameter = saved;
    }
}

s_point HyperbolaStandardPoint(HBReal t) { return s_point(HBReal::Cosh(t), HBReal::Sinh(t)); }
s_point ParabolaStandardPoint(HBReal t) { return s_point(t, t * t); }

// The part of the parameter range [from, to] an ellipse segment starting at `start` is
// checked against: a range that wraps past 2 pi is taken from 0 for the segments before its
// wrapped end.
struct ParameterWindow {
    HBReal from;
    HBReal to;
};

ParameterWindow WindowOverSegment(const HBReal& from, const HBReal& to, const HBReal& start) {
    const HBReal turn(kConicTwoPi);
    if (to > turn && to - turn < from && start < to - turn) return {HBReal(0.0), to - turn};
    return {from, to};
}

}  // namespace

// The tests work on ordered parameters, swapped when pA is the larger, while saved takes pB before
// the swap because the caller carries it on to the next segment. For pA 0.5, pB 1.5 and the range
// [1, 3], from lies inside the segment, so a moves to the point at 1 and b stays. A segment wholly
// outside the range leaves used false.
bool ktConicImage::ClipSampleToRange(const gellipse& conic, HBReal from, HBReal to, HBReal pA, HBReal pB,
                                     HBReal& saved, s_point& a, s_point& b) {
    if (from == to) return false;
    saved = pB;
    bool reversed = false;
    if (pA > pB) {
        std::swap(pA, pB);
        reversed = true;
    }
    if (from <= pA && pB <= to) return true;
    bool used = false;
    const auto replace = [&](HBReal parameter, s_point& end) {
        end = conic.point_at_parameter(parameter);
        // A range end at which the conic has no determinate point gives nothing that could be
        // drawn.
        used = !end.x.IsIndeterminate() && !end.y.IsIndeterminate();
    };
    const HBReal zero(0.0);
    const bool fromInside = from > pA && from < pB;
    const bool toInside = to > pA && to < pB;
    if (fromInside && (from > zero || !reversed)) replace(from, a);
    if (fromInside && (from <= zero || reversed)) replace(from, b);
    if (toInside && (to > zero || !reversed)) replace(to, b);
    if (toInside && (to <= zero || reversed)) replace(to, a);
    return used;
}

void ktConicImage::DrawEllipse(dvDC* dc, const ViewTransform* view, const s_ellipse& conic, HBReal from, HBReal to,
                               const wxPen& pen, const wxBrush& brush) {
    if (dc == nullptr || !dc->HasDC()) return;
    const ktSavedPenBrush saved(*dc);
    const transform m = conic.FrameTransform();
    const double step = kConicTwoPi / kEllipseSteps;
    // Without a view the points pass through unchanged, as they are device points already.
    const auto toDevice = [view](const s_point& p) { return view != nullptr ? view->WorldToDevice(p) : p; };
    std::vector<s_point> samples(kEllipseSteps + 1);
    for (int k = 0; k <= kEllipseSteps; ++k) {
        // The last sample repeats angle 0 exactly, so that the closing segment ends on the first
        // point without a rounding gap.
        const double angle = k == kEllipseSteps ? 0.0 : k * step;
        samples[static_cast<size_t>(k)] =
            transform::ApplyToPoint(m, s_point(HBReal(std::cos(angle)), HBReal(std::sin(angle))));
    }
    dc->SetPen(pen);
    dc->SetBrush(brush);
    const bool fill = brush.IsOk() && brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
    if (from == to) {
        // The polygon closes itself, so the repeated last sample is left out.
        std::vector<s_point> polygon(kEllipseSteps);
        for (int k = 0; k < kEllipseSteps; ++k) polygon[static_cast<size_t>(k)] = toDevice(samples[static_cast<size_t>(k)]);
        dc->DrawClippedPolygon(kEllipseSteps, polygon.data(), 0, 0, fill, 1);
        return;
    }
    // Runs of used segments: run A collects the current run; a run that starts after a gap
    // moves the earlier one to run B, so that a range wrapping past 2 pi stays two pieces.
    std::vector<s_point> runA;
    std::vector<s_point> runB;
    bool previousUsed = false;
    for (int i = 0; i < kEllipseSteps; ++i) {
        const HBReal a(i * step);
        const HBReal b((i + 1) * step);
        const ParameterWindow window = WindowOverSegment(from, to, a);
        const HBReal& f = window.from;
        const HBReal& t = window.to;
        s_point start = samples[static_cast<size_t>(i)];
        s_point end = samples[static_cast<size_t>(i + 1)];
        bool used = false;
        if (f <= a && t >= b) {
            used = true;
        } else {
            // Both ends can fall within one segment when the range is shorter than a step; then
            // start and end are both moved and the segment still counts as used.
            if (f > a && f < b) {
                start = conic.PointAtParameter(f);
                used = true;
            }
            if (t > a && t < b) {
                end = conic.PointAtParameter(t);
                used = true;
            }
        }
        if (!used) {
            previousUsed = false;
            continue;
        }
        // For the range from 5 to 7, segments 0 to 20 make the first run, ending at 0.717. Segment
        // 143 then starts at 5 after the gap, so the first run moves to B and A collects the rest
        // up to the full turn. Without the move a straight line would join the two pieces.
        if (!previousUsed && !runA.empty()) {
            runB.insert(runB.begin(), runA.begin(), runA.end());
            runA.clear();
        }
        runA.push_back(toDevice(start));
        previousUsed = true;
        // The run ends where the next segment is not used (checked there) or at the last.
        const bool lastSegment = i == kEllipseSteps - 1;
        // The same test as above, made for segment i + 1 with its own window, since the window can
        // change between neighbours.
        bool nextUsed = false;
        if (!lastSegment) {
            const HBReal na(b);
            const HBReal nb((i + 2) * step);
            const ParameterWindow next = WindowOverSegment(from, to, na);
            nextUsed = (next.from <= na && next.to >= nb) || (next.from > na && next.from < nb) ||
                       (next.to > na && next.to < nb);
        }
        // Within a run the end is left out, because the next segment adds the same point as its
        // start.
        if (lastSegment || !nextUsed) runA.push_back(toDevice(end));
    }
    if (runB.size() >= 2) dc->DrawClippedPolyline(runB);
    if (runA.size() >= 2) dc->DrawClippedPolyline(runA);
}

void ktConicImage::DrawHyperbola(dvDC& dc, const ViewTransform& view, const s_ellipse& conic, const gellipse* engine,
                                 HBReal from, HBReal to) {
    const transform m = conic.FrameTransform();
    const transform r1 = transform::MirrorY();
    const transform r2 = transform::MirrorX();
    const transform mr1 = transform::Compose(m, r1);
    const transform mr1r2 = transform::Compose(mr1, r2);
    // The four frames carry no mirror, the first, both, and the second alone, as the first mirror
    // applied twice cancels. Each frame gets its own polyline, so separate quarters are never
    // joined by a stray line.
    const transform quarters[] = {m, mr1, mr1r2, transform::Compose(mr1r2, r1)};
    const s_region region = view.GetRegion();
    for (const transform& n : quarters) {
        HBReal t0;
        HBReal t1;
        if (!HyperbolaParameterRange(region, n, t0, t1)) continue;
        ConicPolyline polyline(view);
        SampleBranch(n, HyperbolaStandardPoint, t0, t1, kHyperbolaSteps, engine, from, to, true, polyline);
        polyline.Draw(dc);
    }
}

void ktConicImage::DrawParabola(dvDC& dc, const ViewTransform& view, const s_ellipse& conic, const gellipse* engine,
                                HBReal from, HBReal to) {
    const transform m = conic.FrameTransform();
    const s_region region = view.GetRegion();
    for (const transform& n : {m, transform::Compose(m, transform::MirrorX())}) {
        HBReal t0;
        HBReal t1;
        if (!ParabolaParameterRange(region, n, t0, t1)) continue;
        ConicPolyline polyline(view);
        // The bend near the vertex gets samples of its own.
        if (t0 < HBReal(3.0) && t1 > HBReal(5.0)) {
            // For t from 0 to 100 a single pass would take steps of 3.125 and jump over the whole
            // bend; this pass takes steps of about 0.09 up to 3. The next pass continues in the
            // same polyline from the point at 3.
            SampleBranch(n, ParabolaStandardPoint, t0, HBReal(3.0), kParabolaSteps, engine, from, to, false, polyline);
            t0 = HBReal(3.0);
        }
        SampleBranch(n, ParabolaStandardPoint, t0, t1, kParabolaSteps, engine, from, to, false, polyline);
        polyline.Draw(dc);
    }
}

void ktConicImage::DrawConicLine(dvDC& dc, const ViewTransform& view, const s_line& line) {
    // A line has no ends, so it is cut to the rectangle being redrawn when the DC culls, otherwise
    // to the visible one. The cut is made in world coordinates, before the mapping to the device.
    const wxRect clip = dc.IsCulling() ? dc.GetViewRect() : view.GetVisibleDeviceRect();
    const s_region region = view.DeviceToWorldRect(clip);
    bool visible = false;
    const s_segment piece = region.ClipLine(line, visible);
    if (!visible) return;
    dc.DrawSegment(view.WorldToDevice(piece.first), view.WorldToDevice(piece.second));
}

void ktConicImage::DrawConic(dvDC& dc, const ViewTransform& view, const ktConic& item, const s_ellipse& conic,
                             const gellipse* engine, HBReal from, HBReal to, bool dragged) {
    const ktSavedPenBrush saved(dc);
    dc.GetShapeSet().SetLayer(kConicLayer);
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    const int kind = item.GetDisplayKind();
    const wxPen pen = MakeScaledPen(properties, kind, &view);
    dc.SetPen(pen);
    switch (conic.kind) {
        case ConicKind::Ellipse:
            // DrawEllipse sets pen and brush itself, because it can also be called without an
            // item. A dragged ellipse gets a transparent brush, which leaves its polygon unfilled.
            DrawEllipse(&dc, &view, conic, from, to, pen,
                        dragged ? *wxTRANSPARENT_BRUSH : MakeBrush(properties, kind));
            break;
        case ConicKind::Hyperbola:
            DrawHyperbola(dc, view, conic, engine, from, to);
            break;
        case ConicKind::Parabola:
            DrawParabola(dc, view, conic, engine, from, to);
            break;
        // Both lines are drawn in full; the range plays no part for this kind.
        case ConicKind::LinePair:
            DrawConicLine(dc, view, conic.line1);
            DrawConicLine(dc, view, conic.line2);
            break;
        default:
            break;
    }
}

void ktConicImage::DrawRange(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item, HBReal from,
                             HBReal to) {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<ktConic> conic(item);
    if (!conic) return;
    const gellipse* engine = EngineConicOf(*conic);
    s_ellipse value;
    // An engine object that yields no numeric conic at the moment draws nothing.
    if (engine == nullptr || !engine->numeric_conic(value)) return;
    DrawConic(*dc, *view, *conic, value, engine, from, to, false);
}

void ktConicImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const {
    DrawRange(dc, view, item, HBReal(0.0), HBReal(0.0));
}

void ktConicImage::DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                               const ktItem::ItemLookup*, const SymScalar& variable, const HBReal& trialValue) const {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<ktConic> conic(item);
    if (!conic) return;
    const auto* engine = dynamic_cast<const gcentral_conic*>(conic->GetEngineObject().get());
    if (engine == nullptr) return;
    s_point p1;
    s_point p2;
    s_point p3;
    if (!engine->definer_positions_at(variable, trialValue, p1, p2, p3)) return;
    // The trial conic is drawn from its own value: the engine object keeps its value and
    // change flags. Kinds without defining points have no trial shape.
    s_ellipse trial;
    // Types 0 and 1 take p1 and p2 as the foci and p3 as a point on the curve; type 2 uses only p1
    // and p2.
    switch (conic->GetConicType()) {
        case 0:
            trial = CentralConicFromFociAndPoint(p1, p2, p3, ConicKind::Ellipse);
            break;
        case 1:
            trial = CentralConicFromFociAndPoint(p1, p2, p3, ConicKind::Hyperbola);
            break;
        case 2:
            s_ellipse::Construct(trial, p2, p1);
            break;
        default:
            return;
    }
    // No engine conic is passed, as it still describes the value before the drag. The equal
    // parameters ask for the whole conic, for which the sampling never touches that null pointer.
    DrawConic(*dc, *view, *conic, trial, nullptr, HBReal(0.0), HBReal(0.0), true);
}

}  // namespace qb
