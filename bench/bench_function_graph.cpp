// The per-frame cost of a function graph while a figure is dragged: sampling y = f(x)
// of a typed expression of about 200 nodes across a 1000-pixel window; and the cost of
// one evaluation of that tree and of a measurement tree, beside a plain double walk of
// the same trees.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/graph_draw_target.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/rv_real.h"
#include "engine/expr/sym_scalar.h"

namespace qb {
namespace {

// Counts the pieces; a view of (-10, 10) x (-10, 10) with 1000 pixels across.
class CountingTarget final : public GraphDrawTarget {
  public:
    void AddSegment(const s_point&, const s_point&, const HBReal&, const HBReal&) override {
        ++pieces;
    }
    HBReal GetPixelSize() override { return HBReal(20.0 / 1000.0); }
    s_region GetRegion() override {
        return s_region(HBReal(-10.0), HBReal(-10.0), HBReal(10.0), HBReal(10.0));
    }
    long pieces = 0;
};

// Counts the evaluations of the function it wraps.
class CountingFunction final : public HBFunction {
  public:
    CountingFunction(const SymScalar& expression, const SymScalar& variable, long& calls)
        : inner_(expression, variable), calls_(calls) {}
    HBReal Evaluate(const HBReal& x) override {
        ++calls_;
        return inner_.Evaluate(x);
    }
    std::unique_ptr<HBFunction> Clone() const override {
        return std::make_unique<CountingFunction>(inner_.Expression(), inner_.Variable(), calls_);
    }

