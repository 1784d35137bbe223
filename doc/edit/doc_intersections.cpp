// ktDoc: the intersection points of two curves. "Add Intersection" computes where the two
// curves cross from their current numeric geometry, keeps the crossings the figure does
// not mark yet, and adds each as a point incident to both curves; the engine then keeps
// the point on the crossing through those two incidences. The candidates only seed the
// new points, but they are checked: curves that do not cross (parallel lines, circles
// apart) have no candidate worth adding, and a point put there would leave the solver a
// figure it cannot satisfy.

#include <cmath>

#include <wx/intl.h>

#include "doc/edit/construction_support.h"
#include "doc/edit/intersection_search.h"
#include "doc/items/circle.h"
#include "doc/items/conic.h"
#include "doc/items/line_items.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/circle_intersections.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

namespace {

// Two candidate crossings nearer than this are one crossing (a touching line or circle).
constexpr double kSameCrossingTolerance = 1e-9;

wxString IntersectionActionName() { return wxGetTranslation(wxS("Add Intersection")); }

void ReportNoCrossing(ktDoc& document) {
    ReportConstructionRefusal(document, IntersectionActionName(),
                              wxGetTranslation(wxS("These curves do not cross: there is no intersection point to add.")));
}

void ReportParallelLines(ktDoc& document) {
    ReportConstructionRefusal(document, IntersectionActionName(),
                              wxGetTranslation(wxS("The lines are parallel: they have no intersection point.")));
}

void ReportCrossingsPresent(ktDoc& document) {
    ReportConstructionRefusal(document, IntersectionActionName(),
                              wxGetTranslation(wxS("Every intersection point of these curves is marked already.")));
}

bool AreSameCrossing(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue()) < kSameCrossingTolerance;
}

double CrossingDistance(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
}

bool IsFinitePoint(const s_point& p) { return std::isfinite(p.x.GetValue()) && std::isfinite(p.y.GetValue()); }

// Parallel or coincident: the normals (made unit) turn by less than the engine's
// tolerance for parallel lines. Coincident lines share every point, which is as useless a
// crossing as none.
bool AreIntersectionLinesParallel(const s_line& first, const s_line& second) {
    const double length1 = std::hypot(first.n.x.GetValue(), first.n.y.GetValue());
    const double length2 = std::hypot(second.n.x.GetValue(), second.n.y.GetValue());
    if (!(length1 > 0.0) || !(length2 > 0.0)) return true;
    const double cross =
        (first.n.x.GetValue() * second.n.y.GetValue() - first.n.y.GetValue() * second.n.x.GetValue()) /
        (length1 * length2);
    return !(std::fabs(cross) >= kParallelNormalsTolerance);
}

// The numeric circle of a circle item, its radius made positive.
s_circle IntersectionCircleOf(const ktCircle& circle) {
    const HBGObject object = circle.GetEngineObject();
    s_circle numeric = object ? object->as_circle() : s_circle();
    numeric.radius = HBReal(std::fabs(numeric.radius.GetValue()));
    return numeric;
}

// Adds one crossing: a new point at the candidate, incident to both items.
ktItemWeakRef AddCrossingPoint(ktDoc& document, const s_point& at, const ktItemWeakRef& item1,
                               const ktItemWeakRef& item2) {
    const ktItemWeakRef point = document.AddPoint(at, HBReal(0.0));
    if (point.expired()) return {};
    document.AddIncidence(point, item1);
    document.AddIncidence(point, item2);
    return point;
}

}  // namespace

// --- The search of existing crossings ---------------------------------------------------------------

ktDoc::FindEquivalentIntersectionVisitor::FindEquivalentIntersectionVisitor(const HBGObject& first,
                                                                           const HBGObject& second) {
    if (first == second) return;
    first_ = first;
    second_ = second;
}

void ktDoc::FindEquivalentIntersectionVisitor::OnIncidence(const HBGObject& point, const HBGObject& curve) {
    if (!first_ || !second_) return;
    int mark = 0;
    if (curve == first_) mark = 1;
    else if (curve == second_) mark = 2;
    if (mark == 0) return;
    int& marks = marks_[point.get()];
    const int before = marks;
    marks |= mark;
    // A point counts once, when its second curve is met.
    if (before != 3 && marks == 3) points_.push_back(point);
}

