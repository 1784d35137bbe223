// Directions and angles the provider derives from the figure: stated directions read
// either way, stated coordinates, points equidistant from an apex (on a circle about it
// or at equal stated distances), and angles between segments from stated lengths.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_base_vector.h"
#include "engine/geometry/sym_line.h"
#include "engine/graph/congruences.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_derived_directions {

constexpr double kPi = 3.14159265358979323846;

// The same direction: equal up to whole turns.
double TurnOff(double a, double b) {
    const double d = std::fmod(std::fmod(a - b, 2 * kPi) + 2 * kPi, 2 * kPi);
    return std::min(d, 2 * kPi - d);
}

class DerivedDirections : public ::testing::Test {
  protected:
    DerivedDirections() {
        engine.SetupNamespaces();
        provider = dynamic_cast<SymbolicVariableProviderImpl*>(engine.VariableProviderOrNull());
    }
    gobject* Add(gobject* object) {
        HBGObject held(object);
        EXPECT_TRUE(engine.AddObject(object));
        return object;
    }
    gobject* Point(double x, double y) { return Add(new gpoint(s_point(HBReal(x), HBReal(y)))); }
    void Direction(gobject* from, gobject* to, const SymScalar& value) {
        Add(new SymDirectionBetweenPoints(from, to, value));
    }
    void Distance(gobject* a, gobject* b, const SymScalar& value) {
        Add(new SymDistance(a, b, value, false));
    }
    static double Along(const gobject* from, const gobject* to) {
        return (to->as_point() - from->as_point()).Angle().GetValue();
    }

    constraint_engine engine;
    SymbolicVariableProviderImpl* provider = nullptr;
};

TEST_F(DerivedDirections, TheBaseOfTwoStatedDirectionsFromTheApex) {
    ASSERT_NE(provider, nullptr);
    gobject* m = Point(0, 0);
    gobject* a = Point(1, 0);
    gobject* b = Point(0, 1);
    Direction(m, a, SymScalar(0));
    Direction(m, b, PiConstant() / SymScalar(2));
    SymScalar out(0);
    ASSERT_TRUE(provider->BaseDirection(a, b, m, out));
    EXPECT_NEAR(out.Value().GetValue(), 3 * kPi / 4, 1e-12) << out.ToText();
    // (0 + pi/2)/2 + pi/2, the quarter turn taken towards b.
    EXPECT_EQ(out.ToText(), L"(((\u03c0*(2)^((-1)))*(2)^((-1)))+(\u03c0*(2)^((-1))))");
    // Without a stated direction to b nothing is derived and out keeps its value.
    gobject* c = Point(-1, 0);
    SymScalar kept(7);
    EXPECT_FALSE(provider->BaseDirection(a, c, m, kept));
    EXPECT_EQ(kept.ToText(), L"7");
}

TEST_F(DerivedDirections, AStatedDirectionReadBackwardsTurnsHalfATurn) {
    gobject* a = Point(0, 0);
    gobject* b = Point(1, 1);
    Direction(b, a, PiConstant() * SymScalar(5) / SymScalar(4));
    SymScalar out(0);
    ASSERT_TRUE(provider->GetStatedAngle(a, b, out));
    EXPECT_NEAR(TurnOff(out.Value().GetValue(), Along(a, b)), 0, 1e-12);
    EXPECT_EQ(out.ToText(), L"(((\u03c0*5)*(4)^((-1)))+\u03c0)");
    ASSERT_TRUE(provider->GetStatedAngle(b, a, out));
    EXPECT_EQ(out.ToText(), L"((\u03c0*5)*(4)^((-1)))");
}

TEST_F(DerivedDirections, StatedCoordinatesGiveANamedDirectionThatIsKept) {
    gobject* a = Point(1, 0);
    gobject* b = Point(0, 1);
    Add(new gcoordinates(a, s_vector(HBReal(1), HBReal(0))));
    Add(new gcoordinates(b, s_vector(HBReal(0), HBReal(1))));
    const size_t before = provider->AuxiliaryEdges().size();
    SymScalar out(0);
    ASSERT_TRUE(provider->GetStatedAngle(a, b, out));
    EXPECT_NEAR(out.Value().GetValue(), 3 * kPi / 4, 1e-12);
    EXPECT_EQ(out.ToText(), L"\u03b8[0]");
    EXPECT_EQ(provider->AuxiliaryEdges().size(), before + 1);
    // Asked again, the kept direction is found.
    SymScalar again(0);
    ASSERT_TRUE(provider->GetStatedAngle(a, b, again));
    EXPECT_EQ(again.ToText(), L"\u03b8[0]");
    EXPECT_EQ(provider->AuxiliaryEdges().size(), before + 1);
}