  private:
    SymScalarFunction inner_;
    long& calls_;
};

// A sum of damped waves and a rational term, each term built of its own nodes:
// a_k * sin(b_k * x + c_k) / (1 + (x / d_k)^2), with the x node shared.
// Nine terms of 21 nodes, a cubic term and the sum: 200 nodes. With poles, the cubic
// term is replaced by tan(x) / 4, which has six poles in the window.
constexpr int kTerms = 9;

SymScalar TwoHundredNodeExpression(const SymScalar& x, bool withPoles) {
    SymScalar sum(0);
    for (int k = 1; k <= kTerms; ++k) {
        const SymScalar a(HBReal(3.0 / k));
        const SymScalar b(HBReal(0.5 * k));
        const SymScalar c(HBReal(0.1 * k));
        const SymScalar d(HBReal(2.0 + k));
        const SymScalar wave = a * Sin(b * x + c, false);
        const SymScalar damping = SymScalar(1) + Pow(x / d, SymScalar(2));
        sum = sum + wave / damping;
    }
    if (withPoles) return sum + Tan(x, false) * SymScalar(HBReal(0.25));
    return sum + Pow(x, SymScalar(3)) * SymScalar(HBReal(0.002));
}

// A measurement of a figure driven by one parameter, as loci and graphs of measured
// values evaluate it: the perimeter of a polygon whose corners move along lines,
// (a_i + b_i t, c_i + d_i t), each side sqrt(dx^2 + dy^2); about 215 nodes with the
// corner coordinates shared between the two sides that meet there. No function
// but the square root, so the cost per node is what shows.
constexpr int kMeasuredCorners = 8;

SymScalar MeasurementExpression(const SymScalar& t) {
    std::vector<SymScalar> xs;
    std::vector<SymScalar> ys;
    for (int i = 0; i < kMeasuredCorners; ++i) {
        xs.push_back(SymScalar(HBReal(1.0 + i)) + SymScalar(HBReal(0.3 * i - 1.0)) * t);
        ys.push_back(SymScalar(HBReal(2.0 - 0.5 * i)) + SymScalar(HBReal(0.2 + 0.1 * i)) * t);
    }
    SymScalar perimeter(0);
    for (int i = 0; i < kMeasuredCorners; ++i) {
        const int j = (i + 1) % kMeasuredCorners;
        const SymScalar dx = xs[i] - xs[j];
        const SymScalar dy = ys[i] - ys[j];
        perimeter = perimeter + Sqrt(Pow(dx, SymScalar(2)) + Pow(dy, SymScalar(2)));
    }
    return perimeter;
}

// The tree of a benchmark argument: 0 the function graph's, 1 the measurement.
SymScalar EvaluatedTree(int64_t which, const SymScalar& x) {
    return which == 0 ? TwoHundredNodeExpression(x, false) : MeasurementExpression(x);
}

void BM_FunctionGraphFrame(benchmark::State& state) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar f = TwoHundredNodeExpression(x, state.range(0) != 0);
    long calls = 0;
    SimpleGraph graph(std::make_unique<CountingFunction>(f, x, calls));
    long pieces = 0;
    for (auto _ : state) {
        CountingTarget target;
        graph.Recompute(target);
        pieces = target.pieces;
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["nodes"] = f.NodeCount();
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["evaluations"] =
        static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FunctionGraphFrame)->ArgName("poles")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same expression's single evaluation, for the cost per sample.
void BM_ExpressionEvaluation(benchmark::State& state) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar e = EvaluatedTree(state.range(0), x);
    SymScalarFunction f(e, x);
    double t = 0.0;
    for (auto _ : state) {
        t += 1e-3;
        benchmark::DoNotOptimize(f.Evaluate(HBReal(t)));
    }
    state.counters["nodes"] = e.NodeCount();
}
BENCHMARK(BM_ExpressionEvaluation)->ArgName("tree")->Arg(0)->Arg(1);

// The same tree walked recursively on plain doubles: the floor the engine's evaluation
// is measured against (no value kinds, no caches, no cancellation polls, no virtual
// calls; operands and numbers read straight from the nodes).
double PlainDoubleWalk(const RValue& node, double x) {
    const auto unary = [&] {
        return PlainDoubleWalk(static_cast<const UnaryRValue&>(node).Operand(0).Node(), x);
    };
    const auto binary = [&](int32_t i) {
        return PlainDoubleWalk(static_cast<const BinaryRValue&>(node).Operand(i).Node(), x);
    };
    switch (node.TypeTag()) {
        case NodeTag::Sum: {
            double sum = 0.0;
            for (const SymScalar& op : static_cast<const NaryRValue&>(node).Operands()) {
                sum += PlainDoubleWalk(op.Node(), x);
            }
            return sum;
        }
        case NodeTag::Product: {
            double product = 1.0;
            for (const SymScalar& op : static_cast<const NaryRValue&>(node).Operands()) {
                product *= PlainDoubleWalk(op.Node(), x);
            }
            return product;
        }
        case NodeTag::Power:
            return std::pow(binary(0), binary(1));
        case NodeTag::Divide:
            return binary(0) / binary(1);
        case NodeTag::Difference:
            return binary(0) - binary(1);
        case NodeTag::UMinus:
            return -unary();
        case NodeTag::Sin:
            return std::sin(unary());
        case NodeTag::Cos:
            return std::cos(unary());
        case NodeTag::Tan:
            return std::tan(unary());
        case NodeTag::Sqrt:
            return std::sqrt(unary());
        case NodeTag::Variable:
            return x;
        case NodeTag::Real:
            return static_cast<const RVReal&>(node).Value().GetValue();
        default:
            return node.NumericValue().GetValue();
    }
}

void BM_PlainDoubleWalk(benchmark::State& state) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar e = EvaluatedTree(state.range(0), x);
    SymScalarFunction f(e, x);
    // The walk must compute the engine's value, or the comparison means nothing.
    if (std::fabs(PlainDoubleWalk(e.Node(), 0.37) - f.Evaluate(HBReal(0.37)).GetValue()) > 1e-12) {
        state.SkipWithError("the plain walk does not compute the expression's value");
        return;
    }
    double t = 0.0;
    for (auto _ : state) {
        t += 1e-3;
        benchmark::DoNotOptimize(PlainDoubleWalk(e.Node(), t));
    }
    state.counters["nodes"] = e.NodeCount();
}
BENCHMARK(BM_PlainDoubleWalk)->ArgName("tree")->Arg(0)->Arg(1);

}  // namespace
}  // namespace qb
