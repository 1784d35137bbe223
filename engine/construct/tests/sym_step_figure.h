#pragma once

// Seeded figures for the symbolic step tests: points and lines whose exact values are free
// variables at their drawn values, and the checks that an exact output is the drawn one.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/construct/tests/step_figure.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb::test_figures {

using test_doubles::RecordingVariableProvider;

inline constexpr double kExactTol = 1e-9;

// A numeric vertex with an exact part, as the symbolic vertices have.
template <class Base>
class Exact : public Base {
  public:
    template <class... Args>
    Exact(SymGeometricSolver* solver, int32_t valueType, Args&&... args)
        : Base(std::forward<Args>(args)...), part_(solver, valueType) {}
    SymBasicGeomObj* symbolic_part() override { return &part_; }

  private:
    SymBasicGeomObj part_;
};

struct ExactFigure {
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
    std::mt19937 random{2024};
    std::vector<HBGObject> held;
    int names = 0;

    double uniform() { return std::uniform_real_distribution<double>(-5, 5)(random); }
    SymScalar variable(double value) {
        return SymScalar(L"v" + std::to_wstring(names++), HBReal(value));
    }
    // A point whose exact position is two free variables at its drawn position.
    gpoint* point() {
        const double x = uniform();
        const double y = uniform();
        auto* p = new Exact<gpoint>(&solver, 6, P(x, y));
        held.emplace_back(p);
        p->symbolic_part()->set_point(SymPoint(variable(x), variable(y)));
        return p;
    }
    // A line through two random points; its exact value through the same points.
    gline* line() {
        const s_point a = P(uniform(), uniform());
        const s_point b = P(uniform(), uniform());
        auto* l = new Exact<gline>(&solver, 7, LineThrough(a, b));
        held.emplace_back(l);
        const SymPoint ea(variable(a.x.GetValue()), variable(a.y.GetValue()));
        const SymPoint eb(variable(b.x.GetValue()), variable(b.y.GetValue()));
        l->symbolic_part()->set_line(solver.LineThroughPoints(ea, eb));
        return l;
    }
    gpoint* empty_point() {
        auto* p = new Exact<gpoint>(&solver, 6, P(0, 0));
        held.emplace_back(p);
        return p;
    }
    gline* empty_line(const s_line& start) {
        auto* l = new Exact<gline>(&solver, 7, start);
        held.emplace_back(l);
        return l;
    }
};

inline void ExpectExactPointIsDrawn(gobject& object) {
    const s_point exact = object.symbolic_part()->to_point().ToNumericPoint();
    const s_point drawn = object.as_point();
    EXPECT_NEAR(exact.x.GetValue(), drawn.x.GetValue(), kExactTol);
    EXPECT_NEAR(exact.y.GetValue(), drawn.y.GetValue(), kExactTol);
}

// The exact line is the drawn line, its normal pointing the same way.
inline void ExpectExactLineIsDrawn(gobject& object) {
    const SymLine exact = object.symbolic_part()->to_line();
    const double a = exact.NormalX().Value().GetValue();
    const double b = exact.NormalY().Value().GetValue();
    const double c = exact.Constant().Value().GetValue();
    const double length = std::hypot(a, b);
    const s_line drawn = object.as_line();
    EXPECT_NEAR(a / length, drawn.n.x.GetValue(), kExactTol);
    EXPECT_NEAR(b / length, drawn.n.y.GetValue(), kExactTol);
    EXPECT_NEAR(c / length, drawn.c.GetValue(), kExactTol);
}

}  // namespace qb::test_figures
