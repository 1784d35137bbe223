// The drag loop of a constrained figure: one mouse move sets the dragged point where the
// pointer is, re-solves the figure and re-evaluates every object. The figure is made of
// units of six objects: a point A (the first one dragged), a point B at distance 1 from
// A, the segment AB, the circle about A through B, a point C on the circle and a line
// tangent to the circle through C. In the chain-shaped figure every A is tied to the
// previous one by a distance of 3, so the whole figure follows the dragged point; in the
// other the units are independent. The first argument is the figure's size in objects
// (rounded to whole units), the second 1 for the chain-shaped figure.
//
// The long-chain benchmarks drag the end of a chain of points, each at distance 3 from the
// previous one, and measure building that chain.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <utility>

#include "engine/constraint/tests/drag_figures.h"

namespace qb {
namespace {

using drag_figures::DragFigure;
using drag_figures::PointChain;

// Builds each figure once and checks that it solves.
DragFigure& SolvedDragFigure(int objects, bool chained) {
    static std::map<std::pair<int, bool>, std::unique_ptr<DragFigure>> figures;
    std::unique_ptr<DragFigure>& figure = figures[{objects, chained}];
    if (!figure) {
        figure = std::make_unique<DragFigure>(DragFigure::UnitsFor(objects), chained);
        if (figure->engine.ResolveConstraints(false) != kGraphSolved) {
            std::cerr << "the drag figure does not solve\n";
            std::abort();
        }
    }
    return *figure;
}

void DragFigureSizes(benchmark::internal::Benchmark* bench) {
    for (const int chained : {1, 0}) {
        for (const int objects : {50, 100, 200, 400}) bench->Args({objects, chained});
    }
}

// The document's drag: the dragged point is the selection; each move translates it, opens
// the drag trial and resolves.
void BM_DragSelectionMove(benchmark::State& state) {
    DragFigure& figure = SolvedDragFigure(static_cast<int>(state.range(0)), state.range(1) != 0);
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
BENCHMARK(BM_DragSelectionMove)->Apply(DragFigureSizes)->Unit(benchmark::kMillisecond);

// The evaluation share of a move: the dragged point is moved and the figure re-evaluated
// with the plan it has (no trial, no new pins, no planning).
void BM_MoveWithPlanKept(benchmark::State& state) {
    DragFigure& figure = SolvedDragFigure(static_cast<int>(state.range(0)), state.range(1) != 0);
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
BENCHMARK(BM_MoveWithPlanKept)->Apply(DragFigureSizes)->Unit(benchmark::kMillisecond);

// The planning share of a move: the whole figure planned again and evaluated once (a
// drag's resolve plans twice: with the drag's pins, and again after the trial closes).
void BM_PlanAndEvaluate(benchmark::State& state) {
    DragFigure& figure = SolvedDragFigure(static_cast<int>(state.range(0)), state.range(1) != 0);
    constraint_engine& engine = figure.engine;
    for (auto _ : state) {
        engine.SetGraphChanged();
        const graph_result result = engine.Solve();
        benchmark::DoNotOptimize(result);
    }
    state.counters["objects"] = figure.vertices;
}
BENCHMARK(BM_PlanAndEvaluate)->Apply(DragFigureSizes)->Unit(benchmark::kMillisecond);

// --- Long chains -------------------------------------------------------------------------

// Building the chain: every point and distance added, and the chain solved once.
void BM_LongChainBuild(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PointChain chain(length);
        const graph_result result = chain.engine.ResolveConstraints(false);
        if (result != kGraphSolved) state.SkipWithError("the chain does not solve");
        benchmark::DoNotOptimize(result);
    }
    state.counters["points"] = length;
}
BENCHMARK(BM_LongChainBuild)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One drag step of the chain: its first point is the selection.
void BM_LongChainDragStep(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    PointChain chain(length);
    if (chain.engine.ResolveConstraints(false) != kGraphSolved) {
        state.SkipWithError("the chain does not solve");
        return;
    }
    chain.engine.ClearRemovalMarks();
    chain.engine.MarkForRemoval(chain.points.front());
    double phase = 0.0;
    for (auto _ : state) {
        phase += 0.05;
        const s_vector step(HBReal(0.01 * std::cos(phase)), HBReal(0.01 * std::sin(phase)));
        chain.engine.DragSelection(step);
        const graph_result result = chain.engine.ResolveConstraints(true);
        benchmark::DoNotOptimize(result);
    }
    chain.engine.EndTrial();
    state.counters["points"] = length;
    state.counters["residual"] = chain.Residual();
}
BENCHMARK(BM_LongChainDragStep)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
