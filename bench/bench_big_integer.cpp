// Exact integer arithmetic at the sizes the engine meets: coefficients of tens of
// digits, expanded powers and binomials of hundreds to thousands of digits.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "engine/numeric/big_integer.h"

namespace {

using qb::BigInteger;

// A random positive value of exactly `decimal_digits` decimal digits.
BigInteger RandomDecimal(std::size_t decimal_digits, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::wstring text(decimal_digits, L'0');
    for (wchar_t& c : text) c = static_cast<wchar_t>(L'0' + rng() % 10);
    text[0] = static_cast<wchar_t>(L'1' + rng() % 9);
    return BigInteger(std::wstring_view(text));
}

// n-digit times n-digit.
void BM_Multiply(benchmark::State& state) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    const BigInteger a = RandomDecimal(digits, 1);
    const BigInteger b = RandomDecimal(digits, 2);
    for (auto _ : state) {
        BigInteger product = a * b;
        benchmark::DoNotOptimize(product);
    }
}
BENCHMARK(BM_Multiply)->Arg(50)->Arg(500)->Arg(5000);

// 2n-digit dividend by an n-digit divisor (the inverse of the product above).
void BM_Divide(benchmark::State& state) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    const BigInteger a = RandomDecimal(2 * digits, 3);
    const BigInteger b = RandomDecimal(digits, 4);
    BigInteger q;
    BigInteger r;
    for (auto _ : state) {
        BigInteger::DivideWithRemainder(a, b, q, r);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Divide)->Arg(50)->Arg(500)->Arg(5000);

// Small coefficient arithmetic, the common case: values held inline.
void BM_SmallMultiplyAdd(benchmark::State& state) {
    const BigInteger a(std::int32_t{123456});
    const BigInteger b(std::int32_t{-7890});
    BigInteger acc;
    for (auto _ : state) {
        acc = a * b;
        acc += a;
        benchmark::DoNotOptimize(acc);
    }
}
BENCHMARK(BM_SmallMultiplyAdd);

void BM_Gcd(benchmark::State& state) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    const BigInteger c = RandomDecimal(digits / 2, 7);
    const BigInteger a = RandomDecimal(digits / 2, 5) * c;
    const BigInteger b = RandomDecimal(digits / 2, 6) * c;
    for (auto _ : state) benchmark::DoNotOptimize(BigInteger::Gcd(a, b));
}
BENCHMARK(BM_Gcd)->Arg(50)->Arg(500);

void BM_ToString(benchmark::State& state) {
    const BigInteger a = RandomDecimal(static_cast<std::size_t>(state.range(0)), 8);
    for (auto _ : state) benchmark::DoNotOptimize(a.ToString());
}
BENCHMARK(BM_ToString)->Arg(50)->Arg(500)->Arg(5000);

void BM_FromText(benchmark::State& state) {
    const std::wstring text = RandomDecimal(static_cast<std::size_t>(state.range(0)), 9).ToString();
    for (auto _ : state) benchmark::DoNotOptimize(BigInteger(std::wstring_view(text)));
}
BENCHMARK(BM_FromText)->Arg(50)->Arg(500)->Arg(5000);

}  // namespace
