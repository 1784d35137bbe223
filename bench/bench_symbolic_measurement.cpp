// End to end: three free points added to a fresh engine, planned and solved symbolically,
// the triangle's area measured and simplified.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/symbolic/sym_vertices.h"

namespace qb {
namespace {

HBGObject AddPoint(constraint_engine& engine, double x, double y) {
    SymVector at(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
    HBGObject point(new SymGPoint(&engine.SymbolicSolver(), at));
    engine.AddObject(point.get());
    return point;
}

void BM_TriangleAreaFromFreePoints(benchmark::State& state) {
    for (auto _ : state) {
        constraint_engine engine;
        engine.SetupNamespaces();
        std::vector<HBGObject> corners{AddPoint(engine, 0.5, 0.25), AddPoint(engine, 4.0, 1.0),
                                       AddPoint(engine, 1.5, 3.5)};
        engine.Solve();
        SymScalar area = engine.MeasurePolygonArea(corners).NormalizeAndSimplify();
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_TriangleAreaFromFreePoints)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qb
