/*
 * Checks a symbolic conic that can be given by six coefficients or by a placement of base point,
 * axis point and second axis square, and that either form leads to the other. Coefficients run in
 * the order A, B, H, G, F, C of A x^2 + B y^2 + 2H x y + 2G x + 2F y + C = 0. Small helpers build
 * scalars and read results back as doubles, so many checks compare values, while the text checks
 * pin the exact expression. The last tests cover circles turned into conics, transforms, streaming
 * and conics made of named variables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_quadratic_form.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/geometry/tests/random_transform.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/byte_stream.h"
#include "engine/numeric/quadratic_form.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {
namespace test_sym_ellipse {

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }
SymScalar Num(double value) { return SymScalar(HBReal(value)); }
// Reads the value alone, so two expressions of different form but equal value cannot be told apart
// by it.
double V(const SymScalar& s) { return s.Value().GetValue(); }
// Stricter than comparing V: the node itself must be an integer, so an unsimplified product or sum
// that merely evaluates to n fails.
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}
SymVector Vec(double x, double y) { return SymVector(Num(x), Num(y), false); }

// The six coefficients in value, A, B, H, G, F, C.
std::vector<double> Values(const SymEllipse& conic) {
    SymScalar A, B, H, G, F, C;
    conic.GetCoefficients(&A, &B, &H, &G, &F, &C);
    return {V(A), V(B), V(H), V(G), V(F), V(C)};
}

::testing::AssertionResult At(const SymPoint& p, double x, double y) {
    if (std::abs(V(p.X()) - x) < 1e-12 && std::abs(V(p.Y()) - y) < 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << V(p.X()) << ", " << V(p.Y()) << ")";
}

::testing::AssertionResult Proportional(std::vector<double> got, std::vector<double> want) {
    // Scale both to the largest magnitude, sign from the first large entry.
    const auto normalise = [](std::vector<double>& v) {
        double big = 0, sign = 1;
        for (double x : v)
            if (std::abs(x) > big) big = std::abs(x), sign = x < 0 ? -1 : 1;
        // Dividing by the signed largest entry makes it 1. For instance {1/16, 0, 0, 0, -1/8, 0}
        // becomes {-0.5, 0, 0, 0, 1, 0}, and so does {1, 0, 0, 0, -2, 0}.
        for (double& x : v) x /= sign * big;
    };
    normalise(got);
    normalise(want);
    for (int i = 0; i < 6; ++i)
        if (std::abs(got[i] - want[i]) > 1e-9)
            return ::testing::AssertionFailure()
                   << "coefficient " << i << ": " << got[i] << " against " << want[i];
    return ::testing::AssertionSuccess();
}

// --- Record --------------------------------------------------------------------------

TEST(SymEllipse, UnitCircleRecord) {
    // Without further arguments the conic is the unit circle given by its placement, so the
    // coefficients read below are worked out from the points.
    const SymEllipse unit(nullptr);
    EXPECT_EQ(unit.Kind(), kSymConicEllipse);
    EXPECT_TRUE(At(unit.BasePoint(), 0, 0));
    EXPECT_TRUE(At(unit.AxisPoint(), 1, 0));
    EXPECT_TRUE(IsInteger(unit.SecondAxisSquare(), 1));
    EXPECT_TRUE(unit.DefinedByPoints());
    EXPECT_FALSE(unit.DerivedPointsValid() || unit.Negated() || unit.Flipped());
    EXPECT_EQ(Values(unit), (std::vector<double>{1, 1, 0, 0, 0, -1}));
    // The placement's coefficients equal the integers in value only.
    const SymEllipse integers(nullptr, SymScalar(1), SymScalar(1), SymScalar(0), SymScalar(0),
                              SymScalar(0), SymScalar(-1));
    EXPECT_EQ(integers.Equation().ToText(), L"((-1)+(X*X)+(Y*Y))=0");
    SymScalar A, B, H, G, F, C;
    unit.GetCoefficients(&A, &B, &H, &G, &F, &C);
    // Asking again returns the same node, so the coefficients are kept once worked out and not
    // built anew on each call.
    EXPECT_TRUE(unit.CoefficientA().SameNode(A));
}

TEST(SymEllipse, InvariantsOfAnAxisAlignedEllipse) {
    // x^2/4 + y^2 - 1 = 0
    const SymEllipse conic(nullptr, SymScalar(1) / SymScalar(4), SymScalar(1), SymScalar(0),
                           SymScalar(0), SymScalar(0), SymScalar(-1));
    // The conic's symmetric matrix is diag(1/4, 1, -1); its determinant is -1/4 and the method
    // returns the opposite sign.
    EXPECT_DOUBLE_EQ(V(conic.MinusDeterminant()), 0.25);
    const SymScalar difference = conic.EigenvalueDifference();
    EXPECT_DOUBLE_EQ(V(difference), 0.75);
    // In general the difference is the root of (A - B)^2 + 4H^2. With H zero it is just 1 - 1/4,
    // and the expression must not carry a root.
    EXPECT_EQ(difference.ToText().find(L"sqrt"), std::wstring::npos);
    EXPECT_DOUBLE_EQ(V(conic.Cofactor33()), 0.25);
    // The mixed cofactors must fold to the integer 0, not to a sum of products that happens to
    // have the value zero.
    EXPECT_TRUE(IsInteger(conic.Cofactor13(), 0));
    EXPECT_TRUE(IsInteger(conic.Cofactor23(), 0));
    EXPECT_TRUE(IsInteger(conic.Cofactor12(), 0));
    // B C - F^2 = 1 * (-1) - 0 = -1; likewise the next one is A C - G^2 = -1/4.
    EXPECT_DOUBLE_EQ(V(conic.Cofactor11()), -1);
    EXPECT_DOUBLE_EQ(V(conic.Cofactor22()), -0.25);
}

TEST(SymEllipse, KindsCrossToTheNumericConicsByName) {
    EXPECT_EQ(ToNumericConicKind(kSymConicEllipse), ConicKind::Ellipse);
    EXPECT_EQ(ToNumericConicKind(kSymConicHyperbola), ConicKind::Hyperbola);
    EXPECT_EQ(ToNumericConicKind(kSymConicParabola), ConicKind::Parabola);
    // 3 is a line pair to the numeric conics: a general symbolic conic is not one.
    EXPECT_EQ(ToNumericConicKind(kSymConicGeneral), ConicKind::Unclassified);
    // A line pair has no symbolic kind of its own and becomes general, which goes back as
    // Unclassified, so this mapping does not round trip.
    EXPECT_EQ(FromNumericConicKind(ConicKind::LinePair), kSymConicGeneral);
    EXPECT_EQ(FromNumericConicKind(ConicKind::Unclassified), kSymConicGeneral);
    EXPECT_EQ(FromNumericConicKind(ConicKind::Parabola), kSymConicParabola);
}

// --- Classification and points from coefficients -------------------------------------

struct CoefficientCase {
    const char* what;
    double A, B, H, G, F, C;
    bool flipped;
    int kind;
    double baseX, baseY, axisX, axisY, secondAxisSquare;
};

TEST(SymEllipse, PointsFromCoefficients) {
    // The wide ellipse x^2/4 + y^2 = 1 reaches 2 along x, so its axis point is (2, 0) and its
    // second axis square 1; flipping turns the axis point to (-2, 0). For a parabola the base
    // point is the vertex and the axis point the focus: x^2 - y = 0 has its focus at (0, 1/4), and
    // negating the equation does not move it.
    const std::vector<CoefficientCase> cases = {
        {"circle", 1, 1, 0, 0, 0, -1, false, 0, 0, 0, 1, 0, 1},
        {"wide ellipse", 0.25, 1, 0, 0, 0, -1, false, 0, 0, 0, 2, 0, 1},
        {"tall ellipse", 1, 0.25, 0, 0, 0, -1, false, 0, 0, 0, 0, 2, 1},
        {"wide, flipped", 0.25, 1, 0, 0, 0, -1, true, 0, 0, 0, -2, 0, 1},
        {"tall, flipped", 1, 0.25, 0, 0, 0, -1, true, 0, 0, 0, 0, -2, 1},
        {"hyperbola", 1, -1, 0, 0, 0, -1, false, 1, 0, 0, 1, 0, -1},
        {"hyperbola along y", -1, 1, 0, 0, 0, -1, false, 1, 0, 0, 0, 1, -1},
        {"parabola", 1, 0, 0, 0, -0.5, 0, false, 2, 0, 0, 0, 0.25, 0},
        {"parabola along x", 0, 1, 0, -0.5, 0, 0, false, 2, 0, 0, 0.25, 0, 0},
        {"negated parabola", -1, 0, 0, 0, 0.5, 0, false, 2, 0, 0, 0, 0.25, 0},
    };
    for (const CoefficientCase& c : cases) {
        SCOPED_TRACE(c.what);
        SymEllipse conic(nullptr, Num(c.A), Num(c.B), Num(c.H), Num(c.G), Num(c.F), Num(c.C));
        // The flip comes before the points are read, so the axis is seen in its reversed
        // direction.
        if (c.flipped) conic.Flip();
        EXPECT_EQ(conic.Kind(), c.kind);
        EXPECT_FALSE(conic.DefinedByPoints());
        EXPECT_TRUE(At(conic.BasePoint(), c.baseX, c.baseY));
        EXPECT_TRUE(At(conic.AxisPoint(), c.axisX, c.axisY));
        if (c.kind != 2) {
            EXPECT_DOUBLE_EQ(V(conic.SecondAxisSquare()), c.secondAxisSquare);
        }
        // The coefficients are kept as given.
        EXPECT_EQ(Values(conic), (std::vector<double>{c.A, c.B, c.H, c.G, c.F, c.C}));
    }
}

TEST(SymEllipse, WorkedParabolaTexts) {
    // x^2 - y = 0 with integer coefficients: vertex (0, 0), focus (0, 1/4).
    test_doubles::RecordingVariableProvider provider;
    // With a solver the intermediate quantities get names from the provider instead of being
    // written out in full, which is what the texts below depend on.
    SymGeometricSolver solver(provider);
    const SymEllipse up(&solver, SymScalar(1), SymScalar(0), SymScalar(0), SymScalar(0),
                        -(SymScalar(1) / SymScalar(2)), SymScalar(0));
    EXPECT_EQ(up.Kind(), kSymConicParabola);
    EXPECT_TRUE(At(up.BasePoint(), 0, 0));
    EXPECT_TRUE(At(up.AxisPoint(), 0, 0.25));
    EXPECT_EQ(up.BasePoint().ToText(15),
              L"((((\u03c6[0]*(-1)*2*(-1)*1*(2)^((-1)))+((0)^(1/2)*(-1)*(\u03c6[0])^(2)))*"
              L"(\u03c6[1])^((-1))),(((-1)*((1)^(1/2)*(-1)*(\u03c6[0])^(2)))*(\u03c6[1])^((-1))))");
    // t0, the determinant of the two lines and k are named, in this order.
    ASSERT_EQ(provider.Names().size(), 3u);
    EXPECT_DOUBLE_EQ(V(provider.Records()[0].definition), 0);
    EXPECT_DOUBLE_EQ(V(provider.Records()[2].definition), -1);
    // The focus is the vertex moved by -k/4 along the unit axis direction. With k = -1 and the
    // direction (0, 1) that adds 1/4 to y.
    EXPECT_EQ(
        up.AxisPoint().ToText(15),
        L"(((((\u03c6[0]*(-1)*2*(-1)*1*(2)^((-1)))+((0)^(1/2)*(-1)*(\u03c6[0])^(2)))*"
        L"(\u03c6[1])^((-1)))+((-1)*(\u03c6[2]*(4)^((-1))*(-1)*(0)^(1/2)))),((((-1)*((1)^(1/2)*"
        L"(-1)*(\u03c6[0])^(2)))*(\u03c6[1])^((-1)))+((-1)*((1)^(1/2)*\u03c6[2]*(4)^((-1))))))");

    // -(x + y)^2 + x = 0: negated first, then a parabola (B is 1 afterwards).
    SymEllipse tilted(nullptr, Num(-1), Num(-1), Num(-1), Num(0.5), Num(0), Num(0));
    EXPECT_EQ(tilted.Kind(), kSymConicParabola);
    EXPECT_TRUE(
        tilted.SetParabolaFromCoefficients(Num(-1), Num(-1), Num(-1), Num(0.5), Num(0), Num(0)));
}

TEST(SymEllipse, NearlyParabolicClassifiesAsParabola) {
    // A*B - H*H = 5e-7, below the 1e-6 threshold.
    const SymEllipse conic(nullptr, Num(1), Num(5e-7), Num(0), Num(0), Num(-0.5), Num(0));
    EXPECT_EQ(conic.Kind(), kSymConicParabola);
    // Here A*B - H*H = 2e-6 lies above the threshold, so the conic keeps a centre and counts as an
    // ellipse.
    const SymEllipse central(nullptr, Num(1), Num(2e-6), Num(0), Num(0), Num(-0.5), Num(-1));
    EXPECT_EQ(central.Kind(), kSymConicEllipse);
}

TEST(SymEllipse, ImpossibleParabolaKeepsItsCoefficientsOnly) {
    // -x^2 + ... with B < 0 after the sign change: no parabola. The conic stays a
    // general conic defined by its coefficients instead of carrying stale points.
    SymEllipse conic(nullptr, Num(1e-8), Num(-1), Num(0), Num(0), Num(0), Num(1));
    EXPECT_EQ(conic.Kind(), kSymConicGeneral);
    EXPECT_EQ(ToNumericConicKind(conic.Kind()), ConicKind::Unclassified);
    EXPECT_EQ(Values(conic), (std::vector<double>{1e-8, -1, 0, 0, 0, 1}));
    // Called directly, the same attempt reports the failure through its return value.
    EXPECT_FALSE(
        conic.SetParabolaFromCoefficients(Num(1e-8), Num(-1), Num(0), Num(0), Num(0), Num(1)));
}

// --- Placement -----------------------------------------------------------------------

TEST(SymEllipse, CoefficientsFromPoints) {
    // Centre (1, 2), half axis 3 along x and second axis square 4 give (x - 1)^2/9 + (y - 2)^2/4 =
    // 1. Hence G = -1/9, F = -2/4 and C = 1/9 + 1 - 1 = 1/9.
    const SymEllipse ellipse(nullptr, Vec(1, 2), Vec(4, 2), Num(4), kSymConicEllipse);
    EXPECT_TRUE(Proportional(Values(ellipse), {1.0 / 9, 0.25, 0, -1.0 / 9, -0.5, 1.0 / 9}));
    // The axis points along y with length 2, so the equation is y^2/4 - x^2 = 1; the negative
    // square marks the second axis of a hyperbola.
    const SymEllipse hyperbola(nullptr, Vec(0, 0), Vec(0, 2), Num(-1), kSymConicHyperbola);
    EXPECT_TRUE(Proportional(Values(hyperbola), {-1, 0.25, 0, 0, 0, -1}));
    const SymEllipse up(nullptr, Vec(0, 1), Vec(0, 0));  // focus first
    EXPECT_EQ(up.Kind(), kSymConicParabola);
    // The vertex was the second argument, yet it is what BasePoint returns. With the focus at
    // distance 1 the equation is x^2 = 4y.
    EXPECT_TRUE(At(up.BasePoint(), 0, 0));
    EXPECT_TRUE(Proportional(Values(up), {1.0 / 16, 0, 0, 0, -1.0 / 8, 0}));
    const SymEllipse down(nullptr, Vec(0, -1), Vec(0, 0));
    EXPECT_TRUE(Proportional(Values(down), {1, 0, 0, 0, 2, 0}));
}

TEST(SymEllipse, PointsAtParameterAndSecondAxis) {
    SymScalar x, y;
    SymEllipse(nullptr).PointAtParameter(SymScalar(0), &x, &y);
    EXPECT_DOUBLE_EQ(V(x), 1);
    EXPECT_NEAR(V(y), 0, 1e-15);
    // At focal distance p = 1/4 the parameter 2 gives (2pt, pt^2) = (1, 1), which lies on y = x^2.
    SymEllipse(nullptr, Vec(0, 0.25), Vec(0, 0)).PointAtParameter(SymScalar(2), &x, &y);
    EXPECT_DOUBLE_EQ(V(x), 1);
    EXPECT_DOUBLE_EQ(V(y), 1);
    SymEllipse(nullptr, Vec(0, 0), Vec(1, 0), Num(-1), kSymConicHyperbola)
        .PointAtParameter(SymScalar(0), &x, &y);
    EXPECT_DOUBLE_EQ(V(x), 1);
    EXPECT_NEAR(V(y), 0, 1e-15);
    // The second axis point lies a quarter turn counterclockwise from the axis direction, so the
    // reversed axis in the next check gives (0, -1) instead of (0, 1).
    EXPECT_TRUE(
        At(SymEllipse(nullptr, Vec(0, 0), Vec(2, 0), Num(1), kSymConicEllipse).SecondAxisPoint(), 0,
           1));
    EXPECT_TRUE(
        At(SymEllipse(nullptr, Vec(0, 0), Vec(-2, 0), Num(1), kSymConicEllipse).SecondAxisPoint(),
           0, -1));
    SymScalar a, b, c, s;
    SymEllipse(nullptr, Vec(1, 1), Vec(1, 4), Num(-4), kSymConicHyperbola)
        .AxesAndDirection(&a, &b, &c, &s);
    // The axis runs from (1, 1) to (1, 4), so a = 3 and its direction is (0, 1). The second half
    // axis is the root of the square's magnitude, |-4|, which is 2.
    EXPECT_DOUBLE_EQ(V(a), 3);
    EXPECT_DOUBLE_EQ(V(b), 2);
    EXPECT_DOUBLE_EQ(V(c), 0);
    EXPECT_DOUBLE_EQ(V(s), 1);
}

// --- Conversions and changes ---------------------------------------------------------

TEST(SymEllipse, CircleAsConic) {
    const SymEllipse unit = SymCircle().ToConic(nullptr);
    SymScalar A, B, H, G, F, C;
    unit.GetCoefficients(&A, &B, &H, &G, &F, &C);
    EXPECT_TRUE(IsInteger(A, 1) && IsInteger(B, 1) && IsInteger(H, 0));
    // G and F are compared by value alone, unlike A, B and H, which must be integer nodes.
    EXPECT_EQ(V(G), 0);
    EXPECT_EQ(V(F), 0);
    EXPECT_EQ(C.ToText(), L"(-1)");
    const SymEllipse moved = SymCircle(Var(L"p", 2), Var(L"q", -1), Var(L"r", 3)).ToConic(nullptr);
    EXPECT_EQ(moved.Kind(), kSymConicEllipse);
    EXPECT_TRUE(At(moved.BasePoint(), 2, -1));
    // The axis point is the centre moved by the radius along x: 2 + 3 = 5.
    EXPECT_TRUE(At(moved.AxisPoint(), 5, -1));
}

TEST(SymEllipse, TransformAndSetKind) {
    SymEllipse conic(nullptr, Vec(0, 0), Vec(2, 0), Num(1), kSymConicEllipse);
    conic.Transform(SymTransform::Translation(Vec(3, 4)));
    // A transform leaves the coefficients as the defining form, so the points checked next are
    // derived from them again.
    EXPECT_FALSE(conic.DefinedByPoints());
    EXPECT_EQ(conic.Kind(), kSymConicEllipse);
    EXPECT_TRUE(At(conic.BasePoint(), 3, 4));
    // Moved, H is zero in value only (a sum of products): taken as zero, the axis stays
    // (1, 0).
    EXPECT_TRUE(At(conic.AxisPoint(), 5, 4));
    EXPECT_DOUBLE_EQ(V(conic.SecondAxisSquare()), 1);

    SymEllipse same(conic);
    same.SetKind(kSymConicEllipse);  // the current kind: nothing at all changes
    // Values alone would not show a rebuild; the same node does, since a recomputed point would
    // hold a new expression.
    EXPECT_TRUE(same.BasePoint().X().SameNode(conic.BasePoint().X()));
}

TEST(SymEllipse, StreamRoundTripKeepsEveryField) {
    // The six values are all different and none is zero, so coefficients swapped or dropped by the
    // stream would show.
    SymEllipse conic(nullptr, Var(L"a", 2), Var(L"b", 1), Var(L"h", 0.3), Var(L"g", 0.1),
                     Var(L"f", -0.2), Var(L"c", -1));
    conic.Flip();
    const CountedRef<HBBufObject> image =
        WriteMemoryImage([&conic](HBWriteFile& stream) { conic.WriteTo(stream); });
    // The target starts as the unit circle, so matching results must have come from the stream.
    SymEllipse read(nullptr);
    HBMemReadFile stream(*image);
    read.ReadFrom(stream);
    EXPECT_EQ(read.BasePoint().ToText(15), conic.BasePoint().ToText(15));
    EXPECT_EQ(read.AxisPoint().ToText(15), conic.AxisPoint().ToText(15));
    EXPECT_EQ(read.SecondAxisSquare().ToText(), conic.SecondAxisSquare().ToText());
    EXPECT_EQ(read.Equation().ToText(), conic.Equation().ToText());
    EXPECT_EQ(read.Kind(), conic.Kind());
    EXPECT_EQ(read.DefinedByPoints(), conic.DefinedByPoints());
    EXPECT_EQ(read.DerivedPointsValid(), conic.DerivedPointsValid());
    EXPECT_EQ(read.Negated(), conic.Negated());
    EXPECT_TRUE(read.Flipped());

    // A flag byte other than 0 or 1, or a truncated image, leaves the conic unchanged.
    std::vector<std::uint8_t> bytes(image->Bytes().begin(), image->Bytes().end());
    // The image ends with a flag byte, so everything before it is still well formed when the error
    // is found.
    bytes.back() = 7;
    SymEllipse kept(nullptr);
    const HBBufObject damaged{std::span<const std::uint8_t>(bytes)};
    HBMemReadFile damagedStream(damaged);
    EXPECT_THROW(kept.ReadFrom(damagedStream), StreamFormatError);
    EXPECT_FALSE(kept.Flipped());
    // The conic is still the unit circle, so reading may not store fields as it goes; it has to
    // hold them back until the final flag has been accepted.
    EXPECT_EQ(Values(kept), (std::vector<double>{1, 1, 0, 0, 0, -1}));
}

TEST(SymEllipse, FreeConicVariables) {
    test_doubles::RecordingVariableProvider provider;
    // The numeric ellipse has centre (1, 2), axis point (4, 2) and second axis point (1, 4). Its
    // coefficients supply the values of the new variables.
    const s_ellipse numeric(s_point(HBReal(1), HBReal(2)), s_point(HBReal(4), HBReal(2)),
                            s_point(HBReal(1), HBReal(4)), ConicKind::Ellipse);
    const SymEllipse conic = provider.NewConicVariables(nullptr, numeric);
    // At least six, not exactly six, because the provider may be asked for further names; the
    // first six belong to the coefficients in the order A to C.
    ASSERT_GE(provider.Names().size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(provider.Names()[i], L"\u03c6[" + std::to_wstring(i) + L"]");
    EXPECT_TRUE(provider.Created());
    SymScalar A, B, H, G, F, C;
    conic.GetCoefficients(&A, &B, &H, &G, &F, &C);
    EXPECT_EQ(A.ToText(), L"\u03c6[0]");
    EXPECT_EQ(C.ToText(), L"\u03c6[5]");
    EXPECT_EQ(conic.Kind(), kSymConicEllipse);
    EXPECT_TRUE(At(conic.BasePoint(), 1, 2));
    // The axis point is derived from the coefficient values and must return to the numeric one,
    // within rounding.
    EXPECT_NEAR(V(conic.AxisPoint().X()), 4, 1e-12);
    EXPECT_NEAR(V(conic.AxisPoint().Y()), 2, 1e-12);
}

}  // namespace test_sym_ellipse
}  // namespace qb
