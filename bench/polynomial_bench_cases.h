#pragma once

// The polynomial benchmark cases, shared by the engine's own benchmark program and by
// the comparison with GiNaC: seeded dense integer coefficients, the engine's
// expressions built from them, and the engine's side of each benchmark.
//   gcd of two dense polynomials of degree 40 in x (a common factor of degree 10),
//   gcd of two dense polynomials of total degree 8 in x and y (a common factor of
//   total degree 3), and the Bezout resultant of two dense polynomials of degree 10;
//   and the same shapes at smaller and larger sizes for the growth.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "engine/algebra/bezout_matrix.h"
#include "engine/algebra/polynomial.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_scalar.h"

namespace qb::polynomial_bench {

// Coefficient c[i][j] of x^i y^j.
using Coefficients = std::vector<std::vector<int32_t>>;

// Dense coefficients in [-9, 9] over the exponents i + j <= degree (j = 0 only when
// univariate), the leading ones non-zero.
inline Coefficients RandomDense(std::mt19937& engine, int32_t degree, bool bivariate) {
    std::uniform_int_distribution<int32_t> digit(-9, 9);
    Coefficients c(static_cast<size_t>(degree) + 1);
    for (int32_t i = 0; i <= degree; ++i) {
        const int32_t top = bivariate ? degree - i : 0;
        for (int32_t j = 0; j <= top; ++j) {
            int32_t v = digit(engine);
            while (v == 0 && i + j == degree) v = digit(engine);
            c[static_cast<size_t>(i)].push_back(v);
        }
    }
    return c;
}

// The coefficients of the product of two polynomials.
inline Coefficients Multiply(const Coefficients& a, const Coefficients& b) {
    Coefficients c(a.size() + b.size() - 1);
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t j = 0; j < a[i].size(); ++j) {
            for (size_t k = 0; k < b.size(); ++k) {
                for (size_t l = 0; l < b[k].size(); ++l) {
                    auto& row = c[i + k];
                    if (row.size() <= j + l) row.resize(j + l + 1, 0);
                    row[j + l] += a[i][j] * b[k][l];
                }
            }
        }
    }
    return c;
}

struct Pair {
    Coefficients a;
    Coefficients b;
    // The degree in x of the common factor built in (-1: none).
    int32_t commonDegreeInX = -1;
};

// g f1 and g f2 with g of degree common and f1, f2 of degree total - common.
inline Pair WithCommonFactor(uint32_t seed, int32_t total, int32_t common, bool bivariate) {
    std::mt19937 engine(seed);
    const Coefficients g = RandomDense(engine, common, bivariate);
    const Coefficients f1 = RandomDense(engine, total - common, bivariate);
    const Coefficients f2 = RandomDense(engine, total - common, bivariate);
    return {Multiply(g, f1), Multiply(g, f2), static_cast<int32_t>(g.size()) - 1};
}

inline const Pair& Univariate40() {
    static const Pair pair = WithCommonFactor(40, 40, 10, false);
    return pair;
}
inline const Pair& Bivariate8() {
    static const Pair pair = WithCommonFactor(8, 8, 3, true);
    return pair;
}
inline const Pair& ResultantPair10() {
    static const Pair pair = [] {
        std::mt19937 engine(10);
        Coefficients a = RandomDense(engine, 10, false);
        Coefficients b = RandomDense(engine, 10, false);
        return Pair{a, b};
    }();
    return pair;
}

