// Symbolic measures of constrained figures taken to their final simplified form, the way
// the background evaluation takes them: the measure's expression handed over as bytes,
// then stages 0 to 4 in order on one thread, each on the previous stage's output, with
// the options a document gives by default (intermediate variables substituted).
//
// The figures are built through the constraint engine with the calls the document makes
// for its items: triangles with two or three sides and an angle; a rigid four-bar
// linkage whose sides and angle at A are variables, with a point hung on B or on C by a
// distance and an angle; and the free four-bar A(0,0), B(4,0.3), C(1.2,3.1), D(-0.5,2)
// with AB = a, BC = b, CD = c, DA = e and nothing else, measured along its diagonal BD
// and, with E(3.6,2.7) hung on B by BE = f and the angle t between AB and BE, along DE.
//
// Every iteration is a first evaluation: the memo of inputs the simplification returned
// unchanged (unchanged_input_memo.h) is emptied before it. The counter "again_ms" is one
// more evaluation of the same measure without emptying it, as a document evaluates a
// result again when its figure asks.
//
// Beside each measure, Maxima's ratsimp of what the engine's general simplification
// starts from (the output of stages 0 and 1, with each part still named written as a
// Maxima definition before the expression) runs in a child process; the median of five
// timed batches of its CPU time is the counter "maxima_ms" (-1 when Maxima is not
// installed), and "ratio" is our median over Maxima's, so both figures come from one
// run; "median_cpu_ms" and "ratio_cpu" are the same with the thread's CPU time of each
// iteration, which like Maxima's figure leaves out the waits for a core on a loaded
// machine (BENCH_LINKAGE_NO_PEER in the environment leaves Maxima out;
// BENCH_LINKAGE_PRINT prints each final result). "median_ms" is the median of the iterations (run with
// --benchmark_min_time large enough for several); the counters "nodes_in", "nodes_s<i>"
// and "ms_s<i>" show each stage's output size and time from the last iteration, and
// "outcomes_reused" how many outcomes of costly steps its stages took from their memo
// (stage_outcome_memo.h).

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/algebra/functional.h"
#include "engine/algebra/iv_functionals.h"
#include "engine/algebra/stage_outcome_memo.h"
#include "engine/algebra/unchanged_input_memo.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/streams/hb_read_file.h"
#include "engine/expr/streams/hb_write_file.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {
namespace {

// The simplification options of a document result with the default switches: the
// partial limits from the integer-variable complexity 15, the full variant chosen.
constexpr int32_t kComplexity = 15;
constexpr int32_t kLimitA = 5 * kComplexity;
constexpr int32_t kLimitB = 35 * kComplexity;
constexpr int32_t kFullVariantFlags = 0x100;
constexpr int kStageCount = 5;

// One constrained figure in an engine, as a document builds it, and the measure asked.
class Figure {
  public:
    Figure() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        return Keep(engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true));
    }
    HBGObject Segment(const HBGObject& a, const HBGObject& b) {
        return Keep(engine_.AddSegment(a, b, true));
    }
    // A variable named so, at the value the drawing shows.
    static SymScalar Var(const wchar_t* name, double value) {
        return SymScalar(std::wstring(name), HBReal(value));
    }
    void Distance(const HBGObject& a, const HBGObject& b, const wchar_t* name) {
        const double length = (b->as_point() - a->as_point()).Length().GetValue();
        Require(Keep(engine_.AddDistanceHandle(a, b, Var(name, length))), "distance");
    }
    void DistanceNumber(const HBGObject& a, const HBGObject& b, double length) {
        Require(Keep(engine_.AddDistanceHandle(a, b, SymScalar(HBReal(length)))), "distance");
    }
    // The angle between two segments (radians), on the sides given.
    void Angle(const HBGObject& first, const HBGObject& second, SymScalar value, int32_t side1,
               int32_t side2) {
        Require(Keep(engine_.AddAngleHandle(first, second, value, side1, side2)), "angle");
    }
    SymScalar Measure(const HBGObject& a, const HBGObject& b) {
        if (engine_.ResolveConstraints(false) != kGraphSolved) Fail("the figure is not solved");
        return engine_.MeasureDistance(a, b);
    }
    constraint_engine& Engine() { return engine_; }

  private:
    HBGObject Keep(HBGObject object) {
        if (object) kept_.push_back(object);
        return object;
    }
    static void Require(const HBGObject& object, const char* what) {
        if (!object) Fail(std::string("the engine refused the ") + what);
    }
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "bench_linkage_measures: %s\n", why.c_str());
        std::exit(1);
    }

    constraint_engine engine_;
    std::vector<HBGObject> kept_;
};

