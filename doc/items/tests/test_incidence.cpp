// The incidence item over real engine incidences: which joined object is the point and which
// the curve, its two parents, the tangent line for every kind of curve, and the visitor
// that reports every point-on-curve relation of the items.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "doc/items/incidence.h"
#include "doc/items/line_items.h"
#include "doc/items/tests/item_test_support.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gbasic_geomobj.h"

namespace qb {
namespace test_incidence {

using item_test::EngineFigure;
using item_test::MapItemLookup;

// A named symbolic variable with a starting value; the curves below are built from these.
SymScalar IncidenceVar(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

// A point placed on a curve by the engine, as the document adds it.
HBGObject AddIncidence(EngineFigure& figure, const HBGObject& point, const HBGObject& curve) {
    // Starts as false, so the check passes only if the engine sets it. It is an EXPECT because
    // gtest's fatal assertions cannot be used in a function that returns a value.
    bool accepted = false;
    HBGObject incidence = figure.engine.AddIncidence(point, curve, accepted);
    EXPECT_TRUE(accepted);
    return incidence;
}

// A stand-alone edge between two objects (not entered in the engine), to give the item
// joined objects the engine's adds would refuse.
template <class Edge>
HBGObject LooseEdge(const HBGObject& first, const HBGObject& second) {
    // An empty handle passes a null end to the edge, which is how the cases with a missing end are
    // made.
    return HBGObject(new Edge(first.get(), second.get()));
}

HBGObject LooseOnCurve(const HBGObject& point, const HBGObject& curve) {
    // A separate helper, since this relation's constructor takes a third argument that the other
    // edges do not.
    return HBGObject(new gon_curve(point.get(), curve.get(), 0));
}

TEST(IncidenceObjects, PointAndCurveOfTheJoinedObjects) {
    EngineFigure figure;
    const HBGObject point = figure.Point(1, 1);
    const HBGObject other = figure.Point(2, 2);
    const HBGObject line = figure.Line(0, 1, -1);
    const HBGObject line2 = figure.Line(1, 0, -1);
    // The roles go by what the ends are, not by their order. When both ends are of one kind, the
    // first takes the role and the other role stays empty. A missing end empties both roles, even
    // if the remaining end is a point.
    const struct {
        const char* label;
        HBGObject edge;
        HBGObject expectedPoint, expectedCurve;
    } cases[] = {
        {"point, line", LooseEdge<gincidence>(point, line), point, line},
        {"line, point", LooseEdge<gincidence>(line, point), point, line},
        {"point on curve", LooseOnCurve(point, line), point, line},
        {"two points", LooseEdge<gincidence>(point, other), point, HBGObject()},
        {"two lines", LooseEdge<gincidence>(line, line2), HBGObject(), line},
        {"second end missing", LooseEdge<gincidence>(point, HBGObject()), HBGObject(), HBGObject()},
        {"a tangency is no incidence", LooseEdge<gtangency>(point, line), HBGObject(), HBGObject()},
        {"no object", HBGObject(), HBGObject(), HBGObject()},
    };
    for (const auto& c : cases) {
        // The item is built straight on the edge; no solve is needed to tell the two roles apart.
        const ktIncidence incidence(c.edge);
        EXPECT_EQ(incidence.GetPointObject(), c.expectedPoint) << c.label;
        EXPECT_EQ(incidence.GetCurveObject(), c.expectedCurve) << c.label;
    }
}

TEST(IncidenceObjects, ConnectsOnlyThroughAnIncidenceEdge) {
    EngineFigure figure;
    const HBGObject point = figure.Point(1, 1);
    const HBGObject line = figure.Line(0, 1, -1);
    const HBGObject elsewhere = figure.Point(3, 3);
    const ktIncidence edge(LooseEdge<gincidence>(point, line));
    // Both orders of the arguments are accepted for a plain incidence edge.
    EXPECT_TRUE(edge.Connects(point, line));
    EXPECT_TRUE(edge.Connects(line, point));
    EXPECT_FALSE(edge.Connects(elsewhere, line));
    const ktIncidence onCurve(LooseOnCurve(point, line));
    // The same two objects joined by the other kind of relation do not count as connected,
    // although the item can name its point and curve.
    EXPECT_FALSE(onCurve.Connects(point, line));
    const ktIncidence halfEdge(LooseEdge<gincidence>(point, HBGObject()));
    // An empty argument must not match the missing end, or a half edge would seem to connect its
    // point to nothing.
    EXPECT_FALSE(halfEdge.Connects(point, HBGObject()));
}

TEST(IncidenceObjects, ThePointPositionCarriesItsCurveParameter) {
    EngineFigure figure;
    const HBGObject point = figure.Point(2, 3);
    // The parameter is stored on the point itself, not on the incidence. 0.25 is exact in binary,
    // so the equality checks below need no tolerance.
    static_cast<gbasic_geomobj*>(AsBasicGeomObj(point.get()))->set_curve_parameter(HBReal(0.25));
    const ktIncidence incidence(LooseEdge<gincidence>(point, figure.Line(1, 0, -2)));
    s_point position;
    HBReal parameter;
    ASSERT_TRUE(incidence.GetPointPosition(position, parameter));
    EXPECT_EQ(position, s_point(HBReal(2.0), HBReal(3.0)));
    EXPECT_EQ(parameter, HBReal(0.25));
    EXPECT_EQ(GetPointCurveParameter(point), HBReal(0.25));
    // An object that is not a point answers 0 instead of failing.
    EXPECT_EQ(GetPointCurveParameter(figure.Line(1, 0, 0)), HBReal(0.0));

    // Two lines leave the point role empty, so there is no position to report.
    const ktIncidence noPoint(LooseEdge<gincidence>(figure.Line(0, 1, 0), figure.Line(1, 0, 0)));
    EXPECT_FALSE(noPoint.GetPointPosition(position, parameter));
}

TEST(IncidenceItem, KindsParentsAndVisibility) {
    EngineFigure figure;
    MapItemLookup lookup;
    const HBGObject point = figure.Point(0, 0);
    const HBGObject line = figure.Line(0, 1, 0);
    const HBGObject incidenceObject = AddIncidence(figure, point, line);
    const auto incidence = std::make_shared<ktIncidence>(incidenceObject);
    EXPECT_EQ(incidence->GetDisplayKind(), 3);
    EXPECT_EQ(incidence->GetCategory(), 7);
    EXPECT_EQ(incidence->GetConstraintKind(), 1);
    EXPECT_TRUE(incidence->IsIncidence());
    EXPECT_EQ(incidence->GetKindName(), L"incidence");
    EXPECT_EQ(incidence->GetEngineObject(), incidenceObject);

    // The line has an item, the point none: two entries all the same.
    const auto lineItem = std::make_shared<ktLineInfinite>(line);
    lookup.Add(line, lineItem);
    ktItemWeakList parents;
    incidence->GetParents(parents, lookup);
    // An object without an item still takes its place in the list, so the first entry is the
    // point's and the second the curve's.
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_TRUE(parents.front().expired());
    EXPECT_EQ(parents.back().lock(), lineItem);
    // An incidence whose point has no item is not drawn.
    incidence->SetSelected(true);
    EXPECT_FALSE(incidence->IsShown(lookup, false));

    // With both items, it is drawn only near the selection.
    const auto pointItem = std::make_shared<ktLineSegment>(point);  // any item of the point
    lookup.Add(point, pointItem);
    // The list is reused. Its first entry can be the point's item only if GetParents drops what
    // was there before.
    incidence->GetParents(parents, lookup);
    EXPECT_EQ(parents.front().lock(), pointItem);
    EXPECT_TRUE(incidence->IsShown(lookup, false));
    incidence->SetSelected(false);
    EXPECT_FALSE(incidence->IsShown(lookup, false));
    // The incidence itself is unselected now; a selected parent is enough to show it.
    lineItem->SetSelected(true);
    EXPECT_TRUE(incidence->IsShown(lookup, false));
}

// --- Tangent lines ------------------------------------------------------------------------------

struct TangentCase {
    // Names the case in the trace of a failing check.
    const char* label;
    // Builds the curve in the engine it is handed, so that each case has a figure of its own.
    std::function<HBGObject(EngineFigure&)> curve;
    double x, y;  // near the curve; the solve puts the point on it
    // The curve's direction at (x, y).
    std::function<s_vector(double x, double y)> direction;
};

TEST(IncidenceTangent, TheTangentOfEveryKindOfCurve) {
    const TangentCase cases[] = {
        {"circle of radius 2 about (1, 1)",
         [](EngineFigure& f) { return f.engine.AddCircle(f.Point(1, 1), f.Point(3, 1), false); },
         1 + std::sqrt(2.0), 1 + std::sqrt(2.0),
         [](double x, double y) { return s_vector(HBReal(1.0 - y), HBReal(x - 1.0)); }},
        {"graph of x^2/2",
         [](EngineFigure& f) {
             // The curve is a * x^2 with a = 0.5. Its slope is 2 * 0.5 * x = x, which gives the
             // direction (1, x), and the point (1, 0.5) lies on it.
             const SymScalar x = IncidenceVar(L"x", 0);
             const SymScalar a = IncidenceVar(L"a", 0.5);
             const HBGObject graph = f.engine.AddFunction(a * x * x, x);
             bool accepted = false;
             f.engine.AddFunctionEquation(graph, x, a * x * x, accepted);
             EXPECT_TRUE(accepted);
             return graph;
         },
         1, 0.5, [](double x, double) { return s_vector(HBReal(1.0), HBReal(x)); }},
        {"parametric (t, t^2)",
         [](EngineFigure& f) {
             // With b = 1 the curve is (t, t^2) and its derivative (1, 2t). Since x = t, the
             // direction can be written with x alone.
             const SymScalar t = IncidenceVar(L"t", 0);
             const SymScalar b = IncidenceVar(L"b", 1);
             return f.engine.AddDraggableParametricCurve(b * t, t * t, t, HBReal(-1.0),
                                                         HBReal(2.0));
         },
         1, 1, [](double x, double) { return s_vector(HBReal(1.0), HBReal(2 * x)); }},
        {"polar r = 2 + t",
         [](EngineFigure& f) {
             // With k = 1 the radius is 2 + t, so the angle 1 gives radius 3, the distance used
             // for the starting point.
             const SymScalar t = IncidenceVar(L"t", 0);
             const SymScalar k = IncidenceVar(L"k", 1);
             const SymScalar r = SymScalar(2) + k * t;
             const HBGObject curve = f.engine.AddPolarFunction(r, t, HBReal(0.0), HBReal(3.0));
             bool accepted = false;
             f.engine.AddFunctionEquation(curve, t, r, accepted);
             EXPECT_TRUE(accepted);
             return curve;
         },
         3 * std::cos(1.0), 3 * std::sin(1.0),
         [](double x, double y) {
             // Recovers radius and angle from the point. As dr/dt is 1, differentiating (r cos t,
             // r sin t) gives (cos t - r sin t, sin t + r cos t).
             const double r = std::hypot(x, y), phi = std::atan2(y, x);
             return s_vector(HBReal(std::cos(phi) - r * std::sin(phi)),
                             HBReal(std::sin(phi) + r * std::cos(phi)));
         }},
        {"ellipse x^2/5 + y^2/4 = 1",
         [](EngineFigure& f) {
             // Foci (-1, 0) and (1, 0) with the curve passing through (0, 2): the half axes
             // squared are 4 and 4 + 1 = 5. At x = 1, y^2 = 4 * (1 - 1/5) = 3.2, which is (2 *
             // sqrt(0.8))^2. The direction is the gradient (x/5, y/4) turned by a right angle.
             return f.engine.AddCentralConic(f.Point(-1, 0), f.Point(1, 0), f.Point(0, 2), 0,
                                             false);
         },
         1, -2 * std::sqrt(0.8),
         [](double x, double y) { return s_vector(HBReal(-y / 4), HBReal(x / 5)); }},
        {"locus of (t, t^2 + 1)",
         [](EngineFigure& f) {
             // The traced point starts at (0.5, 1), while the coordinates tied to it below give
             // (0.5, 1.25) for t = 0.5. The tested place (1, 2) belongs to t = 1, inside the locus
             // range 0 to 2.
             const HBGObject traced = f.Point(0.5, 1);
             const SymScalar t = IncidenceVar(L"t", 0.5);
             bool accepted = false;
             f.engine.AddCoordinates(traced, t, t * t + SymScalar(1), accepted);
             EXPECT_TRUE(accepted);
             return f.engine.AddLocus(traced, t, HBReal(0.0), HBReal(2.0));
         },
         1, 2, [](double x, double) { return s_vector(HBReal(1.0), HBReal(2 * x)); }},
    };
    for (const TangentCase& c : cases) {
        SCOPED_TRACE(c.label);
        EngineFigure figure;
        const HBGObject curve = c.curve(figure);
        // Stops here if the curve could not be built, since the steps below would work on an empty
        // object.
        ASSERT_TRUE(curve);
        const HBGObject point = figure.Point(c.x, c.y);
        const ktIncidence incidence(AddIncidence(figure, point, curve));
        // The starting coordinates are rounded or merely near the curve. The solve must come
        // before the tangent is read, because the tangent is taken at the point's solved place.
        ASSERT_EQ(figure.engine.ResolveConstraints(false), kGraphSolved);

        s_line tangent;
        ASSERT_TRUE(incidence.GetTangentLine(tangent));
        // Read back after the solve, so the expected direction is worked out where the point
        // really is, not at the case's x and y.
        const s_point at = point->as_point();
        const double nx = tangent.n.x.GetValue(), ny = tangent.n.y.GetValue();
        // The tangent's normal has unit length for these curves.
        EXPECT_NEAR(std::hypot(nx, ny), 1.0, 1e-9);
        // The line must pass through the point. The tolerance is wider than for the length because
        // the point's place comes from a numeric solve.
        EXPECT_NEAR(SignedDistance(at, tangent).GetValue(), 0.0, 1e-4);
        // Normal and curve direction must be perpendicular, so their dot product is near 0. This
        // accepts a normal pointing to either side; the next test fixes the side for circles.
        const s_vector d = c.direction(at.x.GetValue(), at.y.GetValue()).Unit();
        EXPECT_NEAR(nx * d.x.GetValue() + ny * d.y.GetValue(), 0.0, 1e-3);
    }
}

TEST(IncidenceTangent, ACircleTangentsNormalPointsAwayFromTheCentre) {
    EngineFigure figure;
    const HBGObject circle = figure.engine.AddCircle(figure.Point(1, 1), figure.Point(4, 1), false);
    const HBGObject point = figure.Point(1, 4);
    // The point (1, 4) is already 3 units above the centre (1, 1), which is the radius, so no
    // solve is needed.
    const ktIncidence incidence(LooseEdge<gincidence>(point, circle));
    s_line tangent;
    ASSERT_TRUE(incidence.GetTangentLine(tangent));
    EXPECT_NEAR(tangent.n.x.GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(tangent.n.y.GetValue(), 1.0, 1e-12);
    // With the normal (0, 1) the line is y - 4 = 0. A normal towards the centre would give (0, -1)
    // and c = 4 for the same line.
    EXPECT_NEAR(tangent.c.GetValue(), -4.0, 1e-12);
}

TEST(IncidenceTangent, StraightCurvesAreTheirOwnTangentsUnnormalised) {
    EngineFigure figure;
    const HBGObject segment = figure.Segment(figure.Point(0, 0), figure.Point(4, 2));
    const HBGObject line = figure.Line(3, 4, -5);
    for (const HBGObject& straight : {segment, line}) {
        // The point (2, 1) lies on the segment but not on the line, as 3 * 2 + 4 * 1 - 5 = 5. The
        // answer is the straight object's own line in both cases.
        const HBGObject point = figure.Point(2, 1);
        const ktIncidence incidence(LooseEdge<gincidence>(point, straight));
        s_line tangent;
        ASSERT_TRUE(incidence.GetTangentLine(tangent));
        // Compared exactly with the object's own line: a tangent scaled to unit length would fail
        // unless that line already had a unit normal.
        const s_line own = straight->as_line();
        EXPECT_EQ(tangent.n, own.n);
        EXPECT_EQ(tangent.c, own.c);
    }
}

TEST(IncidenceTangent, NoTangentWhereTheCurveHasNone) {
    EngineFigure figure;
    const HBGObject centre = figure.Point(1, 1);
    const HBGObject circle = figure.engine.AddCircle(centre, figure.Point(3, 1), false);
    bool accepted = false;
    const HBGObject ngon =
        figure.engine.AddNgon(figure.Point(0, 0), figure.Point(1, 0), SymScalar(5), accepted);
    ASSERT_TRUE(ngon);
    // A second point with the centre's coordinates. The direction from centre to point then has no
    // length and cannot serve as a normal.
    const HBGObject atCentre = figure.Point(1, 1);
    const HBGObject free = figure.Point(5, 5);
    // Besides the point at the centre, the cases cover a curve for which no tangent is answered,
    // an edge between two curves and an edge between two points.
    const struct {
        const char* label;
        HBGObject edge;
    } cases[] = {
        {"a point at the circle's centre", LooseEdge<gincidence>(atCentre, circle)},
        {"an n-gon", LooseEdge<gincidence>(free, ngon)},
        {"no point", LooseEdge<gincidence>(circle, ngon)},
        {"no curve", LooseEdge<gincidence>(free, atCentre)},
    };
    for (const auto& c : cases) {
        const ktIncidence incidence(c.edge);
        // Filled with recognisable values, so that a write to the output shows up.
        s_line tangent(s_vector(HBReal(0.6), HBReal(0.8)), HBReal(7.0));
        EXPECT_FALSE(incidence.GetTangentLine(tangent)) << c.label;
        // A refused call leaves the caller's line as it was; the constant 7 stands for the whole
        // line here.
        EXPECT_EQ(tangent.c, HBReal(7.0)) << c.label;
    }
}

// --- Every point-on-curve relation
// ----------------------------------------------------------------

class RecordingIncidenceVisitor : public ktItemAllIncidenceVisitor {
  public:
    // Keeps bare pointers for comparison. The figure and the items outlive the visitor's use of
    // them in the test below.
    void OnIncidence(const HBGObject& point, const HBGObject& curve) override {
        pairs.emplace_back(point.get(), curve.get());
    }
    std::vector<std::pair<gobject*, gobject*>> pairs;
};

TEST(IncidenceVisitor, ReportsIncidencesAndSegmentEndsOnce) {
    EngineFigure figure;
    const HBGObject a = figure.Point(0, 0);
    const HBGObject b = figure.Point(2, 0);
    const HBGObject c = figure.Point(1, 1);
    const HBGObject line = figure.Line(1, -1, 0);
    const HBGObject segmentObject = figure.Segment(a, b);
    // Mixes items that should report with items that should stay silent, so the test catches extra
    // reports as well as lost ones.
    std::vector<ktItemPtr> items = {
        std::make_shared<ktLineSegment>(segmentObject),
        std::make_shared<ktIncidence>(AddIncidence(figure, c, line)),
        // Items that express no relation of a point on a curve.
        std::make_shared<ktLineInfinite>(line),
        std::make_shared<ktLineAxis>(figure.Line(0, 1, 0), 0),
        // A segment item over a line has no ends; an incidence without a point reports
        // nothing.
        std::make_shared<ktLineSegment>(line),
        std::make_shared<ktIncidence>(LooseEdge<gincidence>(line, segmentObject)),
    };
    RecordingIncidenceVisitor visitor;
    // The item is passed as its own weak reference too, as Accept expects.
    for (const ktItemPtr& item : items) item->Accept(visitor, item);
    // The segment reports its two ends in order, then the incidence reports its pair. The vectors
    // are compared whole, so a repeated pair or a changed order fails.
    const std::vector<std::pair<gobject*, gobject*>> expected = {
        {a.get(), segmentObject.get()},
        {b.get(), segmentObject.get()},
        {c.get(), line.get()},
    };
    EXPECT_EQ(visitor.pairs, expected);
}

}  // namespace test_incidence
}  // namespace qb