// The same shapes at other sizes, for the growth: univariate of degree d with a common
// factor of degree d / 4, bivariate of total degree d with one of total degree
// 3d / 8, and resultants of degree d. Made once per size.
inline const Pair& UnivariateOfDegree(int32_t degree) {
    static std::map<int32_t, Pair> pairs;
    auto [at, made] = pairs.try_emplace(degree);
    if (made) {
        at->second = WithCommonFactor(static_cast<uint32_t>(degree), degree, degree / 4, false);
    }
    return at->second;
}
inline const Pair& BivariateOfDegree(int32_t degree) {
    static std::map<int32_t, Pair> pairs;
    auto [at, made] = pairs.try_emplace(degree);
    if (made) {
        at->second = WithCommonFactor(static_cast<uint32_t>(degree), degree, 3 * degree / 8, true);
    }
    return at->second;
}
inline const Pair& ResultantPairOfDegree(int32_t degree) {
    static std::map<int32_t, Pair> pairs;
    auto [at, made] = pairs.try_emplace(degree);
    if (made) {
        std::mt19937 engine(static_cast<uint32_t>(degree));
        Coefficients a = RandomDense(engine, degree, false);
        Coefficients b = RandomDense(engine, degree, false);
        at->second = Pair{a, b};
    }
    return at->second;
}

// --- The engine's side ---------------------------------------------------------------------

inline SymScalar EngineVariable(const wchar_t* name, double value) {
    return SymScalar(HBName(name), HBReal(value));
}

inline SymScalar EngineExpression(const Coefficients& c, const SymScalar& x, const SymScalar& y) {
    SymScalar sum(0);
    for (size_t i = 0; i < c.size(); ++i) {
        for (size_t j = 0; j < c[i].size(); ++j) {
            if (c[i][j] == 0) continue;
            SymScalar term(c[i][j]);
            if (i > 0) term = term * Pow(x, SymScalar(static_cast<int32_t>(i)));
            if (j > 0) term = term * Pow(y, SymScalar(static_cast<int32_t>(j)));
            sum = sum + term;
        }
    }
    return sum.MutableNode().Simplify();
}

inline void EngineGcd(benchmark::State& state, const Pair& pair) {
    const SymScalar x = EngineVariable(L"x", 0.5);
    const SymScalar y = EngineVariable(L"y", 0.25);
    const SymScalar a = EngineExpression(pair.a, x, y);
    const SymScalar b = EngineExpression(pair.b, x, y);
    // The gcd must carry the common factor (random cofactors are coprime).
    Polynomial g(a.PolynomialGcd(b), x);
    g.Clean();
    if (static_cast<int32_t>(g.Degree()) != pair.commonDegreeInX) {
        state.SkipWithError("the gcd has the wrong degree");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(a.PolynomialGcd(b));
}

inline void BM_EngineGcdUnivariate40(benchmark::State& state) { EngineGcd(state, Univariate40()); }
inline void BM_EngineGcdBivariate8(benchmark::State& state) { EngineGcd(state, Bivariate8()); }

inline void EngineResultant(benchmark::State& state, const Pair& pair) {
    const SymScalar x = EngineVariable(L"x", 0.5);
    const SymScalar y = EngineVariable(L"y", 0.25);
    const SymScalar a = EngineExpression(pair.a, x, y);
    const SymScalar b = EngineExpression(pair.b, x, y);
    if (!BezoutResultant(a, b, x)->IsNumber()) {
        state.SkipWithError("the resultant is not a number");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(BezoutResultant(a, b, x));
}

inline void BM_EngineBezoutResultant10(benchmark::State& state) {
    EngineResultant(state, ResultantPair10());
}

inline void BM_EngineGcdUnivariateByDegree(benchmark::State& state) {
    EngineGcd(state, UnivariateOfDegree(static_cast<int32_t>(state.range(0))));
}
inline void BM_EngineGcdBivariateByDegree(benchmark::State& state) {
    EngineGcd(state, BivariateOfDegree(static_cast<int32_t>(state.range(0))));
}
inline void BM_EngineResultantByDegree(benchmark::State& state) {
    EngineResultant(state, ResultantPairOfDegree(static_cast<int32_t>(state.range(0))));
}

BENCHMARK(BM_EngineGcdUnivariate40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineGcdBivariate8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineBezoutResultant10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineGcdUnivariateByDegree)
    ->ArgName("degree")
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineGcdBivariateByDegree)
    ->ArgName("degree")
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineResultantByDegree)
    ->ArgName("degree")
    ->Arg(5)
    ->Arg(10)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace qb::polynomial_bench
