// The drag loop of a constrained figure: one mouse move sets the dragged point where the
// pointer is, re-solves the figure and re-evaluates every object. The figure has 204
// objects in 34 units: a point A (the first one dragged, the others tied to it by a chain
// of distances), a point B at distance 1 from A, the segment AB, the circle about A
// through B, a point C on the circle and a line tangent to the circle through C.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gline.h"

namespace qb {
namespace {

constexpr int kUnits = 34;

struct Figure {
    constraint_engine engine;
    std::vector<HBGObject> objects;
    std::vector<HBGObject> chain;  // the A points
    HBGObject dragged;
    int32_t vertices = 0;

    // The largest error of the chain's distances (3) after a move.
    double ChainResidual() const {
        double worst = 0.0;
        for (size_t k = 1; k < chain.size(); ++k) {
            const double d = Distance(chain[k - 1]->as_point(), chain[k]->as_point()).GetValue();
            worst = std::max(worst, std::fabs(d - 3.0));
        }
        return worst;
    }

    HBGObject Point(double x, double y) {
        return Keep(engine.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false));
    }
    HBGObject Keep(const HBGObject& object) {
        objects.push_back(object);
        if (object && !object->is_determining()) ++vertices;
        return object;
    }

    Figure() {
        engine.SetupNamespaces();
        bool accepted = false;
        HBGObject previous;
        for (int k = 0; k < kUnits; ++k) {
            const double x = 3.0 * k;
            const HBGObject a = Point(x, 0.1 * k);
            const HBGObject b = Point(x + 0.8, 0.6);
            Keep(engine.AddDistance(a, b, SymScalar(1), accepted));
            Keep(engine.AddSegment(a, b, false));
            const HBGObject circle = Keep(engine.AddCircle(a, b, false));
            const HBGObject c = Point(x - 0.6, 0.8);
            Keep(engine.AddIncidence(c, circle, accepted));
            HBGObject line(new gline(s_line(HBReal(-0.6), HBReal(0.8), HBReal(-1.0))));
            engine.AddObject(line.get());
            Keep(line);
            Keep(engine.AddTangency(line, circle, accepted));
            Keep(engine.AddIncidence(c, line, accepted));
            if (previous) Keep(engine.AddDistance(previous, a, SymScalar(3), accepted));
            if (k == 0) dragged = a;
            chain.push_back(a);
            previous = a;
        }
    }
};

// Builds the figure once and checks that it solves.
Figure& SolvedFigure() {
    static Figure* figure = [] {
        auto* f = new Figure();
        if (f->engine.ResolveConstraints(false) != kGraphSolved) {
            std::cerr << "the drag figure does not solve\n";
            std::abort();
        }
        return f;
    }();
    return *figure;
}

// The document's drag: the dragged point is the selection; each move translates it, opens
// the drag trial and resolves.
void BM_DragSelectionMove(benchmark::State& state) {
    Figure& figure = SolvedFigure();
    constraint_engine& engine = figure.engine;
    engine.ClearRemovalMarks();
    engine.MarkForRemoval(figure.dragged);
    double phase = 0.0;
    for (auto _ : state) {
        phase += 0.05;
        const s_vector step(HBReal(0.01 * std::cos(phase)), HBReal(0.01 * std::sin(phase)));
        engine.DragSelection(step);
        const graph_result result = engine.ResolveConstraints(true);
        benchmark::DoNotOptimize(result);
    }
    engine.EndTrial();
    state.counters["objects"] = figure.vertices;
    state.counters["residual"] = figure.ChainResidual();
}
BENCHMARK(BM_DragSelectionMove)->Unit(benchmark::kMillisecond);

// The evaluation share of a move: the dragged point is moved and the figure re-evaluated
// with the plan it has (no trial, no new pins, no planning).
void BM_MoveWithPlanKept(benchmark::State& state) {
    Figure& figure = SolvedFigure();
    constraint_engine& engine = figure.engine;
    engine.ClearRemovalMarks();
    double phase = 0.0;
    for (auto _ : state) {
        phase += 0.05;
        figure.dragged->move_by(
            s_vector(HBReal(0.01 * std::cos(phase)), HBReal(0.01 * std::sin(phase))));
        const graph_result result = engine.ResolveConstraints(true);
        benchmark::DoNotOptimize(result);
    }
    state.counters["objects"] = figure.vertices;
    state.counters["residual"] = figure.ChainResidual();
}
BENCHMARK(BM_MoveWithPlanKept)->Unit(benchmark::kMillisecond);

// The planning share of a move: the whole figure planned again and evaluated once (a
// drag's resolve plans twice: with the drag's pins, and again after the trial closes).
void BM_PlanAndEvaluate(benchmark::State& state) {
    Figure& figure = SolvedFigure();
    constraint_engine& engine = figure.engine;
    for (auto _ : state) {
        engine.SetGraphChanged();
        const graph_result result = engine.Solve();
        benchmark::DoNotOptimize(result);
    }
    state.counters["objects"] = figure.vertices;
}
BENCHMARK(BM_PlanAndEvaluate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
