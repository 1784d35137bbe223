// The engine's polynomial gcd and Bezout resultant against GiNaC's gcd and resultant
// on the same inputs, in one program (built only when GiNaC is found).

// The engine's headers come first: CLN, under GiNaC, defines a macro named As, which
// is also the name of the engine's checked downcast.
#include "bench/polynomial_bench_cases.h"
// clang-format off
#include <ginac/ginac.h>
// clang-format on

namespace qb::polynomial_bench {
namespace {

GiNaC::ex GinacExpression(const Coefficients& c, const GiNaC::symbol& x, const GiNaC::symbol& y) {
    GiNaC::ex sum = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        for (size_t j = 0; j < c[i].size(); ++j) {
            sum +=
                c[i][j] * GiNaC::pow(x, static_cast<int>(i)) * GiNaC::pow(y, static_cast<int>(j));
        }
    }
    return sum.expand();
}

void GinacGcd(benchmark::State& state, const Pair& pair) {
    const GiNaC::symbol x("x");
    const GiNaC::symbol y("y");
    const GiNaC::ex a = GinacExpression(pair.a, x, y);
    const GiNaC::ex b = GinacExpression(pair.b, x, y);
    if (GiNaC::gcd(a, b).degree(x) != pair.commonDegreeInX) {
        state.SkipWithError("the gcd has the wrong degree");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(GiNaC::gcd(a, b));
}

void BM_GinacGcdUnivariate40(benchmark::State& state) { GinacGcd(state, Univariate40()); }
void BM_GinacGcdBivariate8(benchmark::State& state) { GinacGcd(state, Bivariate8()); }

void GinacResultant(benchmark::State& state, const Pair& pair) {
    const GiNaC::symbol x("x");
    const GiNaC::symbol y("y");
    const GiNaC::ex a = GinacExpression(pair.a, x, y);
    const GiNaC::ex b = GinacExpression(pair.b, x, y);
    for (auto _ : state) benchmark::DoNotOptimize(GiNaC::resultant(a, b, x));
}

void BM_GinacResultant10(benchmark::State& state) { GinacResultant(state, ResultantPair10()); }

void BM_GinacGcdUnivariateByDegree(benchmark::State& state) {
    GinacGcd(state, UnivariateOfDegree(static_cast<int32_t>(state.range(0))));
}
void BM_GinacGcdBivariateByDegree(benchmark::State& state) {
    GinacGcd(state, BivariateOfDegree(static_cast<int32_t>(state.range(0))));
}
void BM_GinacResultantByDegree(benchmark::State& state) {
    GinacResultant(state, ResultantPairOfDegree(static_cast<int32_t>(state.range(0))));
}

BENCHMARK(BM_GinacGcdUnivariate40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GinacGcdBivariate8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GinacResultant10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GinacGcdUnivariateByDegree)
    ->ArgName("degree")
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GinacGcdBivariateByDegree)
    ->ArgName("degree")
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GinacResultantByDegree)
    ->ArgName("degree")
    ->Arg(5)
    ->Arg(10)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb::polynomial_bench
