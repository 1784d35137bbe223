// Each symbolic solver routine once: build its result over a figure of free variables
// (the work of one symbolic evaluation step), then evaluate the result at moved values
// (the work of every later drag that re-evaluates the stored expression).

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"

namespace {

using namespace qb;

// The free variables of one figure: two points, two lines, three distances.
struct Figure {
    // The two vectors are parallel: entry i of moved is the value that variable i takes in the
    // evaluation. They must stay declared ahead of the points, lines and distances, because
    // members initialise in declaration order and those initialisers append here through Var.
    std::vector<SymScalar> variables;
    std::vector<HBReal> moved;

    SymScalar Var(const wchar_t* name, double value) {
        variables.emplace_back(name, HBReal(value));
        // One percent plus 0.01, so a variable at zero would move too: x1 goes from 0.3 to 0.313
        // and y1 from -0.2 to -0.192.
        moved.emplace_back(value * 1.01 + 0.01);
        return variables.back();
    }

    // The braces fix the order of the Var calls, left to right, so variables starts x1, y1, x2,
    // y2.
    SymPoint p1{Var(L"x1", 0.3), Var(L"y1", -0.2)};
    SymPoint p2{Var(L"x2", 4.1), Var(L"y2", 0.7)};
    SymLine l1{Var(L"a1", 0.2), Var(L"b1", 1.1), Var(L"c1", -1.3), false};
    SymLine l2{Var(L"a2", 1.3), Var(L"b2", -0.4), Var(L"c2", 0.8), false};
    // p1 and p2 are about 3.905 apart, between r1 - r2 = 0.5 and r1 + r2 = 5.5, so circles of
    // these radii about them cross at two real points.
    SymScalar r1 = Var(L"r1", 3.0), r2 = Var(L"r2", 2.5), s = Var(L"s", 0.4);
};

// The evaluation at the moved values of every scalar of the result.
double Evaluate(const Figure& f, const std::vector<SymScalar>& result) {
    double sum = 0;
    // The whole variable list is passed each time, including variables the expression does not
    // contain, so the lookup work is set by the figure and not by the routine. An empty result
    // gives 0.
    for (const SymScalar& e : result) sum += e.EvaluateAtMany(f.variables, f.moved).GetValue();
    return sum;
}

using Routine = std::function<std::vector<SymScalar>(SymGeometricSolver&, const Figure&)>;

// The Of overloads flatten a vector or line into the scalar list that Routine returns, so Run and
// Evaluate need no knowledge of the result's kind.
std::vector<SymScalar> Of(const SymVector& v) { return {v.X(), v.Y()}; }
std::vector<SymScalar> Of(const SymLine& l) { return {l.NormalX(), l.NormalY(), l.Constant()}; }
std::vector<SymScalar> Of(const SymVector3D& v) { return {v.X(), v.Y(), v.Z()}; }

// The figure is built once, untimed. Provider and solver are made anew in each pass, so nothing
// recorded in one pass reaches the next, and their construction is part of the time. Build and
// evaluation are timed together as one number.
void Run(benchmark::State& state, const Routine& routine) {
    const Figure f;
    for (auto _ : state) {
        test_doubles::RecordingVariableProvider provider;
        SymGeometricSolver solver(provider);
        const std::vector<SymScalar> result = routine(solver, f);
        benchmark::DoNotOptimize(Evaluate(f, result));
    }
}

// The body (commas allowed) becomes a lambda over the solver and the figure.
#define QB_SOLVER_BENCH(name, ...)                           \
    void name(benchmark::State& state) {                     \
        Run(state,                                           \
            []([[maybe_unused]] SymGeometricSolver & solver, \
               const Figure& f) -> std::vector<SymScalar>    \
                                    __VA_ARGS__);            \
    }                                                        \
    BENCHMARK(name)

// The signed distance is built inside the body and so is timed. At the start values p1 is |0.06 -
// 0.22 - 1.3| / 1.118, about 1.31, from l1, less than r1 = 3, so the intersection is real.
QB_SOLVER_BENCH(BM_IntersectCircleLine, {
    int status = 0;
    return Of(solver.IntersectCircleLine(f.p1, f.r1, f.l1, SignedDistance(f.p1, f.l1), 1, status));
});
QB_SOLVER_BENCH(BM_IntersectCircleParallel, {
    int status = 0;
    return Of(solver.IntersectCircleParallel(f.p1, f.r1, f.l1, f.s, SignedDistance(f.p1, f.l1), 1,
                                             status));
});
QB_SOLVER_BENCH(BM_TouchingPointOfCircles, {
    return Of(solver.TouchingPointOfCircles(SymCircle(f.p1, f.r1), SymCircle(f.p2, f.r2)));
});
// The results come back through w and e; the list holds the three components of w, then e.
QB_SOLVER_BENCH(BM_LineTangencyPlane, {
    SymVector3D w;
    SymScalar e;
    solver.LineTangencyPlane(f.l1, f.s, true, 1, w, e);
    std::vector<SymScalar> result = Of(w);
    result.push_back(e);
    return result;
});
// Only rho1 is evaluated, whereas the enclosed case below evaluates both radii, so the two times
// cover different amounts of evaluation.
QB_SOLVER_BENCH(BM_InnerTangentRadius, {
    SymScalar rho1, rho2;
    solver.InnerTangentRadius(f.r1, f.r2, f.s, rho1, rho2);
    return std::vector<SymScalar>{rho1};
});
// The product makes the first radius 12 against 2.5 without adding a variable to the figure;
// building it is timed too.
QB_SOLVER_BENCH(BM_EnclosedTangentRadii, {
    SymScalar rho1, rho2;
    solver.EnclosedTangentRadii(f.r1 * 4, f.r2, f.s, rho1, rho2);
    return std::vector<SymScalar>{rho1, rho2};
});
QB_SOLVER_BENCH(BM_OuterTangentRadius, {
    SymScalar rho1, rho2;
    solver.OuterTangentRadius(f.r1, f.r2, f.s, rho1, rho2);
    return std::vector<SymScalar>{rho1};
});
QB_SOLVER_BENCH(BM_DirectedLineThroughPoint, {
    return Of(solver.DirectedLineThroughPoint(f.p1, f.p2, 1, f.s, true, f.s, false));
});
QB_SOLVER_BENCH(BM_AngleBisectorLine,
                { return Of(solver.AngleBisectorLine(f.l1, 1, f.l2, -1, f.p1, false)); });
// The third point borrows s and r1 as coordinates, (0.4, 3). Twice the area is then 3.8 * 3.2 -
// 0.1 * 0.9 = 12.07 up to sign, so the triangle is not flat.
QB_SOLVER_BENCH(BM_TwiceTriangleArea, {
    return std::vector<SymScalar>{solver.TwiceTriangleArea(f.p1, f.p2, SymPoint(f.s, f.r1))};
});
// Distance is a free function and leaves the solver untouched, as AngleBetweenLines does below;
// the macro's maybe_unused is there for such bodies.
QB_SOLVER_BENCH(BM_DistanceCircleCircle, {
    return std::vector<SymScalar>{Distance(SymCircle(f.p1, f.r1), SymCircle(f.p2, f.r2))};
});
QB_SOLVER_BENCH(BM_AngleBetweenLines,
                { return std::vector<SymScalar>{AngleBetweenLines(f.l1, f.l2)}; });
// Normals and third components reuse the figure's scalars. With the coefficients as given, the
// rows (0.2, 1.1, 3), (1.3, -0.4, 2.5) and (0.3, 0.7, 0.4) have determinant 2.961, so the system
// has one solution.
QB_SOLVER_BENCH(BM_SolveLinear3, {
    int status = 0;
    const SymVector3D n1(f.l1.NormalX(), f.l1.NormalY(), f.r1);
    const SymVector3D n2(f.l2.NormalX(), f.l2.NormalY(), f.r2);
    const SymVector3D n3(f.p1.X(), f.p2.Y(), f.s);
    return Of(solver.SolveLinear3(n1, f.l1.Constant(), n2, f.l2.Constant(), n3, f.s, status));
});
QB_SOLVER_BENCH(BM_IntersectPlanes, {
    int status = 0;
    const SymVector3D n1(f.l1.NormalX(), f.l1.NormalY(), f.r1);
    const SymVector3D n2(f.l2.NormalX(), f.l2.NormalY(), f.r2);
    SymVector3D p, u;
    solver.IntersectPlanes(n1, f.l1.Constant(), n2, f.l2.Constant(), p, u, status);
    std::vector<SymScalar> result = Of(p);
    for (const SymScalar& e : Of(u)) result.push_back(e);
    return result;
});
QB_SOLVER_BENCH(BM_LineAtAngleAndDistanceFromPoint,
                { return Of(solver.LineAtAngleAndDistanceFromPoint(f.l1, f.s, f.p1, f.r1)); });
QB_SOLVER_BENCH(BM_LineWithDirectionAndDistance,
                { return Of(solver.LineWithDirectionAndDistance(f.p2, f.p1, f.r1)); });
QB_SOLVER_BENCH(BM_LineAtDistanceFromPointFree, {
    return Of(solver.LineAtDistanceFromPointFree(f.p1, f.r1, f.l1.ToNormalizedNumeric()));
});
// The points are 3.905 apart, more than both 3 - 0.4 = 2.6 and 3 + 0.4 = 3.4, so such lines exist
// with the points on the same side or on opposite sides.
QB_SOLVER_BENCH(BM_LineAtDistancesFromTwoPoints, {
    int status = 0;
    return Of(solver.LineAtDistancesFromTwoPoints(f.p1, f.r1, f.p2, f.s, 1, status));
});
QB_SOLVER_BENCH(BM_PointAtDistancesFromTwoPoints, {
    int status = 0;
    return Of(solver.PointAtDistancesFromTwoPoints(f.p1, f.r1, f.p2, f.r2, Distance(f.p1, f.p2), 1,
                                                   status, s_vector()));
});
// The numeric point is a constant outside the figure's variables, so it stays at (1, 2) when the
// others move.
QB_SOLVER_BENCH(BM_PointOnParallelFree, {
    return Of(solver.PointOnParallelFree(f.l1, f.s, s_point(HBReal(1.0), HBReal(2.0))));
});

}  // namespace
