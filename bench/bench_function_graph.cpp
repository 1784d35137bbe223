// The per-frame cost of a function graph while a figure is dragged: sampling y = f(x)
// of a typed expression of about 200 nodes across a 1000-pixel window; and the cost of
// one evaluation of that tree, of a measurement tree and of two results (one with shared
// parts, one without), beside a plain double walk of the same trees: by the recursive
// refresh and by the compiled program, with the ratio of the compiled program to the
// plain walk measured in one benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/algebra/numeric/graph.h"
#include "engine/algebra/numeric/graph_draw_target.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/evaluation_program.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_variable.h"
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

// A symbolic result as the measures of a figure give it once simplified: a polynomial
// in the coordinates of the points, here 27 cubic terms c * u * v * w over x and
// seven other coordinates, about 215 nodes. Products and sums of shared variables
// only, so the cost per node is all there is.
constexpr int kResultCoordinates = 8;
constexpr int kResultTerms = 27;

// x and count - 1 other coordinates named prefix1, prefix2 ..., the k-th at first + step k.
std::vector<SymScalar> Coordinates(const SymScalar& x, int count, const wchar_t* prefix,
                                   double first, double step) {
    std::vector<SymScalar> coordinates{x};
    for (int i = 1; i < count; ++i) {
        coordinates.emplace_back(prefix + std::to_wstring(i), HBReal(first + step * i));
    }
    return coordinates;
}

SymScalar PolynomialResult(const SymScalar& x) {
    const std::vector<SymScalar> coordinates = Coordinates(x, kResultCoordinates, L"p", 0.5, 0.25);
    SymScalar sum(0);
    int term = 0;
    for (int i = 0; i < kResultCoordinates && term < kResultTerms; ++i) {
        for (int j = i + 1; j < kResultCoordinates && term < kResultTerms; ++j) {
            for (int k = j + 1; k < kResultCoordinates && term < kResultTerms; ++k, ++term) {
                const SymScalar c(HBReal(0.5 + 0.125 * term * (term % 2 == 0 ? 1 : -1)));
                sum = sum + c * coordinates[i] * coordinates[j] * coordinates[k];
            }
        }
    }
    return sum;
}

// A result in five coordinates as a figure's measure gives it before any sharing is
// found: every term built of its own nodes (only the five variables are shared), so the
// plain walk does no work twice and the cost per node is compared as it stands. Sums,
// products and differences of the coordinates and numbers only, as in the polynomial
// result, so no library function hides the cost per node: eleven terms
// a u v + b w - c u v w over three of the coordinates in turn, about 215 nodes.
constexpr int kUnsharedVariables = 5;
constexpr int kUnsharedTerms = 11;

SymScalar UnsharedResult(const SymScalar& x) {
    const std::vector<SymScalar> coordinates = Coordinates(x, kUnsharedVariables, L"q", 0.75, 0.5);
    const auto number = [](double v) { return SymScalar(HBReal(v)); };
    SymScalar sum(0);
    for (int k = 0; k < kUnsharedTerms; ++k) {
        const SymScalar& u = coordinates[static_cast<size_t>(k % kUnsharedVariables)];
        const SymScalar& v = coordinates[static_cast<size_t>((k + 1) % kUnsharedVariables)];
        const SymScalar& w = coordinates[static_cast<size_t>((k + 3) % kUnsharedVariables)];
        const SymScalar term = number(0.5 + 0.25 * k) * u * v + number(1.5 - 0.125 * k) * w -
                               number(0.0625 * (k + 1)) * u * v * w;
        sum = sum + term;
    }
    return sum;
}

