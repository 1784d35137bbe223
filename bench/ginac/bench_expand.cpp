// Expansion and like-term collection against GiNaC on the same inputs, in the same
// program (pin it to one core, e.g. taskset -c 2, for stable figures):
//   Fateman's test: f = (1+x+y+z)^k, expand(f*(f+1)) for k = 5, 10, 15, 20;
//   the same with a function atom: f = (sin x + y + z + 1)^k for k = 5, 8, 10, whose
//   coefficients are compared with GiNaC's before the timed runs;
//   sums: s = s + t (and s += t) over 10,000 and 40,000 terms that collect to 100
//   distinct terms, then simplified (run each case alone for the figure of a fresh
//   process, e.g. --benchmark_filter='SumsEngine/40000$'), and the same sums with
//   coefficients of 50 digits (BigSums);
// with the peak memory of the expansion above the process's resident size before
// it (counter peak_MiB, taken on the first expansion of the process, before the
// timed runs: run one case alone for a figure that earlier cases' freed memory
// does not hide, e.g. --benchmark_filter='FatemanEngine/20$'), and the latency of a cancellation
// requested from another thread while the k = 20 expansion runs (counter cancel_latency_us).

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/algebra/polynomial_expansion.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/big_integer.h"

// After the engine's headers: CLN, below GiNaC, defines a macro named As.
#include <ginac/ginac.h>

namespace {

using qb::SymScalar;

// --- Resident memory (Linux) --------------------------------------------------------------

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == field + ":") {
            long kib = 0;
            in >> kib;
            return kib;
        }
        std::getline(in, key);
    }
    return 0;
}

// Resets the peak resident size to the current one.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Measures the peak resident size of the timed work above the size before it.
class PeakMemory {
  public:
    PeakMemory() : base_(StatusKiB("VmRSS")) { ResetPeak(); }
    double MiBAboveBase() const { return (StatusKiB("VmHWM") - base_) / 1024.0; }

  private:
    long base_;
};

// --- Fateman -------------------------------------------------------------------------------

SymScalar Variable(const wchar_t* name) { return SymScalar(std::wstring(name), qb::HBReal(0.5)); }

SymScalar FatemanEngine(int k) {
    const SymScalar x = Variable(L"x");
    const SymScalar y = Variable(L"y");
    const SymScalar z = Variable(L"z");
    const SymScalar f = Pow(SymScalar(1) + x + y + z, SymScalar(k));
    SymScalar product = f * (f + SymScalar(1));
    return product.Expand();
}

GiNaC::ex FatemanGinac(int k) {
    const GiNaC::symbol x("x"), y("y"), z("z");
    const GiNaC::ex f = GiNaC::pow(1 + x + y + z, k);
    return GiNaC::expand(f * (f + 1));
}

void BM_FatemanEngine(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    static std::map<int, double> peaks;
    const auto [peak, first] = peaks.try_emplace(k, 0.0);
    if (first) {
        PeakMemory memory;
        benchmark::DoNotOptimize(FatemanEngine(k));
        peak->second = memory.MiBAboveBase();
    }
    int64_t terms = 0;
    for (auto _ : state) {
        SymScalar r = FatemanEngine(k);
        terms = r->OperandCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["terms"] = static_cast<double>(terms);
    state.counters["peak_MiB"] = peak->second;
}
BENCHMARK(BM_FatemanEngine)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_FatemanGinac(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    static std::map<int, double> peaks;
    const auto [peak, first] = peaks.try_emplace(k, 0.0);
    if (first) {
        PeakMemory memory;
        benchmark::DoNotOptimize(FatemanGinac(k));
        peak->second = memory.MiBAboveBase();
    }
    int64_t terms = 0;
    for (auto _ : state) {
        GiNaC::ex r = FatemanGinac(k);
        terms = static_cast<int64_t>(r.nops());
        benchmark::DoNotOptimize(r);
    }
    state.counters["terms"] = static_cast<double>(terms);
    state.counters["peak_MiB"] = peak->second;
}
BENCHMARK(BM_FatemanGinac)->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// The engine's general path (every product of terms built as a node), for the
// record of what the polynomial kernel saves.
void BM_FatemanEngineGeneralPath(benchmark::State& state) {
    const qb::GeneralExpansionScope general;
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FatemanEngine(k));
}
BENCHMARK(BM_FatemanEngineGeneralPath)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond);

// --- Fateman with a function atom ------------------------------------------------------

SymScalar SineFatemanEngine(int k) {
    const SymScalar x = Variable(L"x");
    const SymScalar y = Variable(L"y");
    const SymScalar z = Variable(L"z");
    const SymScalar f = Pow(Sin(x, false) + y + z + SymScalar(1), SymScalar(k));
    SymScalar product = f * (f + SymScalar(1));
    return product.Expand();
}

GiNaC::ex SineFatemanGinac(int k, const GiNaC::symbol& x, const GiNaC::symbol& y,
                           const GiNaC::symbol& z) {
    const GiNaC::ex f = GiNaC::pow(GiNaC::sin(x) + y + z + 1, k);
    return GiNaC::expand(f * (f + 1));
}