TEST_F(DerivedDirections, PointsOnACircleGiveTheBaseAndTheApexDirections) {
    gobject* m = Point(0, 0);
    gobject* a = Point(1, 0);
    gobject* b = Point(0, 1);
    gobject* circle = Add(new gcircle(m, Point(-1, 0)));
    Add(new gincidence(a, circle));
    Add(new gincidence(b, circle));
    Direction(m, b, PiConstant() / SymScalar(2));
    Direction(b, a, PiConstant() * SymScalar(7) / SymScalar(4));
    // The direction from the centre to a, mirrored from b's over the chord's normal.
    SymScalar out(0);
    ASSERT_TRUE(provider->GetDirectionFromApex(a, m, out));
    EXPECT_NEAR(TurnOff(out.Value().GetValue(), Along(m, a)), 0, 1e-12) << out.ToText();
    SymScalar fromA(0);
    ASSERT_TRUE(provider->GetAngle(a, m, fromA));
    EXPECT_NEAR(TurnOff(fromA.Value().GetValue(), Along(a, m)), 0, 1e-12) << fromA.ToText();
    // EnsureDirection stores it once; with an edge in either order it does nothing.
    const size_t before = provider->AuxiliaryEdges().size();
    provider->EnsureDirection(m, a);
    EXPECT_EQ(provider->AuxiliaryEdges().size(), before + 1);
    provider->EnsureDirection(a, m);
    provider->EnsureDirection(m, b);
    EXPECT_EQ(provider->AuxiliaryEdges().size(), before + 1);
}

TEST_F(DerivedDirections, EqualStatedDistancesMakeAnApex) {
    gobject* m = Point(0, 0);
    gobject* a = Point(2, 0);
    gobject* b = Point(0, 2);
    const SymScalar d(L"d", HBReal(2));
    Distance(m, a, d);
    Distance(m, b, d * SymScalar(1));
    Direction(m, a, SymScalar(0));
    Direction(m, b, PiConstant() / SymScalar(2));
    SymScalar out(0);
    ASSERT_TRUE(provider->GetBaseDirection(a, b, out));
    EXPECT_NEAR(TurnOff(out.Value().GetValue(), Along(a, b)), 0, 1e-12) << out.ToText();
    // Different distances make no apex.
    gobject* c = Point(0, 3);
    Distance(m, c, SymScalar(L"e", HBReal(3)));
    Direction(m, c, PiConstant() / SymScalar(2));
    SymScalar none(0);
    EXPECT_FALSE(provider->GetBaseDirection(a, c, none));
}

TEST_F(DerivedDirections, SegmentAnglesFromStatedLengths) {
    // A right angle at M: Q = (0, 2), R = (3, 0); Q is 2 from M and 2 from the line MR.
    gobject* m = Point(0, 0);
    gobject* q = Point(0, 2);
    gobject* r = Point(3, 0);
    gobject* mq = Add(new gsegment(m, q));
    gobject* mr = Add(new gsegment(m, r));
    Distance(m, q, SymScalar(2));
    Distance(q, mr, SymScalar(2));
    SymScalar out(0);
    ASSERT_TRUE(provider->GetSegmentAngle(mq, mr, out));
    // No supplement for a right angle; the default orientation negates.
    EXPECT_EQ(out.ToText(), L"((-1)*arcsin((2*(2)^((-1)))))");
    EXPECT_NEAR(std::cos(out.Value().GetValue()), 0, 1e-12);

    // Three stated sides: 2, 3 and sqrt(13) make the same right angle.
    Distance(m, r, SymScalar(3));
    Distance(q, r, Sqrt(SymScalar(13)));
    SymScalar sides(0);
    ASSERT_TRUE(provider->GetSegmentAngleFromSides(mq, mr, sides));
    EXPECT_EQ(sides.ToText(),
              L"((-1)*arccos(((((2*2)+(3*3))+((-1)*((13)^(1/2)*(13)^(1/2))))*((3*2*2))^((-1)))))");
    EXPECT_NEAR(std::cos(sides.Value().GetValue()), 0, 1e-12);

    // Segments without a common end have no such angle.
    gobject* far = Add(new gsegment(Point(5, 5), Point(6, 7)));
    EXPECT_FALSE(provider->GetSegmentAngle(mq, far, out));
}

