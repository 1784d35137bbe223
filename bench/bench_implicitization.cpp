// Implicit equations of parametric curves: the whole implicitization of each case and
// the elimination step alone (implicitization_bench_cases.h).

#include "bench/implicitization_bench_cases.h"

namespace {

const bool registered = (qb::implicitization_bench::RegisterEngineBenchmarks(), true);

}  // namespace
