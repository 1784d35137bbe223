/*
 * Checks ktTangency items against tangencies built in a real engine. A table of figures drives
 * ComputeMark, whose contact point, two reference points, tangent and normal are compared with
 * values worked out by hand. Further tests cover the related engine objects in both engine forms,
 * the lookup of parent items, the behaviour without a tangency object, and the display defaults.
 * Helper functions build the figures, and the engine in the EngineFigure must stay alive while the
 * item is examined.
 */
#include "doc/items/tangency.h"
#include "doc/items/tests/item_test_support.h"
#include "engine/graph/graph_type_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace qb {
namespace test_tangency {

using item_test::EngineFigure;

// Absolute tolerance, needed because contact points and unit steps go through square roots.
constexpr double kMarkTolerance = 1e-9;

SymScalar TangencyVar(const wchar_t* name, double value) { return SymScalar(std::wstring(name), HBReal(value)); }

void ExpectAt(const s_point& actual, double x, double y, const std::string& what) {
    EXPECT_NEAR(actual.x.GetValue(), x, kMarkTolerance) << what;
    EXPECT_NEAR(actual.y.GetValue(), y, kMarkTolerance) << what;
}

// The line's value at (x, y) divided by the length of its normal: 0 on the line.
double LineDistance(const s_line& line, double x, double y) {
    // The result is signed. Dividing by the normal's length makes it a true distance, so 2y - 2 =
    // 0 and y - 1 = 0 give the same number and one tolerance fits any scaling of the coefficients.
    const double a = line.n.x.GetValue();
    const double b = line.n.y.GetValue();
    return (a * x + b * y + line.c.GetValue()) / std::hypot(a, b);
}

// Lines are compared by their points and directions: the tangent must pass through the
// point and be perpendicular to the normal line.
void ExpectLines(const ktTangency::MarkRecord& mark, double tx, double ty, const std::string& what) {
    // Two points fix a line, so checking the contact point and (tx, ty) avoids comparing
    // coefficients, which may differ by a factor or a sign for the same line.
    const double px = mark.point.x.GetValue();
    const double py = mark.point.y.GetValue();
    EXPECT_NEAR(LineDistance(mark.tangent, px, py), 0.0, kMarkTolerance) << what;
    EXPECT_NEAR(LineDistance(mark.normal, px, py), 0.0, kMarkTolerance) << what;
    // (tx, ty) is a second point of the tangent.
    EXPECT_NEAR(LineDistance(mark.tangent, tx, ty), 0.0, kMarkTolerance) << what;
    // The normals are not scaled to unit length here, so this product grows with their lengths,
    // unlike the distances above.
    EXPECT_NEAR(Dot(mark.tangent.n, mark.normal.n).GetValue(), 0.0, kMarkTolerance) << what;
}

struct MarkCase {
    // Put into each failure message, since the cases share the same assertions.
    const char* label;
    // Builds the engine tangency of the figure.
    std::function<HBGObject(EngineFigure&)> tangency;
    // The expected return value of ComputeMark. It is true for the figures made of circles, lines
    // and segments, and false for the conics and graphs, whose marks are nevertheless filled in
    // and checked.
    bool answer;
    double px, py;          // the point of tangency
    double tx, ty;          // another point of the tangent
    double fx, fy, sx, sy;  // the two reference points
};

HBGObject CircleAbout(EngineFigure& f, double x, double y, double r) {
    // The radius is given by a second point at (x + r, y), so centre (3, 0) with r = 1 passes
    // through (4, 0).
    return f.engine.AddCircle(f.Point(x, y), f.Point(x + r, y), false);
}

HBGObject Touching(EngineFigure& f, const HBGObject& a, const HBGObject& b) {
    // The call needs this output, but its value is not examined; the table test looks at the
    // returned object instead.
    bool accepted = false;
    return f.engine.AddTangency(a, b, accepted);
}

// The graph of y = x^2 / 4 touched at (2, 1) by the line through the given point.
HBGObject GraphTangent(EngineFigure& f, double a, double b, double c) {
    // The variable must be the same one in the expression and as the function's argument. With k =
    // 0.25 the graph has height 0.25 * 2 * 2 = 1 at x = 2, so (2, 1) lies on it.
    const SymScalar x = TangencyVar(L"x", 0);
    const HBGObject graph = f.engine.AddFunction(TangencyVar(L"k", 0.25) * x * x, x);
    // The slope of the graph at x = 2 is 1, which is the line x - y - 1 = 0. A caller may pass
    // another line through (2, 1), such as x - 2y = 0, and the expected mark then follows that
    // line and not the slope of the graph.
    return f.engine.AddCurveTangent(graph, f.Point(2, 1), f.Line(a, b, c));
}

TEST(TangencyMark, EveryKindOfTangencyMarksItsPointOfContact) {
    // A component of the unit normal (s, -s) of x - y - 1 = 0. Stepping back by it from (2, 1)
    // gives the first reference (2 - s, 1 + s), about (1.293, 1.707).
    const double s = 1.0 / std::sqrt(2.0);
    // For circles touching outside, the references are the centres with the larger circle first,
    // whatever the argument order. Radii 2 and 1 at distance 3 touch at (2, 0). Radii 3 and 1 at
    // distance 2 = 3 - 1 touch from inside at (3, 0), and there the contact point takes the second
    // place.
    const MarkCase cases[] = {
        {"circles of radius 2 and 1 touching outside",
         [](EngineFigure& f) { return Touching(f, CircleAbout(f, 0, 0, 2), CircleAbout(f, 3, 0, 1)); }, true, 2, 0,
         2, 5, 0, 0, 3, 0},
        {"the smaller circle first",
         [](EngineFigure& f) { return Touching(f, CircleAbout(f, 3, 0, 1), CircleAbout(f, 0, 0, 2)); }, true, 2, 0,
         2, 5, 0, 0, 3, 0},
        {"a circle inside another: the second reference is the point",
         [](EngineFigure& f) { return Touching(f, CircleAbout(f, 0, 0, 3), CircleAbout(f, 2, 0, 1)); }, true, 3, 0,
         3, 1, 0, 0, 3, 0},
        {"equal radii: the second circle counts as the larger",
         [](EngineFigure& f) { return Touching(f, CircleAbout(f, 0, 0, 1), CircleAbout(f, 2, 0, 1)); }, true, 1, 0,
         1, 7, 2, 0, 0, 0},
        {"a unit circle and the line y = 1",
         [](EngineFigure& f) { return Touching(f, CircleAbout(f, 0, 0, 1), f.Line(0, 1, -1)); }, true, 0, 1, 4, 1,
         0, 0, 0, 1},
        {"a segment and a circle",
         [](EngineFigure& f) {
             // The segment lies on y = 2 and the circle about (1, 0) with radius 2 reaches up to
             // (1, 2). The segment is passed first, yet the centre is still the first reference.
             return Touching(f, f.Segment(f.Point(-1, 2), f.Point(3, 2)), CircleAbout(f, 1, 0, 2));
         },
         true, 1, 2, -1, 2, 1, 0, 1, 2},
        {"an ellipse with foci (-3, 0), (3, 0) through (0, 4) and its tangent at (3, 3.2)",
         [](EngineFigure& f) {
             // Foci at distance 3 from the centre and half axis 4 give the other half axis 5. At
             // (3, 3.2) the equation holds as 9/25 + 10.24/16 = 1, and the tangent there is 0.12x
             // + 0.2y = 1, which also contains (8, 0.2).
             const HBGObject ellipse = f.engine.AddCentralConic(f.Point(-3, 0), f.Point(3, 0), f.Point(0, 4), 0, false);
             return Touching(f, f.Line(0.12, 0.2, -1), ellipse);
         },
         false, 3, 3.2, 8, 0.2, 3 - 0.12 / std::hypot(0.12, 0.2), 3.2 - 0.2 / std::hypot(0.12, 0.2), 3, 3.2},
        {"a parabola with focus (0, 1) and vertex (0, 0) and its tangent at (2, 1)",
         [](EngineFigure& f) {
             // This is x^2 = 4y, with slope 1 at (2, 1), so the tangent is x - y - 1 = 0 and also
             // passes through (3, 2).
             const HBGObject parabola = f.engine.AddCentralConic(f.Point(0, 1), f.Point(0, 0), false);
             return Touching(f, f.Line(1, -1, -1), parabola);
         },
         false, 2, 1, 3, 2, 2 - s, 1 + s, 2, 1},
        {"a graph and its tangent line", [](EngineFigure& f) { return GraphTangent(f, 1, -1, -1); }, false, 2, 1, 3,
         2, 2 - s, 1 + s, 2, 1},
        {"a tangent through the origin: the unit step along the x axis",
         [](EngineFigure& f) { return GraphTangent(f, 1, -2, 0); }, false, 2, 1, 4, 2, 3, 1, 2, 1},
    };
    for (const MarkCase& c : cases) {
        // A new engine for each case keeps the objects of earlier figures out of the later ones.
        EngineFigure figure;
        const HBGObject object = c.tangency(figure);
        ASSERT_TRUE(object) << c.label;
        const ktTangency item(object, ktItemWeakRef());
        ktTangency::MarkRecord mark;
        // An expectation and not an assertion, because the points and lines below must be right
        // even where the answer is false.
        EXPECT_EQ(item.ComputeMark(mark), c.answer) << c.label;
        ExpectAt(mark.point, c.px, c.py, std::string(c.label) + ": point");
        ExpectAt(mark.first, c.fx, c.fy, std::string(c.label) + ": first");
        ExpectAt(mark.second, c.sx, c.sy, std::string(c.label) + ": second");
        ExpectLines(mark, c.tx, c.ty, c.label);
    }
}

TEST(TangencyMark, TwoCirclesGiveTheLineXEquals2WithTheNormalAlongTheXAxis) {
    EngineFigure figure;
    const ktTangency item(Touching(figure, CircleAbout(figure, 0, 0, 2), CircleAbout(figure, 3, 0, 1)),
                          ktItemWeakRef());
    ktTangency::MarkRecord mark;
    ASSERT_TRUE(item.ComputeMark(mark));
    // x = 2: normal along x; the normal line is the x axis.
    EXPECT_NEAR(std::fabs(mark.tangent.n.y.GetValue()), 0.0, kMarkTolerance);
    // The contact point and (7, 0) together fix the normal as the x axis.
    EXPECT_NEAR(LineDistance(mark.normal, 7, 0), 0.0, kMarkTolerance);
}

TEST(TangencyItem, RelatedObjectsOfEachEngineForm) {
    EngineFigure figure;
    const HBGObject circle = CircleAbout(figure, 0, 0, 1);
    const HBGObject line = figure.Line(0, 1, -1);
    const HBGObject edge = Touching(figure, circle, line);
    const ktTangency plain(edge, ktItemWeakRef());
    EXPECT_EQ(plain.GetTangencyObject(), edge);
    EXPECT_EQ(plain.GetFirstObject(), circle);
    EXPECT_EQ(plain.GetSecondObject(), line);
    EXPECT_FALSE(plain.GetTangentPointObject());
    EXPECT_TRUE(plain.IsBetween(line, circle));
    EXPECT_TRUE(plain.IsBetween(circle, line));
    // The two arguments must match the two different related objects, in either order; naming one
    // of them twice is not enough.
    EXPECT_FALSE(plain.IsBetween(circle, circle));

    const SymScalar x = TangencyVar(L"x", 0);
    const HBGObject graph = figure.engine.AddFunction(TangencyVar(L"k", 0.25) * x * x, x);
    const HBGObject point = figure.Point(2, 1);
    const HBGObject tangent = figure.Line(1, -1, -1);
    // The relation is built from graph, point and tangent in that order, but the second related
    // object is the tangent; the point is reported separately.
    const HBGObject relation = figure.engine.AddCurveTangent(graph, point, tangent);
    ASSERT_EQ(relation->type_code(), gtype::kCurveTangent);
    const ktTangency curve(relation, ktItemWeakRef());
    EXPECT_EQ(curve.GetFirstObject(), graph);
    EXPECT_EQ(curve.GetSecondObject(), tangent);
    EXPECT_EQ(curve.GetTangentPointObject(), point);
    EXPECT_TRUE(curve.IsBetween(tangent, graph));

    // The parents are the items of the two related objects, in order.
    item_test::MapItemLookup lookup;
    // Any item will do here, since the lookup is tested by identity; an empty tangency is the
    // easiest to make.
    const auto circleItem = std::make_shared<ktTangency>(HBGObject(), ktItemWeakRef());
    lookup.Add(circle, circleItem);
    ktItemWeakList parents;
    plain.GetParents(parents, lookup);
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents.front().lock(), circleItem);
    // The line was not added to the lookup. Its place is kept by an expired reference, so
    // positions in the list still match the first and second object.
    EXPECT_TRUE(parents.back().expired());
}

