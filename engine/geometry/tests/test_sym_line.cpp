/*
 * Builds symbolic lines a*X + b*Y + c = 0 and checks both sides of them: the expression tree,
 * through its text, tags and node identity, and the number it evaluates to. Most coefficients are
 * named variables, so one line can be read as a formula and as a value. The later tests pass such
 * lines through the two equation styles and through a byte image and back. Lines share the nodes
 * they are given, which is why several tests keep a handle to a coefficient and look at it again
 * after the operation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/numeric/byte_stream.h"

namespace qb {
namespace test_sym_line {

// The name is what appears in ToText and the number is what the expression evaluates to, so one
// variable serves both the text checks and the value checks.
SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

// Looks at the node kind as well as the value: a sum or a real constant that merely evaluates to n
// does not pass.
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}

// Evaluates the whole expression and unwraps it to a double, for example (((-1)*2)+((-1)*3)) to
// -5, so that the gtest comparisons apply.
double V(const SymScalar& s) { return s.Value().GetValue(); }

// --- Construction ----------------------------------------------------------------------

TEST(SymLine, Constructors) {
    // The default line is 1*X + 0*Y + 0 = 0, the vertical line through the origin. Its
    // coefficients must be exact integers and not just values near 1 and 0.
    const SymLine xAxisNormal;
    EXPECT_TRUE(IsInteger(xAxisNormal.NormalX(), 1));
    EXPECT_TRUE(IsInteger(xAxisNormal.NormalY(), 0));
    EXPECT_TRUE(IsInteger(xAxisNormal.Constant(), 0));

    // Through (2, 3) with normal (1, 1): c = (-n).P, built from the negated normal.
    const SymLine through(SymVector(SymScalar(1), SymScalar(1), false),
                          SymPoint(SymScalar(2), SymScalar(3)));
    // (-1)*2 + (-1)*3 = -5. Small integers are exact in a double, so no tolerance is needed.
    EXPECT_EQ(V(through.Constant()), -5.0);
    EXPECT_EQ(through.Constant().ToText(), L"(((-1)*2)+((-1)*3))");

    // 0.36 + 0.64 = 1, so the values agree with the unit flag passed below.
    const SymScalar a = Var(L"a", 0.6), b = Var(L"b", 0.8), c = Var(L"c", 2);
    const SymLine unit(a, b, c, true);
    EXPECT_EQ(unit.Normal().Representation().Kind(), kUnitVector);
    // The line must hold the very nodes it was given. SetNumericValues depends on this sharing to
    // reach the caller's variables.
    EXPECT_TRUE(unit.NormalX().SameNode(a));
    EXPECT_TRUE(unit.Constant().SameNode(c));

    // Polar normals give length*cos and length*sin.
    const SymLine polar(SymVector(std::make_unique<SymPolarVector>(SymScalar(1), Var(L"t", 0.5))),
                        c);
    // The length is the integer 1, and its product with cos(t) leaves no factor 1 in the text.
    EXPECT_EQ(polar.NormalX().ToText(), L"cos(t)");
    EXPECT_DOUBLE_EQ(V(polar.NormalY()), std::sin(0.5));
}

TEST(SymLine, ReversedIsCartesian) {
    const SymLine unit(SymScalar(HBReal(0.6)), SymScalar(HBReal(0.8)), Var(L"c", 1), true);
    const SymLine reversed = unit.Reversed();
    // The reversed normal still has length 1, but the unit kind is not carried over, so code that
    // asks for the kind sees a general Cartesian vector.
    EXPECT_EQ(reversed.Normal().Representation().Kind(), kCartesianVector);
    EXPECT_DOUBLE_EQ(V(reversed.NormalX()), -0.6);
    EXPECT_DOUBLE_EQ(V(reversed.Constant()), -1.0);
    // The constant becomes a product around the variable, not a number, so it still follows later
    // changes of c.
    EXPECT_EQ(reversed.Constant().ToText(), L"((-1)*c)");
}

TEST(SymLine, Normalize) {
    SymLine unit(SymScalar(HBReal(0.6)), SymScalar(HBReal(0.8)), Var(L"c", 1), true);
    // Keeps a handle to the node, because comparing values could not tell an untouched constant
    // from one multiplied by 1.
    const SymScalar before = unit.Constant();
    unit.Normalize();  // length integer 1: nothing changes
    EXPECT_TRUE(unit.Constant().SameNode(before));
    EXPECT_EQ(unit.Normal().Representation().Kind(), kUnitVector);

    // The length is sqrt(9 + 16) = 5, which gives 3/5 = 0.6, 4/5 = 0.8 and 10/5 = 2.
    SymLine line(SymScalar(3), SymScalar(4), SymScalar(10), false);
    line.Normalize();
    EXPECT_DOUBLE_EQ(V(line.NormalX()), 0.6);
    EXPECT_DOUBLE_EQ(V(line.NormalY()), 0.8);
    EXPECT_DOUBLE_EQ(V(line.Constant()), 2.0);
    // k = 1/|n| is a product, so the factor 1 stays inside it.
    EXPECT_EQ(line.Constant().ToText(), L"(10*1*((((3*3)+(4*4)))^(1/2))^((-1)))");

    SymLine polar(SymVector(std::make_unique<SymPolarVector>(SymScalar(2), Var(L"t", 0))),
                  SymScalar(4));
    polar.Normalize();
    // Scaling a polar normal of length 2 yields Cartesian components, not a polar vector of length
    // 1. The constant follows the same factor: 4/2 = 2.
    EXPECT_EQ(polar.Normal().Representation().Kind(), kCartesianVector);
    EXPECT_DOUBLE_EQ(V(polar.Constant()), 2.0);
}

TEST(SymLine, NumericLines) {
    // ToNumeric copies the coefficients as they stand, while ToNormalizedNumeric divides them by
    // the length 2, so (0, 2, 4) becomes (0, 1, 2). The symbolic line is const and stays as it
    // was.
    const SymLine line(SymScalar(0), SymScalar(2), SymScalar(4), false);
    const s_line plain = line.ToNumeric();
    EXPECT_EQ(plain.n.x.GetValue(), 0.0);
    EXPECT_EQ(plain.n.y.GetValue(), 2.0);
    EXPECT_EQ(plain.c.GetValue(), 4.0);
    const s_line unit = line.ToNormalizedNumeric();
    EXPECT_EQ(unit.n.y.GetValue(), 1.0);
    EXPECT_EQ(unit.c.GetValue(), 2.0);

    // A zero normal gives an infinite scale factor by the extended-real rules.
    const s_line degenerate =
        SymLine(SymScalar(0), SymScalar(0), SymScalar(1), false).ToNormalizedNumeric();
    EXPECT_FALSE(degenerate.c.IsFinite());
}

TEST(SymLine, SetNumericValuesReachesVariables) {
    // The handles are const, yet the values behind them change: the line shares their nodes and
    // writes the new numbers into them.
    const SymScalar a = Var(L"a", 1), b = Var(L"b", 0), c = Var(L"c", 0);
    SymLine line(a, b, c, false);
    line.SetNumericValues(s_line(HBReal(0.0), HBReal(1.0), HBReal(-3.0)));
    EXPECT_EQ(a.Node().NumericValue().GetValue(), 0.0);
    EXPECT_EQ(b.Node().NumericValue().GetValue(), 1.0);
    EXPECT_EQ(c.Node().NumericValue().GetValue(), -3.0);
    // Evaluating through the line must show the new number too, so no value computed before the
    // change may survive.
    EXPECT_EQ(V(line.Constant()), -3.0);

    // A polar normal takes the length and the angle of the numeric normal.
    const SymScalar length = Var(L"r", 1), angle = Var(L"t", 0);
    SymLine polar(SymVector(std::make_unique<SymPolarVector>(length, angle)), c);
    polar.SetNumericValues(s_line(HBReal(0.0), HBReal(2.0), HBReal(1.0)));
    // The numeric normal (0, 2) has length 2 and points straight up, hence the angle pi/2.
    EXPECT_DOUBLE_EQ(length.Node().NumericValue().GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(angle.Node().NumericValue().GetValue(), std::numbers::pi / 2);
}

TEST(SymLine, AssignmentTakesTheSolverAndCopiesDoNot) {
    SymLine target;
    // The flag alone decides the kind: (1, 2) is not of length 1, yet the assigned line reports a
    // unit vector.
    const SymLine source(SymScalar(1), SymScalar(2), SymScalar(3), true);
    target = source;
    EXPECT_EQ(target.Normal().Representation().Kind(), kUnitVector);
    EXPECT_EQ(target.Solver(), nullptr);
    const SymLine copy(target);
    EXPECT_EQ(copy.Solver(), nullptr);
    // Going through the address keeps compilers from warning about a plain self-assignment.
    target = *&target;  // self-assignment keeps the line
    EXPECT_TRUE(IsInteger(target.Constant(), 3));
}

TEST(SymLine, ParametricForm) {
    // y = 1: the foot of the origin is (0, 1), the direction (1, 0).
    const SymLine line(SymScalar(0), SymScalar(1), SymScalar(-1), false);
    const SymScalar t = Var(L"t", 2.5);
    SymScalar x, y;
    line.ParametricForm(t, x, y);
    // Terms with an exact 0 and factors of exact 1 drop out, so x is the bare parameter and y does
    // not mention it.
    EXPECT_EQ(x.ToText(), L"t");
    EXPECT_EQ(y.ToText(), L"1");
    EXPECT_DOUBLE_EQ(V(x), 2.5);
    EXPECT_DOUBLE_EQ(V(y), 1.0);

    // Every parameter gives a point of the line.
    const SymLine general(Var(L"a", 2), Var(L"b", -3), Var(L"c", 5), false);
    for (double value : {-2.0, 0.0, 0.7, 11.0}) {
        // x and y are overwritten on each pass. The foot of the origin is (-10/13, 15/13), which
        // doubles cannot hold exactly, so the check below allows a small residual.
        general.ParametricForm(Var(L"t", value), x, y);
        EXPECT_NEAR(2 * V(x) - 3 * V(y) + 5, 0.0, 1e-12) << value;
    }
}

// --- Equations -------------------------------------------------------------------------

struct EquationCase {
    // Names the row in a failure message. The two texts are compared literally, so the order of
    // terms and factors matters, not just the value.
    const char* what;
    SymLine line;
    std::wstring homogeneous;
    std::wstring slopeIntercept;
};

TEST(SymLine, EquationsInBothStyles) {
    // The rows differ in which coefficient is an exact number. An exact b = 0 makes the second
    // style solve for X, an exact 1 leaves no division, and 2 folds into the factor -1/2.
    const SymScalar a = Var(L"a", 2), b = Var(L"b", 3), c = Var(L"c", -6);
    const std::vector<EquationCase> cases = {
        {"integers", SymLine(SymScalar(2), SymScalar(3), SymScalar(-6), false),
         L"((-6)+(2*X)+(3*Y))=0", L"Y=(2+(X*(-2/3)))"},
        {"variables", SymLine(a, b, c, false), L"(c+(a*X)+(b*Y))=0",
         L"Y=(((b)^((-1))*a*X*(-1))+(c*(b)^((-1))*(-1)))"},
        {"b exactly 0", SymLine(a, SymScalar(0), c, false), L"((a*X)+c)=0",
         L"X=(c*(a)^((-1))*(-1))"},
        {"b exactly 1", SymLine(a, SymScalar(1), c, false), L"(c+(a*X)+Y)=0",
         L"Y=((a*X*(-1))+(c*(-1)))"},
        {"b = 2", SymLine(a, SymScalar(2), c, false), L"(c+(a*X)+(2*Y))=0",
         L"Y=((a*X*(-1/2))+(c*(-1/2)))"},
        {"a exactly 0", SymLine(SymScalar(0), b, c, false), L"((b*Y)+c)=0",
         L"Y=(c*(b)^((-1))*(-1))"},
        {"polar normal",
         SymLine(SymVector(std::make_unique<SymPolarVector>(SymScalar(1), Var(L"t", 1))), c),
         L"(c+(cos(t)*X)+(sin(t)*Y))=0",
         L"Y=(((sin(t))^((-1))*c*(-1))+(cos(t)*(sin(t))^((-1))*X*(-1)))"},
    };
    for (const EquationCase& test : cases) {
        SCOPED_TRACE(test.what);
        const SymScalar homogeneous = test.line.Equation(false);
        // The result must be a relation node. Stopping here spares the text comparisons, which
        // would say less about the cause.
        ASSERT_TRUE(homogeneous.IsTag(NodeTag::Equal));
        EXPECT_EQ(homogeneous.ToText(), test.homogeneous);
        EXPECT_EQ(test.line.HomogeneousEquation().ToText(), test.homogeneous);
        EXPECT_EQ(test.line.Equation(true).ToText(), test.slopeIntercept);
    }
}

TEST(SymLine, NearlyVerticalLineGivesAConditionalEquation) {
    const SymScalar a = Var(L"a", 2), c = Var(L"c", -6);
    // A variable that happens to be near zero is not an exact 0: its value may change later. The
    // equation therefore keeps both forms and chooses between them on b, unlike the table rows
    // above, where b is 3 or an exact number.
    const SymScalar b = Var(L"b", 1e-9);
    const SymScalar equation = SymLine(a, b, c, false).SlopeInterceptEquation();
    ASSERT_TRUE(equation.IsTag(NodeTag::IfZero));
    const auto* choice = equation.As<IfZeroRValue>();
    EXPECT_TRUE(choice->WhenZero().IsTag(NodeTag::Equal));
    // This branch drops the b term: 2*X - 6 = 0, so X = 3 at the present values.
    EXPECT_EQ(choice->WhenZero().ToText(), L"X=(c*(a)^((-1))*(-1))");
    EXPECT_EQ(choice->Otherwise().ToText(), L"Y=(((b)^((-1))*a*X*(-1))+(c*(b)^((-1))*(-1)))");
}

TEST(SymLine, SlopeInterceptFormLeavesTheCoefficientsAlone) {
    const SymScalar a = Var(L"a", 2), b = Var(L"b", 3);
    const SymScalar c = Var(L"z", 1) + Var(L"y", 2) + SymScalar(5);  // an unsorted sum
    const std::wstring before = c.ToText();
    const SymLine line(a, b, c, false);
    // The result is discarded on purpose, since the side effects are what count. Sorting the terms
    // of the shared sum in place would alter the caller's c as well.
    line.SlopeInterceptEquation();
    EXPECT_EQ(line.Constant().ToText(), before);
    EXPECT_EQ(c.ToText(), before);
}

TEST(SymLine, EquationVariablesAreFreshEachCall) {
    const SymLine line(Var(L"a", 1), Var(L"b", 1), Var(L"c", 1), false);
    const SymScalar first = line.HomogeneousEquation();
    const SymScalar second = line.HomogeneousEquation();
    // Different root nodes show that the equation is built anew on each call and not kept in the
    // line.
    EXPECT_FALSE(first.SameNode(second));
    EXPECT_EQ(first.Value().GetValue(), 0.0);
}

// --- Byte image ------------------------------------------------------------------------

SymLine RoundTrip(const SymLine& line) {
    // Declared before the stream that reads it, so the buffer is destroyed after the stream.
    const CountedRef<HBBufObject> image =
        WriteMemoryImage([&line](HBWriteFile& stream) { line.WriteTo(stream); });
    HBMemReadFile stream(*image);
    // Starts as the default line, so whatever the caller finds in it beyond that, the kind of the
    // normal included, came from the bytes.
    SymLine back;
    back.ReadFrom(stream);
    return back;
}

TEST(SymLine, ByteImageKeepsEveryField) {
    const SymScalar a = Var(L"a", 0.6), b = Var(L"b", 0.8), c = Var(L"c", -2.5);
    // One line for each kind of normal, a compound constant with the value -2.5*0.6 + 7 = 5.5, and
    // the default line.
    const std::vector<SymLine> lines = {
        SymLine(a, b, c, false),
        SymLine(a, b, c * a + SymScalar(7), true),
        SymLine(SymVector(std::make_unique<SymPolarVector>(SymScalar(2), Var(L"t", 1.25))), c),
        SymLine(),
    };
    for (const SymLine& line : lines) {
        const SymLine back = RoundTrip(line);
        EXPECT_EQ(back.Normal().Representation().Kind(), line.Normal().Representation().Kind());
        EXPECT_EQ(back.Normal().ToText(15), line.Normal().ToText(15));
        EXPECT_EQ(back.Constant().ToText(), line.Constant().ToText());
        // Compared without a tolerance: writing and reading must not lose a digit.
        EXPECT_EQ(V(back.Constant()), V(line.Constant()));
        EXPECT_EQ(V(back.NormalX()), V(line.NormalX()));
        EXPECT_EQ(V(back.NormalY()), V(line.NormalY()));
    }
}

TEST(SymLine, DamagedImageLeavesTheLine) {
    // Follows the layout by hand: the kind, the two components of the normal, then the constant,
    // which is a null scalar here.
    const CountedRef<HBBufObject> image = WriteMemoryImage([](HBWriteFile& stream) {
        stream.WriteInt(kCartesianVector);
        SymScalar(1).WriteTo(stream);
        SymScalar(2).WriteTo(stream);
        SymScalar(nullptr).WriteTo(stream);
    });
    SymLine line(SymScalar(5), SymScalar(6), SymScalar(7), false);
    HBMemReadFile stream(*image);
    // The normal in the image is readable and the failure comes with the constant. ReadFrom must
    // therefore read everything before it changes the line, or the old 5 below would already be a
    // 1.
    EXPECT_THROW(line.ReadFrom(stream), StreamFormatError);
    EXPECT_TRUE(IsInteger(line.NormalX(), 5));
    EXPECT_TRUE(IsInteger(line.Constant(), 7));
}

}  // namespace test_sym_line
}  // namespace qb