// --- The action ----------------------------------------------------------------------------------------

ktItemWeakRef ktDoc::AddIntersection(const ktItemWeakRef& first, const ktItemWeakRef& second) {
    ktSymbolicHoldScope symbolicHold(*this);
    const ktItemPtr q = first.lock();
    const ktItemPtr r = second.lock();
    CommandScope step(this, IntersectionActionName());
    if (!q || !r) return {};

    const auto* circleQ = dynamic_cast<const ktCircle*>(q.get());
    const auto* circleR = dynamic_cast<const ktCircle*>(r.get());
    const auto* lineQ = dynamic_cast<const ktLine*>(q.get());
    const auto* lineR = dynamic_cast<const ktLine*>(r.get());
    const auto* conicQ = dynamic_cast<const ktConic*>(q.get());
    const auto* conicR = dynamic_cast<const ktConic*>(r.get());

    ktItemWeakRef result;
    if (circleQ && circleR) result = IntersectCircles(*circleQ, *circleR, first, second);
    else if (circleQ && lineR) result = IntersectCircleLine(*circleQ, *lineR, first, second);
    else if (lineQ && circleR) result = IntersectCircleLine(*circleR, *lineQ, first, second);
    else if (conicQ && lineR) result = IntersectConicLine(*conicQ, *lineR, first, second);
    else if (lineQ && conicR) result = IntersectConicLine(*conicR, *lineQ, first, second);
    else if (lineQ && lineR) result = IntersectLines(*lineQ, *lineR, first, second);
    // Any other pair (a conic with a circle, two conics, what is no curve) has no
    // crossing this action can compute; the command is not offered for it.

    if (!result.expired()) step.SetDiscard(false);
    return result;
}

ktItemWeakRef ktDoc::IntersectCircles(const ktCircle& first, const ktCircle& second, const ktItemWeakRef& item1,
                                      const ktItemWeakRef& item2) {
    const s_circle a = IntersectionCircleOf(first);
    const s_circle b = IntersectionCircleOf(second);
    // Circles about one centre either miss each other or coincide: no crossing either way.
    if (CrossingDistance(a.center, b.center) < 1e-6) {
        ReportNoCrossing(*this);
        return {};
    }
    int status1 = 0;
    int status2 = 0;
    const s_point one = qb::IntersectCircles(a.center, a.radius, b.center, b.radius, -1, &status1, a.center);
    const s_point two = qb::IntersectCircles(a.center, a.radius, b.center, b.radius, +1, &status2, a.center);
    if (status1 != 0 || status2 != 0 || !IsFinitePoint(one) || !IsFinitePoint(two)) {
        ReportNoCrossing(*this);
        return {};
    }
    return AddIntersectionPoints(one, two, item1, item2);
}

ktItemWeakRef ktDoc::IntersectCircleLine(const ktCircle& circle, const ktLine& line, const ktItemWeakRef& item1,
                                         const ktItemWeakRef& item2) {
    const s_circle c = IntersectionCircleOf(circle);
    const s_line l = line.GetNumericLine();
    int status1 = 0;
    int status2 = 0;
    const s_point one = IntersectCircleWithLine(c.center, c.radius, l, -1, &status1);
    const s_point two = IntersectCircleWithLine(c.center, c.radius, l, +1, &status2);
    if (status1 != 0 || status2 != 0 || !IsFinitePoint(one) || !IsFinitePoint(two)) {
        ReportNoCrossing(*this);
        return {};
    }
    return AddIntersectionPoints(one, two, item1, item2);
}

