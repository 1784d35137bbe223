/*
 * Checks the symbolic conic A x^2 + 2H xy + B y^2 + 2G x + 2F y + C = 0, kept as a 3x3 matrix of
 * expressions. Small cases pin down the coefficients, the sharing of nodes across the diagonal and
 * the effect of Transform. A seeded comparison then applies random transforms to the symbolic form
 * and to its numeric counterpart and compares all nine entries at two sets of variable values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/geometry/sym_quadratic_form.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/geometry/tests/random_transform.h"
#include "engine/numeric/quadratic_form.h"

namespace qb {
namespace test_sym_quadratic_form {

using test_doubles::Close;
using test_doubles::RandomFigure;

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }
double V(const SymScalar& s) { return s.Value().GetValue(); }
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}

TEST(SymQuadraticForm, UnitCircleAndSharedOffDiagonalNodes) {
    // x^2 + y^2 - 1 = 0 with exact integers, which the tag check in IsInteger insists on.
    const SymQuadraticForm unit(nullptr);
    EXPECT_TRUE(IsInteger(unit.CoefficientA(), 1));
    EXPECT_TRUE(IsInteger(unit.CoefficientB(), 1));
    EXPECT_TRUE(IsInteger(unit.CoefficientH(), 0));
    EXPECT_TRUE(IsInteger(unit.CoefficientG(), 0));
    EXPECT_TRUE(IsInteger(unit.CoefficientF(), 0));
    EXPECT_TRUE(IsInteger(unit.CoefficientC(), -1));

    SymQuadraticForm form(nullptr, Var(L"a", 1), Var(L"b", 2), Var(L"h", 3), Var(L"g", 4),
                          Var(L"f", 5), Var(L"c", 6));
    for (auto [i, j] : {std::pair{0, 1}, {0, 2}, {1, 2}})
        EXPECT_TRUE(form.Entry(i, j).SameNode(form.Entry(j, i)));
    EXPECT_EQ(form.CoefficientH().ToText(), L"h");
    EXPECT_EQ(form.CoefficientG().ToText(), L"g");
    EXPECT_EQ(form.CoefficientF().ToText(), L"f");

    // The identity gives back the very entries (the shortcuts collapse 1*x + 0*y).
    form.Transform(SymTransform());
    EXPECT_EQ(form.CoefficientA().ToText(), L"a");
    EXPECT_EQ(form.CoefficientH().ToText(), L"h");
    EXPECT_EQ(form.CoefficientC().ToText(), L"c");

    // After a real transform the two triangles are distinct nodes of equal value.
    form.Transform(SymTransform::Rotation(Var(L"t", 0.4)));
    for (auto [i, j] : {std::pair{0, 1}, {0, 2}, {1, 2}}) {
        // The two entries come from different products once the matrix has been multiplied, so
        // they agree in value up to rounding but are no longer shared.
        EXPECT_FALSE(form.Entry(i, j).SameNode(form.Entry(j, i)));
        EXPECT_NEAR(V(form.Entry(i, j)), V(form.Entry(j, i)), 1e-12);
    }
}

TEST(SymQuadraticForm, TranslatedUnitCircle) {
    SymQuadraticForm form(nullptr);
    const SymScalar p = Var(L"p", 2), q = Var(L"q", -3);
    // The transform moves the figure, so the centre goes to (2, -3): (x - 2)^2 + (y + 3)^2 - 1 =
    // x^2 + y^2 - 4x + 6y + 12. G and F are half the linear coefficients, -2 and 3.
    form.Transform(SymTransform::Translation(SymVector(p, q, false)));
    EXPECT_DOUBLE_EQ(V(form.CoefficientA()), 1);
    EXPECT_DOUBLE_EQ(V(form.CoefficientB()), 1);
    EXPECT_DOUBLE_EQ(V(form.CoefficientH()), 0);
    EXPECT_DOUBLE_EQ(V(form.CoefficientG()), -2);
    EXPECT_DOUBLE_EQ(V(form.CoefficientF()), 3);
    EXPECT_DOUBLE_EQ(V(form.CoefficientC()), 4 + 9 - 1);
}

TEST(SymQuadraticForm, AgreesWithTheNumericForm) {
    // A fixed seed gives the same figures on each run, so a round named in a failure can be
    // repeated.
    std::mt19937_64 rng(7031);
    for (int round = 0; round < 1000; ++round) {
        RandomFigure f(rng);
        const test_doubles::TransformPair t = test_doubles::RandomTransform(f, rng, 2);
        int index[6];
        const wchar_t* names[6] = {L"A", L"B", L"H", L"G", L"F", L"C"};
        // The order A, B, H, G, F, C must match the argument order of both constructors below.
        for (int k = 0; k < 6; ++k) index[k] = f.NewVariable(names[k], -5, 5);
        SymQuadraticForm form(nullptr, f.Variable(index[0]), f.Variable(index[1]),
                              f.Variable(index[2]), f.Variable(index[3]), f.Variable(index[4]),
                              f.Variable(index[5]));
        form.Transform(t.symbolic);
        // The symbolic form was transformed once, above. Evaluating the same tree at two sets of
        // values shows that it holds the formula and not just the number of one state.
        for (int state = 0; state < 2; ++state) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " state " << state);
            quadratic_form numeric(
                HBReal(f.Value(index[0], state)), HBReal(f.Value(index[1], state)),
                HBReal(f.Value(index[2], state)), HBReal(f.Value(index[3], state)),
                HBReal(f.Value(index[4], state)), HBReal(f.Value(index[5], state)));
            numeric.Transform(t.numeric(state));
            // The tolerance grows with the largest entry but does not fall below 1e-9: an entry of
            // 400 allows 4e-7.
            double scale = 1;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    scale = std::max(scale, std::abs(numeric.Entry(i, j).GetValue()));
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // Both triangles are compared, because after a transform they are separate
                    // expressions.
                    const double got = f.Evaluate(form.Entry(i, j), state);
                    ASSERT_NEAR(got, numeric.Entry(i, j).GetValue(), 1e-9 * scale) << i << j;
                }
        }
    }
}

}  // namespace test_sym_quadratic_form
}  // namespace qb