double AngleBetween(const HBGObject& vertex, const HBGObject& p, const HBGObject& q) {
    const s_vector u = p->as_point() - vertex->as_point();
    const s_vector v = q->as_point() - vertex->as_point();
    return std::acos((u.x * v.x + u.y * v.y).GetValue() / (u.Length() * v.Length()).GetValue());
}

// --- The figures ---------------------------------------------------------------------

// AB and AC given, the angle at A: the third side.
SymScalar TwoSidesAndIncludedAngle() {
    Figure f;
    const HBGObject a = f.Point(0, 0), b = f.Point(4, 0), c = f.Point(1.4, 2.6);
    const HBGObject ab = f.Segment(a, b), ac = f.Segment(a, c);
    f.Segment(b, c);
    f.Distance(a, b, L"a");
    f.Distance(a, c, L"b");
    f.Angle(ab, ac, Figure::Var(L"t", AngleBetween(a, b, c)), 1, 1);
    return f.Measure(b, c);
}

// AB and BC given, the angle at A (not between them): the side AC.
SymScalar TwoSidesAndOppositeAngle() {
    Figure f;
    const HBGObject a = f.Point(0, 0), b = f.Point(4, 0), c = f.Point(1.4, 2.6);
    const HBGObject ab = f.Segment(a, b), ac = f.Segment(a, c);
    f.Segment(b, c);
    f.Distance(a, b, L"a");
    f.Distance(b, c, L"b");
    f.Angle(ab, ac, Figure::Var(L"t", AngleBetween(a, b, c)), 1, 1);
    return f.Measure(a, c);
}

// Three sides given: the height of C over the line AB.
SymScalar ThreeSidesHeight() {
    Figure f;
    const HBGObject a = f.Point(0, 0), b = f.Point(4, 0), c = f.Point(1.4, 2.6);
    const HBGObject ab = f.Segment(a, b);
    f.Segment(a, c);
    f.Segment(b, c);
    f.Distance(a, b, L"a");
    f.Distance(b, c, L"b");
    f.Distance(a, c, L"c");
    return f.Measure(c, ab);
}

// The four-bar linkage ABCD: AB = a, BC = b, CD = c, DA = d, the angle t at A between
// AB and AD. What hangs on it is chosen by the callers below.
struct Linkage {
    Figure f;
    HBGObject a, b, c, d, ab, bc, cd, da;

    Linkage() {
        a = f.Point(0, 0);
        b = f.Point(4, 0);
        c = f.Point(5, 3.5);
        d = f.Point(1, 3);
        ab = f.Segment(a, b);
        bc = f.Segment(b, c);
        cd = f.Segment(c, d);
        da = f.Segment(d, a);
        f.Distance(a, b, L"a");
        f.Distance(b, c, L"b");
        f.Distance(c, d, L"c");
        f.Distance(d, a, L"d");
        f.Angle(ab, da, Figure::Var(L"t", AngleBetween(a, b, d)), 1, 1);
    }
    // A point E hung on the vertex by the distance e and the angle u from the side
    // (which ends at sideEnd): the segment to it and both constraints.
    HBGObject Hang(const HBGObject& vertex, const HBGObject& side, double x, double y,
                   const HBGObject& sideEnd) {
        const HBGObject e = f.Point(x, y);
        const HBGObject arm = f.Segment(vertex, e);
        f.Distance(vertex, e, L"e");
        f.Angle(side, arm, Figure::Var(L"u", AngleBetween(vertex, sideEnd, e)), 1, 1);
        return e;
    }
};

SymScalar LinkageDiagonal() {
    Linkage l;
    return l.f.Measure(l.a, l.c);
}

// E hung on B by BE = e and the angle u from BC: the distance DE.
SymScalar LinkagePointOnB() {
    Linkage l;
    const HBGObject e = l.Hang(l.b, l.bc, 6.0, 1.0, l.c);
    return l.f.Measure(l.d, e);
}

// E hung on B by BE = e and the angle u from the base AB: the distance CE.
SymScalar LinkagePointOnBFromBase() {
    Linkage l;
    const HBGObject e = l.Hang(l.b, l.ab, 6.0, 1.0, l.a);
    return l.f.Measure(l.c, e);
}

// E hung on C by CE = e and the angle u from CD: the distance AE.
SymScalar LinkagePointOnC() {
    Linkage l;
    const HBGObject e = l.Hang(l.c, l.cd, 6.0, 5.5, l.d);
    return l.f.Measure(l.a, e);
}

