// The circle through three conditions, for each mixture of given objects: build the
// symbolic circle over a figure of free variables (one symbolic evaluation of the step)
// and evaluate it at moved values (every later drag); beside it the numeric
// construction of the same circle.

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/circles_from_conditions.h"

namespace {

using namespace qb;

// Times building a circle from symbolic conditions together with evaluating its centre and radius
// at slightly shifted values. Each macro body becomes a function of solver, figure and status; Run
// calls it with a fresh provider and solver per pass and hands the circle to Evaluate, which
// throws unless status is 0. The figure supplies all the symbolic cases, and its two vectors grow
// in step so that each variable has its shifted value at the same index. The closing benchmarks
// run numeric constructions on plain constants, with no expressions to build or evaluate.
struct Figure {
    // Keep both vectors ahead of the members below, whose initialisers append to them.
    std::vector<SymScalar> variables;
    std::vector<HBReal> moved;

    SymScalar Var(const wchar_t* name, double value) {
        variables.emplace_back(name, HBReal(value));
        // The shift is small so that special positions nearly survive it: t1 and t2 go from 2
        // apart to 2.002, while 2r becomes 2.004. The added 0.001 moves the many zero coordinates.
        moved.emplace_back(value * 1.001 + 0.001);
        return variables.back();
    }
    // The order of the two Var calls is unspecified inside parentheses. Each call appends to both
    // vectors, so the pairing holds whichever runs first.
    SymPoint Point(double x, double y) { return SymPoint(Var(L"x", x), Var(L"y", y)); }
    SymLine Line(double a, double b, double c) {
        return SymLine(Var(L"a", a), Var(L"b", b), Var(L"c", c), false);
    }

