// Value constraints through the facade: the edge each add builds, the ranges and sign codes
// its value takes, refusals, and a user variable that moves the figure.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_engine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/angle_quantity.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/rvalue.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/animation_edge.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/symbolic/sym_proportional_point.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_value_constraints {

class ValueConstraints : public ::testing::Test {
  protected:
    ValueConstraints() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        const SymPoint position{SymScalar(HBReal(x)), SymScalar(HBReal(y))};
        HBGObject p(new SymGPoint(&engine_.SymbolicSolver(), position));
        EXPECT_TRUE(engine_.AddObject(p.get()));
        return p;
    }
    static SymScalar Var(const wchar_t* name, double value) {
        return SymScalar(std::wstring(name), HBReal(value));
    }
    static bool Range(const SymScalar& v, double& low, double& high) {
        const auto* variable = v.As<RVVariable>();
        HBReal l;
        HBReal h;
        if (!variable || !variable->GetRange(l, h)) return false;
        low = l.GetValue();
        high = h.GetValue();
        return true;
    }

    constraint_engine engine_;
};

SymScalar ValueOf(const HBGObject& e) {
    return *dynamic_cast<QuantitativeSymEdge&>(*e).value_scalar();
}

TEST_F(ValueConstraints, DistanceMarksItsValueNonNegativeAndRefusesARepeat) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    const SymScalar d = Var(L"d", 5);
    bool accepted = false;
    const HBGObject e = engine_.AddDistance(a, b, d, accepted);
    ASSERT_TRUE(e);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(e->type_code(), gtype::kDistance);
    EXPECT_EQ(d->StoredSignCode(), RValue::kSignNonNegative);
    EXPECT_EQ(ValueOf(e)->StoredSignCode(), RValue::kSignNonNegative);
    // The value entered the variable engine: d is a user variable now.
    SymScalar found(nullptr);
    EXPECT_TRUE(engine_.VariableGraph()->LookupScalar(L"d", found));

    EXPECT_FALSE(engine_.CanAddDistanceEdge(a, b));
    bool again = true;
    const HBGObject repeat = engine_.AddDistance(b, a, SymScalar(7), again);
    EXPECT_TRUE(repeat);  // the handle comes back; the flag says it was refused
    EXPECT_FALSE(again);
    EXPECT_EQ(engine_.IndexOfObject(repeat), -1);
}

TEST_F(ValueConstraints, AngleInDegreesIsConvertedExactly) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(1, 0);
    const HBGObject c = Point(0, 1);
    const HBGObject ab = engine_.AddSegment(a, b, false);
    const HBGObject ac = engine_.AddSegment(a, c, false);
    bool accepted = false;
    const HBGObject e = engine_.AddAngle(ab, ac, SymScalar(90), accepted, 1, 1, true);
    ASSERT_TRUE(accepted);
    const auto& angle = static_cast<const SymAngle&>(*e);
    EXPECT_EQ(angle.angle_value().Value().ToText(), DegreesToRadians(SymScalar(90)).ToText());
    EXPECT_NEAR(angle.angle_value().Value().Value().GetValue(), M_PI / 2, 1e-12);
    // A constant within [0, pi]: its sine is known non-negative.
    EXPECT_EQ(ValueOf(e)->StoredSignCode(), RValue::kSignAngleZeroToPi);
}

TEST_F(ValueConstraints, AFreshAngleVariableRangesOverAFullTurnAndIsOnlyNonNegative) {
    const HBGObject a = Point(0, 0);
    const HBGObject ab = engine_.AddSegment(a, Point(1, 0), false);
    const HBGObject ac = engine_.AddSegment(a, Point(0, 1), false);
    const SymScalar t = Var(L"a", 1);
    bool accepted = false;
    engine_.AddAngle(ab, ac, t, accepted, 1, 1, false);
    ASSERT_TRUE(accepted);
    double low = -1;
    double high = -1;
    ASSERT_TRUE(Range(t, low, high));
    EXPECT_EQ(low, 0.0);
    EXPECT_NEAR(high, 2 * M_PI, 1e-15);
    // Over [0, 2 pi] the sine changes sign: code 3 would let |sin a| simplify to sin a.
    EXPECT_EQ(t->StoredSignCode(), RValue::kSignNonNegative);
}