// The tree of a benchmark argument: 0 the function graph's, 1 the measurement, 2 the
// polynomial result, 3 the result without shared parts.
SymScalar EvaluatedTree(int64_t which, const SymScalar& x) {
    switch (which) {
        case 0:
            return TwoHundredNodeExpression(x, false);
        case 1:
            return MeasurementExpression(x);
        case 2:
            return PolynomialResult(x);
        default:
            return UnsharedResult(x);
    }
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
BENCHMARK(BM_ExpressionEvaluation)->ArgName("tree")->DenseRange(0, 3);

// The same tree walked recursively on plain doubles: the floor the engine's evaluation
// is measured against (no value kinds, no caches, no cancellation polls, no virtual
// calls; operands and numbers read straight from the nodes).
double PlainDoubleWalk(const RValue& node, const RValue* sampled, double x) {
    const auto unary = [&] {
        return PlainDoubleWalk(static_cast<const UnaryRValue&>(node).Operand(0).Node(), sampled, x);
    };
    const auto binary = [&](int32_t i) {
        return PlainDoubleWalk(static_cast<const BinaryRValue&>(node).Operand(i).Node(), sampled,
                               x);
    };
    switch (node.TypeTag()) {
        case NodeTag::Sum: {
            double sum = 0.0;
            for (const SymScalar& op : static_cast<const NaryRValue&>(node).Operands()) {
                sum += PlainDoubleWalk(op.Node(), sampled, x);
            }
            return sum;
        }
        case NodeTag::Product: {
            double product = 1.0;
            for (const SymScalar& op : static_cast<const NaryRValue&>(node).Operands()) {
                product *= PlainDoubleWalk(op.Node(), sampled, x);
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
            // The sampled variable, or another one at its stored value.
            return &node == sampled ? x
                                    : static_cast<const RVVariable&>(node).StoredValue().GetValue();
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
    if (std::fabs(PlainDoubleWalk(e.Node(), x.NodePtr(), 0.37) -
                  f.Evaluate(HBReal(0.37)).GetValue()) > 1e-12) {
        state.SkipWithError("the plain walk does not compute the expression's value");
        return;
    }
    double t = 0.0;
    for (auto _ : state) {
        t += 1e-3;
        benchmark::DoNotOptimize(PlainDoubleWalk(e.Node(), x.NodePtr(), t));
    }
    state.counters["nodes"] = e.NodeCount();
}
BENCHMARK(BM_PlainDoubleWalk)->ArgName("tree")->DenseRange(0, 3);

// The evaluation kinds measured beside the plain walk, each with the variable set and
// the change counter advanced as for a sample.
enum class Evaluator { Recursive, Compiled };

void RunEvaluator(benchmark::State& state, Evaluator kind) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar e = EvaluatedTree(state.range(0), x);
    EvaluationProgram program(e);
    double t = 0.0;
    for (auto _ : state) {
        t += 1e-3;
        AdvanceChangeCounter();
        x.MutableNode().SetValue(HBReal(t));
        switch (kind) {
            case Evaluator::Recursive:
                benchmark::DoNotOptimize(e->RefreshedValue());
                break;
            case Evaluator::Compiled:
                benchmark::DoNotOptimize(program.Run());
                break;
        }
    }
    state.counters["nodes"] = e.NodeCount();
    state.counters["distinct"] = static_cast<double>(program.RegisterCount());
}

// The tree's own recursive refresh (SymScalar::SetVariableValue).
void BM_RecursiveRefresh(benchmark::State& state) { RunEvaluator(state, Evaluator::Recursive); }
BENCHMARK(BM_RecursiveRefresh)->ArgName("tree")->DenseRange(0, 3);

// The compiled program.
void BM_CompiledProgram(benchmark::State& state) { RunEvaluator(state, Evaluator::Compiled); }
BENCHMARK(BM_CompiledProgram)->ArgName("tree")->DenseRange(0, 3);

// The revaluation a symbolic measure's value takes at every solve (SymScalar::Reevaluate:
// every handle of the tree gets its node's value from its operands' handles), by the
// functional's walk and by the program that mirrors it.
void BM_HandleReevaluation(benchmark::State& state) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar e = EvaluatedTree(state.range(0), x);
    double t = 0.0;
    for (auto _ : state) {
        t += 1e-3;
        x.MutableNode().SetValue(HBReal(t));
        SymScalar copy = e;
        copy.Reevaluate();
        benchmark::DoNotOptimize(copy.Value());
    }
    state.counters["nodes"] = e.NodeCount();
}
BENCHMARK(BM_HandleReevaluation)->ArgName("tree")->DenseRange(0, 3);

void BM_CompiledHandleReevaluation(benchmark::State& state) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar e = EvaluatedTree(state.range(0), x);
    EvaluationProgram program(e, EvaluationProgram::Semantics::HandleValues);
    double t = 0.0;
    for (auto _ : state) {
        t += 1e-3;
        x.MutableNode().SetValue(HBReal(t));
        HBReal value;
        if (!program.RunIntoHandles(value)) {
            state.SkipWithError("the program does not mirror the revaluation of the tree");
            return;
        }
        benchmark::DoNotOptimize(value);
    }
    state.counters["nodes"] = e.NodeCount();
}
BENCHMARK(BM_CompiledHandleReevaluation)->ArgName("tree")->DenseRange(0, 3);

// The one-off cost of compiling a tree, paid at the first evaluation of a function.
void BM_CompileProgram(benchmark::State& state) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar e = EvaluatedTree(state.range(0), x);
    for (auto _ : state) {
        EvaluationProgram program(e);
        benchmark::DoNotOptimize(program.InstructionCount());
    }
    state.counters["nodes"] = e.NodeCount();
}
BENCHMARK(BM_CompileProgram)->ArgName("tree")->DenseRange(0, 3);