// E hung on C by CE = e and the angle u from CB: the distance AE.
SymScalar LinkagePointOnCFromBC() {
    Linkage l;
    const HBGObject e = l.Hang(l.c, l.bc, 6.0, 5.5, l.b);
    return l.f.Measure(l.a, e);
}

// The four-bar ABCD with every side typed: AB = a, BC = b, CD = c, DA = e, nothing fixing
// the angle at A, so the figure keeps the one freedom a linkage has.
struct FreeFourBar {
    Figure f;
    HBGObject a, b, c, d, ab, bc, cd, da;

    FreeFourBar() {
        a = f.Point(0, 0);
        b = f.Point(4, 0.3);
        c = f.Point(1.2, 3.1);
        d = f.Point(-0.5, 2);
        ab = f.Segment(a, b);
        bc = f.Segment(b, c);
        cd = f.Segment(c, d);
        da = f.Segment(d, a);
        f.Distance(a, b, L"a");
        f.Distance(b, c, L"b");
        f.Distance(c, d, L"c");
        f.Distance(d, a, L"e");
    }
};

// The free four-bar's diagonal BD.
SymScalar FreeFourBarDiagonal() {
    FreeFourBar l;
    return l.f.Measure(l.b, l.d);
}

// E hung on B of the free four-bar by BE = f and the angle t between AB and BE: the
// distance DE.
SymScalar FreeFourBarPointOnB() {
    FreeFourBar l;
    const HBGObject e = l.f.Point(3.6, 2.7);
    const HBGObject be = l.f.Segment(l.b, e);
    l.f.Distance(l.b, e, L"f");
    l.f.Angle(l.ab, be, Figure::Var(L"t", AngleBetween(l.b, l.a, e)), 1, 1);
    return l.f.Measure(l.d, e);
}

// --- The stages ------------------------------------------------------------------------

struct StageRecord {
    int32_t nodesIn = 0;
    int32_t nodes[kStageCount] = {};
    double ms[kStageCount] = {};
};

// Stages 0 to 4 on a private copy read from the bytes, as the evaluation thread runs them.
SymExpression RunStages(const std::vector<std::uint8_t>& image, StageRecord& record) {
    SymExpression e = SymExpressionFromMemory(image);
    record.nodesIn = e.AsScalar().NodeCount();
    for (int stage = 0; stage < kStageCount; ++stage) {
        const auto start = std::chrono::steady_clock::now();
        if (SymExpressionObject* object = e.MutableObject()) object->CopyStructure();
        e = e.Simplify(kLimitA, kLimitB, kFullVariantFlags, stage);
        const auto end = std::chrono::steady_clock::now();
        record.ms[stage] = std::chrono::duration<double, std::milli>(end - start).count();
        record.nodes[stage] = e.AsScalar().NodeCount();
    }
    return e;
}

// The CPU time the calling thread has used, in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1000.0 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

// The middle value (the mean of the two middle ones for an even count); values not empty.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

