// The engine's implicitization against GiNaC's resultant on the same curves, in one
// program (built only when GiNaC is found). GiNaC has no implicitization of its own: it
// gets the polynomial equations the engine reaches after rationalising, and its
// resultant is expanded, which is the counterpart of the engine's elimination step
// (BM_EngineEliminate); BM_EngineImplicitize is the engine's whole operation from the
// curve.

// The engine's headers come first: CLN, under GiNaC, defines a macro named As, which
// is also the name of the engine's checked downcast.
#include "bench/implicitization_bench_cases.h"
// clang-format off
#include <ginac/ginac.h>
// clang-format on

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace qb::implicitization_bench {
namespace {

using GiNaC::ex;
using GiNaC::pow;
using GiNaC::symbol;

struct GinacCase {
    const char* name;
    std::function<ex(const symbol&, const symbol&, const symbol&)> p, q;
};

// The same polynomial equations as Cases(), in the same order.
const std::vector<GinacCase>& GinacCases() {
    static const std::vector<GinacCase> cases{
        {"line", [](const symbol& t, const symbol& x, const symbol&) { return t - x; },
         [](const symbol& t, const symbol&, const symbol& y) { return 2 * t + 1 - y; }},
        {"circle",
         [](const symbol& t, const symbol& x, const symbol&) {
             return (1 - pow(t, 2) - (1 + pow(t, 2)) * x).expand();
         },
         [](const symbol& t, const symbol&, const symbol& y) {
             return (2 * t - (1 + pow(t, 2)) * y).expand();
         }},
        {"square_root",
         [](const symbol& t, const symbol& x, const symbol&) { return t - pow(x, 2); },
         [](const symbol& t, const symbol&, const symbol& y) { return t - y; }},
        {"ellipse",
         [](const symbol& t, const symbol& x, const symbol&) {
             return (3 * (1 - pow(t, 2)) - (1 + pow(t, 2)) * x).expand();
         },
         [](const symbol& t, const symbol&, const symbol& y) {
             return (4 * t - (1 + pow(t, 2)) * y).expand();
         }},
        {"nodal_cubic",
         [](const symbol& t, const symbol& x, const symbol&) { return pow(t, 2) - 1 - x; },
         [](const symbol& t, const symbol&, const symbol& y) { return pow(t, 3) - t - y; }},
        {"figure_eight",
         [](const symbol& t, const symbol& x, const symbol&) {
             return (1 - pow(t, 2) - (1 + pow(t, 2)) * x).expand();
         },
         [](const symbol& t, const symbol&, const symbol& y) {
             return (4 * t * (1 - pow(t, 2)) - pow(1 + pow(t, 2), 2) * y).expand();
         }},
    };
    return cases;
}

// GiNaC's resultant is a constant multiple of the engine's equation (which has its
// repeated and constant factors removed): the ratio of their values is the same at
// a few points.
bool SameCurve(const ex& resultant, const symbol& x, const symbol& y, const Case& engine) {
    const double points[][2] = {{0.3, 0.7}, {-1.1, 0.4}, {2.2, -0.9}};
    double first = 0;
    for (const auto& point : points) {
        const ex value = resultant.subs(GiNaC::lst{x == point[0], y == point[1]}).evalf();
        const double ratio = GiNaC::ex_to<GiNaC::numeric>(value).to_double() /
                             EngineValueAt(engine, point[0], point[1]);
        if (first == 0) first = ratio;
        if (!(std::abs(ratio / first - 1) < 1e-9)) return false;
    }
    return first != 0;
}

void GinacResultant(benchmark::State& state, const GinacCase& c, const Case& engine) {
    const symbol t("T"), x("X"), y("Y");
    const ex p = c.p(t, x, y);
    const ex q = c.q(t, x, y);
    if (!SameCurve(GiNaC::resultant(p, q, t).expand(), x, y, engine)) {
        state.SkipWithError("GiNaC and the engine disagree");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(GiNaC::resultant(p, q, t).expand());
}

const bool registered = [] {
    RegisterEngineBenchmarks();
    for (size_t i = 0; i < GinacCases().size(); ++i) {
        const GinacCase& c = GinacCases()[i];
        const Case& engine = Cases()[i];
        benchmark::RegisterBenchmark(
            (std::string("BM_GinacResultant/") + c.name).c_str(),
            [&c, &engine](benchmark::State& s) { GinacResultant(s, c, engine); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
}  // namespace qb::implicitization_bench
