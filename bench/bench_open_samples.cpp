// Opening each sample figure under samples/ as File > Open does, up to its first painted
// frame. The program's shell is started once, as for a user (the main frame with its
// menus, tool bar and tool panels, and the empty document). Each timed open sends the
// Open command to the frame, as its menu entry does; the file chooser answers with the
// sample; then the events run until the new document's canvas has drawn the figure (its
// first paint lays the blank page at once, the figure follows at the next one). The
// document is closed again outside the timing. A question the open asks (a message box,
// the angle mode of a file that differs from the program's) is answered at once by the
// scripted dialog runner, and counted.
//
// One benchmark per sample, named after its file: BM_OpenSample/<name>. The counters:
// items, the number of items the opened figure has; messages and angle_questions, the
// message boxes and angle mode questions an open showed.
//
// Needs a display: xvfb-run -a bench/bench_open_samples

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "app/shell/app.h"
#include "app/shell/app_shell.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace {

namespace fs = std::filesystem;

// The events the toolkit has queued (the X server's exposes and sizes, the program's
// own posted calls), run until the condition holds; false when the limit ran out first.
template <typename Condition>
bool RunEventsUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    return true;
}

// The program's shell with its main frame, started once with a configuration folder of
// its own (removed at the end) and the resource archive the build made.
class Program {
public:
    Program() {
        char pattern[] = "/tmp/qb_bench_open_samples_XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) folder_ = made;
        wxSetEnv(wxS("XDG_CONFIG_HOME"), wxString::FromUTF8((folder_ / "config").string()));
        wxSetEnv(wxS("XDG_DATA_HOME"), wxString::FromUTF8((folder_ / "data").string()));
        wxSetEnv(wxS("QB_DATA_DIR"), wxFileName(wxString::FromUTF8(QB_BENCH_RES_ZIP)).GetPath());
        previousRunner_ = ktDialogRunner::Install(runner_);
        shell_ = std::make_unique<ktAppShell>();
        started_ = shell_->Start({}, wxString::FromUTF8(folder_.string()));
        if (started_) RunEventsUntil([] { return false; }, std::chrono::milliseconds(300));
    }
    ~Program() {
        if (shell_) shell_->Stop();
        shell_.reset();
        ktDialogRunner::Install(previousRunner_);
        std::error_code ignored;
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Started() const { return started_ && shell_->GetFrame() != nullptr; }
    ktFrame& Frame() const { return *shell_->GetFrame(); }
    wxDocManagerEx& Documents() const { return *Frame().GetDocManager(); }
    // The message boxes and the angle mode questions shown so far.
    std::size_t Messages() const { return runner_->shown.size(); }
    std::size_t AngleModeQuestions() const { return static_cast<std::size_t>(runner_->angleModeDialogs); }

private:
    fs::path folder_;
    std::shared_ptr<ktScriptedDialogRunner> runner_ = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner_;
    std::unique_ptr<ktAppShell> shell_;
    bool started_ = false;
};

// Made at the first benchmark, ended in main before the toolkit ends.
std::unique_ptr<Program>& ProgramSlot() {
    static std::unique_ptr<Program> program;
    return program;
}

Program& TheProgram() {
    if (!ProgramSlot()) ProgramSlot() = std::make_unique<Program>();
    return *ProgramSlot();
}

// File > Open answered with the path: the command through the frame, as its menu entry
// sends it. The document it opened, or null.
ktDoc* OpenThroughMenu(Program& program, const std::string& path) {
    wxDocManagerEx& documents = program.Documents();
    const std::size_t before = documents.GetDocumentCount();
    documents.SetFileChooser(
        [file = wxString::FromUTF8(path)](bool, const wxString&, const wxString&) { return file; });
    wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
    open.SetEventObject(&program.Frame());
    program.Frame().GetEventHandler()->ProcessEvent(open);
    documents.SetFileChooser(nullptr);
    return documents.GetDocumentCount() > before ? documents.GetCurrentDocument() : nullptr;
}

ktCanvas* CanvasOf(Program& program, ktDoc* document) {
    auto* view = dynamic_cast<ktDrawView*>(program.Documents().GetView(document));
    return view ? view->GetCanvas() : nullptr;
}

void BM_OpenSample(benchmark::State& state, const std::string& path) {
    Program& program = TheProgram();
    if (!program.Started()) {
        state.SkipWithError("the program did not start");
        return;
    }
    std::size_t items = 0;
    const std::size_t messagesBefore = program.Messages();
    const std::size_t questionsBefore = program.AngleModeQuestions();
    for (auto _ : state) {
        ktDoc* document = OpenThroughMenu(program, path);
        ktCanvas* canvas = document ? CanvasOf(program, document) : nullptr;
        if (!canvas) {
            state.SkipWithError("the sample did not open");
            break;
        }
        const bool painted = RunEventsUntil([canvas] {
            canvas->Update();
            return canvas->GetFigureDrawCount() > 0;
        });
        state.PauseTiming();
        items = document->GetItemSet()->DrawOrder().Items().size();
        program.Documents().CloseDocument(document, true);
        RunEventsUntil([] { return false; }, std::chrono::milliseconds(20));
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("the figure was not painted");
            break;
        }
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["messages"] = benchmark::Counter(static_cast<double>(program.Messages() - messagesBefore),
                                                    benchmark::Counter::kAvgIterations);
    state.counters["angle_questions"] = benchmark::Counter(
        static_cast<double>(program.AngleModeQuestions() - questionsBefore), benchmark::Counter::kAvgIterations);
}

// One benchmark for each sample, in the order of their names.
void RegisterSamples() {
    std::vector<fs::path> samples;
    for (const fs::directory_entry& entry : fs::directory_iterator(QB_SAMPLES_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".qb") samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    for (const fs::path& sample : samples)
        benchmark::RegisterBenchmark(("BM_OpenSample/" + sample.stem().string()).c_str(), BM_OpenSample,
                                     sample.string())
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

}  // namespace
}  // namespace qb

// The program's own application runs the events, as it does for the user.
int main(int argc, char** argv) {
    wxApp::SetInstance(new qb::ktApp());
    static char name[] = "bench_open_samples";
    int toolkitArgc = 1;
    char* toolkitArgv[] = {name, nullptr};
    if (!wxInitialize(toolkitArgc, toolkitArgv)) {
        std::fprintf(stderr, "the toolkit could not start: no display?\n");
        return 1;
    }
    qb::RegisterSamples();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The program goes before the toolkit it runs on.
    qb::ProgramSlot().reset();
    wxUninitialize();
    return 0;
}