std::vector<std::uint8_t> ImageOf(const SymScalar& measure) {
    const CountedRef<HBBufObject> buffer = SymExpressionToMemory(SymExpression(measure));
    const auto bytes = buffer->Bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// --- The Maxima peer ---------------------------------------------------------------------

std::string Narrow(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Written-out trees past this many nodes are not printed for Maxima.
constexpr int32_t kPeerNodeLimit = 400000;

// The node count of the tree with every intermediate variable written out, counting
// shared nodes once per path, saturating past the peer's limit.
int64_t WrittenOutNodes(const SymScalar& s, std::map<const RValue*, int64_t>& memo) {
    if (s.IsEmpty()) return 0;
    const auto found = memo.find(s.NodePtr());
    if (found != memo.end()) return found->second;
    int64_t size = 1;
    if (const auto* variable = s.As<RVIntermediateVariable>()) {
        size = WrittenOutNodes(variable->Definition(), memo);
    } else {
        for (int32_t i = 0; size <= kPeerNodeLimit; ++i) {
            const SymScalar* operand = s.NodePtr()->OperandAt(i);
            if (operand == nullptr) break;
            size += WrittenOutNodes(*operand, memo);
        }
    }
    size = std::min<int64_t>(size, kPeerNodeLimit + 1);
    memo.emplace(s.NodePtr(), size);
    return size;
}

// The intermediate variables still named in s, each after the ones its definition uses.
void CollectNamedParts(const SymScalar& s, std::set<const RValue*>& seen,
                       std::vector<const RVIntermediateVariable*>& order) {
    if (s.IsEmpty() || !seen.insert(s.NodePtr()).second) return;
    if (const auto* variable = s.As<RVIntermediateVariable>()) {
        CollectNamedParts(variable->Definition(), seen, order);
        order.push_back(variable);
        return;
    }
    for (int32_t i = 0;; ++i) {
        const SymScalar* operand = s.NodePtr()->OperandAt(i);
        if (operand == nullptr) break;
        CollectNamedParts(*operand, seen, order);
    }
}

// What the engine's general simplification starts from, in Maxima's syntax: the output
// of stages 0 and 1 (the intermediate variables substituted as the engine substitutes
// them), each part it keeps named written as a Maxima definition before the expression,
// so that Maxima's ratsimp and the engine's later stages get the same compact input.
// Empty when it is too large to print.
std::string MaximaText(const std::vector<std::uint8_t>& image) {
    SymExpression e = SymExpressionFromMemory(image);
    for (int stage = 0; stage < 2; ++stage) {
        if (SymExpressionObject* object = e.MutableObject()) object->CopyStructure();
        e = e.Simplify(kLimitA, kLimitB, kFullVariantFlags, stage);
    }
    const SymScalar s = e.AsScalar();
    std::map<const RValue*, int64_t> memo;
    if (WrittenOutNodes(s, memo) > kPeerNodeLimit) return std::string();
    std::set<const RValue*> seen;
    std::vector<const RVIntermediateVariable*> parts;
    CollectNamedParts(s, seen, parts);
    std::wstring text;
    for (const RVIntermediateVariable* part : parts) {
        text += part->DefinitionText(DefinitionTarget::Maxima) + L"$\n";
    }
    text += L"expr_:" + PrintFor(s, PrintTarget::kMaxima, 0) + L"$\n";
    return Narrow(text);
}

bool MaximaInstalled() { return access("/usr/bin/maxima", X_OK) == 0; }

// Texts past this size would take Maxima longer to read than any figure here is worth.
constexpr std::size_t kPeerTextLimit = 8u << 20;

// Maxima's CPU seconds for one ratsimp of the text: repeated, doubling the count, until a
// batch takes a third of a second, then the batch time over the count; -1 with the
// reason in `note` when there is no figure.
double MaximaRatsimpSeconds(const std::string& text, std::string& note) {
    if (!MaximaInstalled()) {
        note = "Maxima is not installed: no peer figure";
        return -1.0;
    }
    if (std::getenv("BENCH_LINKAGE_NO_PEER") != nullptr) {
        note = "the peer was switched off";
        return -1.0;
    }
    if (text.empty() || text.size() > kPeerTextLimit) {
        note = "the written-out expression is too large to hand to Maxima";
        return -1.0;
    }
    char path[] = "/tmp/bench_linkage_maxima_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        note = "no temporary file for Maxima's batch";
        return -1.0;
    }
    close(fd);
    {
        std::ofstream batch(path);
        // The repetition count is settled first (a batch of a third of a second), then
        // five batches are timed; the median of their per-call times is the figure.
        batch << "ratprint:false$\n"
              << text
              << "n_:1$\n"
                 "spent_:0$\n"
                 "while true do (t0_:elapsed_run_time(), for i_:1 thru n_ do r_:ratsimp(expr_), "
                 "spent_:elapsed_run_time()-t0_, if spent_ >= 1/3 or n_ >= 4096 then return(done), "
                 "n_:2*n_)$\n"
                 "for k_:1 thru 5 do (t0_:elapsed_run_time(), for i_:1 thru n_ do "
                 "r_:ratsimp(expr_), print(\"RATSIMP_SECONDS\", "
                 "float((elapsed_run_time()-t0_)/n_)))$\n";
    }
    const std::string command =
        "timeout 600 maxima --very-quiet --batch=" + std::string(path) + " 2>&1";
    std::vector<double> batches;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            const char* at = std::strstr(line, "RATSIMP_SECONDS");
            if (at != nullptr) batches.push_back(std::atof(at + std::strlen("RATSIMP_SECONDS")));
        }
        pclose(pipe);
    }
    std::remove(path);
    const double seconds = batches.empty() ? -1.0 : Median(batches);
    if (seconds < 0) note = "Maxima gave no time for ratsimp";
    return seconds;
}

// --- The benchmark ------------------------------------------------------------------------

using Builder = SymScalar (*)();

