// A document with 200 symbolic distance measures over a constrained figure, re-evaluated
// after one change: the time from the document's forced update of its symbolic results
// until every measure's result is complete, with 1, 2 and 4 worker threads at once.
//
// The figure is a chain of 21 points, each at a constrained distance (a variable) from the
// one before; the measures take pairs of points across the chain, so their exact values
// involve several lengths and the free angles between the links.

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "doc/items/values/distance.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace {

constexpr int kChainPoints = 21;
constexpr int kMeasureCount = 200;

void InitialiseToolkitOnce() {
    static const bool initialised = [] {
        wxInitialize();
        wxStringInputStream in(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(in));
        ktBackgroundEvaluateCancel::Install();
        return true;
    }();
    (void)initialised;
}

struct MeasuredChain {
    ktDoc document;
    std::vector<std::shared_ptr<ktDistanceMeasure>> measures;
};

// Built as the add actions build it: engine objects, then items, in one step under a hold.
void BuildChain(MeasuredChain& chain) {
    ktDoc& document = chain.document;
    ktDoc::CommandScope step(&document, wxS("Build"));
    ktDoc::UpdateLock hold(&document);
    constraint_engine& engine = *document.GetEngine();
    std::vector<std::shared_ptr<ktPoint>> points;
    HBGObject previous;
    for (int k = 0; k < kChainPoints; ++k) {
        const double angle = 0.7 * k;
        const HBGObject point = engine.AddPoint(SymScalar(HBReal(3 * k + std::cos(angle))),
                                                SymScalar(HBReal(2 * std::sin(angle))), true);
        points.push_back(std::make_shared<ktPoint>(point));
        document.GetItemSet()->Insert(points.back());
        if (previous) {
            HBName name;
            engine.NextName(name, 0, false);
            bool accepted = false;
            const s_point p = GetPointPosition(previous), q = GetPointPosition(point);
            engine.AddDistance(previous, point, SymScalar(name, Distance(p, q)), accepted);
            if (!accepted) throw std::runtime_error("the chain refused a distance");
        }
        previous = point;
    }
    for (int i = 0; i < kMeasureCount; ++i) {
        const int first = i % kChainPoints;
        const int second = (first + 2 + i / kChainPoints) % kChainPoints;
        auto measure = std::make_shared<ktDistanceMeasure>(
            document.MakeResultRecord(ktResultOptions()), points[static_cast<std::size_t>(first)],
            points[static_cast<std::size_t>(second)], ktItemSymbolicResult::kSymbolicMode);
        document.GetItemSet()->Insert(measure);
        chain.measures.push_back(std::move(measure));
    }
    step.SetDiscard(false);
}

bool AllComplete(const MeasuredChain& chain) {
    for (const auto& measure : chain.measures) {
        ktResult result;
        measure->GetResult(result, 0);
        if (result.state != ktResult::kStateComplete) return false;
    }
    return true;
}

void WaitForAllComplete(const MeasuredChain& chain) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!AllComplete(chain)) {
        while (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("results never completed");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void BM_DocumentMeasuresCompleteAfterOneChange(benchmark::State& state) {
    InitialiseToolkitOnce();
    ktBackgroundEvaluate::SetMaxConcurrentWorkers(static_cast<int>(state.range(0)));
    MeasuredChain chain;
    BuildChain(chain);
    WaitForAllComplete(chain);
    for (auto _ : state) {
        // The change: every symbolic result is marked stale and asked for again.
        chain.document.UpdateSymbolicResults(true);
        WaitForAllComplete(chain);
    }
    state.counters["measures"] = kMeasureCount;
}

BENCHMARK(BM_DocumentMeasuresCompleteAfterOneChange)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qb
