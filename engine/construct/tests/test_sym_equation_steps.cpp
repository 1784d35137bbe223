// The steps that read the exact coordinate and equation edges: the drawn object is the
// edge's numeric value, and the exact value is the edge's exact one (negated or moved as
// the numeric step does).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "engine/construct/sym_circle_constructions.h"
#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/sym_vector_difference_step.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/symbolic/sym_equation_edges.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_sym_equation_steps {

using test_doubles::FreeVariableProvider;
using test_doubles::Keep;

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }
SymScalar Num(double value) { return SymScalar(HBReal(value)); }
// The expression evaluated from its variables' values (not the cached number).
double V(const SymScalar& s) { return s.Node().NumericValue().GetValue(); }

bool RunStep(construction& step) {
    step.prepare();
    if (!step.inputs_known()) return false;
    step.evaluate();
    step.after_evaluate();
    return step.output_object()->has_flag(gflag::kDefined);
}

class SymEquationStepsTest : public ::testing::Test {
  protected:
    template <class T>
    T* Known(T* object) {
        keep(object);
        object->set_flag(gflag::kDefined, true);
        object->set_flag2(gflag2::kExists, true);
        object->set_flag(gflag::kSymbolicValueKnown, true);
        return object;
    }
    template <class E>
    E* Link(E* e) {
        keep(e)->attach();
        e->set_flag(gflag::kDefined, true);
        return e;
    }
    SymGPoint* Point(double x, double y) {
        return Known(new SymGPoint(&solver, provider.NewPointVariables(s_point(x, y))));
    }
    SymGLine* OutputLine(const s_line& at) {
        auto* l = keep(new SymGLine(&solver, SymLine(Num(at.n.x.GetValue()), Num(at.n.y.GetValue()),
                                                     Num(at.c.GetValue()), false)));
        l->set_flag(gflag::kSymbolicValueKnown, false);
        return l;
    }
    SymGCircle* OutputCircle(double x, double y, double r) {
        auto* c = keep(new SymGCircle(&solver, Point(x, y), Point(x + r, y)));
        c->set_flag(gflag::kSymbolicValueKnown, false);
        return c;
    }

    Keep keep;
    FreeVariableProvider provider;
    SymGeometricSolver solver{provider};
};

// Seeded lines a x + b y + c = 0 with variable coefficients: the drawn line is the
// equation's, and the exact line keeps the drawn normal's direction. A line drawn with
// the opposite normal takes the equation negated, in the reversed form (-a, -b, -c).
TEST_F(SymEquationStepsTest, LineOfAnEquationKeepsTheDrawnNormal) {
    std::mt19937 random(31);
    std::uniform_real_distribution<double> coefficient(-5, 5);
    int reversed = 0;
    for (int i = 0; i < 500; ++i) {
        const double a = coefficient(random), b = coefficient(random), c = coefficient(random);
        if (std::hypot(a, b) < 0.1) continue;
        const SymLine exact(Var(L"a", a), Var(L"b", b), Var(L"c", c), false);
        const bool against = i % 2 == 1;
        const s_line present = against ? s_line(-a, -b, 0) : s_line(a, b, 1);
        SymGLine* out = OutputLine(present);
        auto* e = Link(new SymLineEquation(out, exact, Num(0), false));
        SymConstructLEquation step(&solver, out, e);
        ASSERT_TRUE(RunStep(step)) << i;
        ASSERT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
        const SymLine stored = out->symbolic_part()->to_line();
        const s_line drawn = out->as_line();
        const double dl = drawn.n.Length().GetValue();
        const double el = std::hypot(V(stored.NormalX()), V(stored.NormalY()));
        EXPECT_NEAR(V(stored.NormalX()) / el, drawn.n.x.GetValue() / dl, 1e-9) << i;
        EXPECT_NEAR(V(stored.NormalY()) / el, drawn.n.y.GetValue() / dl, 1e-9) << i;
        EXPECT_NEAR(V(stored.Constant()) / el, drawn.c.GetValue() / dl, 1e-9) << i;
        if (against) {
            ++reversed;
            EXPECT_EQ(stored.Constant().ToText(), (-Var(L"c", c)).ToText());
        } else {
            EXPECT_EQ(stored.Constant().ToText(), L"c");
        }
    }
    EXPECT_GT(reversed, 200);
}