    // Three unit circles apart, and three touching.
    SymPoint p1 = Point(0, 0), p2 = Point(4, 0), p3 = Point(0.5, 4);
    // One variable serves as the radius of all the circles, so they stay equal when it moves. The
    // centres t1, t2, t3 form an equilateral triangle of side 2 = 2r, which is what makes those
    // circles touch.
    SymScalar r = Var(L"r", 1.0);
    SymPoint t1 = Point(0, 0), t2 = Point(2, 0), t3 = Point(1, std::sqrt(3.0));
    // Points above the x-axis, lines through the origin and x = 4.
    SymPoint q1 = Point(0.2, 2), q2 = Point(-0.3, 6);
    // The coefficients stand for ax + by + c = 0, so (1, 0, -4) is x = 4. All three normals have
    // length 1 at the start values.
    SymLine xAxis = Line(0, 1, 0), yAxis = Line(1, 0, 0), right = Line(1, 0, -4);
    SymScalar d = Var(L"d", 0.5);
};

double Evaluate(const Figure& f, const SymCircle& c, int status) {
    // Checked before anything is evaluated, so a figure without a solution ends in an exception
    // and not in a timing of a meaningless circle.
    if (status != 0) throw std::runtime_error("the benchmark figure has no circle");
    return c.Centre().X().EvaluateAtMany(f.variables, f.moved).GetValue() +
           c.Centre().Y().EvaluateAtMany(f.variables, f.moved).GetValue() +
           c.Radius().EvaluateAtMany(f.variables, f.moved).GetValue();
}

using Routine = std::function<SymCircle(SymGeometricSolver&, const Figure&, int&)>;

void Run(benchmark::State& state, const Routine& routine) {
    const Figure f;
    for (auto _ : state) {
        test_doubles::RecordingVariableProvider provider;
        SymGeometricSolver solver(provider);
        // Reset in each pass. The circle is built in a statement of its own, so the routine has
        // finished writing status before Evaluate receives it.
        int status = 0;
        const SymCircle c = routine(solver, f, status);
        benchmark::DoNotOptimize(Evaluate(f, c, status));
    }
}

// The variadic parameter lets the body contain commas outside parentheses. The body's status is a
// reference to the variable in Run, so what the solver writes there reaches Evaluate.
#define QB_CIRCLE_BENCH(name, ...)                                                              \
    void name(benchmark::State& state) {                                                        \
        Run(state, [                                                                            \
        ](SymGeometricSolver & solver, const Figure& f, int& status) -> SymCircle __VA_ARGS__); \
    }                                                                                           \
    BENCHMARK(name)

// This call has no status argument, so the body sets it. The circle has centre (2, 1.78) and
// radius about 2.68.
QB_CIRCLE_BENCH(BM_CircleThroughThreePoints, {
    status = 0;
    return solver.CircleThroughThreePoints(f.p1, f.p2, f.p3);
});
// Two of the lines, x = 0 and x = 4, are parallel. A circle touching the first and ending 0.5 from
// the second has diameter 3.5 or 4.5.
QB_CIRCLE_BENCH(BM_CircleAtDistancesFromThreeLines, {
    return solver.CircleAtDistancesFromThreeLines(f.yAxis, 0, 1, 1, f.xAxis, 0, 1, 1, f.right, f.d,
                                                  1, -1, status);
});
// t1 is the origin and lies on the x-axis. The circle touching there and passing through (0.2, 2)
// has radius 4.04 / 4 = 1.01.
QB_CIRCLE_BENCH(BM_CircleTangentAtPointThroughPoint,
                { return solver.CircleTangentAtPointThroughPoint(f.t1, f.q1, f.xAxis, status); });
// With equal radii, a circle treating all three alike shares the centre of the circle through p1,
// p2, p3; its radius is that one's minus or plus 1, about 1.68 or 3.68.
QB_CIRCLE_BENCH(BM_CircleAtDistancesFromThreeCircles, {
    return solver.CircleAtDistancesFromThreeCircles(f.p1, f.r, -1, f.p2, f.r, -1, f.p3, f.r, -1, 1,
                                                    0, status, false);
});
// The zero distances put q1 and q2 on the circle itself. Both lie above the axis, which a circle
// touching it needs.
QB_CIRCLE_BENCH(BM_CircleAtDistancesFromTwoPointsAndLine, {
    return solver.CircleAtDistancesFromTwoPointsAndLine(f.q1, 0, 1, f.q2, 0, 1, f.xAxis, 0, 1, 1, 1,
                                                        status, false);
});
// In the corner left of x = 4 and above the x-axis the centre is (4 - R, R). Passing through (0.2,
// 2) gives R * R - 11.6R + 18.44 = 0, so R is about 1.90 or 9.70.
QB_CIRCLE_BENCH(BM_CircleAtDistancesFromPointAndTwoLines, {
    return solver.CircleAtDistancesFromPointAndTwoLines(f.q1, 0, 1, f.xAxis, 0, 1, 1, false,
                                                        f.right, 0, 1, -1, false, 1, status, false);
});
// Around the middle of the three touching circles, the inner tangent circle has radius 2 / sqrt(3)
// - 1, about 0.155, and the enclosing one about 2.155.
QB_CIRCLE_BENCH(BM_CircleTangentToThreeTouchingCircles, {
    return solver.CircleTangentToThreeTouchingCircles(SymCircle(f.t1, f.r), 1, SymCircle(f.t2, f.r),
                                                      1, SymCircle(f.t3, f.r), 1, 1, s_point(),
                                                      status);
});
// Using r as the centres' height makes each circle touch the x-axis at the start values. The small
// circle in the gap between them and the axis has radius 1/4.
QB_CIRCLE_BENCH(BM_CircleTangentToTwoTouchingCirclesAndLine, {
    return solver.CircleTangentToTwoTouchingCirclesAndLine(
        SymCircle(SymPoint(f.t1.X(), f.r), f.r), 1, SymCircle(SymPoint(f.t2.X(), f.r), f.r), 1,
        f.xAxis, status);
});
// The centre (r, r) with radius r keeps the circle in contact with both axes, whatever r is, while
// the axes keep their start coefficients.
QB_CIRCLE_BENCH(BM_CircleTangentToTwoLinesAndCircle, {
    return solver.CircleTangentToTwoLinesAndCircle(SymCircle(SymPoint(f.r, f.r), f.r), f.xAxis, 1,
                                                   f.yAxis, status);
});

// The numeric constructions of the same circles, for the ratio.
void BM_NumericThreeDistanceConditions(benchmark::State& state) {
    // The inputs repeat p1, p2, p3 and the unit radii, with the same signs as the symbolic case,
    // and are built outside the timed loop.
    const s_point a(HBReal(0), HBReal(0)), b(HBReal(4), HBReal(0)), c(HBReal(0.5), HBReal(4));
    for (auto _ : state) {
        int status = 0;
        benchmark::DoNotOptimize(CircleFromThreeDistanceConditions(
            a, HBReal(1), -1, b, HBReal(1), -1, c, HBReal(1), -1, 1, &status));
    }
}
BENCHMARK(BM_NumericThreeDistanceConditions);

void BM_NumericTwoPointsAndLine(benchmark::State& state) {
    // The same points as q1 and q2.
    const s_point a(HBReal(0.2), HBReal(2)), b(HBReal(-0.3), HBReal(6));
    const s_line line{HBReal(0), HBReal(1), HBReal(0)};
    for (auto _ : state) {
        int status = 0;
        benchmark::DoNotOptimize(CircleFromTwoPointsAndLine(a, HBReal(0), 1, b, HBReal(0), 1, line,
                                                            HBReal(0), 1, 1, 1, &status));
    }
}
BENCHMARK(BM_NumericTwoPointsAndLine);

void BM_NumericThreeLines(benchmark::State& state) {
    // Together with the distance 0.5 below, which equals d, this repeats the symbolic three-line
    // case, including its final sign of -1.
    const s_line l1{HBReal(1), HBReal(0), HBReal(0)}, l2{HBReal(0), HBReal(1), HBReal(0)},
        l3{HBReal(1), HBReal(0), HBReal(-4)};
    for (auto _ : state) {
        int status = 0;
        benchmark::DoNotOptimize(CircleFromThreeLines(l1, HBReal(0), 1, 1, l2, HBReal(0), 1, 1, l3,
                                                      HBReal(0.5), 1, -1, &status));
    }
}
BENCHMARK(BM_NumericThreeLines);

}  // namespace