// Exponents of sin x, y and z, and the coefficient's decimal text, of every term.
using SineMonomials = std::map<std::tuple<int, int, int>, std::string>;

// The engine's terms: products of an integer and powers of sin x, y and z.
bool EngineMonomials(const SymScalar& r, SineMonomials& out) {
    const SymScalar x = Variable(L"x");
    const std::vector<SymScalar> atoms = {Sin(x, false), Variable(L"y"), Variable(L"z")};
    const auto* sum = r.As<qb::SumRValue>();
    if (sum == nullptr) return false;
    for (const SymScalar& term : sum->Operands()) {
        std::array<int, 3> e{};
        std::string coefficient = "1";
        const auto factor = [&](const SymScalar& f) {
            if (const auto* n = f.As<qb::RVInteger>()) {
                const std::wstring digits = n->Value().ToString();
                coefficient.assign(digits.begin(), digits.end());
                return true;
            }
            SymScalar base = f;
            int exponent = 1;
            if (const auto* p = f.As<qb::PowerRValue>()) {
                const auto* n = p->Exponent().As<qb::RVInteger>();
                if (n == nullptr) return false;
                base = p->Base();
                exponent = n->Value().ToSmallInt();
            }
            for (size_t i = 0; i < atoms.size(); ++i) {
                if (qb::TheCanonicalComparison().Compare(base.Node(), atoms[i].Node()) ==
                    qb::kCompareEqual) {
                    e[i] += exponent;
                    return true;
                }
            }
            return false;
        };
        bool ok = true;
        if (const auto* product = term.As<qb::ProductRValue>()) {
            for (const SymScalar& f : product->Operands()) ok = ok && factor(f);
        } else {
            ok = factor(term);
        }
        if (!ok || !out.emplace(std::make_tuple(e[0], e[1], e[2]), coefficient).second) {
            return false;
        }
    }
    return true;
}

// GiNaC's terms, sin x renamed to a symbol.
SineMonomials GinacMonomials(const GiNaC::ex& r, const GiNaC::symbol& x, const GiNaC::symbol& y,
                             const GiNaC::symbol& z) {
    const GiNaC::symbol s("s");
    const GiNaC::ex renamed = r.subs(GiNaC::sin(x) == s);
    SineMonomials out;
    for (size_t i = 0; i < renamed.nops(); ++i) {
        const GiNaC::ex term = renamed.op(i);
        const int a = term.degree(s);
        const int b = term.degree(y);
        const int c = term.degree(z);
        const GiNaC::ex coefficient =
            term / (GiNaC::pow(s, a) * GiNaC::pow(y, b) * GiNaC::pow(z, c));
        std::ostringstream text;
        text << coefficient;
        out.emplace(std::make_tuple(a, b, c), text.str());
    }
    return out;
}

// Every coefficient of the engine's expansion equals GiNaC's, term for term.
bool SineFatemanAgrees(int k) {
    const GiNaC::symbol x("x"), y("y"), z("z");
    SineMonomials engine;
    if (!EngineMonomials(SineFatemanEngine(k), engine)) return false;
    return engine == GinacMonomials(SineFatemanGinac(k, x, y, z), x, y, z);
}

void BM_SineFatemanEngine(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    if (!SineFatemanAgrees(k)) {
        state.SkipWithError("the coefficients differ from GiNaC's");
        return;
    }
    int64_t terms = 0;
    for (auto _ : state) {
        SymScalar r = SineFatemanEngine(k);
        terms = r->OperandCount();
        benchmark::DoNotOptimize(r);
    }
    state.counters["terms"] = static_cast<double>(terms);
}
BENCHMARK(BM_SineFatemanEngine)->Arg(5)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_SineFatemanGinac(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const GiNaC::symbol x("x"), y("y"), z("z");
    int64_t terms = 0;
    for (auto _ : state) {
        GiNaC::ex r = SineFatemanGinac(k, x, y, z);
        terms = static_cast<int64_t>(r.nops());
        benchmark::DoNotOptimize(r);
    }
    state.counters["terms"] = static_cast<double>(terms);
}
BENCHMARK(BM_SineFatemanGinac)->Arg(5)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);

// The engine's general path on the same input, for the record of what the kernel saves.
void BM_SineFatemanEngineGeneralPath(benchmark::State& state) {
    const qb::GeneralExpansionScope general;
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(SineFatemanEngine(k));
}
BENCHMARK(BM_SineFatemanEngineGeneralPath)->Arg(5)->Unit(benchmark::kMillisecond);

// --- Cancellation latency -------------------------------------------------------------

class FlagMonitor : public qb::AlgebraCancel {
  public:
    bool IsCancelled() override { return stop.load(std::memory_order_relaxed); }
    std::atomic<bool> stop{false};
};

