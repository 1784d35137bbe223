/*
 * Draws the dimension mark of an arc length and sets how its value is shown and edited.
 * DrawMarkInside picks the mark by the curve the arc lies on: a concentric arc for a circle, an
 * offset copy for other curves. When the offset copy reports false, nothing has been drawn and the
 * straight mark is left to DrawMarkOutside. When the circle mark reports false, it is already
 * complete, so DrawMarkOutside skips circles. Geometry is worked out in world coordinates and
 * converted to device coordinates at the drawing calls. The annotation and measure classes share
 * these marks.
 */
#include "ui/views/values/arc_distance_images.h"

#include <algorithm>
#include <cmath>

#include <wx/brush.h>

#include "doc/items/arc.h"
#include "doc/items/values/arc_distance.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/math_constants.h"
#include "engine/numeric/transform.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/curve_images.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/notation_label.h"

namespace qb {

namespace {

constexpr int kArcDistanceValueLayer = 1;
// The half angle, in degrees, and the fill argument are shared by the circle mark and the offset
// mark, so their arrowheads look alike.
constexpr double kArcDistanceHeadHalfAngle = 30.0;
constexpr int kArcDistanceFilledHead = 1;
// The mark circle stays at least this many pixels outside the circle.
constexpr int kArcMarkClearance = 28;
// The tails beyond the ends when the label is turned past the arc, in radians.
constexpr double kArcMarkTail = 0.1;
// Crossings closer than this (radians) count as one.
constexpr double kArcCrossingTolerance = 0.001;
// Samples of the arc searched for the label's foot on the curve.
constexpr int kArcFootSamples = 200;
// The first-drawn previous angle of the crossing walk: above every real angle.
constexpr double kArcNoPreviousCrossing = 100.0;

// The points where the circle crosses the segment from a to b.
void CrossCircleWithSegment(const s_circle& circle, const s_point& a, const s_point& b,
                            std::vector<s_point>& found) {
    // Putting a + t(b - a) into the circle's equation gives qa t² + qb t + qc = 0, and t from 0 to
    // 1 lies on the segment. For radius 5 about the origin and the segment (0,3) to (10,3), qa =
    // 100, qb = 0, qc = -16, so t is -0.4 or 0.4 and only (4,3) is kept.
    const double dx = (b.x - a.x).GetValue();
    const double dy = (b.y - a.y).GetValue();
    const double fx = (a.x - circle.center.x).GetValue();
    const double fy = (a.y - circle.center.y).GetValue();
    const double r = circle.radius.GetValue();
    const double qa = dx * dx + dy * dy;
    // A segment of no length would make the divisions by 2 * qa below divide by zero.
    if (qa == 0) return;
    const double qb = 2 * (fx * dx + fy * dy);
    const double qc = fx * fx + fy * fy - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return;
    const double root = std::sqrt(disc);
    for (const double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
        // Both ends count, so a crossing exactly at a corner of a box is reported by both sides
        // that meet there.
        if (t >= 0 && t <= 1) found.emplace_back(a.x + HBReal(t * dx), a.y + HBReal(t * dy));
        // A tangent segment has one double root, which is added once.
        if (root == 0) break;
    }
}

s_point TurnedAbout(const s_point& p, const s_point& centre, double angle) {
    return transform::ApplyToPoint(transform::RotationAbout(HBReal(angle), centre), p);
}

// The arc item an arc length measures.
ktItemLock<ktArc> ArcOf(const ktDistance& item) {
    // An item of another class gives an empty lock, so callers need a single test for both a wrong
    // class and a missing arc.
    const auto* distance = dynamic_cast<const ktArcDistance*>(&item);
    if (distance == nullptr) return ktItemLock<ktArc>(ktItemWeakRef());
    return ktItemLock<ktArc>(distance->GetArc());
}

// The carrier curves whose arcs get an offset copy as their mark.
bool IsOffsetCarrier(int32_t code) {
    // A code outside this list makes DrawCurveArcMark give up before drawing. A kind added here
    // also needs arcs whose graph is a ParametricGraph, or it is still refused there.
    switch (code) {
        case gtype::kFunction:
        case gtype::kPolarFunction:
        case gtype::kLocus:
        case gtype::kEnvelope:
        case gtype::kCircleEnvelope:
        case gtype::kDraggableParametricCurve:
        case gtype::kCentralConic:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<s_circle> GetArcDistanceCircle(const ktDistance& item) {
    const gobject* circle = ktArcDistanceImage::GetArcCircle(item);
    if (circle == nullptr) return std::nullopt;
    const s_circle value = circle->as_circle();
    // The mark's radius is built by adding an outward distance to this one, so a negative radius
    // would put the mark on the wrong side.
    return s_circle(value.center, HBReal::Abs(value.radius));
}

double GetAngleOnCircle(const s_circle& circle, const s_point& point) {
    // atan2 answers from -pi to pi, so negative angles are moved up by a full turn: a point
    // straight below the centre gives -pi/2 and becomes 3 pi/2.
    double a = std::atan2((point.y - circle.center.y).GetValue(), (point.x - circle.center.x).GetValue());
    if (a < 0) a += 2 * kPi;
    // A tiny negative angle plus 2 pi can round to exactly 2 pi; folding it back to 0 keeps the
    // range half open.
    if (a >= 2 * kPi) a -= 2 * kPi;
    return a;
}

s_point GetPointOnCircle(const s_circle& circle, double angle) {
    return s_point(circle.center.x + circle.radius * HBReal(std::cos(angle)),
                   circle.center.y + circle.radius * HBReal(std::sin(angle)));
}

ktArcDistanceImage::ktArcDistanceImage(int size) : ktDistanceImage(size) {}

ktArcDistanceImage::ktArcDistanceImage(ktValueRole role, int size) : ktDistanceImage(role, size) {}

// Goes from the distance to its arc, then to the arc's curve, then to that curve's engine object.
// The pointer is borrowed and the locks taken here end on return, so callers test it or copy the
// circle from it at once.
const gobject* ktArcDistanceImage::GetArcCircle(const ktDistance& item) {
    const ktItemLock<ktArc> arc = ArcOf(item);
    if (!arc) return nullptr;
    const ktItemLock<ktItem> curve(arc->GetCurve());
    if (!curve) return nullptr;
    return GObjectAsCircle(curve->GetEngineObject());
}

bool ktArcDistanceImage::DrawMarkInside(dvDC* dc, ktDistance* item, const ViewTransform* view,
                                        s_point position, wxRect box) const {
    // With an argument missing the answer is true although nothing is drawn.
    if (dc == nullptr || item == nullptr || view == nullptr) return true;
    if (GetArcCircle(*item) != nullptr) return DrawCircleArcMark(*dc, *item, *view, position, box);
    return DrawCurveArcMark(*dc, *item, *view, position);
}

void ktArcDistanceImage::DrawMarkOutside(dvDC* dc, ktDistance* item, const ViewTransform* view,
                                         s_point position, wxRect box) const {
    // DrawCircleArcMark has drawn its tails by the time it reports false, so a straight mark here
    // would be a second mark for the same arc.
    if (item == nullptr || GetArcCircle(*item) != nullptr) return;
    ktDistanceImage::DrawMarkOutside(dc, item, view, position, box);
}

bool ktArcDistanceImage::DrawCircleArcMark(dvDC& dc, const ktDistance& item,
                                           const ViewTransform& view, const s_point& position,
                                           const wxRect& box) const {
    const ktItemLock<ktArc> arc = ArcOf(item);
    const std::optional<s_circle> circle = GetArcDistanceCircle(item);
    if (!arc || !circle) return true;
    const s_point c = circle->center;
    const HBReal r = circle->radius;
    s_point s;
    s_point e;
    arc->GetPoint1Position(s);
    arc->GetPoint2Position(e);
    const s_vector u0 = (s - c).Unit();
    const s_vector u1 = (e - c).Unit();

    // The mark circle lies outside the circle, through the label when that is far enough
    // out.
    const s_point nearest = c + r * (position - c).Unit();
    // The first vector points outwards and the second from the label to the circle, so a positive
    // product means the label is inside. With radius 5 about the origin, a label at (3,0) gives
    // (1,0)·(1,0) = 1 and one at (8,0) gives -1.
    const bool inside = Dot((nearest - c).Unit(), (nearest - position).Unit()) > HBReal(0);
    HBReal d = (position - nearest).Length();
    // A label inside or too close is replaced by the minimum distance, measured in pixels so that
    // it looks the same at any zoom. At 10 pixels per unit, a label 0.5 units out is 5 pixels away
    // and d becomes 2.8 units.
    if (inside || view.WorldToDeviceLength(d) < kArcMarkClearance) {
        d = view.PixelsToWorldLength(kArcMarkClearance);
    }
    const s_circle mark(c, r + d);
    const s_region region = view.DeviceToWorldRect(box);
    // The mark is concentric with the circle, so these angles hold for both.
    const double a0 = GetAngleOnCircle(*circle, s);
    double a1 = GetAngleOnCircle(*circle, e);
    const double ap = GetAngleOnCircle(*circle, position);
    // The arc runs counter-clockwise from its first end to its second, maybe across 0.
    const bool within = a0 > a1 ? (0 < ap && ap < a1) || (a0 < ap && ap < 2 * kPi)
                                : (a0 <= ap && ap <= a1);
    // Moving each end outwards by d along its own radius puts it on the mark circle at an
    // unchanged angle.
    const s_point sMark = s + d * u0;
    const s_point eMark = e + d * u1;
    const s_point sDevice = view.WorldToDevice(sMark);
    const s_point eDevice = view.WorldToDevice(eMark);
    const s_point cDevice = view.WorldToDevice(c);

    // The arcs are drawn with a transparent brush so that they stay plain lines. The caller's
    // brush must be back before the arrowheads, which are filled with it.
    const wxBrush headBrush = dc.GetBrush();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (within) {
        // The box breaks the arc only where the mark circle really crosses it twice; otherwise the
        // arc is drawn whole.
        if (!DrawArcAroundBox(dc, view, region, mark, sMark, eMark, c, a0, a1, ap)) {
            dc.DrawDeviceArc(sDevice, eDevice, cDevice);
        }
    } else {
        // Each tail goes from its smaller angle to its larger, like the main arc. The arc runs
        // from a0 up to a1, so beyond its start means a negative turn and beyond its end a
        // positive one.
        dc.DrawDeviceArc(view.WorldToDevice(TurnedAbout(sMark, c, -kArcMarkTail)), sDevice, cDevice);
        dc.DrawDeviceArc(eDevice, view.WorldToDevice(TurnedAbout(eMark, c, kArcMarkTail)), cDevice);
    }
    dc.SetBrush(headBrush);

    // The character width sets the arrowhead size and, as a world length, the shift of the
    // extension lines. Moving both ends of a line by ext leaves a gap at the curve and lets the
    // line run past the mark by the same amount.
    const int cw = GetItemCharWidth(&dc, &view, &item);
    const HBReal ext = HBReal(cw) * view.WorldSizeOfPixel().Length();
    dc.DrawSegment(view.WorldToDevice(s + ext * u0), view.WorldToDevice(sMark + ext * u0));
    dc.DrawSegment(view.WorldToDevice(e + ext * u1), view.WorldToDevice(eMark + ext * u1));
    // The clockwise tangents of the mark circle at its two ends.
    const s_vector t0 = view.WorldToDeviceVector(s_vector(s - sMark).UnitNormal().Unit()).Unit();
    const s_vector t1 = view.WorldToDeviceVector(s_vector(e - eMark).UnitNormal().Unit()).Unit();
    // Outwards beyond the ends when the label is within the arc, inwards otherwise.
    dc.DrawArrowhead(sDevice, within ? t0 : t0.Negated(), kArcDistanceHeadHalfAngle, cw,
                     kArcDistanceFilledHead);
    dc.DrawArrowhead(eDevice, within ? t1.Negated() : t1, kArcDistanceHeadHalfAngle, cw,
                     kArcDistanceFilledHead);
    // This reports where the label is, not whether something was drawn; the mark is finished in
    // both cases.
    return within;
}

bool ktArcDistanceImage::DrawArcAroundBox(dvDC& dc, const ViewTransform& view,
                                          const s_region& region, const s_circle& mark,
                                          const s_point& s, const s_point& e,
                                          const s_point& centre, double a0, double& a1,
                                          double ap) {
    std::vector<s_point> crossings;
    // The corners go round the box in order, so each neighbouring pair, including the last with
    // the first, is one side.
    const s_point corners[4] = {region.BottomLeft(), s_point(region.right, region.bottom),
                                region.TopRight(), s_point(region.left, region.top)};
    for (int i = 0; i < 4; ++i) CrossCircleWithSegment(mark, corners[i], corners[(i + 1) % 4], crossings);

    struct Crossing {
        double angle;
        s_point point;
    };
    std::vector<Crossing> ordered;
    for (const s_point& p : crossings) {
        double angle = GetAngleOnCircle(mark, p);
        // An arc across 0 is unrolled so that angles grow along it. With a0 = 5.5 and a1 = 1.0, a
        // crossing at 0.3 becomes about 6.58 and a1 becomes about 7.28 below.
        if (a0 > a1 && angle < a0) angle += 2 * kPi;
        ordered.push_back({angle, p});
    }
    std::sort(ordered.begin(), ordered.end(),
              [](const Crossing& x, const Crossing& y) { return x.angle < y.angle; });
    // Removes exact repeats, such as a corner found from two sides. It relies on the sort, since
    // unique compares neighbours only.
    ordered.erase(std::unique(ordered.begin(), ordered.end(),
                              [](const Crossing& x, const Crossing& y) { return x.angle == y.angle; }),
                  ordered.end());
    if (a0 > a1) a1 += 2 * kPi;

    // The crossings on the arc's stretch, each on the box's border.
    std::vector<s_point> taken;
    double previous = kArcNoPreviousCrossing;
    for (const Crossing& crossing : ordered) {
        const double t = crossing.angle;
        // Keeps crossings strictly between the arc's ends. ap is not unrolled: on an arc across 0
        // with ap just past 0, ap is below every unrolled angle, and the second half of the test
        // covers the whole stretch alone.
        if (!((a0 < t && t < ap) || (ap < t && t < a1))) continue;
        if (region.Contains(crossing.point) && std::abs(t - previous) > kArcCrossingTolerance) {
            taken.push_back(crossing.point);
        }
        // Updated even when a crossing was not taken, so each one is compared with its neighbour
        // on the arc and not with the last one kept.
        previous = t;
    }
    if (taken.size() < 2) return false;
    const s_point c = view.WorldToDevice(centre);
    const std::size_t n = taken.size();
    // The stretches between k0 and k1, k2 and k3, ... lie in the box and stay empty.
    dc.DrawDeviceArc(view.WorldToDevice(s), view.WorldToDevice(taken[0]), c);
    // With two crossings this loop draws nothing and the arc has one gap. With four it draws
    // taken[1] to taken[2], which leaves two gaps.
    for (std::size_t i = 1; i + 1 < n; i += 2) {
        dc.DrawDeviceArc(view.WorldToDevice(taken[i]), view.WorldToDevice(taken[i + 1]), c);
    }
    dc.DrawDeviceArc(view.WorldToDevice(taken[n - 1]), view.WorldToDevice(e), c);
    return true;
}

bool ktArcDistanceImage::DrawCurveArcMark(dvDC& dc, const ktDistance& item,
                                          const ViewTransform& view,
                                          const s_point& position) const {
    const ktItemLock<ktArc> arc = ArcOf(item);
    if (!arc) return false;
    const HBGObject arcObject = arc->GetEngineObject();
    // Each refusal from here to the check of the interval comes before any drawing, so the
    // straight mark can still be used.
    if (!arcObject || arcObject->type_code() != gtype::kCurveApproximation) return false;
    const ktItemLock<ktItem> curve(arc->GetCurve());
    if (!curve) return false;
    const HBGObject carrier = curve->GetEngineObject();
    if (!carrier || !IsOffsetCarrier(carrier->type_code())) return false;
    std::unique_ptr<Graph> base = arc->CreateGraph();
    auto* parametric = dynamic_cast<ParametricGraph*>(base.get());
    if (parametric == nullptr) return false;
    HBReal t0 = parametric->TInterval().lower;
    HBReal t1 = parametric->TInterval().upper;
    // The sampling, the offset range and the end points below need the interval in rising order,
    // and an interval of no length has no curve to offset.
    if (t1 < t0) std::swap(t0, t1);
    if (!(t0 < t1)) return false;
    const auto pointAt = [](Graph& graph, const HBReal& t) { return s_point(graph.X(t), graph.Y(t)); };
    const s_point s = pointAt(*base, t0);
    const s_point e = pointAt(*base, t1);

    // The label's signed distance from the arc, along the normal at its foot; the offset
    // graph moves its points to the right of the direction of increasing parameter.
    const HBReal step = (t1 - t0) * HBReal(1.0 / kArcFootSamples);
    // The foot is the nearest of 201 evenly spaced parameters, both ends included; an interval
    // from 0 to 4 is searched in steps of 0.02. The negative best means no sample has been
    // measured yet, and on a tie the earlier sample stays.
    HBReal foot = t0;
    HBReal best = HBReal(-1);
    for (int i = 0; i <= kArcFootSamples; ++i) {
        const HBReal t = t0 + HBReal(i) * step;
        const HBReal distance = (position - pointAt(*base, t)).Length();
        if (best < HBReal(0) || distance < best) {
            best = distance;
            foot = t;
        }
    }
    const s_vector normal = base->Tangent(foot).UnitNormal().Negated().Unit();
    // The sign carries the side. For a tangent (1,0) the normal is (0,-1), so a label 3 above the
    // foot gives d = -3 and the copy is drawn above the curve.
    const HBReal d = Dot(position - pointAt(*base, foot), normal);

    // The base graph moves into the offset graph here, so everything read from the original curve,
    // such as s, e and the normal, has to be taken before this line.
    OffsetGraph offset(std::move(base), d);
    // The range must be set before Recompute, which draws the copy into the target.
    offset.SetParameterRange(t0, t1);
    ktLineCacheGraphDrawTarget target(&dc, &view, true);
    offset.Recompute(target);

    // This step is a hundredth of the interval. The chord across it at each end gives the
    // arrowhead's direction: for 0 to 4, n0 is taken at 0.04 and n1 at 3.96, and m0 - n0 points
    // out of the curve.
    const HBReal tenth = (t1 - t0) * HBReal(0.01);
    const s_point m0 = offset.PointAt(t0);
    const s_point m1 = offset.PointAt(t1);
    const s_point n0 = offset.PointAt(t0 + tenth);
    const s_point n1 = offset.PointAt(t1 - tenth);
    const int cw = GetItemCharWidth(&dc, &view, &item);
    const HBReal ext = HBReal(cw) * view.WorldSizeOfPixel().Length();
    // Taken from the arc's end towards the mark's end, so the extension lines lead to the side the
    // label is on, whatever the sign of d.
    const s_vector e0 = ext * (m0 - s).Unit();
    const s_vector e1 = ext * (m1 - e).Unit();
    dc.DrawSegment(view.WorldToDevice(s + e0), view.WorldToDevice(m0 + e0));
    dc.DrawSegment(view.WorldToDevice(e + e1), view.WorldToDevice(m1 + e1));
    dc.DrawArrowhead(view.WorldToDevice(m0), view.WorldToDeviceVector((m0 - n0).Unit()).Unit(),
                     kArcDistanceHeadHalfAngle, cw, kArcDistanceFilledHead);
    dc.DrawArrowhead(view.WorldToDevice(m1), view.WorldToDeviceVector((m1 - n1).Unit()).Unit(),
                     kArcDistanceHeadHalfAngle, cw, kArcDistanceFilledHead);
    return true;
}

// --- Annotations -------------------------------------------------------------------------

ktArcDistanceAnnotationImage::ktArcDistanceAnnotationImage(int size)
    : ktArcDistanceImage(ktValueRole::kAnnotation, size) {}

int ktArcDistanceAnnotationImage::GetDisplayFlags() const { return ktResultDisplay::kCentred; }

wxRect ktArcDistanceAnnotationImage::DrawValue(dvDC* dc, const ViewTransform* view,
                                               const ktItemWeakRef& reference,
                                               dvMathStyle& style) const {
    // Draws the annotation's own text instead of a computed result, using the flags from
    // GetDisplayFlags above.
    return DrawPlacedNotation<ktArcDistanceAnnotation>(dc, view, reference, style,
                                                       kArcDistanceValueLayer, GetDisplayFlags());
}

std::shared_ptr<ktItemTarget> ktArcDistanceAnnotationImage::CreateTarget(const ktItemWeakRef& item,
                                                                         const wxRect& partBounds,
                                                                         int part) const {
    return MakeAnnotationTarget<ktArcDistanceAnnotation, ktArcDistanceAnnotationTarget>(
        item, partBounds, part);
}

// --- Measures ----------------------------------------------------------------------------

ktArcDistanceMeasureImage::ktArcDistanceMeasureImage(int size)
    : ktArcDistanceImage(ktValueRole::kMeasure, size) {}

int ktArcDistanceMeasureImage::GetDisplayFlags() const { return ktResultDisplay::kNameAndValue; }

std::shared_ptr<ktItemTarget> ktArcDistanceMeasureImage::CreateTarget(const ktItemWeakRef& item,
                                                                      const wxRect& partBounds,
                                                                      int) const {
    return std::make_shared<ktOutputNameTarget>(item, partBounds);
}

}  // namespace qb
