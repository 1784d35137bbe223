// Parsing speed of the algebra input language on texts of about 10,000 characters:
// a mixed expression (calls, powers, quotients, relations), a flat sum of about 2,000
// terms, a list, and 500 levels of nested brackets. Each iteration makes a parser and
// parses the text without simplification (as a document load does), and once with
// simplification for the mixed expression. The nesting is also run at growing depths
// beside flat sums of the same lengths.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "engine/notation/parser/algebra_parser.h"

namespace {

// A deterministic mixed expression of at least `length` characters.
std::wstring MixedExpression(size_t length) {
    std::mt19937 random(2026);
    const wchar_t* const atoms[] = {L"x",  L"y",    L"z_1", L"\u03B1", L"2",
                                    L"17", L"0.25", L"pi",  L"a[1]",   L"3e-2"};
    const wchar_t* const functions[] = {L"sin", L"cos", L"exp", L"log", L"sqrt", L"abs"};
    const wchar_t* const operators[] = {L"+", L"-", L"*", L"/"};
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::wstring text;
    while (text.size() < length) {
        if (!text.empty()) text += operators[pick(4)];
        std::wstring term = atoms[pick(10)];
        if (pick(3) == 0)
            term = std::wstring(functions[pick(6)]) + L"(" + term + L"+" + atoms[pick(10)] + L")";
        if (pick(4) == 0) term = L"(" + term + L")^" + atoms[pick(4)];
        text += term;
    }
    return text;
}

std::wstring FlatSum(size_t length) {
    std::wstring text = L"x0";
    for (int i = 1; text.size() < length; ++i) text += L"+x" + std::to_wstring(i % 100);
    return text;
}

std::wstring List(size_t length) {
    std::wstring text = L"{1";
    for (int i = 2; text.size() < length; ++i) text += L"," + std::to_wstring(i);
    return text + L"}";
}

std::wstring Nested(size_t levels) {
    return std::wstring(levels, L'(') + L"x" + std::wstring(levels, L')');
}

void Parse(benchmark::State& state, const std::wstring& text, bool simplify) {
    for (auto _ : state) {
        qb::AlgebraParser parser(true);
        qb::SymExpression value = parser.Parse(text, simplify);
        if (parser.ErrorCode() != 0) state.SkipWithError("the text did not parse");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["chars"] = static_cast<double>(text.size());
}

void BM_ParseMixedExpression(benchmark::State& state) {
    Parse(state, MixedExpression(10000), false);
}
void BM_ParseAndSimplifyMixedExpression(benchmark::State& state) {
    Parse(state, MixedExpression(10000), true);
}
void BM_ParseFlatSum(benchmark::State& state) { Parse(state, FlatSum(10000), false); }
void BM_ParseList(benchmark::State& state) { Parse(state, List(10000), false); }
void BM_ParseNestedBrackets(benchmark::State& state) { Parse(state, Nested(5000), false); }

// Growth with the nesting depth, beside flat sums of the same lengths: both should be
// linear in the text, without a step where the parse's storage passes the allocator's
// threshold for taking fresh pages from the system.
void BM_ParseNestedBracketsByDepth(benchmark::State& state) {
    Parse(state, Nested(static_cast<size_t>(state.range(0))), false);
}
void BM_ParseFlatSumOfNestedLength(benchmark::State& state) {
    Parse(state, FlatSum(2 * static_cast<size_t>(state.range(0)) + 1), false);
}

}  // namespace

BENCHMARK(BM_ParseMixedExpression)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndSimplifyMixedExpression)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFlatSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseNestedBrackets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseNestedBracketsByDepth)
    ->ArgName("depth")
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseFlatSumOfNestedLength)
    ->ArgName("depth")
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