TEST_F(ValueConstraints, PerpendicularAndParallelCarryExactValues) {
    const HBGObject a = Point(0, 0);
    const HBGObject ab = engine_.AddSegment(a, Point(1, 0), false);
    const HBGObject ac = engine_.AddSegment(a, Point(0, 1), false);
    const HBGObject ad = engine_.AddSegment(a, Point(1, 1), false);
    bool accepted = false;
    const HBGObject right = engine_.AddPerpendicularConstraint(ab, ac, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(static_cast<const SymAngle&>(*right).angle_value().Value().ToText(),
              (PiConstant() / SymScalar(2)).ToText());
    const HBGObject flat = engine_.AddParallelConstraint(ab, ad, accepted);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(static_cast<const SymAngle&>(*flat).angle_value().Value().IsZero());
    engine_.AddParallelConstraint(ad, ab, accepted);
    EXPECT_FALSE(accepted);
}

TEST_F(ValueConstraints, SlopeGivesTheUnitDirection) {
    struct Case {
        double m;
        double x;
        double y;
    };
    const double h = 1 / std::sqrt(2.0);
    for (const Case c : {Case{0, 1, 0}, Case{1, h, h}}) {
        constraint_engine engine;
        engine.SetupNamespaces();
        const HBGObject a(new SymGPoint(&engine.SymbolicSolver(),
                                        SymPoint{SymScalar(HBReal(0.0)), SymScalar(HBReal(0.0))}));
        const HBGObject b(new SymGPoint(&engine.SymbolicSolver(),
                                        SymPoint{SymScalar(HBReal(1.0)), SymScalar(HBReal(c.m))}));
        engine.AddObject(a.get());
        engine.AddObject(b.get());
        const HBGObject line = engine.AddSegment(a, b, false);
        bool accepted = false;
        const HBGObject e = engine.AddSlope(line, SymScalar(HBReal(c.m)), accepted);
        ASSERT_TRUE(accepted) << c.m;
        const s_vector& u = static_cast<const gdirection&>(*e).direction_vector();
        EXPECT_NEAR(u.x.GetValue(), c.x, 1e-15) << c.m;
        EXPECT_NEAR(u.y.GetValue(), c.y, 1e-15) << c.m;
    }
}

TEST_F(ValueConstraints, PointAlongACarrierTakesTheCarriersRange) {
    const HBGObject centre = Point(0, 0);
    const HBGObject circle = engine_.AddCircle(centre, Point(1, 0), false);
    const HBGObject p = Point(0, 1);
    const SymScalar t = Var(L"t", 1);
    ASSERT_TRUE(engine_.CanAddPointProportionality(p, circle));
    bool accepted = false;
    const HBGObject along = engine_.AddPointProportionality(p, circle, t, accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(along->type_code(), gtype::kAnimation);
    double low = -1;
    double high = -1;
    ASSERT_TRUE(Range(t, low, high));
    EXPECT_NEAR(high, 2 * M_PI, 1e-15);
    EXPECT_FALSE(engine_.CanAddPointProportionality(p, circle));

    const HBGObject a = Point(2, 0);
    const HBGObject b = Point(4, 0);
    const HBGObject segment = engine_.AddSegment(a, b, false);
    const HBGObject q = Point(3, 0);
    const SymScalar s = Var(L"s", 0.5);
    const HBGObject ratio = engine_.AddPointProportionality(q, segment, s, accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(ratio->type_code(), gtype::kProportionalPoint);
    ASSERT_TRUE(Range(s, low, high));
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 1.0);

    // Refusals: an end as the dividing point, and a carrier that carries nothing.
    EXPECT_FALSE(engine_.AddProportionalPoint(a, a, b, SymScalar(0), accepted));
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(engine_.AddPointProportionality(q, p, SymScalar(0), accepted));
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(engine_.CanAddPointProportionality(q, p));
}

TEST_F(ValueConstraints, ARefusedCountReportsTheRefusal) {
    const HBGObject a = Point(0, 0);
    bool accepted = false;
    const HBGObject first = engine_.AddCount(a, SymScalar(5), accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(first->type_code(), gtype::kCount);
    bool again = true;
    const HBGObject second = engine_.AddCount(a, SymScalar(6), again);
    EXPECT_FALSE(again);
    EXPECT_EQ(engine_.IndexOfObject(second), -1);
}

TEST_F(ValueConstraints, CircleEquationsAreRecognised) {
    const SymScalar x = Var(L"x", 0);
    const SymScalar y = Var(L"y", 0);
    EXPECT_TRUE(engine_.IsCircleEquation(x * x + y * y - SymScalar(4)));
    EXPECT_FALSE(engine_.IsCircleEquation(x + y - SymScalar(1)));
}

TEST_F(ValueConstraints, AVariableValueTakesItsValueFromTheFigure) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 4);
    const SymScalar d = Var(L"d", 7);
    bool accepted = false;
    engine_.AddDistance(a, b, d * SymScalar(2), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // The figure does not jump: d is solved from 2 d = 5.
    EXPECT_NEAR(Distance(a->as_point(), b->as_point()).GetValue(), 5.0, 1e-9);
    SymScalar found(nullptr);
    ASSERT_TRUE(engine_.VariableGraph()->LookupScalar(L"d", found));
    EXPECT_NEAR(found.Value().GetValue(), 2.5, 1e-12);
}

// Adding a value refreshes results: a distance whose number a transform of the whole figure
// scaled takes its own value back, even when no solve came between the adds.
TEST_F(ValueConstraints, AddingAValueGivesAScaledDistanceItsValueBack) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 0);
    const HBGObject c = Point(3, 4);
    bool accepted = false;
    const HBGObject ab = engine_.AddDistance(a, b, SymScalar(3), accepted);
    ASSERT_TRUE(accepted);
    engine_.AddDistance(b, c, SymScalar(4), accepted);
    ASSERT_TRUE(accepted);
    ab->apply_transform_again(transform::ScalingAbout(HBReal(2), s_vector(0, 0)));
    ASSERT_EQ(static_cast<edge&>(*ab).value().GetValue(), 6.0);
    engine_.AddDistance(c, a, SymScalar(5), accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(static_cast<edge&>(*ab).value().GetValue(), 3.0);
}

// An edge that joined the graph without a value add takes its results at the next one.
TEST_F(ValueConstraints, AnEdgeAddedBetweenValueAddsTakesItsResultsAtTheNext) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(3, 0);
    const HBGObject c = Point(3, 4);
    bool accepted = false;
    engine_.AddDistance(a, b, SymScalar(3), accepted);
    ASSERT_TRUE(accepted);
    auto* bc = new SymDistance(b.get(), c.get(), SymScalar(4), true);
    const HBGObject keep(bc);
    bc->set_value(HBReal(9));
    ASSERT_TRUE(engine_.AddObject(bc));
    engine_.AddDistance(c, a, SymScalar(5), accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(bc->value().GetValue(), 4.0);
}

// A triangle whose three sides are distances given as user variables, each variable typed
// with the side it is meant to have. The first distance must not rescale the figure to
// its typed number while its variable takes the drawn length: the other two sides would
// then be measured at another scale and the three numbers form no triangle.
struct VariableTriangle {
    double ax, ay, bx, by, cx, cy;  // the drawn corners
    double a, b, c;                 // |AB|, |BC|, |CA| as typed
};

std::vector<VariableTriangle> VariableTriangles() {
    std::vector<VariableTriangle> cases = {
        {3.569, -1.289, -3.570, -8.527, 2.699, -9.143, 7.1232, 5.4421, 8.5269},
        {3.069, 3.267, -6.471, -0.240, -3.586, 7.170, 2.6020, 2.1449, 2.9493}};
    // Random drawn corners, and the sides of another random triangle as the typed values.
    std::mt19937 random(92);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    const auto corner = [&] { return std::pair{coordinate(random), coordinate(random)}; };
    while (cases.size() < 42) {
        const auto [ax, ay] = corner();
        const auto [bx, by] = corner();
        const auto [cx, cy] = corner();
        const auto [px, py] = corner();
        const auto [qx, qy] = corner();
        const auto [rx, ry] = corner();
        const double a = std::hypot(qx - px, qy - py);
        const double b = std::hypot(rx - qx, ry - qy);
        const double c = std::hypot(px - rx, py - ry);
        // Thin triangles (a side within 5% of the other two together) are left out.
        const double longest = std::max({a, b, c});
        if (a + b + c - longest < 1.05 * longest) continue;
        cases.push_back({ax, ay, bx, by, cx, cy, a, b, c});
    }
    return cases;
}

// A fresh engine with the triangle's corners and its three sides in the variables a, b
// and c, typed with the triangle's values.
class VariableSides {
  public:
    explicit VariableSides(const VariableTriangle& t) {
        engine_.SetupNamespaces();
        a_ = Point(t.ax, t.ay);
        b_ = Point(t.bx, t.by);
        c_ = Point(t.cx, t.cy);
        for (const auto& [from, to, name, value] : {std::tuple{&a_, &b_, L"a", t.a}, std::tuple{&b_, &c_, L"b", t.b},
                                                    std::tuple{&c_, &a_, L"c", t.c}}) {
            bool accepted = false;
            engine_.AddDistance(*from, *to, SymScalar(std::wstring(name), HBReal(value)), accepted);
            EXPECT_TRUE(accepted) << static_cast<char>(name[0]);
        }
    }
    graph_result Resolve() { return engine_.ResolveConstraints(false); }
    // The variables take the numbers, as the variables panel sets them.
    // False when the figure could not take the sides; they are refused unless `refuse`
    // is false (as a file's values are kept).
    bool SetSides(double a, double b, double c, bool refuse = true) {
        VariableAssignmentRecord record;
        engine_.VariableGraph()->GetVariableValues(record);
        for (SymScalar& variable : record.variables) {
            const std::wstring name = variable.ToText();
            variable.SetCachedValue(HBReal(name == L"a" ? a : name == L"b" ? b : c));
        }
        return engine_.SetVariableValues(record, refuse);
    }
    double AB() const { return Side(a_, b_); }
    double BC() const { return Side(b_, c_); }
    double CA() const { return Side(c_, a_); }
    double VariableValue(const wchar_t* name) const {
        SymScalar found(nullptr);
        EXPECT_TRUE(engine_.VariableGraph()->LookupScalar(name, found)) << static_cast<char>(name[0]);
        return found.IsEmpty() ? 0.0 : found.Value().GetValue();
    }

  private:
    HBGObject Point(double x, double y) {
        const SymPoint position{SymScalar(HBReal(x)), SymScalar(HBReal(y))};
        HBGObject p(new SymGPoint(&engine_.SymbolicSolver(), position));
        EXPECT_TRUE(engine_.AddObject(p.get()));
        return p;
    }
    static double Side(const HBGObject& p, const HBGObject& q) {
        return Distance(p->as_point(), q->as_point()).GetValue();
    }

    constraint_engine engine_;
    HBGObject a_, b_, c_;
};

TEST(VariableSidesTest, ThreeSidesInVariablesSolveAsDrawnAndThenAtTheirNumbers) {
    int index = 0;
    for (const VariableTriangle& t : VariableTriangles()) {
        SCOPED_TRACE(testing::Message() << "triangle " << index++ << ": " << t.a << ", " << t.b << ", " << t.c);
        VariableSides figure(t);
        // Before any number is set the figure keeps its drawn size: each variable holds
        // its side.
        ASSERT_EQ(figure.Resolve(), kGraphSolved);
        EXPECT_NEAR(figure.VariableValue(L"a"), figure.AB(), 1e-9);
        EXPECT_NEAR(figure.VariableValue(L"b"), figure.BC(), 1e-9);
        EXPECT_NEAR(figure.VariableValue(L"c"), figure.CA(), 1e-9);
        figure.SetSides(t.a, t.b, t.c);
        ASSERT_EQ(figure.Resolve(), kGraphSolved);
        EXPECT_NEAR(figure.AB(), t.a, 1e-9);
        EXPECT_NEAR(figure.BC(), t.b, 1e-9);
        EXPECT_NEAR(figure.CA(), t.c, 1e-9);
    }
}

TEST(VariableSidesTest, SidesThatFormNoTriangleAreNotSolved) {
    const VariableTriangle t = VariableTriangles().front();
    VariableSides figure(t);
    ASSERT_EQ(figure.Resolve(), kGraphSolved);
    const double ab = figure.AB();
    const double bc = figure.BC();
    const double ca = figure.CA();
    // Refused: the variables and the figure stay as last solved.
    EXPECT_FALSE(figure.SetSides(1.0, 1.0, 5.0));
    EXPECT_NEAR(figure.VariableValue(L"a"), ab, 1e-9);
    EXPECT_NEAR(figure.VariableValue(L"c"), ca, 1e-9);
    EXPECT_EQ(figure.AB(), ab);
    EXPECT_EQ(figure.BC(), bc);
    EXPECT_EQ(figure.CA(), ca);
    EXPECT_EQ(figure.Resolve(), kGraphSolved);
    // Kept (as a file's values are): the figure is not solved with them.
    EXPECT_FALSE(figure.SetSides(1.0, 1.0, 5.0, false));
    EXPECT_EQ(figure.Resolve(), kGraphIncomplete);
    // Possible sides solve again.
    EXPECT_TRUE(figure.SetSides(t.a, t.b, t.c));
    ASSERT_EQ(figure.Resolve(), kGraphSolved);
    EXPECT_NEAR(figure.CA(), t.c, 1e-9);
}

}  // namespace test_value_constraints
}  // namespace qb