// The time from the request to stop (made 20 ms into the k = 20 expansion) to the
// cancellation exception reaching the caller.
void BM_FatemanCancelLatency(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double worst = 0;
    for (auto _ : state) {
        qb::CountedRef<FlagMonitor> monitor(new FlagMonitor);
        qb::SetAlgebraCancelMonitor(qb::CountedRef<qb::AlgebraCancel>(monitor.get()));
        std::atomic<int64_t> requested{0};
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            requested = Clock::now().time_since_epoch().count();
            monitor->stop = true;
        });
        bool cancelled = false;
        try {
            benchmark::DoNotOptimize(FatemanEngine(20));
        } catch (const qb::AlgebraCancel::Exception&) {
            cancelled = true;
        }
        const int64_t caught = Clock::now().time_since_epoch().count();
        canceller.join();
        qb::ClearAlgebraCancelMonitor();
        if (!cancelled) {
            state.SkipWithError("the expansion finished before the request to stop");
            break;
        }
        const double us =
            std::chrono::duration<double, std::micro>(Clock::duration(caught - requested.load()))
                .count();
        worst = std::max(worst, us);
    }
    state.counters["cancel_latency_us"] = worst;
}
BENCHMARK(BM_FatemanCancelLatency)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- Sums -----------------------------------------------------------------------------------

constexpr int kDistinctTerms = 100;

void BM_SumsEngine(benchmark::State& state) {
    std::vector<SymScalar> vars;
    for (int i = 0; i < kDistinctTerms; ++i) {
        vars.push_back(SymScalar(L"v" + std::to_wstring(i), qb::HBReal(1.0)));
    }
    const int terms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SymScalar s(0);
        for (int i = 0; i < terms; ++i) {
            s = s + SymScalar(1 + i % 7) * vars[(i * 37) % kDistinctTerms];
        }
        SymScalar r = s.MutableNode().Simplify();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SumsEngine)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The same sum grown with s += t, which extends a sum its handle holds alone in place.
void BM_SumsEngineCompound(benchmark::State& state) {
    std::vector<SymScalar> vars;
    for (int i = 0; i < kDistinctTerms; ++i) {
        vars.push_back(SymScalar(L"v" + std::to_wstring(i), qb::HBReal(1.0)));
    }
    const int terms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SymScalar s(0);
        for (int i = 0; i < terms; ++i)
            s += SymScalar(1 + i % 7) * vars[(i * 37) % kDistinctTerms];
        SymScalar r = s.MutableNode().Simplify();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SumsEngineCompound)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_SumsGinac(benchmark::State& state) {
    std::vector<GiNaC::symbol> vars;
    for (int i = 0; i < kDistinctTerms; ++i) vars.emplace_back("v" + std::to_string(i));
    const int terms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GiNaC::ex s = 0;
        for (int i = 0; i < terms; ++i) s = s + (1 + i % 7) * vars[(i * 37) % kDistinctTerms];
        GiNaC::ex r = s.eval();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SumsGinac)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The same sums with coefficients of 50 digits: collecting the like terms adds numbers of
// that size, as the coefficients of expanded exact results are.
const char kFiftyDigits[] = "31415926535897932384626433832795028841971693993751";
constexpr int kBigCoefficients = 7;

std::vector<SymScalar> BigCoefficients() {
    const std::string digits(kFiftyDigits);
    const qb::BigInteger base(std::wstring_view(std::wstring(digits.begin(), digits.end())));
    std::vector<SymScalar> coefficients;
    for (int c = 1; c <= kBigCoefficients; ++c) {
        coefficients.emplace_back(new qb::RVInteger(base + qb::BigInteger(std::int32_t{c})));
    }
    return coefficients;
}

void BM_BigSumsEngine(benchmark::State& state) {
    std::vector<SymScalar> vars;
    for (int i = 0; i < kDistinctTerms; ++i) {
        vars.push_back(SymScalar(L"v" + std::to_wstring(i), qb::HBReal(1.0)));
    }
    const std::vector<SymScalar> coefficients = BigCoefficients();
    const int terms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SymScalar s(0);
        for (int i = 0; i < terms; ++i) {
            s = s + coefficients[static_cast<std::size_t>(i % kBigCoefficients)] *
                        vars[(i * 37) % kDistinctTerms];
        }
        SymScalar r = s.MutableNode().Simplify();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_BigSumsEngine)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_BigSumsGinac(benchmark::State& state) {
    std::vector<GiNaC::symbol> vars;
    for (int i = 0; i < kDistinctTerms; ++i) vars.emplace_back("v" + std::to_string(i));
    const GiNaC::numeric base(kFiftyDigits);
    std::vector<GiNaC::numeric> coefficients;
    for (int c = 1; c <= kBigCoefficients; ++c) coefficients.push_back(base + c);
    const int terms = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GiNaC::ex s = 0;
        for (int i = 0; i < terms; ++i) {
            s = s + coefficients[static_cast<std::size_t>(i % kBigCoefficients)] *
                        vars[(i * 37) % kDistinctTerms];
        }
        GiNaC::ex r = s.eval();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_BigSumsGinac)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
