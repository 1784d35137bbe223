#pragma once

// The polynomial benchmark cases, shared by the engine's own benchmark program and by
// the comparison with GiNaC: seeded dense integer coefficients, the engine's
// expressions built from them, and the engine's side of each benchmark.
//   gcd of two dense polynomials of degree 40 in x (a common factor of degree 10),
//   gcd of two dense polynomials of total degree 8 in x and y (a common factor of
//   total degree 3), and the Bezout resultant of two dense polynomials of degree 10.

#include <benchmark/benchmark.h>

#include <cstdint>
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

inline void BM_EngineBezoutResultant10(benchmark::State& state) {
    const SymScalar x = EngineVariable(L"x", 0.5);
    const SymScalar y = EngineVariable(L"y", 0.25);
    const SymScalar a = EngineExpression(ResultantPair10().a, x, y);
    const SymScalar b = EngineExpression(ResultantPair10().b, x, y);
    if (!BezoutResultant(a, b, x)->IsNumber()) {
        state.SkipWithError("the resultant is not a number");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(BezoutResultant(a, b, x));
}

BENCHMARK(BM_EngineGcdUnivariate40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineGcdBivariate8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineBezoutResultant10)->Unit(benchmark::kMillisecond);

}  // namespace qb::polynomial_bench
