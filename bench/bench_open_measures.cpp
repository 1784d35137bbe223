// Opening a document of 2,002 items, 667 of them symbolic distance measures whose values
// were complete when it was saved (each between two of the 1,335 points), against the
// same figure without the measures. The open is what the program does: the file opened,
// then the update the first paint asks for. The values come from the file, so no
// evaluation may start: the counter "evaluated_again" (measures pending, running, or
// holding a result that did not come from the file) must be 0. What the first benchmark
// costs beyond the second is reading the measures and their values. Both report their
// fastest open as a multiple of the fastest bare SAX pass over the same text ("x_sax").
// Saving documents of 200 and 2,000 items with such measures is measured the same way.

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bench/document_save_loop.h"
#include "bench/sax_pass_peer.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/values/distance.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/background_evaluate_cancel.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace {

constexpr int kOpenPoints = 1335;
constexpr int kOpenMeasures = 667;

void InitialiseOpenToolkitOnce() {
    static const bool initialised = [] {
        wxInitialize();
        wxStringInputStream in(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(in));
        ktBackgroundEvaluateCancel::Install();
        InstallDocumentFileFormat();
        return true;
    }();
    (void)initialised;
}

std::vector<std::shared_ptr<ktDistanceMeasure>> MeasuresOf(ktDoc& document) {
    std::vector<std::shared_ptr<ktDistanceMeasure>> measures;
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        if (auto measure = std::dynamic_pointer_cast<ktDistanceMeasure>(item)) measures.push_back(measure);
    return measures;
}

// A measure whose result did not come from the file: evaluated again, or still running.
bool EvaluatedAgain(ktDistanceMeasure& measure) {
    ktResult result;
    measure.GetResult(result, 0);
    return measure.IsPending() || measure.GetEvaluation().IsInProgress() || result.index != -1 ||
           result.state != ktResult::kStateComplete;
}

int CountEvaluatedAgain(ktDoc& document) {
    int count = 0;
    for (const auto& measure : MeasuresOf(document)) count += EvaluatedAgain(*measure) ? 1 : 0;
    return count;
}

