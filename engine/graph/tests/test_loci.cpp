#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/construct/construction.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/loci.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_loci {

using test_doubles::RecordingVariableProvider;

SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}

// A traced object with an exact value: a numeric vertex carrying a symbolic part.
template <class Base>
class Traced : public Base {
  public:
    Traced(SymGeometricSolver* solver, int32_t valueType) : part_(solver, valueType) {}
    SymBasicGeomObj* symbolic_part() override { return &part_; }
    SymBasicGeomObj& part() { return part_; }

  private:
    SymBasicGeomObj part_;
};

// The value of F(X, Y) at the point: X and Y are found among F's variables by name.
double ValueAt(const SymScalar& f, double x, double y) {
    OrderedSymScalarList variables;
    f.VarList(variables);
    std::vector<SymScalar> names;
    std::vector<HBReal> values;
    for (int32_t i = 0; i < variables.Count(); ++i) {
        const std::wstring name = variables.At(i)->ToText();
        if (name == L"X" || name == L"Y") {
            names.push_back(*variables.At(i));
            values.push_back(HBReal(name == L"X" ? x : y));
        }
    }
    return f.EvaluateAtMany(names, values).GetValue();
}

struct Fixture {
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
    SymScalar t = Var(L"t", 0.3);
};

// The locus of (t, t^2) is the parabola: its implicit equation vanishes on the traced
// points and not off them.
TEST(Loci, LocusOfAPointImplicitEquationVanishesOnItsPoints) {
    Fixture f;
    HBGObject point(new Traced<gpoint>(&f.solver, 6));
    auto& traced = static_cast<Traced<gpoint>&>(*point);
    traced.part().set_point(SymPoint(f.t, f.t * f.t));
    HBGObject curve(new SymGLocus(&f.solver, point.get(), f.t, HBReal(-2.0), HBReal(2.0)));
    auto& locus = static_cast<SymGLocus&>(*curve);
    EXPECT_EQ(locus.type_code(), 22);
    EXPECT_FALSE(locus.is_independent_of(*point));
    locus.compute_equations();
    SymScalar implicit;
    ASSERT_TRUE(locus.equations().Implicitize(implicit));
    for (const double s : {-1.5, -0.2, 0.7, 1.9}) {
        EXPECT_NEAR(ValueAt(implicit, s, s * s), 0, 1e-9) << s;
        const s_point p = locus.evaluate_at(HBReal(s));
        EXPECT_NEAR(p.y.GetValue(), s * s, 1e-12);
    }
    EXPECT_GT(std::abs(ValueAt(implicit, 1, 3)), 1e-3);

    // A point that does not move gives a constant curve.
    HBGObject fixed(new Traced<gpoint>(&f.solver, 6));
    static_cast<Traced<gpoint>&>(*fixed).part().set_point(SymPoint(SymScalar(2), SymScalar(5)));
    SymGLocus still(&f.solver, fixed.get(), f.t, HBReal(0.0), HBReal(1.0));
    still.compute_equations();
    EXPECT_FALSE(still.equations().X().Contains(f.t));
    EXPECT_FALSE(still.equations().Y().Contains(f.t));

    // Deletion of the traced point reaches the locus.
    point->set_flag(gflag::kMarkedForDeletion, true);
    EXPECT_TRUE(locus.spread_deletion_mark());
    EXPECT_FALSE(locus.spread_deletion_mark());
}

// The tangents of the circle of radius 2 envelope that circle.
TEST(Loci, EnvelopeOfTangentsIsTheCircle) {
    Fixture f;
    HBGObject line(new Traced<gline>(&f.solver, 7));
    static_cast<Traced<gline>&>(*line).part().set_line(
        SymLine(Cos(f.t, false), Sin(f.t, false), SymScalar(-2), true));
    SymGEnvelope envelope(&f.solver, line.get(), f.t, HBReal(0.0), HBReal(2 * std::numbers::pi));
    envelope.compute_equations();
    for (const double s : {0.1, 1.2, 2.5, 4.0, 5.9}) {
        const s_point p = envelope.evaluate_at(HBReal(s));
        EXPECT_NEAR(p.x.GetValue(), 2 * std::cos(s), 1e-9) << s;
        EXPECT_NEAR(p.y.GetValue(), 2 * std::sin(s), 1e-9) << s;
    }
    SymScalar implicit;
    ASSERT_TRUE(envelope.equations().Implicitize(implicit));
    for (const double s : {0.1, 1.2, 2.5, 4.0}) {
        EXPECT_NEAR(ValueAt(implicit, 2 * std::cos(s), 2 * std::sin(s)), 0, 1e-8) << s;
    }
}

// Unit circles whose centre runs along the x axis: the two sides give y = 1 and y = -1.
TEST(Loci, CircleEnvelopeOfConstantRadiusGivesTheTwoParallels) {
    double sideY[2] = {0, 0};
    for (const int32_t branch : {0, 1}) {
        Fixture f;
        HBGObject circle(new Traced<gbasic_circle>(&f.solver, 5));
        static_cast<Traced<gbasic_circle>&>(*circle).part().set_circle(
            SymCircle(f.t, SymScalar(0), SymScalar(1)));
        const int32_t side = CircleEnvelopeSide(branch);
        SymGCircleEnvelope envelope(&f.solver, circle.get(), side, f.t, HBReal(-3.0), HBReal(3.0));
        envelope.compute_equations();
        double y = 0;
        for (const double s : {-2.0, 0.5, 2.5}) {
            const s_point p = envelope.evaluate_at(HBReal(s));
            EXPECT_NEAR(p.x.GetValue(), s, 1e-9);
            EXPECT_NEAR(std::abs(p.y.GetValue()), 1, 1e-9);
            if (y != 0) {
                EXPECT_EQ(p.y.GetValue(), y);
            }
            y = p.y.GetValue();
        }
        sideY[branch] = y;
    }
    EXPECT_EQ(sideY[0], -sideY[1]);
}

// A locus is planned only from its traced object.
TEST(Loci, ChoiceNeedsTheDependencyEdge) {
    Fixture f;
    HBGObject point(new Traced<gpoint>(&f.solver, 6));
    SymGLocus locus(&f.solver, point.get(), f.t, HBReal(0.0), HBReal(1.0));
    std::unique_ptr<construction> step;
    for (int32_t n = 0; n <= 4; ++n) {
        locus.set_constraint_count(n);
        EXPECT_FALSE(locus.choose_construction(step, false)) << n;
    }
}

// A locus and an envelope meet their own visitor operations; a circle envelope meets none.
TEST(Loci, VisitorsMeetLociAndEnvelopes) {
    Fixture f;
    struct Seen : SymCurveVisitor {
        std::string log;
        void visit(gobject&) override { log += "plain "; }
        void visit_locus(gobject&) override { log += "locus "; }
        void visit_envelope(gobject&) override { log += "envelope "; }
    } seen;
    HBGObject point(new Traced<gpoint>(&f.solver, 6));
    HBGObject line(new Traced<gline>(&f.solver, 7));
    HBGObject circle(new Traced<gbasic_circle>(&f.solver, 5));
    SymGLocus locus(&f.solver, point.get(), f.t, HBReal(0.0), HBReal(1.0));
    SymGEnvelope envelope(&f.solver, line.get(), f.t, HBReal(0.0), HBReal(1.0));
    SymGCircleEnvelope circles(&f.solver, circle.get(), 1, f.t, HBReal(0.0), HBReal(1.0));
    locus.accept(seen);
    envelope.accept(seen);
    circles.accept(seen);
    EXPECT_EQ(seen.log, "locus envelope ");
}

}  // namespace test_loci
}  // namespace qb
