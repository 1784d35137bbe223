// Foci and vertices of symbolic conics, and the crossings between symbolic and numeric
// conics: the worked values.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {
namespace test_sym_ellipse_foci {

using test_doubles::RecordingVariableProvider;

SymScalar Num(double value) { return SymScalar(HBReal(value)); }
SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }
double V(const SymScalar& s) { return s.Value().GetValue(); }
SymVector Vec(double x, double y) { return SymVector(Num(x), Num(y), false); }

::testing::AssertionResult At(const SymVector& p, double x, double y) {
    if (std::abs(V(p.X()) - x) < 1e-12 && std::abs(V(p.Y()) - y) < 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << V(p.X()) << ", " << V(p.Y()) << ")";
}

std::vector<double> CachedCoefficients(const SymEllipse& conic) {
    SymScalar k[6];
    conic.GetCoefficients(&k[0], &k[1], &k[2], &k[3], &k[4], &k[5]);
    return {V(k[0]), V(k[1]), V(k[2]), V(k[3]), V(k[4]), V(k[5])};
}

class ConicFoci : public ::testing::Test {
  protected:
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};

    SymEllipse Conic(double A, double B, double H, double G, double F, double C) {
        return SymEllipse(&solver, Num(A), Num(B), Num(H), Num(G), Num(F), Num(C));
    }
    // The derived points of a copy, as DerivedPoints gives them.
    static void Derived(const SymEllipse& conic, SymVector& first, SymVector& second) {
        SymEllipse copy(conic);
        copy.DerivedPoints(&second, &first);
    }
};

TEST_F(ConicFoci, FociFromCoefficientsFollowTheHints) {
    // x^2/4 + y^2 - 1 = 0: the foci (+-sqrt 3, 0), in the order of the hints.
    SymEllipse e = Conic(0.25, 1, 0, 0, 0, -1);
    SymVector first = Vec(0, 0), second = Vec(0, 0);
    e.ComputeDerivedPoints(&first, &second, s_point(HBReal(1), HBReal(0)),
                           s_point(HBReal(-1), HBReal(0)));
    EXPECT_TRUE(At(first, std::sqrt(3.0), 0));
    EXPECT_TRUE(At(second, -std::sqrt(3.0), 0));
    e.ComputeDerivedPoints(&first, &second, s_point(HBReal(-1), HBReal(0)),
                           s_point(HBReal(1), HBReal(0)));
    EXPECT_TRUE(At(first, -std::sqrt(3.0), 0));
    EXPECT_FALSE(e.Negated());
    // 5x^2 - 6xy + 5y^2 - 8 = 0: the foci +-(sqrt(3/2), sqrt(3/2)).
    SymEllipse tilted = Conic(5.0 / 8, 5.0 / 8, -3.0 / 8, 0, 0, -1);
    const double s = std::sqrt(1.5);
    tilted.ComputeDerivedPoints(&first, &second, s_point(HBReal(-1), HBReal(-1)),
                                s_point(HBReal(1), HBReal(1)));
    EXPECT_TRUE(At(first, -s, -s));
    EXPECT_TRUE(At(second, s, s));
    // The same equation negated (-det < 0) gives the same foci; negated is restored.
    SymEllipse negative = Conic(-5.0 / 8, -5.0 / 8, 3.0 / 8, 0, 0, 1);
    negative.ComputeDerivedPoints(&first, &second, s_point(HBReal(-1), HBReal(-1)),
                                  s_point(HBReal(1), HBReal(1)));
    EXPECT_TRUE(At(first, -s, -s));
    EXPECT_TRUE(At(second, s, s));
    EXPECT_FALSE(negative.Negated());
}

TEST_F(ConicFoci, ParabolaVertexAndFocusFromCoefficients) {
    struct {
        double A, B, G, F, C;
        double vx, vy, fx, fy;
    } cases[] = {
        {0, 1, -0.5, 0, 0, 0, 0, 0.25, 0},  // y^2 - x = 0: the general branch
        {1, 0, 0, -1, 1, 0, 0.5, 0, 1},     // x^2 - 2y + 1 = 0: B and H exactly 0
        {1, 0, -1, -1, 1, 1, 0, 1, 0.5},    // x^2 - 2x - 2y + 1 = 0
    };
    for (const auto& c : cases) {
        const SymEllipse p = Conic(c.A, c.B, 0, c.G, c.F, c.C);
        ASSERT_EQ(p.Kind(), kSymConicParabola);
        SymVector vertex = Vec(9, 9), focus = Vec(9, 9);
        Derived(p, vertex, focus);
        EXPECT_TRUE(At(vertex, c.vx, c.vy));
        EXPECT_TRUE(At(focus, c.fx, c.fy));
    }
}

TEST_F(ConicFoci, FociFromThePointsForm) {
    // A circle: both foci at the centre.
    SymVector first = Vec(9, 9), second = Vec(9, 9);
    Derived(SymEllipse(&solver, Vec(1, 2), Vec(4, 2), Num(9), kSymConicEllipse), first, second);
    EXPECT_TRUE(At(first, 1, 2));
    EXPECT_TRUE(At(second, 1, 2));
    // The axis point on the minor axis: the roles are exchanged.
    Derived(SymEllipse(&solver, Vec(0, 0), Vec(0, 1), Num(4), kSymConicEllipse), first, second);
    EXPECT_TRUE(At(first, std::sqrt(3.0), 0));
    EXPECT_TRUE(At(second, -std::sqrt(3.0), 0));
    // A hyperbola: sqrt(a^2 + b^2), the second focus on the side of the axis point.
    Derived(SymEllipse(&solver, Vec(0, 0), Vec(1, 0), Num(-1), kSymConicHyperbola), first, second);
    EXPECT_TRUE(At(first, -std::sqrt(2.0), 0));
    EXPECT_TRUE(At(second, std::sqrt(2.0), 0));
    // A parabola: vertex and focus as they are.
    Derived(SymEllipse(&solver, Vec(0, 1), Vec(0, 0)), first, second);
    EXPECT_TRUE(At(first, 0, 0));
    EXPECT_TRUE(At(second, 0, 1));
}