ktItemWeakRef ktDoc::IntersectConicLine(const ktConic& conic, const ktLine& line, const ktItemWeakRef& item1,
                                        const ktItemWeakRef& item2) {
    // The crossings of the line with the conic's own equation: a circle about the conic's
    // centre would seed the points off the conic, where the solver may pull both onto
    // the same crossing.
    s_ellipse numeric;
    const HBGObject object = conic.GetEngineObject();
    if (!object || !object->numeric_conic(numeric)) {
        ReportNoCrossing(*this);
        return {};
    }
    const s_line l = line.GetNumericLine();
    s_point one;
    s_point two;
    int status = 0;
    const int count = numeric.QuadraticForm().IntersectLine(l.n.x, l.n.y, l.c, one, two, status);
    if (status != 0 || count <= 0 || !IsFinitePoint(one)) {
        ReportNoCrossing(*this);
        return {};
    }
    // A touching line: its one crossing twice.
    if (count == 1 || !IsFinitePoint(two)) two = one;
    return AddIntersectionPoints(one, two, item1, item2);
}

ktItemWeakRef ktDoc::IntersectLines(const ktLine& first, const ktLine& second, const ktItemWeakRef& item1,
                                    const ktItemWeakRef& item2) {
    ktSymbolicHoldScope symbolicHold(*this);
    const s_line a = first.GetNumericLine();
    const s_line b = second.GetNumericLine();
    if (AreIntersectionLinesParallel(a, b)) {
        ReportParallelLines(*this);
        return {};
    }
    FindEquivalentIntersectionVisitor search(first.GetEngineObject(), second.GetEngineObject());
    VisitItems(search, false);
    if (search.GetCount() > 0) {
        ReportCrossingsPresent(*this);
        return {};
    }
    int status = 0;
    const s_point crossing = qb::IntersectLines(a, b, status, a.BasePoint());
    if (status != 0 || !IsFinitePoint(crossing)) {
        ReportParallelLines(*this);
        return {};
    }
    return AddCrossingPoint(*this, crossing, item1, item2);
}

ktItemWeakRef ktDoc::AddIntersectionPoints(const s_point& firstCandidate, const s_point& secondCandidate,
                                           const ktItemWeakRef& item1, const ktItemWeakRef& item2) {
    ktSymbolicHoldScope symbolicHold(*this);
    const ktItemPtr a = item1.lock();
    const ktItemPtr b = item2.lock();
    if (!a || !b) return {};
    FindEquivalentIntersectionVisitor search(a->GetEngineObject(), b->GetEngineObject());
    VisitItems(search, false);
    const int count = search.GetCount();
    const bool oneCrossing = AreSameCrossing(firstCandidate, secondCandidate);

    if (count >= 2 || (count == 1 && oneCrossing)) {
        ReportCrossingsPresent(*this);
        return {};
    }
    if (count == 0) {
        ktItemWeakRef result = AddCrossingPoint(*this, firstCandidate, item1, item2);
        if (!oneCrossing) {
            const ktItemWeakRef second = AddCrossingPoint(*this, secondCandidate, item1, item2);
            if (!second.expired()) result = second;
        }
        return result;
    }
    // One crossing is marked: the candidate nearer to it is taken to be that point.
    const s_point existing = GetPointPosition(search.GetPoints().front());
    const bool firstNearer =
        CrossingDistance(existing, firstCandidate) < CrossingDistance(existing, secondCandidate);
    return AddCrossingPoint(*this, firstNearer ? secondCandidate : firstCandidate, item1, item2);
}

bool ktDoc::CanAddIntersection(const HBGObject& first, const HBGObject& second) {
    if (!first || !second) return false;
    const bool lineFirst = GObjectAsLineLike(first) != nullptr;
    const bool lineSecond = GObjectAsLineLike(second) != nullptr;
    const bool circleFirst = first->type_code() == gtype::kCircle;
    const bool circleSecond = second->type_code() == gtype::kCircle;
    const bool conicFirst = first->type_code() == gtype::kCentralConic;
    const bool conicSecond = second->type_code() == gtype::kCentralConic;

    int most = 0;
    if ((lineFirst || circleFirst) && (lineSecond || circleSecond)) most = (circleFirst || circleSecond) ? 2 : 1;
    else if ((conicFirst && lineSecond) || (lineFirst && conicSecond)) most = 2;
    if (most == 0) return false;

    FindEquivalentIntersectionVisitor search(first, second);
    VisitItems(search, false);
    return search.GetCount() < most;
}

}  // namespace qb