// The centre goes to the coordinates (u, 2), the radius stays.
TEST_F(SymEquationStepsTest, CircleCentreAtExactCoordinates) {
    SymGCircle* out = OutputCircle(0, 0, 3);
    auto* e = Link(new SymCoordinates(out, SymVector(Var(L"u", 5), Num(2), false)));
    SymConstructCCoordinates step(&solver, out, e);
    ASSERT_TRUE(RunStep(step));
    EXPECT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
    const SymPoint centre = out->symbolic_part()->to_point();
    EXPECT_EQ(centre.X().ToText(), L"u");
    EXPECT_DOUBLE_EQ(out->as_point().x.GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(out->as_point().y.GetValue(), 2.0);
    EXPECT_NEAR(out->numeric_value().GetValue(), 3.0, 1e-12);
}

// x^2 + y^2 + D x + E y + F = 0 with variable coefficients: the whole exact circle; with
// coefficients of no real circle the circle is undefined and has no exact value.
TEST_F(SymEquationStepsTest, CircleOfAnEquation) {
    const SymScalar d = Var(L"D", -2), e = Var(L"E", -4), f = Var(L"F", -4);
    SymCircle exact(Num(0), Num(0), Num(1));
    exact.SetCoefficients(d, e, f);
    SymGCircle* out = OutputCircle(7, 7, 1);
    auto* edge = Link(new SymCircleEquation(out, exact, Num(0)));
    SymConstructCEquation step(&solver, out, edge);
    ASSERT_TRUE(RunStep(step));
    EXPECT_TRUE(out->has_flag(gflag::kSymbolicValueKnown));
    EXPECT_NEAR(out->as_point().x.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(out->as_point().y.GetValue(), 2.0, 1e-12);
    EXPECT_NEAR(out->numeric_value().GetValue(), 3.0, 1e-12);
    const SymCircle stored = out->symbolic_part()->to_circle();
    EXPECT_NEAR(V(stored.radius), 3.0, 1e-12);
    // The exact centre is written in the coefficients.
    EXPECT_NE(stored.centre.X().ToText().find(L"D"), std::wstring::npos);
    EXPECT_NE(stored.centre.Y().ToText().find(L"E"), std::wstring::npos);

    SymCircle imaginary(Num(0), Num(0), Num(1));
    imaginary.SetCoefficients(Num(0), Num(0), Var(L"G", 2));
    SymGCircle* none = OutputCircle(7, 7, 1);
    auto* noneEdge = Link(new SymCircleEquation(none, imaginary, Num(0)));
    EXPECT_FALSE(noneEdge->is_real());
    SymConstructCEquation noneStep(&solver, none, noneEdge);
    EXPECT_FALSE(RunStep(noneStep));
    EXPECT_FALSE(none->has_flag(gflag::kSymbolicValueKnown));
}

// Q = P + v for the second end, P = Q - v for the first.
TEST_F(SymEquationStepsTest, PointAtAnExactDifferenceFromAnother) {
    SymGPoint* p = Point(1, 1);
    auto* q = keep(new SymGPoint(&solver, SymPoint(Num(0), Num(0))));
    q->set_flag(gflag::kSymbolicValueKnown, false);
    const SymVector v(Var(L"s", 3), Num(4), false);
    auto* e = Link(new SymVectorDifference(p, q, v));
    SymConstructPVectorDifference second(&solver, q, e);
    ASSERT_TRUE(RunStep(second));
    EXPECT_TRUE(q->has_flag(gflag::kSymbolicValueKnown));
    const SymPoint atQ = q->symbolic_part()->to_point();
    EXPECT_NEAR(V(atQ.X()), 4.0, 1e-12);
    EXPECT_NEAR(V(atQ.Y()), 5.0, 1e-12);
    EXPECT_NEAR(q->as_point().x.GetValue(), 4.0, 1e-12);

    auto* r = keep(new SymGPoint(&solver, SymPoint(Num(0), Num(0))));
    auto* e2 = Link(new SymVectorDifference(r, p, v));
    SymConstructPVectorDifference first(&solver, r, e2);
    ASSERT_TRUE(RunStep(first));
    const SymPoint atR = r->symbolic_part()->to_point();
    EXPECT_NEAR(V(atR.X()), -2.0, 1e-12);
    EXPECT_NEAR(V(atR.Y()), -3.0, 1e-12);
    EXPECT_NEAR(r->as_point().y.GetValue(), -3.0, 1e-12);
}

}  // namespace test_sym_equation_steps
}  // namespace qb
