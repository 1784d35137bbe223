// The exact parameter of a point on a curve, as the engine's variable provider finds it:
// a stated animation first, then the curve's own exact parametrisation, and a new free
// parameter where the curve has none.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/animation_edge.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_vertices.h"

namespace qb {
namespace test_curve_parameter_of_point {

class CurveParameterFigure : public ::testing::Test {
  protected:
    CurveParameterFigure() {
        engine.SetupNamespaces();
        provider = dynamic_cast<SymbolicVariableProviderImpl*>(engine.VariableProviderOrNull());
    }

    SymGeometricSolver* Solver() { return &engine.SymbolicSolver(); }

    // A point object whose exact position is (x, y) as numbers.
    HBGObject ExactPoint(double x, double y) {
        return HBGObject(
            new SymGPoint(Solver(), SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false)));
    }

    // The circle about (1, 2) through (4, 6): radius 5.
    HBGObject ExactCircle() {
        centre = ExactPoint(1, 2);
        onCircle = ExactPoint(4, 6);
        HBGObject circle(new SymGCircle(Solver(), centre.get(), onCircle.get()));
        SymBasicGeomObjOf(circle.get())
            ->set_circle(SymCircle(SymScalar(1), SymScalar(2), SymScalar(5)));
        return circle;
    }

    // The parabola of focus (0, 1) and vertex (0, 0), its exact value set.
    HBGObject ExactParabola() {
        focus = HBGObject(new gpoint(s_point(0, 1)));
        vertex = HBGObject(new gpoint(s_point(0, 0)));
        auto* conic = new SymGCentralConic(Solver(), focus.get(), vertex.get());
        HBGObject kept(conic);
        conic->set_symbolic_conic(SymEllipse(Solver(), SymVector(SymScalar(0), SymScalar(1), false),
                                             SymVector(SymScalar(0), SymScalar(0), false)));
        return kept;
    }

    constraint_engine engine;
    SymbolicVariableProviderImpl* provider = nullptr;
    HBGObject centre, onCircle, focus, vertex;
};

double Number(const SymScalar& s) { return s.Value().GetValue(); }

TEST_F(CurveParameterFigure, ACirclePointGivesTheAngleAboutTheCentreInAFullTurn) {
    ASSERT_NE(provider, nullptr);
    const HBGObject circle = ExactCircle();
    struct Case {
        double x, y, angle;
    };
    // (4, 6) lies at atan2(4, 3); (1, -3) straight below the centre at 3π/2, not −π/2.
    for (const Case& c :
         {Case{4, 6, std::atan2(4.0, 3.0)}, Case{1, -3, 1.5 * M_PI}, Case{-4, 2, M_PI}}) {
        SCOPED_TRACE(c.angle);
        const HBGObject point = ExactPoint(c.x, c.y);
        const SymScalar t = provider->CurveParameterOfPoint(point.get(), circle.get());
        EXPECT_NEAR(Number(t), c.angle, 1e-12);
        EXPECT_FALSE(t.Contains(SymScalar(L"\u03c6[0]", HBReal(0))));
    }
    EXPECT_FALSE(provider->Created());
}

TEST_F(CurveParameterFigure, AConicPointGivesTheConicsOwnParameterThroughTheCurve) {
    const HBGObject parabola = ExactParabola();
    auto* curve = dynamic_cast<SymGCentralConic*>(parabola.get());
    const SymPoint at = curve->point_at(SymScalar(HBReal(0.75)));
    const HBGObject point(new SymGPoint(Solver(), SymVector(at)));
    // The curve's own lookup goes through the provider and agrees with the conic.
    const SymScalar viaCurve = curve->parameter_of_point(*point);
    // The parabola's h/(2p), its offset and focal distance named as d intermediates.
    EXPECT_EQ(viaCurve.ToText(), L"(d[1]*((2*d[0]))^((-1)))");
    EXPECT_NEAR(Number(viaCurve), 0.75, 1e-12);
    const SymScalar direct = provider->CurveParameterOfPoint(point.get(), parabola.get());
    EXPECT_EQ(direct.ToText(), L"(d[3]*((2*d[2]))^((-1)))");
    EXPECT_NEAR(Number(direct), 0.75, 1e-12);
}

TEST_F(CurveParameterFigure, AnAnimationOfThePointWinsOverTheCurvesParametrisation) {
    const HBGObject parabola = ExactParabola();
    auto* curve = dynamic_cast<SymGCentralConic*>(parabola.get());
    const HBGObject point(
        new SymGPoint(Solver(), SymVector(curve->point_at(SymScalar(HBReal(0.75))))));
    const SymScalar stated(L"s", HBReal(0.75));
    provider->AddAuxiliaryEdge(new SymAnimation(parabola.get(), point.get(), stated));
    // Found in either order.
    ASSERT_NE(provider->FindAnimationEdge(point.get(), parabola.get()), nullptr);
    EXPECT_EQ(provider->CurveParameterOfPoint(point.get(), parabola.get()).ToText(), L"s");
    EXPECT_EQ(curve->parameter_of_point(*point).ToText(), L"s");
    // An animation the provider introduced is no animation of the figure.
    SymScalar out(L"untouched", HBReal(0));
    EXPECT_FALSE(provider->GetAnimationParameter(point.get(), parabola.get(), out));
    EXPECT_EQ(out.ToText(), L"untouched");
}

TEST_F(CurveParameterFigure, ACurveWithoutAnExactValueGivesANewParameterAtItsNumericPlace) {
    // A numeric circle has no exact part: its numeric angle becomes a free φ.
    gpoint* c = new gpoint(s_point(1, 2));
    gpoint* on = new gpoint(s_point(1, 7));
    HBGObject keepCentre(c), keepOn(on);
    HBGObject circle(new gcircle(c, on));
    const HBGObject point(new gpoint(s_point(-4, 2)));
    const SymScalar t = provider->CurveParameterOfPoint(point.get(), circle.get());
    EXPECT_EQ(t.ToText(), L"\u03c6[0]");
    EXPECT_NEAR(Number(t), M_PI, 1e-12);
    EXPECT_TRUE(provider->Created());
    // Each lookup is a new parameter.
    EXPECT_EQ(provider->CurveParameterOfPoint(point.get(), circle.get()).ToText(), L"\u03c6[1]");
}

}  // namespace test_curve_parameter_of_point
}  // namespace qb
