// The engine's polynomial gcd and Bezout resultant (bench/polynomial_bench_cases.h).
// bench/ginac/bench_polynomial_vs_ginac.cpp measures GiNaC on the same inputs.

#include "bench/polynomial_bench_cases.h"
