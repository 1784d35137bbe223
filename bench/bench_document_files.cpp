// Opening and saving a document of 2,000 and 8,000 items (at 2,000: 700 points with their
// 700 labels and 600 segments), against a bare pass of the XML library's SAX reader over
// the same text: what reading costs beyond the parse itself is replaying the document's
// actions. The larger size shows how the costs grow with the document. Each benchmark
// reports its fastest iteration as a multiple of the fastest bare pass ("x_sax").
// A save keeps its working memory for the next save on the same thread: the repeated
// save measures that, the first save on a thread the save that finds none kept.

#include <benchmark/benchmark.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/document_save_loop.h"
#include "bench/sax_pass_peer.h"
#include "doc/file/doc_file_io.h"
#include "doc/model/doc.h"

namespace qb {
namespace {

// The figure's make-up for a number of items: 7 in 20 are points, as many their labels,
// 6 in 20 segments between consecutive points.
struct FigureSize {
    int points;
    int segments;
    explicit FigureSize(int items) : points(items * 7 / 20), segments(items * 6 / 20) {}
    int Items() const { return points * 2 + segments; }
};

void InitialiseToolkitOnce() {
    static const bool initialised = [] {
        wxInitialize();
        wxStringInputStream in(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(in));
        InstallDocumentFileFormat();
        return true;
    }();
    (void)initialised;
}

// UTF-16LE bytes of ASCII text, without byte-order mark, as snapshots are.
std::vector<unsigned char> Utf16(const std::string& text) {
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() * 2);
    for (const char c : text) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(0);
    }
    return bytes;
}

// The document's own text of the figure: generated once, read into a document, and
// written again by the writer so that both sides measure the format as it is saved.
std::vector<unsigned char> MakeFigureText(const FigureSize& size) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<kt><document>\n";
    for (int i = 0; i < size.points; ++i)
        xml += "<point id=\"" + std::to_string(i + 1) + "\" x=\"" + std::to_string(i % 41) + "\" y=\"" +
               std::to_string(i / 41) + "\"/>\n";
    // Segment ids start above every point id.
    for (int i = 0; i < size.segments; ++i)
        xml += "<line_segment id=\"" + std::to_string(100000 + i) + "\" pt1=\"" + std::to_string(i + 1) +
               "\" pt2=\"" + std::to_string(i + 2) + "\"/>\n";
    xml += "</document></kt>\n";
    ktDoc document;
    ktDocFileIO io;
    const std::vector<unsigned char> generated = Utf16(xml);
    // One step around the read, as every caller has: the actions replayed inside it
    // store no undo states of their own.
    ktDoc::CommandScope step(&document, wxS("Load File"));
    if (!io.LoadSnapshot(document, generated.data(), generated.size()))
        throw std::runtime_error("the generated figure was not read");
    std::vector<unsigned char> written;
    if (!io.WriteSnapshot(document, written)) throw std::runtime_error("the figure was not written");
    return written;
}

// The saved text of the figure of that many items, made once per size.
const std::vector<unsigned char>& FigureText(int items) {
    static std::map<int, std::vector<unsigned char>> texts;
    auto found = texts.find(items);
    if (found == texts.end()) found = texts.emplace(items, MakeFigureText(FigureSize(items))).first;
    return found->second;
}

// The text read into a new document inside one step, as undo reads a snapshot (the
// step stores the document's state once at its end).
void BM_ReadDocumentText(benchmark::State& state) {
    InitialiseToolkitOnce();
    const std::vector<unsigned char>& text = FigureText(static_cast<int>(state.range(0)));
    ktDocFileIO io;
    bench::FastestIteration fastest;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<ktDoc>();
        state.ResumeTiming();
        fastest.Start();
        {
            ktDoc::CommandScope step(document.get(), wxS("Load File"));
            if (!io.LoadSnapshot(*document, text.data(), text.size())) state.SkipWithError("not read");
        }
        fastest.Stop();
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = FigureSize(static_cast<int>(state.range(0))).Items();
    fastest.Report(state, text);
}
BENCHMARK(BM_ReadDocumentText)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The whole open of a compressed file: inflating, the check of the whole text, the
// read and the stored first state.
void BM_OpenDocumentFile(benchmark::State& state) {
    InitialiseToolkitOnce();
    const std::vector<unsigned char>& text = FigureText(static_cast<int>(state.range(0)));
    ktDoc source;
    ktDocFileIO io;
    {
        ktDoc::CommandScope step(&source, wxS("Load File"));
        io.LoadSnapshot(source, text.data(), text.size());
    }
    const wxString path = wxFileName::CreateTempFileName(wxS("qb_bench_")) + wxS(".qb");
    if (!source.OnSaveDocument(path)) state.SkipWithError("not saved");
    wxString error;
    bench::FastestIteration fastest;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<ktDoc>();
        state.ResumeTiming();
        fastest.Start();
        if (!document->OnOpenDocument(path)) state.SkipWithError("not opened");
        fastest.Stop();
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    // The peer parses the file's own text, settings sections and all.
    std::vector<unsigned char> fileText;
    if (!ktDocFileIO::ReadFileText(path, true, fileText, error)) state.SkipWithError("not read back");
    wxRemoveFile(path);
    fastest.Report(state, fileText);
}
BENCHMARK(BM_OpenDocumentFile)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The XML library alone: a SAX pass with handlers that do nothing.
void BM_BareSaxPass(benchmark::State& state) {
    InitialiseToolkitOnce();
    const std::vector<unsigned char>& text = FigureText(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bench::FastestSaxPass(text, 1));
}
BENCHMARK(BM_BareSaxPass)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The figure read into document as an open reads it, in one undoable step.
void LoadFigure(ktDoc& document, ktDocFileIO& io, const std::vector<unsigned char>& text,
                benchmark::State& state) {
    ktDoc::CommandScope step(&document, wxS("Load File"));
    if (!io.LoadSnapshot(document, text.data(), text.size())) state.SkipWithError("not read");
}

void BM_SaveDocument(benchmark::State& state) {
    InitialiseToolkitOnce();
    const std::vector<unsigned char>& text = FigureText(static_cast<int>(state.range(0)));
    ktDoc document;
    ktDocFileIO io;
    LoadFigure(document, io, text, state);
    bench::TimeCompressedSaves(state, io, document, text);
}
BENCHMARK(BM_SaveDocument)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Each save on a thread of its own: the first save of a session, whose text buffer,
// compressor and output are fresh memory.
void BM_FirstSaveOnAThread(benchmark::State& state) {
    InitialiseToolkitOnce();
    const std::vector<unsigned char>& text = FigureText(static_cast<int>(state.range(0)));
    ktDoc document;
    ktDocFileIO io;
    LoadFigure(document, io, text, state);
    bench::FastestIteration fastest;
    for (auto _ : state) {
        bool saved = false;
        std::thread saver([&] {
            fastest.Start();
            wxMemoryOutputStream out;
            saved = io.SaveDocument(document, out, true);
            benchmark::DoNotOptimize(out.GetLength());
            fastest.Stop();
        });
        saver.join();
        if (!saved) state.SkipWithError("not saved");
    }
    fastest.Report(state, text);
}
BENCHMARK(BM_FirstSaveOnAThread)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qb
