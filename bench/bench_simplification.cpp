// Simplifying typical measurement results of small figures: distances, angles and areas
// written as the expressions the constraint engine derives, through the full strategy,
// the standard sequence and the quick trigonometric routine.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/algebra/morpher.h"
#include "engine/algebra/simplification_strategies.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_scalar.h"

namespace {

using namespace qb;

SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}
SymScalar I(int32_t n) { return SymScalar(n); }
SymScalar Square(const SymScalar& x) { return Pow(x, I(2)); }

// The measurements of a figure with a point (a, 0), a point (0, b), a point on a circle
// of radius r at angle t about (c, d), and a triangle of three free points.
std::vector<SymScalar> Measurements() {
    const SymScalar a = Var(L"a", 3.0), b = Var(L"b", 4.0), r = Var(L"r", 2.0);
    const SymScalar t = Var(L"t", 0.6), c = Var(L"c", 1.0), d = Var(L"d", -1.0);
    const SymScalar x1 = Var(L"x1", 0.0), y1 = Var(L"y1", 0.0), x2 = Var(L"x2", 4.0);
    const SymScalar y2 = Var(L"y2", 1.0), x3 = Var(L"x3", 1.0), y3 = Var(L"y3", 3.0);
    const SymScalar px = c + r * Cos(t, false), py = d + r * Sin(t, false);
    const SymScalar pi(new RVPi);
    const SymScalar distanceAB = Sqrt(Square(I(0) - a) + Square(b - I(0)));
    const SymScalar radius = Sqrt(Square(px - c) + Square(py - d));
    const SymScalar lengthU = Sqrt(Square(a) + Square(I(0)));
    const SymScalar lengthV = Sqrt(Square(px) + Square(py));
    return {
        distanceAB,
        radius,
        Sqrt(Square(px - a) + Square(py - I(0))),
        // Angle at the origin between (a, 0) and the point on the circle.
        ACos((a * px + I(0) * py) / (lengthU * lengthV)),
        // Angle of the chord from the centre: sin and cos of the same angle combined.
        ATan((r * Sin(t, false)) / (r * Cos(t, false))),
        // Areas: the triangle by the shoelace formula, the circle, the right triangle.
        Abs(x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2)) / I(2),
        pi * Square(radius),
        a * b / I(2) + Square(Sin(t, false)) * a * b / I(2) + Square(Cos(t, false)) * a * b / I(2),
        // A perimeter with a common denominator to find.
        distanceAB + a / b + I(1) / b,
    };
}

void RunOver(benchmark::State& state, SymScalar (*simplify)(const SymScalar&)) {
    std::vector<SymScalar> inputs;
    for (const SymScalar& m : Measurements()) inputs.push_back(Simplified(m));
    for (auto _ : state) {
        for (const SymScalar& m : inputs) benchmark::DoNotOptimize(simplify(m));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(inputs.size()));
}

SymScalar Full(const SymScalar& s) { return FullSimplifyMorpher().Morph(s); }
SymScalar Quick(const SymScalar& s) { return QuickSimplifyMorpher().Morph(s); }

void BM_FullSimplify(benchmark::State& state) { RunOver(state, Full); }
void BM_QuickSimplify(benchmark::State& state) { RunOver(state, Quick); }
void BM_StandardSimplify(benchmark::State& state) { RunOver(state, StandardSimplify); }
void BM_QuickTrigSimplify(benchmark::State& state) { RunOver(state, QuickTrigSimplify); }

BENCHMARK(BM_FullSimplify);
BENCHMARK(BM_QuickSimplify);
BENCHMARK(BM_StandardSimplify);
BENCHMARK(BM_QuickTrigSimplify);

}  // namespace