TEST_F(DerivedDirections, AnObtuseSegmentAngleTakesTheSupplementOfTheArcSine) {
    // M = (0, 0), Q = (2, 0), R = (-1, 1): Q is sqrt 2 from the line MR, the angle 3 pi/4.
    gobject* m = Point(0, 0);
    gobject* q = Point(2, 0);
    gobject* r = Point(-1, 1);
    gobject* mq = Add(new gsegment(m, q));
    gobject* mr = Add(new gsegment(m, r));
    Distance(m, q, SymScalar(2));
    Distance(q, mr, Sqrt(SymScalar(2)));
    SymScalar out(0);
    ASSERT_TRUE(provider->GetSegmentAngle(mq, mr, out));
    // pi - arcsin(|d| / h), with d read negative on the line's negative side.
    EXPECT_EQ(out.ToText(), L"(\u03c0+((-1)*arcsin((((-1)*((-1)*(2)^(1/2)))*(2)^((-1))))))");
    EXPECT_NEAR(std::cos(2 * out.Value().GetValue()), 0, 1e-12);
}

TEST_F(DerivedDirections, ACongruenceApexGetsItsDirectionsStored) {
    // PA ~ PB with stated directions B -> A and P -> B: the direction P -> A is derived by
    // mirroring P -> B over the chord's normal, and stored.
    gobject* p = Point(0, 0);
    gobject* a = Point(1, 0);
    gobject* b = Point(0, 1);
    gobject* congruence =
        Add(new gcongruence3(Add(new gsegment(p, a)), Add(new gsegment(p, b)), p));
    Direction(b, a, PiConstant() * SymScalar(7) / SymScalar(4));
    Direction(p, b, PiConstant() / SymScalar(2));
    ASSERT_EQ(provider->FindAngleEdge(p, a), nullptr);
    provider->EnsureCongruenceDirections(congruence);
    edge* stored = provider->FindAngleEdge(p, a);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(TurnOff(EdgeValue(*stored).Value().GetValue(), Along(p, a)), 0, 1e-12);
}

TEST_F(DerivedDirections, ATangentsPolarNormalGivesTheDirectionToTheContactPoint) {
    // The unit circle and the tangent y = 1 with its normal held as the polar (1, pi/2).
    gobject* o = Point(0, 0);
    gobject* circle = Add(new gcircle(o, Point(1, 0)));
    const SymVector normal(
        std::make_unique<SymPolarVector>(SymScalar(1), PiConstant() / SymScalar(2)));
    gobject* tangent = Add(new SymGLine(&engine.SymbolicSolver(), SymLine(normal, SymScalar(-1))));
    gobject* touch = Point(0, 1);
    Add(new gtangency(tangent, circle));
    provider->EnsureTangentDirection(touch, circle, tangent);
    edge* stored = provider->FindAngleEdge(o, touch);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(EdgeValue(*stored).ToText(), L"(\u03c0*(2)^((-1)))");
}

TEST_F(DerivedDirections, AStatedAngleBetweenLinesReadBackwardsChangesSign) {
    gobject* a = Add(new gline(s_line(HBReal(1), HBReal(0), HBReal(0))));
    gobject* b = Add(new gline(s_line(HBReal(0.5), HBReal(std::sqrt(3.0) / 2), HBReal(-1))));
    Add(new SymAngle(b, a, SymAngleValue(PiConstant() / SymScalar(3), 0)));
    SymScalar out(0);
    ASSERT_TRUE(provider->GetStatedAngle(b, a, out));
    EXPECT_EQ(out.ToText(), L"(\u03c0*(3)^((-1)))");
    ASSERT_TRUE(provider->GetStatedAngle(a, b, out));
    EXPECT_EQ(out.ToText(), L"((-1)*(\u03c0*(3)^((-1))))");
}

}  // namespace test_derived_directions
}  // namespace qb