// The ratios to the plain walk in one benchmark: blocks of evaluations of the plain
// walk, the recursive refresh, the compiled program, the handle
// revaluation and the program mirroring it, taken in turn at the same points, the
// fastest block of each kept (the least disturbed by other work).
void BM_RatioToPlainWalk(benchmark::State& state) {
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar e = EvaluatedTree(state.range(0), x);
    EvaluationProgram program(e);
    EvaluationProgram handleProgram(e, EvaluationProgram::Semantics::HandleValues);
    constexpr int kBlock = 2000;
    using Clock = std::chrono::steady_clock;
    const auto timeBlock = [&](auto&& evaluate) {
        const auto start = Clock::now();
        double sum = 0.0;
        for (int i = 0; i < kBlock; ++i) sum += evaluate(1e-3 * i);
        benchmark::DoNotOptimize(sum);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    const auto plain = [&](double at) { return PlainDoubleWalk(e.Node(), x.NodePtr(), at); };
    const auto recursive = [&](double at) {
        AdvanceChangeCounter();
        x.MutableNode().SetValue(HBReal(at));
        return e->RefreshedValue().GetValue();
    };
    const auto reevaluated = [&](double at) {
        x.MutableNode().SetValue(HBReal(at));
        SymScalar copy = e;
        copy.Reevaluate();
        return copy.Value().GetValue();
    };
    const auto handles = [&](double at) {
        x.MutableNode().SetValue(HBReal(at));
        HBReal value;
        handleProgram.RunIntoHandles(value);
        return value.GetValue();
    };
    const auto compiled = [&](double at) {
        AdvanceChangeCounter();
        x.MutableNode().SetValue(HBReal(at));
        return program.Run().GetValue();
    };
    // The program must compute the plain walk's value, or the ratio means nothing.
    if (std::fabs(compiled(0.37) - plain(0.37)) > 1e-12 ||
        std::fabs(handles(0.37) - plain(0.37)) > 1e-12) {
        state.SkipWithError("the compiled program does not compute the expression's value");
        return;
    }
    double plainBest = 1e30;
    double recursiveBest = 1e30;
    double reevaluatedBest = 1e30;
    double handlesBest = 1e30;
    double compiledBest = 1e30;
    for (auto _ : state) {
        plainBest = std::min(plainBest, timeBlock(plain));
        recursiveBest = std::min(recursiveBest, timeBlock(recursive));
        reevaluatedBest = std::min(reevaluatedBest, timeBlock(reevaluated));
        handlesBest = std::min(handlesBest, timeBlock(handles));
        compiledBest = std::min(compiledBest, timeBlock(compiled));
    }
    state.counters["nodes"] = e.NodeCount();
    state.counters["distinct"] = static_cast<double>(program.RegisterCount());
    state.counters["plain_ns"] = 1e9 * plainBest / kBlock;
    state.counters["compiled/plain"] = compiledBest / plainBest;
    state.counters["recursive/plain"] = recursiveBest / plainBest;
    state.counters["reevaluate/plain"] = reevaluatedBest / plainBest;
    state.counters["handles/plain"] = handlesBest / plainBest;
}
BENCHMARK(BM_RatioToPlainWalk)->ArgName("tree")->DenseRange(0, 3)->Iterations(50);

}  // namespace
}  // namespace qb