TEST(TangencyItem, AnotherEngineObjectHasNoMarkAndNoRelatedObjects) {
    EngineFigure figure;
    const HBGObject a = figure.Point(0, 0);
    // An engine object of the wrong type and a null one must behave alike.
    for (const HBGObject& object : {a, HBGObject()}) {
        const ktTangency item(object, ktItemWeakRef());
        EXPECT_FALSE(item.GetTangencyObject());
        EXPECT_FALSE(item.GetFirstObject());
        EXPECT_FALSE(item.GetSecondObject());
        EXPECT_FALSE(item.IsBetween(a, a));
        ktTangency::MarkRecord mark;
        EXPECT_FALSE(item.ComputeMark(mark));
        // The mark stays at its initial origin when nothing can be computed.
        ExpectAt(mark.point, 0, 0, "no mark");
    }
}

TEST(TangencyItem, KindAndOwnDashedLine) {
    const ktTangency item{HBGObject(), ktItemWeakRef()};
    EXPECT_EQ(item.GetKindName(), L"tangency");
    EXPECT_EQ(item.GetDisplayKind(), 3);
    EXPECT_EQ(item.GetCategory(), 7);
    EXPECT_EQ(item.GetConstraintKind(), 1);
    EXPECT_TRUE(item.GetQuadrant().GetFirstFlag());
    EXPECT_TRUE(item.GetQuadrant().GetSecondFlag());
    // Style and width are looked up under the item's own display kind, 3.
    EXPECT_EQ(item.GetDisplayProperties().GetLineStyle(item.GetDisplayKind()), 102);
    EXPECT_EQ(item.GetDisplayProperties().GetLineWidth(item.GetDisplayKind()), 1);
}

}  // namespace test_tangency
}  // namespace qb
