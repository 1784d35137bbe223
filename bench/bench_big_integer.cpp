// Exact integer arithmetic at the sizes the engine meets: coefficients of tens of
// digits, expanded powers and binomials of hundreds to thousands of digits. Each
// BM_X has a BM_GmpX beside it on the same values (GMP's mpz integers), for the
// ratio.

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdint>
#include <cstring>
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
BENCHMARK(BM_Gcd)->Arg(50)->Arg(500)->Arg(5000);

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

// --- GMP on the same values ---------------------------------------------------------------

// An mpz integer with the value of a BigInteger (through its decimal text).
class Mpz {
  public:
    explicit Mpz(const BigInteger& b) {
        const std::wstring w = b.ToString();
        mpz_init_set_str(v_, std::string(w.begin(), w.end()).c_str(), 10);
    }
    Mpz() { mpz_init(v_); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;
    ~Mpz() { mpz_clear(v_); }
    mpz_ptr get() { return v_; }

  private:
    mpz_t v_;
};

void BM_GmpMultiply(benchmark::State& state) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    Mpz a(RandomDecimal(digits, 1));
    Mpz b(RandomDecimal(digits, 2));
    for (auto _ : state) {
        // A fresh result each time, as the BigInteger product is.
        Mpz product;
        mpz_mul(product.get(), a.get(), b.get());
        benchmark::DoNotOptimize(product.get());
    }
}
BENCHMARK(BM_GmpMultiply)->Arg(50)->Arg(500)->Arg(5000);

void BM_GmpDivide(benchmark::State& state) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    Mpz a(RandomDecimal(2 * digits, 3));
    Mpz b(RandomDecimal(digits, 4));
    Mpz q;
    Mpz r;
    for (auto _ : state) {
        mpz_tdiv_qr(q.get(), r.get(), a.get(), b.get());
        benchmark::DoNotOptimize(q.get());
        benchmark::DoNotOptimize(r.get());
    }
}
BENCHMARK(BM_GmpDivide)->Arg(50)->Arg(500)->Arg(5000);

void BM_GmpGcd(benchmark::State& state) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    const BigInteger c = RandomDecimal(digits / 2, 7);
    Mpz a(RandomDecimal(digits / 2, 5) * c);
    Mpz b(RandomDecimal(digits / 2, 6) * c);
    for (auto _ : state) {
        Mpz g;
        mpz_gcd(g.get(), a.get(), b.get());
        benchmark::DoNotOptimize(g.get());
    }
}
BENCHMARK(BM_GmpGcd)->Arg(50)->Arg(500)->Arg(5000);

void BM_GmpToString(benchmark::State& state) {
    Mpz a(RandomDecimal(static_cast<std::size_t>(state.range(0)), 8));
    for (auto _ : state) {
        char* text = mpz_get_str(nullptr, 10, a.get());
        benchmark::DoNotOptimize(text);
        void (*release)(void*, std::size_t);
        mp_get_memory_functions(nullptr, nullptr, &release);
        release(text, std::strlen(text) + 1);
    }
}
BENCHMARK(BM_GmpToString)->Arg(50)->Arg(500)->Arg(5000);

void BM_GmpFromText(benchmark::State& state) {
    const std::wstring wide = RandomDecimal(static_cast<std::size_t>(state.range(0)), 9).ToString();
    const std::string text(wide.begin(), wide.end());
    for (auto _ : state) {
        Mpz v;
        mpz_set_str(v.get(), text.c_str(), 10);
        benchmark::DoNotOptimize(v.get());
    }
}
BENCHMARK(BM_GmpFromText)->Arg(50)->Arg(500)->Arg(5000);

// An exact power of the size a rational power such as (32767/32765)^65535 needs
// (61,439 digits).
void BM_Power(benchmark::State& state) {
    const BigInteger base(std::int16_t{32767});
    for (auto _ : state) benchmark::DoNotOptimize(base.Power(65535));
}
BENCHMARK(BM_Power)->Unit(benchmark::kMillisecond);

void BM_GmpPower(benchmark::State& state) {
    for (auto _ : state) {
        Mpz p;
        mpz_ui_pow_ui(p.get(), 32767, 65535);
        benchmark::DoNotOptimize(p.get());
    }
}
BENCHMARK(BM_GmpPower)->Unit(benchmark::kMillisecond);

}  // namespace