void MeasureToFinalForm(benchmark::State& state, Builder build) {
    const SymScalar measure = build();
    std::vector<std::uint8_t> image;
    try {
        image = ImageOf(measure);
        SymExpressionFromMemory(image);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The library calls this body several times while it settles the iteration count:
    // Maxima runs once per case.
    struct Peer {
        double seconds;
        std::string note;
    };
    static std::map<Builder, Peer> peers;
    auto found = peers.find(build);
    if (found == peers.end()) {
        Peer peer{-1.0, std::string()};
        peer.seconds = MaximaRatsimpSeconds(MaximaText(image), peer.note);
        found = peers.emplace(build, peer).first;
    }
    const double maximaSeconds = found->second.seconds;
    const std::string& peerNote = found->second.note;
    StageRecord record;
    SymExpression final;
    std::vector<double> times;
    std::vector<double> cpuTimes;
    int64_t outcomesReused = 0;
    for (auto _ : state) {
        outcomesReused = -StageOutcomeMemo::HitCount();
        // Every iteration is a first evaluation: nothing a run before it learned is known.
        UnchangedInputMemo::Standard().Clear();
        UnchangedInputMemo::QuickTrig().Clear();
        const double cpuStart = ThreadCpuMs();
        const auto start = std::chrono::steady_clock::now();
        final = RunStages(image, record);
        benchmark::DoNotOptimize(final);
        times.push_back(std::chrono::duration<double, std::milli>(
                            std::chrono::steady_clock::now() - start)
                            .count());
        cpuTimes.push_back(ThreadCpuMs() - cpuStart);
        outcomesReused += StageOutcomeMemo::HitCount();
    }
    state.counters["nodes_in"] = record.nodesIn;
    state.counters["outcomes_reused"] = static_cast<double>(outcomesReused);
    for (int stage = 0; stage < kStageCount; ++stage) {
        state.counters["nodes_s" + std::to_string(stage)] = record.nodes[stage];
        state.counters["ms_s" + std::to_string(stage)] = record.ms[stage];
    }
    // The same measure evaluated again, as a document does when its figure asks: what
    // the first run left unchanged is known.
    StageRecord again;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunStages(image, again));
    state.counters["again_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double median = Median(times);
    state.counters["median_ms"] = median;
    state.counters["maxima_ms"] = maximaSeconds < 0 ? -1.0 : 1000.0 * maximaSeconds;
    state.counters["ratio"] = maximaSeconds > 0 ? median / (1000.0 * maximaSeconds) : -1.0;
    // Maxima's figure is its CPU time (elapsed_run_time): on a loaded machine the
    // wall-clock median above also holds the waits for a core, which Maxima's leaves out.
    const double cpuMedian = Median(cpuTimes);
    state.counters["median_cpu_ms"] = cpuMedian;
    state.counters["ratio_cpu"] = maximaSeconds > 0 ? cpuMedian / (1000.0 * maximaSeconds) : -1.0;
    if (!peerNote.empty()) state.SetLabel(peerNote);
    if (std::getenv("BENCH_LINKAGE_PRINT") != nullptr) {
        std::fprintf(stderr, "%s\n", Narrow(final.AsScalar().ToText()).c_str());
    }
}

void BM_TriangleTwoSidesIncludedAngle(benchmark::State& s) {
    MeasureToFinalForm(s, TwoSidesAndIncludedAngle);
}
void BM_TriangleTwoSidesOppositeAngle(benchmark::State& s) {
    MeasureToFinalForm(s, TwoSidesAndOppositeAngle);
}
void BM_TriangleThreeSidesHeight(benchmark::State& s) { MeasureToFinalForm(s, ThreeSidesHeight); }
void BM_LinkageDiagonal(benchmark::State& s) { MeasureToFinalForm(s, LinkageDiagonal); }
void BM_LinkagePointOnB(benchmark::State& s) { MeasureToFinalForm(s, LinkagePointOnB); }
void BM_LinkagePointOnBFromBase(benchmark::State& s) {
    MeasureToFinalForm(s, LinkagePointOnBFromBase);
}
void BM_LinkagePointOnC(benchmark::State& s) { MeasureToFinalForm(s, LinkagePointOnC); }
void BM_LinkagePointOnCFromBC(benchmark::State& s) { MeasureToFinalForm(s, LinkagePointOnCFromBC); }

void BM_FreeFourBarDiagonal(benchmark::State& s) { MeasureToFinalForm(s, FreeFourBarDiagonal); }
void BM_FreeFourBarPointOnB(benchmark::State& s) { MeasureToFinalForm(s, FreeFourBarPointOnB); }

BENCHMARK(BM_FreeFourBarDiagonal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeFourBarPointOnB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleTwoSidesIncludedAngle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleTwoSidesOppositeAngle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleThreeSidesHeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkageDiagonal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkagePointOnB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkagePointOnBFromBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkagePointOnC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkagePointOnCFromBC)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
