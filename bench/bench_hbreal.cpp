// HBReal arithmetic against plain double on arrays of finite values: the cost of
// carrying the kind through the hot paths of the numeric geometry.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/numeric/hbreal.h"

namespace {

using qb::HBReal;

constexpr std::size_t kCount = 4096;

template <typename T>
struct Arrays {
    std::vector<T> a, b, c, d, out;

    // Filled once per run from the index alone, so double and HBReal start from the same values.
    Arrays() : a(kCount), b(kCount), c(kCount), d(kCount), out(kCount) {
        for (std::size_t i = 0; i < kCount; ++i) {
            const double t = static_cast<double>(i);
            // Runs from 1.0 up to 5.095 at i = 4095, so the square root never gets a negative
            // argument.
            a[i] = T(1.0 + 0.001 * t);
            b[i] = T(2.5 - 0.0003 * t);
            // Lies between -0.25 and 1.75, the one input that changes sign.
            c[i] = T(0.75 + std::sin(t));
            d[i] = T(3.0 + std::cos(t));  // well away from 0
        }
    }
};

// Both overloads must stand before BM_Sqrt: argument-dependent lookup finds nothing for double and
// would not search this unnamed namespace for HBReal.
double SqrtOf(double x) { return std::sqrt(x); }
HBReal SqrtOf(HBReal x) { return HBReal::Sqrt(x); }

template <typename T, typename Op>
void RunElementwise(benchmark::State& state, Op op) {
    // Built before the timed loop, so the sin and cos calls stay out of the measurement.
    Arrays<T> arrays;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i)
            arrays.out[i] = op(arrays.a[i], arrays.b[i], arrays.c[i], arrays.d[i]);
        // Lets the array's address escape; together with the clobber this keeps the compiler from
        // dropping the stores as unused.
        benchmark::DoNotOptimize(arrays.out.data());
        benchmark::ClobberMemory();
    }
    // One item is one array element, not one operation: BM_Mixed does three operations per item,
    // and 1000 iterations report 4096000 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCount);
}

template <typename T>
void BM_Add(benchmark::State& state) {
    RunElementwise<T>(state, [](T a, T b, T, T) { return a + b; });
}
template <typename T>
void BM_Multiply(benchmark::State& state) {
    RunElementwise<T>(state, [](T a, T b, T, T) { return a * b; });
}
template <typename T>
void BM_Divide(benchmark::State& state) {
    RunElementwise<T>(state, [](T a, T, T, T d) { return a / d; });
}
template <typename T>
void BM_Mixed(benchmark::State& state) {
    RunElementwise<T>(state, [](T a, T b, T c, T d) { return a * b + c / d; });
}
template <typename T>
void BM_Sqrt(benchmark::State& state) {
    RunElementwise<T>(state, [](T a, T, T, T) { return SqrtOf(a); });
}

BENCHMARK_TEMPLATE(BM_Add, double);
BENCHMARK_TEMPLATE(BM_Add, HBReal);
BENCHMARK_TEMPLATE(BM_Multiply, double);
BENCHMARK_TEMPLATE(BM_Multiply, HBReal);
BENCHMARK_TEMPLATE(BM_Divide, double);
BENCHMARK_TEMPLATE(BM_Divide, HBReal);
BENCHMARK_TEMPLATE(BM_Mixed, double);
BENCHMARK_TEMPLATE(BM_Mixed, HBReal);
BENCHMARK_TEMPLATE(BM_Sqrt, double);
BENCHMARK_TEMPLATE(BM_Sqrt, HBReal);

}  // namespace
