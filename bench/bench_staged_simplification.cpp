// The staged substitute-and-simplify on the measurements of a small figure, as the
// background evaluation runs it: stages 0 to 4, each on the previous result, for every
// measurement; the full variant with and without the assumptions loop, and the partial
// variant. Points are named by intermediate variables, as constructions name them; each
// iteration builds the figure afresh because the stages simplify shared definitions in
// place.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"

namespace {

using namespace qb;

SymScalar Var(const wchar_t* name, double value) {
    return SymScalar(std::wstring(name), HBReal(value));
}
SymScalar I(int32_t n) { return SymScalar(n); }
SymScalar Square(const SymScalar& x) { return Pow(x, I(2)); }
SymScalar IV(const wchar_t* name, const SymScalar& definition) {
    return SymScalar(
        new RVIntermediateVariable(Var(name, definition.Value().GetValue()), definition, 0));
}

// A point (a, 0), a point (0, b), a point P on a circle of radius r at angle t about
// (c, d), the midpoint M of AP: distances, an angle, areas and a perimeter.
std::vector<SymScalar> Measurements() {
    const SymScalar a = Var(L"a", 3.0), b = Var(L"b", 4.0), r = Var(L"r", 2.0);
    const SymScalar t = Var(L"t", 0.6), c = Var(L"c", 1.0), d = Var(L"d", -1.0);
    const SymScalar px = IV(L"px", c + r * Cos(t, false));
    const SymScalar py = IV(L"py", d + r * Sin(t, false));
    const SymScalar mx = IV(L"mx", (a + px) / I(2));
    const SymScalar my = IV(L"my", py / I(2));
    const SymScalar ab = IV(L"ab", Sqrt(Square(a) + Square(b)));
    const SymScalar pi(new RVPi);
    return {
        ab,
        Sqrt(Square(px - c) + Square(py - d)),
        Sqrt(Square(mx - a) + Square(my)),
        ACos((a * px) / (a * Sqrt(Square(px) + Square(py)))),
        Abs(a * py - b * px + a * b) / I(2),
        pi * Square(Sqrt(Square(px - c) + Square(py - d))),
        ab + a / b + I(1) / b,
        Square(Sin(t, false)) * a * b / I(2) + Square(Cos(t, false)) * a * b / I(2),
    };
}

void Stages(benchmark::State& state, int32_t flags, int32_t sizeLimit, int32_t weightedLimit) {
    int64_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SymExpression> published;
        for (const SymScalar& m : Measurements()) published.emplace_back(m);
        state.ResumeTiming();
        for (SymExpression& e : published) {
            for (int32_t stage = 0; stage <= 4; ++stage) {
                e = e.Simplify(sizeLimit, weightedLimit, flags, stage);
            }
            benchmark::DoNotOptimize(e);
            ++items;
        }
    }
    state.SetItemsProcessed(items);
}

void BM_StagedFull(benchmark::State& state) { Stages(state, 0x100, 0, 0); }
void BM_StagedFullWithAssumptions(benchmark::State& state) { Stages(state, 0x101, 0, 0); }
void BM_StagedPartial(benchmark::State& state) { Stages(state, 0, 20, 60); }

BENCHMARK(BM_StagedFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StagedFullWithAssumptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StagedPartial)->Unit(benchmark::kMicrosecond);

}  // namespace
