// Typeset layout of a result of about 500 expression nodes: building the layout tree
// from the expression, measuring and placing it through a display with fixed metrics,
// and the whole path a redraw of a changed result takes.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/nodes/trig_rvalue.h"
#include "engine/notation/layout/fixed_metrics_display.h"
#include "engine/notation/layout/mui_object.h"

namespace {

using namespace qb;

// A sum of terms c_i * x_i^(i+1) / (y + i) * sin(x_i)^(1/2), with i = 1 .. terms:
// fractions, powers, roots, function brackets and long rows.
SymScalar Result(int32_t terms) {
    NaryRValue::OperandList sum;
    const SymScalar y(std::wstring(L"y"), HBReal(1.0));
    for (int32_t i = 1; i <= terms; ++i) {
        const SymScalar x(L"x[" + std::to_wstring(i) + L"]", HBReal(0.5));
        const SymScalar power(new PowerRValue(x, SymScalar(i + 1)));
        const SymScalar shifted(new SumRValue(NaryRValue::OperandList{y, SymScalar(i)}));
        const SymScalar reciprocal(new PowerRValue(shifted, SymScalar(-1)));
        const SymScalar root(new PowerRValue(Sin(x, false), SymScalar(new RVRational(1, 2))));
        sum.push_back(SymScalar(
            new ProductRValue(NaryRValue::OperandList{power, reciprocal, root, SymScalar(i + 2)})));
    }
    return SymScalar(new SumRValue(std::move(sum)));
}

constexpr int32_t kTerms = 30;  // 511 nodes

LayoutOptions Options() {
    LayoutOptions options;
    options.showDefinitions = false;
    return options;
}

void BM_BuildLayout(benchmark::State& state) {
    const SymScalar result = Result(kTerms);
    const LayoutOptions options = Options();
    for (auto _ : state) benchmark::DoNotOptimize(result.BuildLayout(options));
    state.counters["nodes"] = result.NodeCount();
}
BENCHMARK(BM_BuildLayout);

void BM_MeasureAndPlace(benchmark::State& state) {
    const SymScalar result = Result(kTerms);
    const MUIRef layout = result.BuildLayout(Options());
    FixedMetricsDisplay display(8, 16);
    const CurrentMathDisplay current(display);
    for (auto _ : state) {
        layout->Measure(0);
        layout->Place(0, 0, 0);
        benchmark::DoNotOptimize(layout->Box().width);
    }
    state.counters["nodes"] = result.NodeCount();
    state.counters["width"] = layout->Box().width;
}
BENCHMARK(BM_MeasureAndPlace);

void BM_BuildMeasureAndPlace(benchmark::State& state) {
    const SymScalar result = Result(kTerms);
    const LayoutOptions options = Options();
    FixedMetricsDisplay display(8, 16);
    const CurrentMathDisplay current(display);
    for (auto _ : state) {
        const MUIRef layout = result.BuildLayout(options);
        layout->Measure(0);
        layout->Place(0, 0, 0);
        benchmark::DoNotOptimize(layout->Box().width);
    }
    state.counters["nodes"] = result.NodeCount();
}
BENCHMARK(BM_BuildMeasureAndPlace);

}  // namespace