// Waits as the read-back tests do before they save: every measure's evaluation ended,
// no worker left running, and the results delivered. A worker keeps running for a while
// after it published its value; the text is written only once all of them are gone.
void SettleEvaluations(ktDoc& document) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    const auto waitUntil = [&](const auto& done) {
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("results never completed");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    for (const auto& measure : MeasuresOf(document))
        waitUntil([&] { return measure->GetEvaluation().GetResult().state != ktResult::kStatePending; });
    waitUntil([] { return GetRunningEvaluationCount() == 0; });
    while (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
    for (const auto& measure : MeasuresOf(document)) {
        ktResult result;
        measure->GetResult(result, 0);
        if (result.state != ktResult::kStateComplete) throw std::runtime_error("a measure ended without its value");
    }
}

// Points on a spiral, and measures between pairs of them, evaluated to the end.
std::vector<unsigned char> MakeMeasuredFigureText(int pointCount, int measureCount) {
    ktDoc document;
    std::vector<std::shared_ptr<ktPoint>> points;
    {
        ktDoc::CommandScope step(&document, wxS("Build"));
        ktDoc::UpdateLock hold(&document);
        constraint_engine& engine = *document.GetEngine();
        for (int k = 0; k < pointCount; ++k) {
            const double angle = 0.4 * k;
            const HBGObject point = engine.AddPoint(SymScalar(HBReal((1 + 0.2 * k) * std::cos(angle))),
                                                    SymScalar(HBReal((1 + 0.2 * k) * std::sin(angle))), true);
            points.push_back(std::make_shared<ktPoint>(point));
            document.GetItemSet()->Insert(points.back());
        }
        for (int i = 0; i < measureCount; ++i) {
            const int first = 2 * i;
            const int second = 2 * i + 1;
            document.GetItemSet()->Insert(std::make_shared<ktDistanceMeasure>(
                document.MakeResultRecord(ktResultOptions()), points[static_cast<std::size_t>(first)],
                points[static_cast<std::size_t>(second)], ktItemSymbolicResult::kSymbolicMode));
        }
        step.SetDiscard(false);
    }
    document.UpdateSymbolicResults(true);
    SettleEvaluations(document);
    std::vector<unsigned char> text;
    ktDocFileIO io;
    if (!io.WriteSnapshot(document, text)) throw std::runtime_error("the figure was not written");
    return text;
}

const std::vector<unsigned char>& OpenFigureText(bool withMeasures) {
    static const std::vector<unsigned char> measured = MakeMeasuredFigureText(kOpenPoints, kOpenMeasures);
    static const std::vector<unsigned char> bare = MakeMeasuredFigureText(kOpenPoints, 0);
    return withMeasures ? measured : bare;
}

void OpenFigure(benchmark::State& state, bool withMeasures) {
    InitialiseOpenToolkitOnce();
    const std::vector<unsigned char>& text = OpenFigureText(withMeasures);
    // The text as a compressed file, opened as the program opens files.
    ktDoc source;
    ktDocFileIO io;
    {
        ktDoc::CommandScope step(&source, wxS("Load File"));
        if (!io.LoadSnapshot(source, text.data(), text.size())) state.SkipWithError("not read");
    }
    // The file must hold every measure's value as valid, or an open rightly evaluates it
    // and the counter below would blame the open for the text.
    if (withMeasures && CountEvaluatedAgain(source) != 0) state.SkipWithError("a stored value is not valid");
    const wxString path = wxFileName::CreateTempFileName(wxS("qb_bench_measures_")) + wxS(".qb");
    if (!source.OnSaveDocument(path)) state.SkipWithError("not saved");
    wxString error;
    int evaluatedAgain = 0;
    bench::FastestIteration fastest;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<ktDoc>();
        state.ResumeTiming();
        fastest.Start();
        // Opening ends with the solve that releases the update lock; the first paint draws
        // what that solve left and asks for no other.
        if (!document->OnOpenDocument(path)) state.SkipWithError("not opened");
        fastest.Stop();
        state.PauseTiming();
        evaluatedAgain = CountEvaluatedAgain(*document);
        document.reset();
        state.ResumeTiming();
    }
    // The peer parses the file's own text, settings sections and all.
    std::vector<unsigned char> fileText;
    if (!ktDocFileIO::ReadFileText(path, true, fileText, error)) state.SkipWithError("not read back");
    wxRemoveFile(path);
    state.counters["measures"] = withMeasures ? kOpenMeasures : 0;
    state.counters["evaluated_again"] = evaluatedAgain;
    fastest.Report(state, fileText);
}

void BM_OpenSymbolicMeasures(benchmark::State& state) { OpenFigure(state, true); }
BENCHMARK(BM_OpenSymbolicMeasures)->Unit(benchmark::kMillisecond);

void BM_OpenSameFigureWithoutMeasures(benchmark::State& state) { OpenFigure(state, false); }
BENCHMARK(BM_OpenSameFigureWithoutMeasures)->Unit(benchmark::kMillisecond);

// Saving a document of that many items, a third of them symbolic distance measures
// holding their complete values (the rest their points), as the program saves it: the
// compressed file written to memory. Reported against the bare SAX pass over the text
// of the same document ("x_sax").
void BM_SaveSymbolicMeasures(benchmark::State& state) {
    InitialiseOpenToolkitOnce();
    const int items = static_cast<int>(state.range(0));
    const std::vector<unsigned char> text = MakeMeasuredFigureText(items - items / 3, items / 3);
    ktDoc document;
    ktDocFileIO io;
    {
        ktDoc::CommandScope step(&document, wxS("Load File"));
        if (!io.LoadSnapshot(document, text.data(), text.size())) state.SkipWithError("not read");
    }
    if (CountEvaluatedAgain(document) != 0) state.SkipWithError("a stored value is not valid");
    bench::TimeCompressedSaves(state, io, document, text);
    state.counters["measures"] = items / 3;
}
BENCHMARK(BM_SaveSymbolicMeasures)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
