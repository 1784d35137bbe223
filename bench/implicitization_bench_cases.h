#pragma once

// The implicitization benchmark cases, shared by the engine's own benchmark program and
// by the comparison with GiNaC. Each case is a parametric curve (x(t), y(t)) and the two
// polynomial equations in the eliminated parameter T that the curve's implicitization
// reaches after rationalising (x - X = 0 and y - Y = 0 over their denominators, in the
// tangent of the half parameter for trigonometric curves):
//   line            (t, 2t + 1)           t - X,                  2t + 1 - Y
//   circle          (cos t, sin t)        1 - T^2 - (1 + T^2) X,  2T - (1 + T^2) Y
//   square root     (sqrt t, t)           t - X^2,                t - Y
//   ellipse         (3 cos t, 2 sin t)    3 (1 - T^2) - (1 + T^2) X, 4T - (1 + T^2) Y
//   nodal cubic     (t^2 - 1, t^3 - t)    t^2 - 1 - X,            t^3 - t - Y
//   figure eight    (cos t, sin 2t)       1 - T^2 - (1 + T^2) X,  4T (1 - T^2) - (1 + T^2)^2 Y
// The engine's side: the whole implicitization of the curve, and the elimination with
// the clean-up alone (resultant, content, square-free part) on the polynomial equations.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_parametric_curve.h"

namespace qb::implicitization_bench {

struct Case {
    const char* name;
    // x(t), y(t) of the curve.
    std::function<SymScalar(const SymScalar&)> x, y;
    // The polynomial equations in T (and X, Y).
    std::function<SymScalar(const SymScalar&, const SymScalar&, const SymScalar&)> p, q;
};

inline SymScalar I(int n) { return SymScalar(n); }

inline const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"line", [](const SymScalar& t) { return t; },
         [](const SymScalar& t) { return I(2) * t + I(1); },
         [](const SymScalar& t, const SymScalar& x, const SymScalar&) { return t - x; },
         [](const SymScalar& t, const SymScalar&, const SymScalar& y) {
             return (I(2) * t + I(1)) - y;
         }},
        {"circle", [](const SymScalar& t) { return Cos(t, false); },
         [](const SymScalar& t) { return Sin(t, false); },
         [](const SymScalar& t, const SymScalar& x, const SymScalar&) {
             return (I(1) - Pow(t, I(2))) - (I(1) + Pow(t, I(2))) * x;
         },
         [](const SymScalar& t, const SymScalar&, const SymScalar& y) {
             return I(2) * t - (I(1) + Pow(t, I(2))) * y;
         }},
        {"square_root", [](const SymScalar& t) { return Sqrt(t); },
         [](const SymScalar& t) { return t; },
         [](const SymScalar& t, const SymScalar& x, const SymScalar&) { return t - Pow(x, I(2)); },
         [](const SymScalar& t, const SymScalar&, const SymScalar& y) { return t - y; }},
        {"ellipse", [](const SymScalar& t) { return I(3) * Cos(t, false); },
         [](const SymScalar& t) { return I(2) * Sin(t, false); },
         [](const SymScalar& t, const SymScalar& x, const SymScalar&) {
             return I(3) * (I(1) - Pow(t, I(2))) - (I(1) + Pow(t, I(2))) * x;
         },
         [](const SymScalar& t, const SymScalar&, const SymScalar& y) {
             return I(4) * t - (I(1) + Pow(t, I(2))) * y;
         }},
        {"nodal_cubic", [](const SymScalar& t) { return Pow(t, I(2)) - I(1); },
         [](const SymScalar& t) { return Pow(t, I(3)) - t; },
         [](const SymScalar& t, const SymScalar& x, const SymScalar&) {
             return (Pow(t, I(2)) - I(1)) - x;
         },
         [](const SymScalar& t, const SymScalar&, const SymScalar& y) {
             return (Pow(t, I(3)) - t) - y;
         }},
        {"figure_eight", [](const SymScalar& t) { return Cos(t, false); },
         [](const SymScalar& t) { return Sin(I(2) * t, false); },
         [](const SymScalar& t, const SymScalar& x, const SymScalar&) {
             return (I(1) - Pow(t, I(2))) - (I(1) + Pow(t, I(2))) * x;
         },
         [](const SymScalar& t, const SymScalar&, const SymScalar& y) {
             return (I(4) * t) * (I(1) - Pow(t, I(2))) - Pow(I(1) + Pow(t, I(2)), I(2)) * y;
         }},
    };
    return cases;
}

// The whole implicitization of the case's curve.
inline void EngineImplicitize(benchmark::State& state, const Case& c) {
    const SymScalar t(std::wstring(L"t"), HBReal(0.3));
    const SymParametricCurve curve(c.x(t), c.y(t), t);
    for (auto _ : state) {
        SymScalar f(nullptr);
        if (!curve.Implicitize(f)) {
            state.SkipWithError("no implicit equation");
            return;
        }
        benchmark::DoNotOptimize(f);
    }
}

// The resultant of the case's polynomial equations and the clean-up of the result.
inline void EngineEliminate(benchmark::State& state, const Case& c) {
    const SymScalar t(std::wstring(L"T"), HBReal(0.3));
    const SymScalar x(std::wstring(L"X"), HBReal(1));
    const SymScalar y(std::wstring(L"Y"), HBReal(1));
    const SymScalar p = c.p(t, x, y);
    const SymScalar q = c.q(t, x, y);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SymParametricCurve::ReduceImplicitEquation(
            SymParametricCurve::EliminateByResultant(p, q, t), x, y));
    }
}

// The engine's eliminated and cleaned equation of the case at (X, Y) = (xv, yv), for the
// comparison programs to check that both sides compute the same curve.
inline double EngineValueAt(const Case& c, double xv, double yv) {
    const SymScalar t(std::wstring(L"T"), HBReal(0.3));
    const SymScalar x(std::wstring(L"X"), HBReal(1));
    const SymScalar y(std::wstring(L"Y"), HBReal(1));
    const SymScalar f = SymParametricCurve::ReduceImplicitEquation(
        SymParametricCurve::EliminateByResultant(c.p(t, x, y), c.q(t, x, y), t), x, y);
    const std::vector<SymScalar> variables{x, y};
    const std::vector<HBReal> values{HBReal(xv), HBReal(yv)};
    return f.EvaluateAtMany(variables, values).GetValue();
}

// Registers the engine's two benchmarks of every case.
inline void RegisterEngineBenchmarks() {
    for (const Case& c : Cases()) {
        benchmark::RegisterBenchmark((std::string("BM_EngineImplicitize/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { EngineImplicitize(s, c); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_EngineEliminate/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { EngineEliminate(s, c); })
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace qb::implicitization_bench
