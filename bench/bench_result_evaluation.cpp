// Background evaluation of a figure's symbolic measures after one change: 200
// measure-like expressions (distances, triangle areas and perimeters, angle cosines
// over the coordinates of twelve free points) restarted together and simplified on
// 1, 2 and 4 worker threads until every result is complete. The second argument
// says whether the workers run at the lowest priority, as in the program (1), or at
// normal priority (0), which shows the scaling on a machine that is busy otherwise.

#include <benchmark/benchmark.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/value_object.h"

namespace qb {
namespace {

constexpr int kMeasureCount = 200;
constexpr int kPointCount = 12;

struct SymbolicPoint {
    SymScalar x;
    SymScalar y;
};

SymScalar Distance(const SymbolicPoint& a, const SymbolicPoint& b) {
    return Sqrt(Pow(a.x - b.x, SymScalar(2)) + Pow(a.y - b.y, SymScalar(2)));
}

SymScalar TriangleArea(const SymbolicPoint& a, const SymbolicPoint& b, const SymbolicPoint& c) {
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / SymScalar(2);
}

SymScalar AngleCosine(const SymbolicPoint& vertex, const SymbolicPoint& b, const SymbolicPoint& c) {
    const SymScalar dot = (b.x - vertex.x) * (c.x - vertex.x) + (b.y - vertex.y) * (c.y - vertex.y);
    return dot / (Distance(vertex, b) * Distance(vertex, c));
}

std::vector<SymbolicPoint> FreePoints() {
    std::vector<SymbolicPoint> points;
    for (int k = 0; k < kPointCount; ++k) {
        const std::wstring index = std::to_wstring(k);
        points.push_back({SymScalar(L"x[" + index + L"]", HBReal(0.5 * k + 0.25)),
                          SymScalar(L"y[" + index + L"]", HBReal(1.5 - 0.3 * k))});
    }
    return points;
}

// The symbolic values of the measures, as a solved figure hands them out.
std::vector<ktValuePtr> MeasureValues() {
    const std::vector<SymbolicPoint> points = FreePoints();
    std::vector<ktValuePtr> values;
    for (int i = 0; i < kMeasureCount; ++i) {
        const SymbolicPoint& a = points[static_cast<std::size_t>(i % kPointCount)];
        const SymbolicPoint& b = points[static_cast<std::size_t>((i / 3 + 1) % kPointCount)];
        const SymbolicPoint& c = points[static_cast<std::size_t>((i / 7 + 5) % kPointCount)];
        SymScalar value;
        switch (i % 4) {
            case 0:
                value = Distance(a, b);
                break;
            case 1:
                value = TriangleArea(a, b, c);
                break;
            case 2:
                value = Distance(a, b) + Distance(b, c) + Distance(c, a);
                break;
            default:
                value = AngleCosine(a, b, c);
                break;
        }
        values.emplace_back(SymExpression(value));
    }
    return values;
}

// Counts the finished evaluations.
class CompletionCounter : public ktBackgroundEvaluate::Handler {
public:
    void OnResult(int, int, ktValueHandOver) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++finished_;
        }
        changed_.notify_all();
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = 0;
    }
    void WaitFor(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return finished_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int finished_ = 0;
};

// The toolkit and an empty configuration (the result options read their defaults
// from it), once per program.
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

void BM_MeasuresCompleteAfterOneChange(benchmark::State& state) {
    InitialiseToolkitOnce();
    ktBackgroundEvaluate::SetMaxConcurrentWorkers(static_cast<int>(state.range(0)));
    ktBackgroundEvaluate::SetLowerWorkerPriority(state.range(1) != 0);
    const std::vector<ktValuePtr> values = MeasureValues();
    auto counter = std::make_shared<CompletionCounter>();
    std::vector<std::unique_ptr<ktBackgroundEvaluate>> evaluations;
    for (int i = 0; i < kMeasureCount; ++i) {
        evaluations.push_back(std::make_unique<ktBackgroundEvaluate>());
        evaluations.back()->SetHandler(counter);
    }
    ktSimplifyOptions options;
    options.complexityA = 75;
    options.complexityB = 525;
    options.substituteIntermediate = 1;

    double startingSeconds = 0;
    for (auto _ : state) {
        counter->Reset();
        const auto startingBegins = std::chrono::steady_clock::now();
        for (int i = 0; i < kMeasureCount; ++i) {
            evaluations[static_cast<std::size_t>(i)]->Start(values[static_cast<std::size_t>(i)],
                                                            options);
        }
        startingSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startingBegins).count();
        counter->WaitFor(kMeasureCount);
        for (const auto& evaluation : evaluations) {
            if (evaluation->GetResult().state != ktResult::kStateComplete) {
                state.SkipWithError("a measure did not complete");
                break;
            }
        }
    }
    // The GUI thread's share: packing the 200 values and starting their workers.
    state.counters["start_ms"] = benchmark::Counter(
        1000 * startingSeconds / static_cast<double>(state.iterations()));
    state.counters["measures/s"] = benchmark::Counter(
        static_cast<double>(kMeasureCount) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    ktBackgroundEvaluate::SetMaxConcurrentWorkers(0);
    ktBackgroundEvaluate::SetLowerWorkerPriority(true);
}
BENCHMARK(BM_MeasuresCompleteAfterOneChange)
    ->ArgNames({"workers", "lowered"})
    ->ArgsProduct({{1, 2, 4}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qb
