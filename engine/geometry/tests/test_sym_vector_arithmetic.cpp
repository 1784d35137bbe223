/*
 * Checks symbolic vectors built in Cartesian, unit and polar form by looking at the representation
 * that comes out, the text of the resulting expression tree and its numeric value. Named scalars
 * carry a value, so the same object can serve the text and the numeric checks. The text
 * comparisons are deliberately strict: they fix the order of the operands and which terms are
 * folded, so a mathematically equal but rearranged tree fails. The first group of tests covers
 * members of a single vector, the second covers the operators that combine two operands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/expr/sym_expression.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector_arithmetic.h"

namespace qb {
namespace test_sym_vector_arithmetic {

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

// The tag is tested as well as the value, so a result passes only when it was folded to an integer
// node; a larger tree that merely evaluates to n fails.
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}

SymVector Polar(SymScalar length, SymScalar angle) {
    return SymVector(std::make_unique<SymPolarVector>(std::move(length), std::move(angle)));
}

// --- Members of SymVector ----------------------------------------------------------------

TEST(SymVectorMembers, UnitNormalByRepresentation) {
    // The last argument picks the representation: false gives a Cartesian vector, true a unit
    // vector.
    const SymVector cartesian(Var(L"a", 3), Var(L"b", 4), false);
    const SymVector normal = cartesian.UnitNormal();
    EXPECT_EQ(normal.Representation().Kind(), kCartesianVector);
    // The normal is (-b, a) divided by its length. The length is taken from the already turned
    // components, which is why (-1)*b appears twice under the root instead of b*b. With a = 3 and
    // b = 4 this is (-4, 3) / 5 = (-0.8, 0.6).
    EXPECT_EQ(normal.ToText(15),
              L"((((-1)*b)*(((((-1)*b*(-1)*b)+(a*a)))^(1/2))^((-1))),"
              L"(a*(((((-1)*b*(-1)*b)+(a*a)))^(1/2))^((-1))))");
    EXPECT_DOUBLE_EQ(normal.X().Value().GetValue(), -0.8);
    EXPECT_DOUBLE_EQ(normal.Y().Value().GetValue(), 0.6);

    const SymVector polar = Polar(Var(L"r", 2), Var(L"t", 0.5));
    const SymVector polarNormal = polar.UnitNormal();
    ASSERT_EQ(polarNormal.Representation().Kind(), kPolarVector);
    // A polar vector needs no root: the length r is replaced by an exact 1 and a quarter turn is
    // added to the angle.
    EXPECT_TRUE(IsInteger(polarNormal.Length(), 1));
    EXPECT_DOUBLE_EQ(polarNormal.Angle().Value().GetValue(), 0.5 + std::numbers::pi / 2);
}

TEST(SymVectorMembers, ComponentsAndSetComponents) {
    SymVector v = Polar(SymScalar(2), Var(L"t", 0));
    const SymVector copy(v);
    EXPECT_EQ(copy.Representation().Kind(), kPolarVector);
    // Setting x and y replaces the polar form, since the new components are kept as given and not
    // converted to a length and an angle.
    v.SetComponents(Var(L"p", 1), Var(L"q", 2));
    EXPECT_EQ(v.Representation().Kind(), kCartesianVector);
    EXPECT_EQ(v.Component(0).ToText(), L"p");
    EXPECT_EQ(v.Component(1).ToText(), L"q");
    // An index outside 0 and 1, negative ones included, yields an exact zero instead of failing.
    EXPECT_TRUE(IsInteger(v.Component(2), 0));
    EXPECT_TRUE(IsInteger(v.Component(-1), 0));
}

TEST(SymVectorMembers, MaxAbsComponentTieGoesToX) {
    const SymVector tie(SymScalar(3), SymScalar(-3), false);
    const SymScalar a = tie.MaxAbsComponent();
    EXPECT_TRUE(a.IsTag(NodeTag::Fabs));
    // Both absolute values are 3, so only the text shows which component was picked; abs((-3))
    // would mean y. The abs node is kept even around a plain number.
    EXPECT_EQ(a.ToText(), L"abs(3)");
    const SymVector wider(SymScalar(1), SymScalar(-5), false);
    EXPECT_EQ(wider.MaxAbsComponent().ToText(), L"abs((-5))");
}

TEST(SymVectorMembers, NumericVectorAndPoint) {
    const SymPoint p(Var(L"a", 1.5), Var(L"b", -2));
    const s_vector v = p.ToNumeric();
    const s_point q = p.ToNumericPoint();
    EXPECT_EQ(v.x.GetValue(), 1.5);
    EXPECT_EQ(q.y.GetValue(), -2.0);
}

TEST(SymVectorMembers, AlgebraSystemTexts) {
    const SymVector v(Var(L"a", 1), Var(L"b", 2), false);
    EXPECT_EQ(v.ToMathematicaText(0), L"{a,b}");
    EXPECT_EQ(v.ToMapleText(0), L"[a,b]");
    EXPECT_EQ(v.ToMupadText(1), L"[a,b]");
    EXPECT_EQ(v.ToDeriveText(0), L"[a,b]");
    EXPECT_EQ(v.ToMaximaText(0), L"[a,b]");
    EXPECT_EQ(v.ToNSpireText(0), L"[a,b]");
    EXPECT_EQ(v.ToText(15), L"(a,b)");
    // A point prints as a vector.
    EXPECT_EQ(SymPoint(v).ToMapleText(0), L"[a,b]");
}

TEST(SymVectorMembers, RotateKeepsTheRepresentation) {
    SymVector unit(SymScalar(1), SymScalar(0), true);
    unit.Rotate(Var(L"t", std::numbers::pi / 2));
    EXPECT_EQ(unit.Representation().Kind(), kUnitVector);
    // The cosine of the double nearest to pi/2 is about 6e-17, not 0, so x needs a tolerance.
    EXPECT_NEAR(unit.X().Value().GetValue(), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(unit.Y().Value().GetValue(), 1.0);
    SymVector polar = Polar(SymScalar(2), Var(L"t", 1));
    polar.Rotate(Var(L"s", 0.25));
    EXPECT_EQ(polar.Representation().Kind(), kPolarVector);
    // Rotating a polar vector only adds to its angle, with the new term placed last.
    EXPECT_EQ(polar.Angle().ToText(), L"(t+s)");
}

// --- Vector arithmetic -------------------------------------------------------------------

TEST(VectorArithmetic, ProductsOfAxisVectorsCollapse) {
    const SymVector ex(SymScalar(1), SymScalar(0), false);
    const SymVector ey(SymScalar(0), SymScalar(1), false);
    // Products with 0 and 1 fold while the sum is built, so 1*0 + 0*1 ends as an integer node and
    // not as a tree worth 0.
    EXPECT_TRUE(IsInteger(Dot(ex, ey), 0));
    EXPECT_TRUE(IsInteger(Cross(ex, ey), 1));
    const SymScalar back = Cross(ey, ex);  // 0 - 1
    EXPECT_EQ(back.ToText(), L"(-1)");
    EXPECT_EQ(back.Value().GetValue(), -1.0);
}

TEST(VectorArithmetic, PolarProductsKeepThePolarForm) {
    const SymScalar r = Var(L"r", 2), t = Var(L"t", 0.3), s = Var(L"s", 3), u = Var(L"u", 1.1);
    const SymVector a = Polar(r, t), b = Polar(s, u);
    // The angle is the second minus the first, here 1.1 - 0.3 = 0.8, and the lengths multiply to
    // 6. The order does not matter to the cosine but decides the sign of the cross product.
    EXPECT_EQ(Dot(a, b).ToText(), L"(cos((u+((-1)*t)))*r*s)");
    EXPECT_EQ(Cross(a, b).ToText(), L"(sin((u+((-1)*t)))*r*s)");
    EXPECT_DOUBLE_EQ(Dot(a, b).Value().GetValue(), 6 * std::cos(0.8));
    EXPECT_DOUBLE_EQ(Cross(a, b).Value().GetValue(), 6 * std::sin(0.8));
    // One polar, one Cartesian: through x and y, the shortcuts folding 1 and 0.
    const SymVector ex(SymScalar(1), SymScalar(0), false);
    EXPECT_EQ(Dot(a, ex).ToText(), L"(r*cos(t))");
}

TEST(VectorArithmetic, ResultsAreCartesianWithTheScalarOnTheLeft) {
    const SymScalar x = Var(L"x", 1), y = Var(L"y", 2);
    const SymVector v(x, y, true);
    const SymVector left = SymScalar(2) * v;
    const SymVector right = v * SymScalar(2);
    EXPECT_EQ(left.Representation().Kind(), kCartesianVector);
    EXPECT_EQ(left.ToText(15), L"((2*x),(2*y))");
    EXPECT_EQ(right.ToText(15), left.ToText(15));

    const SymVector sum = Polar(SymScalar(1), x) + Polar(SymScalar(1), y);
    EXPECT_EQ(sum.Representation().Kind(), kCartesianVector);
    EXPECT_EQ(sum.ToText(15), L"((cos(x)+cos(y)),(sin(x)+sin(y)))");
    // Equal terms are not cancelled: a difference is stored as a sum with a (-1) product, and
    // simplifying is a separate step.
    EXPECT_EQ((v - v).ToText(15), L"((x+((-1)*x)),(y+((-1)*y)))");

    const SymVector quotient = v / SymScalar(1);
    EXPECT_EQ(quotient.Representation().Kind(), kCartesianVector);
    // Dividing by an exact 1 must hand back the very same nodes, which is stricter than equal
    // text.
    EXPECT_TRUE(quotient.X().SameNode(x));
    EXPECT_TRUE(quotient.Y().SameNode(y));
}

TEST(VectorArithmetic, AddAndSubtractInPlaceBecomeCartesian) {
    SymVector unit(SymScalar(1), SymScalar(0), true);
    EXPECT_TRUE(unit.Add(SymVector(Var(L"a", 2), Var(L"b", 3), false)));
    EXPECT_EQ(unit.Representation().Kind(), kCartesianVector);
    EXPECT_EQ(unit.ToText(15), L"((1+a),b)");
    // Length 2 at angle 0 is (2, 0), so subtracting (1, 1) leaves (1, -1).
    SymVector polar = Polar(SymScalar(2), SymScalar(0));
    EXPECT_TRUE(polar.Subtract(SymVector(SymScalar(1), SymScalar(1), false)));
    EXPECT_EQ(polar.Representation().Kind(), kCartesianVector);
    EXPECT_DOUBLE_EQ(polar.X().Value().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(polar.Y().Value().GetValue(), -1.0);
}

}  // namespace test_sym_vector_arithmetic
}  // namespace qb