TEST_F(ConicFoci, DerivedPointsReplaceThePointsFormOnce) {
    SymEllipse e(&solver, Vec(0, 0), Vec(5, 0), Num(16), kSymConicEllipse);
    SymVector axis = Vec(9, 9), base = Vec(9, 9);
    e.DerivedPoints(&axis, &base);
    EXPECT_TRUE(e.DerivedPointsValid());
    EXPECT_TRUE(At(base, -3, 0));
    EXPECT_TRUE(At(axis, 3, 0));
    EXPECT_TRUE(At(e.BasePoint(), -3, 0));
    EXPECT_EQ(e.Kind(), kSymConicEllipse);
    EXPECT_TRUE(e.DefinedByPoints());
    // The second call finds the cache valid and gives the points form as it is.
    const size_t names = provider.Names().size();
    e.DerivedPoints(&axis, &base);
    EXPECT_EQ(provider.Names().size(), names);
    EXPECT_TRUE(At(base, -3, 0));
    EXPECT_TRUE(At(axis, 3, 0));
}

// --- Numeric values ---------------------------------------------------------------------

TEST_F(ConicFoci, NumericValuesKeepTheOwnScaleWhenAsked) {
    const s_ellipse unit;
    SymEllipse scaled = SymEllipse(nullptr, Var(L"a", 2), Var(L"b", 2), Var(L"h", 0), Var(L"g", 0),
                                   Var(L"f", 0), Var(L"c", -2));
    scaled.SetNumericValues(unit, true);
    EXPECT_EQ(CachedCoefficients(scaled), (std::vector<double>{2, 2, 0, 0, 0, -2}));
    scaled.SetNumericValues(unit, false);
    EXPECT_EQ(CachedCoefficients(scaled), (std::vector<double>{1, 1, 0, 0, 0, -1}));
    // The variables among the coefficients store the values.
    SymScalar A, B, H, G, F, C;
    scaled.GetCoefficients(&A, &B, &H, &G, &F, &C);
    EXPECT_EQ(A->NumericValue().GetValue(), 1);
    // A coefficient of value 0 gives no factor: B does (3 against 1).
    SymEllipse noA = SymEllipse(nullptr, Var(L"a", 0), Var(L"b", 3), Var(L"h", 0), Var(L"g", 0),
                                Var(L"f", 0), Var(L"c", -3));
    const s_ellipse upright(HBReal(0), HBReal(1), HBReal(0), HBReal(-0.5), HBReal(0), HBReal(0));
    noA.SetNumericValues(upright, true);
    EXPECT_EQ(CachedCoefficients(noA), (std::vector<double>{0, 3, 0, -1.5, 0, 0}));
}

TEST_F(ConicFoci, NumericValuesWriteThePointsAndTheSignedSecondAxis) {
    SymEllipse h(nullptr, SymVector(Var(L"p", 0), Var(L"q", 0), false),
                 SymVector(Var(L"r", 1), Var(L"s", 0), false), Var(L"k", -1), kSymConicHyperbola);
    const s_ellipse numeric(s_point(HBReal(1), HBReal(1)), s_point(HBReal(3), HBReal(1)),
                            s_point(HBReal(1), HBReal(2)), ConicKind::Hyperbola);
    h.SetNumericValues(numeric, false);
    EXPECT_TRUE(At(h.BasePoint(), 1, 1));
    EXPECT_TRUE(At(h.AxisPoint(), 3, 1));
    EXPECT_EQ(V(h.SecondAxisSquare()), -1);
    SymEllipse e(nullptr, SymVector(Var(L"p", 0), Var(L"q", 0), false),
                 SymVector(Var(L"r", 1), Var(L"s", 0), false), Var(L"k", 1), kSymConicEllipse);
    e.SetNumericValues(s_ellipse(s_point(HBReal(1), HBReal(1)), s_point(HBReal(3), HBReal(1)),
                                 s_point(HBReal(1), HBReal(2)), ConicKind::Ellipse),
                       false);
    EXPECT_EQ(V(e.SecondAxisSquare()), 1);
}

TEST_F(ConicFoci, ToNumericFromPointsOrFromCoefficients) {
    const SymEllipse points(&solver, Vec(1, 2), Vec(4, 2), Num(4), kSymConicEllipse);
    const s_ellipse n = points.ToNumeric();
    EXPECT_EQ(n.kind, ConicKind::Ellipse);
    EXPECT_TRUE(n.definedByPoints);
    EXPECT_DOUBLE_EQ(n.point2.x.GetValue(), 4);
    EXPECT_DOUBLE_EQ(n.point3.y.GetValue(), 4);  // the second axis end, left of the axis
    // A general conic is unclassified to the numeric conics, not a line pair.
    SymEllipse general = points;
    general.SetKind(kSymConicGeneral);
    EXPECT_EQ(general.ToNumeric().kind, ConicKind::Unclassified);
    // Coefficient-defined: a flipped conic's first axis points the other way.
    SymEllipse c = Conic(0.25, 1, 0, 0, 0, -1);
    const double unflipped = c.ToNumeric().point2.x.GetValue();
    c.Flip();
    EXPECT_DOUBLE_EQ(c.ToNumeric().point2.x.GetValue(), -unflipped);
    EXPECT_NE(unflipped, 0);
}

}  // namespace test_sym_ellipse_foci
}  // namespace qb
