/*
 * Checks the symbolic plane vector in its Cartesian, unit and polar representations, then the
 * vector and point classes that own one, and last the general expression holder that stores them.
 * Many assertions look at node tags and node identity besides values, because the representations
 * share scalar nodes and promise which results stay exact or unexpanded. The holder cases write a
 * value to a byte image and read it back, and they rely on the fixture having registered vectors
 * and points beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/function_program_writer.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/symbolic_geometry_values.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/byte_stream.h"

namespace qb {
namespace test_sym_vector {

constexpr double kPi = std::numbers::pi;

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

// Asks for an Integer node and not just an integral value, which tells an exact result from one
// computed in floating point.
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}

// Returns the two scalars as the representation holds them: x and y for the Cartesian form, length
// and angle for the polar one. The kind is reported twice, as return value and through the
// argument, and both must agree with Kind().
std::pair<SymScalar, SymScalar> Stored(const SymBaseVector& v) {
    std::pair<SymScalar, SymScalar> components;
    int32_t kind = -1;
    EXPECT_EQ(v.GetComponents(components, kind), v.Kind());
    EXPECT_EQ(kind, v.Kind());
    return components;
}

// --- Representations -------------------------------------------------------------------

TEST(SymCartesianVector, ZeroVector) {
    SymCartesianVector v(SymScalar(0), SymScalar(0));
    // Both products and their sum collapse to integer 0; the square root has no shortcut.
    EXPECT_TRUE(IsInteger(v.LengthSquared(), 0));
    const SymScalar length = v.Length();
    EXPECT_TRUE(length.IsTag(NodeTag::Power));
    EXPECT_EQ(length.Value().GetValue(), 0.0);
    v.Normalize();  // divides without a test
    // The components are not examined after the division by a zero length; the check is confined
    // to the representation staying Cartesian.
    EXPECT_EQ(v.Kind(), kCartesianVector);
}

TEST(SymCartesianVector, DerivedQuantities) {
    // Values 3 and 4 make the length exactly 5, so the normalized components are 0.6 and 0.8.
    const SymScalar a = Var(L"a", 3), b = Var(L"b", 4);
    SymCartesianVector v(a, b);
    EXPECT_DOUBLE_EQ(v.Length().Value().GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(v.LengthSquared().Value().GetValue(), 25.0);
    EXPECT_TRUE(v.Angle().IsTag(NodeTag::ATan2));
    EXPECT_DOUBLE_EQ(v.Angle().Value().GetValue(), std::atan2(4.0, 3.0));

    // A quarter turn counterclockwise takes (a, b) to (-b, a), here (3, 4) to (-4, 3). The second
    // component is the very node a, not a copy of it.
    const SymVector perpendicular = v.Perpendicular();
    EXPECT_EQ(perpendicular.Representation().Kind(), kCartesianVector);
    EXPECT_DOUBLE_EQ(perpendicular.X().Value().GetValue(), -4.0);
    EXPECT_TRUE(perpendicular.Y().SameNode(a));
    const SymVector negated = v.Negated();
    EXPECT_DOUBLE_EQ(negated.X().Value().GetValue(), -3.0);
    EXPECT_DOUBLE_EQ(negated.Y().Value().GetValue(), -4.0);

    v.Normalize();
    EXPECT_EQ(v.Kind(), kCartesianVector);  // not marked as unit
    EXPECT_DOUBLE_EQ(v.X().Value().GetValue(), 0.6);
    EXPECT_DOUBLE_EQ(v.Y().Value().GetValue(), 0.8);
}

TEST(SymUnitVector, LengthIsTrustedAndPerpendicularIsCartesian) {
    const SymScalar x(HBReal(0.6)), y(HBReal(0.8));
    SymUnitVector v(x, y);
    // The length is an exact integer 1 that comes from the representation, not from squaring 0.6
    // and 0.8, and normalizing therefore leaves both nodes in place.
    EXPECT_TRUE(IsInteger(v.Length(), 1));
    EXPECT_TRUE(IsInteger(v.LengthSquared(), 1));
    v.Normalize();
    EXPECT_TRUE(v.X().SameNode(x));
    EXPECT_TRUE(v.Y().SameNode(y));

    // The quarter turn has length 1 as well, but its result is plain Cartesian, so the mark is
    // lost and a later Length() no longer gets the shortcut. Negating does the same.
    const SymVector perpendicular = v.Perpendicular();
    EXPECT_EQ(perpendicular.Representation().Kind(), kCartesianVector);
    EXPECT_DOUBLE_EQ(perpendicular.X().Value().GetValue(), -0.8);
    EXPECT_TRUE(perpendicular.Y().SameNode(x));
    EXPECT_EQ(v.Negated().Representation().Kind(), kCartesianVector);

    // The flag is trusted even for components of another length.
    const SymVector trusted(Var(L"a", 3), Var(L"b", 4), true);
    EXPECT_EQ(trusted.Representation().Kind(), kUnitVector);
    // The components 3 and 4 have length 5, yet 1 is reported. Whoever sets the flag must make
    // sure the components really have unit length.
    EXPECT_TRUE(IsInteger(trusted.Length(), 1));
}

TEST(SymPolarVector, Components) {
    const SymScalar t = Var(L"t", 0.5);
    SymPolarVector v(SymScalar(2), t);
    // The coordinates are not stored but built on request as length times cosine or sine of the
    // angle.
    const SymScalar x = v.X();
    ASSERT_TRUE(x.IsTag(NodeTag::Product));
    EXPECT_DOUBLE_EQ(x.Value().GetValue(), 2 * std::cos(0.5));
    EXPECT_TRUE(v.Y().IsTag(NodeTag::Product));
    EXPECT_DOUBLE_EQ(v.Y().Value().GetValue(), 2 * std::sin(0.5));
    // The squared length is the stored length raised to a power, with no sum of squared cosine and
    // sine to simplify afterwards.
    const SymScalar squared = v.LengthSquared();
    EXPECT_TRUE(squared.IsTag(NodeTag::Power));
    EXPECT_DOUBLE_EQ(squared.Value().GetValue(), 4.0);
    EXPECT_TRUE(v.Angle().SameNode(t));

    // Unlike the other two forms, the polar one keeps its kind: it shares the length node and adds
    // pi/2 to the angle.
    const SymVector perpendicular = v.Perpendicular();
    ASSERT_EQ(perpendicular.Representation().Kind(), kPolarVector);
    EXPECT_TRUE(perpendicular.Length().SameNode(v.Length()));
    EXPECT_DOUBLE_EQ(perpendicular.Angle().Value().GetValue(), 0.5 + kPi / 2);

    // Normalizing replaces the length by 1 and does not touch the angle, so no division takes
    // place.
    v.Normalize();
    EXPECT_TRUE(IsInteger(v.Length(), 1));
    EXPECT_TRUE(v.Angle().SameNode(t));
}

TEST(SymPolarVector, NegatedTurnsByPiWithinRange) {
    struct Case {
        SymScalar angle;
        double expected;
    };
    // An angle above pi has pi subtracted and any other has pi added. So 4 becomes about 0.858, 1
    // becomes about 4.142, and pi itself goes to 2 pi, not to 0.
    const std::vector<Case> cases = {
        {PiConstant(), 2 * kPi},  // exactly pi is not above pi
        {SymScalar(4), 4 - kPi},
        {SymScalar(1), 1 + kPi},
    };
    for (const Case& c : cases) {
        const SymPolarVector v(SymScalar(3), c.angle);
        const SymVector negated = v.Negated();
        ASSERT_EQ(negated.Representation().Kind(), kPolarVector);
        // The opposite direction is expressed through the angle alone, so the length stays 3 and
        // does not turn negative.
        EXPECT_TRUE(IsInteger(negated.Length(), 3));
        EXPECT_DOUBLE_EQ(negated.Angle().Value().GetValue(), c.expected);
    }
}

TEST(SymBaseVector, SetNumericValues) {
    SymPolarVector polar;
    // The arguments are x and y whatever the representation. The polar form converts them, so (-1,
    // 0) is stored as length 1 and angle pi.
    polar.SetNumericValues(HBReal(-1), HBReal(0));
    EXPECT_DOUBLE_EQ(Stored(polar).first.Value().GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(Stored(polar).second.Value().GetValue(), kPi);

    SymCartesianVector cartesian;
    cartesian.SetNumericValues(HBReal(-1), HBReal(0));
    EXPECT_EQ(Stored(cartesian).first.Value().GetValue(), -1.0);
    EXPECT_EQ(Stored(cartesian).second.Value().GetValue(), 0.0);

    // A variable node keeps the value.
    const SymScalar a = Var(L"a", 0), b = Var(L"b", 0);
    SymCartesianVector variables(a, b);
    // The values go into the existing variable nodes, so a and b outside the vector change too, as
    // does any other expression sharing those nodes.
    variables.SetNumericValues(HBReal(2), HBReal(7));
    EXPECT_EQ(a.Node().NumericValue().GetValue(), 2.0);
    EXPECT_EQ(b.Node().NumericValue().GetValue(), 7.0);
}

TEST(SymBaseVector, RotateBySymbolicAngle) {
    const SymScalar a = Var(L"a", 0.3);
    SymCartesianVector v(SymScalar(1), SymScalar(0));
    v.Rotate(a);
    // 1*c - 0*s and 1*s + 0*c collapse to the cosine and the sine.
    ASSERT_TRUE(v.X().IsTag(NodeTag::Cos));
    ASSERT_TRUE(v.Y().IsTag(NodeTag::Sin));
    // The trigonometric nodes refer to the given angle node itself, so a later change of its value
    // reaches the rotated vector.
    EXPECT_TRUE(v.X().Node().OperandAt(0)->SameNode(a));
    EXPECT_TRUE(v.Y().Node().OperandAt(0)->SameNode(a));
    EXPECT_DOUBLE_EQ(v.X().Value().GetValue(), std::cos(0.3));

    // Rotating (0, 1) by 0.3 gives (-sin 0.3, cos 0.3). A rotation preserves length, so the unit
    // mark may stay.
    SymUnitVector unit(SymScalar(0), SymScalar(1));
    unit.Rotate(a);
    EXPECT_EQ(unit.Kind(), kUnitVector);
    EXPECT_DOUBLE_EQ(unit.X().Value().GetValue(), -std::sin(0.3));
    EXPECT_DOUBLE_EQ(unit.Y().Value().GetValue(), std::cos(0.3));

    // For the polar form a rotation is just a sum of angles, 1 + 0.3.
    SymPolarVector polar(SymScalar(2), SymScalar(1));
    polar.Rotate(a);
    EXPECT_DOUBLE_EQ(polar.Angle().Value().GetValue(), 1.3);
}

TEST(SymBaseVector, SimplifyAndSubstituteReplaceHandlesOnly) {
    const SymScalar a = Var(L"a", 2);
    const SymScalar sum = a + a;
    SymCartesianVector v(sum, SymScalar(1));
    // The copy starts with the same scalar nodes as v. Simplifying has to swap the copy's handles
    // for new nodes, because rewriting the shared sum in place would change v as well.
    SymCartesianVector copy(v);
    copy.Simplify();
    EXPECT_DOUBLE_EQ(copy.X().Value().GetValue(), 4.0);
    EXPECT_FALSE(copy.X().IsTag(NodeTag::Sum));
    EXPECT_TRUE(v.X().SameNode(sum));
    EXPECT_TRUE(sum.IsTag(NodeTag::Sum));

    // One variable serves as both length and angle, so the substitution has to reach both stored
    // scalars.
    SymPolarVector polar(a, a);
    polar.Substitute(a, SymScalar(5), false);
    EXPECT_TRUE(IsInteger(polar.Length(), 5));
    EXPECT_TRUE(IsInteger(polar.Angle(), 5));
}

// --- Vectors and points ------------------------------------------------------------------

TEST(SymVector, CopiesCloneTheRepresentation) {
    const SymScalar r = Var(L"r", 2), t = Var(L"t", 0.5);
    const SymVector polar(std::make_unique<SymPolarVector>(r, t));
    const SymVector copy(polar);
    // Each vector owns its representation object while the scalar nodes inside are shared, as the
    // length node below shows.
    EXPECT_NE(&copy.Representation(), &polar.Representation());
    ASSERT_EQ(copy.Representation().Kind(), kPolarVector);
    EXPECT_TRUE(copy.Length().SameNode(r));
    EXPECT_EQ(copy.Solver(), nullptr);

    SymVector assigned(SymScalar(1), SymScalar(2), false);
    // Assignment replaces a Cartesian representation by a clone of the polar one, so the kind may
    // change and the two vectors still do not share the object.
    assigned = polar;
    EXPECT_EQ(assigned.Representation().Kind(), kPolarVector);
    EXPECT_NE(&assigned.Representation(), &polar.Representation());
    assigned = *&assigned;  // NOLINT: self-assignment keeps the value
    EXPECT_TRUE(assigned.Angle().SameNode(t));

    // A point made from a polar vector stays polar.
    const SymPoint point(polar);
    EXPECT_EQ(point.Representation().Kind(), kPolarVector);
    EXPECT_EQ(point.Kind(), kSymExpressionPoint);
    EXPECT_DOUBLE_EQ(point.X().Value().GetValue(), 2 * std::cos(0.5));
    const std::unique_ptr<SymExpressionObject> clone = point.Clone();
    EXPECT_EQ(clone->Kind(), kSymExpressionPoint);
    // The clone comes back through the base class, so the cast depends on its being a vector or a
    // point, which the kind reports.
    EXPECT_NE(&static_cast<const SymVector&>(*clone).Representation(), &point.Representation());
    // Turning a point back into a vector changes the class but not the representation, so no
    // coordinates are expanded.
    const SymVector plain = point.AsVector();
    EXPECT_EQ(plain.Kind(), kSymExpressionVector);
    EXPECT_EQ(plain.Representation().Kind(), kPolarVector);
}

TEST(SymVector, TextsOfVectorsAndPoints) {
    const SymScalar a = Var(L"a", 1), b = Var(L"b", 2);
    const SymVector v(a, b, false);
    const SymPoint p(a, b);
    EXPECT_EQ(v.Kind(), kSymExpressionVector);
    // Vector and point have the same plain text; the kind, the content markup and the layout are
    // what tell them apart.
    EXPECT_EQ(v.ToText(15), L"(a,b)");
    EXPECT_EQ(p.ToText(15), L"(a,b)");
    // The expected markup is assembled from the components' own output, so the test pins down the
    // wrapping and not how a variable is written.
    const std::wstring ma = a.Node().ToMathMLContent(15), mb = b.Node().ToMathMLContent(15);
    EXPECT_EQ(v.ToMathMLContent(15), L"<vector>" + ma + mb + L"</vector>");
    EXPECT_EQ(p.ToMathMLContent(15), L"<matrix><matrixrow>" + ma + mb + L"</matrixrow></matrix>");
    // Without intermediate variables the content stays as it is.
    EXPECT_EQ(v.ToMathMLWithDefinitions(L"<vector/>", 15), L"<vector/>");

    EXPECT_EQ(v.ToMathematica(), L"{a,b}");
    EXPECT_EQ(p.ToMaple(), L"[a,b]");
    // A component naming an intermediate variable needs the code generators' function
    // form, which this test program does not link.
    if (InstalledFunctionProgramWriter() == nullptr) {
        const SymScalar named(new RVIntermediateVariable(Var(L"s", 0), a, 0));
        EXPECT_THROW((void)SymVector(a, named, false).ToMaple(), NotImplementedError);
    }
    // A vector is a bracketed column, a point a bracketed row.
    EXPECT_EQ(v.BuildLayout(LayoutOptions{})->ToLinearText(), L"(a,b)");
    EXPECT_EQ(v.BuildLayout(LayoutOptions{})->Kind(), kMUIKindParentheses);
    EXPECT_EQ(p.BuildLayout(LayoutOptions{})->ToLinearText(), L"(a,b)");
    // Both components through the stage; the result keeps the point's kind.
    const auto staged = p.SimplifyStage(0, 0, 0x100, 1);
    EXPECT_EQ(staged->ToText(15), L"(a,b)");
}

TEST(SymVector, DerivedValuesKeepTheClass) {
    const SymScalar a = Var(L"a", 2), b = Var(L"b", 3);
    // The first component is an unsimplified sum worth 4, which lets the test tell a simplified
    // result from the original.
    const SymPoint p(a + a, b);

    const SymExpression simplified = p.SimplifiedExpression();
    ASSERT_EQ(simplified.Kind(), kSymExpressionPoint);
    const auto& sp = static_cast<const SymVector&>(*simplified.Object());
    EXPECT_DOUBLE_EQ(sp.X().Value().GetValue(), 4.0);
    EXPECT_TRUE(p.X().IsTag(NodeTag::Sum));  // the original is not touched

    // Substituted without a simplification afterwards.
    const SymExpression substituted = p.SubstituteAndSimplify(b, SymScalar(7), false);
    ASSERT_EQ(substituted.Kind(), kSymExpressionPoint);
    EXPECT_TRUE(IsInteger(static_cast<const SymVector&>(*substituted.Object()).Y(), 7));

    // Numeric evaluation is the exception to keeping the class: a point yields a plain vector,
    // with Real nodes as components.
    const SymExpression numeric = p.NumericExpression();
    ASSERT_EQ(numeric.Kind(), kSymExpressionVector);
    const auto& nv = static_cast<const SymVector&>(*numeric.Object());
    EXPECT_TRUE(nv.X().IsTag(NodeTag::Real));
    EXPECT_DOUBLE_EQ(nv.X().Value().GetValue(), 4.0);

    const SymPoint angle(Sin(a, false), SymScalar(1));
    const std::unique_ptr<SymExpressionObject> degrees = angle.ToDegreeTrigs();
    ASSERT_EQ(degrees->Kind(), kSymExpressionPoint);
    EXPECT_EQ(static_cast<const SymVector&>(*degrees).Representation().Kind(), kCartesianVector);
    // Converting to degrees and then back to radians still yields a point.
    EXPECT_EQ(degrees->ToRadianTrigs()->Kind(), kSymExpressionPoint);

    OrderedSymScalarList variables;
    p.VarList(variables);
    // The variable a occurs twice in a + a and b once, yet the count is 2, because a repeated
    // variable is listed once.
    EXPECT_EQ(variables.Count(), 2);
}

// --- The expression holder ---------------------------------------------------------------

class HeldVectors : public ::testing::Test {
  protected:
    // This runs before each test of the fixture, so the registration has to bear being repeated
    // within one process.
    void SetUp() override { RegisterSymbolicVectorsAndPoints(); }

    // Writes the holder into memory and reads it into a fresh, empty one, so whatever the result
    // contains must have come from the image.
    static SymExpression RoundTrip(const SymExpression& holder) {
        const CountedRef<HBBufObject> image =
            WriteMemoryImage([&holder](HBWriteFile& stream) { holder.Write(stream); });
        HBMemReadFile stream(*image);
        SymExpression back;
        back.Read(stream);
        return back;
    }
};

TEST_F(HeldVectors, ByteImageRoundTrip) {
    const SymScalar a = Var(L"a", 0.6), b = Var(L"b", 0.8);
    const SymExpression unit(SymVector(a, b, true));
    const SymExpression back = RoundTrip(unit);
    // This has to stop the test on a mismatch, since the cast below is valid only for a vector or
    // a point.
    ASSERT_EQ(back.Kind(), kSymExpressionVector);
    const auto& v = static_cast<const SymVector&>(*back.Object());
    // The unit mark is restored from the image and is not worked out again from the components 0.6
    // and 0.8.
    EXPECT_EQ(v.Representation().Kind(), kUnitVector);
    EXPECT_EQ(back.ToText(), L"(a,b)");
    EXPECT_DOUBLE_EQ(v.Y().Value().GetValue(), 0.8);

    // Two kinds are stored here, the point and its polar representation. What comes back is the
    // length 2 and the variable angle, not expanded coordinates.
    const SymExpression polarPoint(
        SymPoint(SymVector(std::make_unique<SymPolarVector>(SymScalar(2), a))));
    const SymExpression pointBack = RoundTrip(polarPoint);
    ASSERT_EQ(pointBack.Kind(), kSymExpressionPoint);
    const auto& p = static_cast<const SymVector&>(*pointBack.Object());
    ASSERT_EQ(p.Representation().Kind(), kPolarVector);
    EXPECT_TRUE(IsInteger(p.Length(), 2));
    EXPECT_TRUE(p.Angle().IsTag(NodeTag::Variable));
}

TEST_F(HeldVectors, DamagedImages) {
    // An unknown representation code keeps the current representation and reads on.
    const SymScalar a = Var(L"a", 1);
    // The image holds the object's kind, a representation code and then the two scalars. Only the
    // code is unknown here, so both scalars can still be read.
    const CountedRef<HBBufObject> unknownCode = WriteMemoryImage([&a](HBWriteFile& stream) {
        stream.WriteInt(kSymExpressionVector);
        stream.WriteInt(7);
        a.WriteTo(stream);
        SymScalar(3).WriteTo(stream);
    });
    HBMemReadFile stream(*unknownCode);
    SymExpression holder;
    holder.Read(stream);
    ASSERT_EQ(holder.Kind(), kSymExpressionVector);
    // The holder creates a new vector for the read, so the representation that is kept is the
    // Cartesian one it starts with.
    EXPECT_EQ(static_cast<const SymVector&>(*holder.Object()).Representation().Kind(),
              kCartesianVector);
    EXPECT_EQ(holder.ToText(), L"(a,3)");

    // A component without an expression is refused, and the holder is kept.
    const CountedRef<HBBufObject> emptyComponent = WriteMemoryImage([](HBWriteFile& stream) {
        stream.WriteInt(kSymExpressionPoint);
        stream.WriteInt(kCartesianVector);
        SymScalar(nullptr).WriteTo(stream);
        SymScalar(3).WriteTo(stream);
    });
    HBMemReadFile emptyStream(*emptyComponent);
    EXPECT_THROW(holder.Read(emptyStream), StreamFormatError);
    // The refused image announced a point, so a holder that still reports a vector was not
    // replaced before the components had been read.
    EXPECT_EQ(holder.Kind(), kSymExpressionVector);
}

TEST_F(HeldVectors, PointsOfScalarsAndTheirNames) {
    const SymScalar ax = Var(L"A[x]", 1), ay = Var(L"A[y]", 2);
    const SymExpression point = SymExpression::PointOf(SymExpression(ax), SymExpression(ay));
    ASSERT_EQ(point.Kind(), kSymExpressionPoint);
    const auto& p = static_cast<const SymVector&>(*point.Object());
    // The point takes over the given scalar nodes without copying them, so they stay tied to the
    // original variables.
    EXPECT_TRUE(p.X().SameNode(ax));
    EXPECT_TRUE(p.Y().SameNode(ay));

    HBName name;
    // The coordinates A[x] and A[y] share the stem A, and that stem is returned as the name of the
    // whole point.
    SymExpression::VariableName(point, name);
    EXPECT_EQ(name.GetText(), L"A");

    const SymExpression vector = VectorFromExpressions(SymExpression(ax), SymExpression(ay));
    EXPECT_EQ(vector.Kind(), kSymExpressionVector);
    // A value that is no vector has no coordinates.
    SymScalar x, y;
    // Object() yields a pointer, so [0] is the held scalar itself. The temporary holder lives
    // until the end of the full expression, which covers the call.
    EXPECT_FALSE(
        RegisteredSymGeometryValueFactory()->coordinates(SymExpression(ax).Object()[0], x, y));
}

}  // namespace test_sym_vector
}  // namespace qb
