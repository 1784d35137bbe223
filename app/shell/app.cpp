#include "app/shell/app.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/event_failure.h"
#include "app/shell/frame.h"
#include "ui/widgets/step_timer.h"

namespace qb {

namespace {

// The moment the process entered the toolkit, for the start-up probe.
std::chrono::steady_clock::time_point& ProgramStartTime() {
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Saves the frame as it is on the screen.
bool SaveFramePicture(wxFrame& frame, const wxString& path) {
    frame.Raise();
    frame.Update();
    const wxRect area = frame.GetScreenRect();
    wxBitmap bitmap(area.width, area.height, 24);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

// Once the first idle time after start-up came (the frame is laid out and painted), does
// what the environment asked for and closes the program.
class ktAutomation : public ktStepTimer {
public:
    ktAutomation(wxString screenshot, bool probe)
        : ktStepTimer([this] { Run(); }), screenshot_(std::move(screenshot)), probe_(probe) {}

private:
    void Run() {
        ktFrame* frame = g_mainFrame;
        if (!frame) return;
        if (probe_) {
            const auto elapsed = std::chrono::steady_clock::now() - ProgramStartTime();
            std::printf("first painted frame after %.1f ms\n",
                        std::chrono::duration<double, std::milli>(elapsed).count());
            std::fflush(stdout);
        }
        if (!screenshot_.empty() && !SaveFramePicture(*frame, screenshot_))
            std::fprintf(stderr, "quillaby: could not write %s\n", static_cast<const char*>(screenshot_.utf8_str()));
        if (wxDocManagerEx* manager = frame->GetDocManager()) manager->CloseDocuments(true);
        frame->Close(true);
    }

    wxString screenshot_;
    bool probe_;
};

std::unique_ptr<ktAutomation>& Automation() {
    static std::unique_ptr<ktAutomation> automation;
    return automation;
}

void OnFirstIdle(wxIdleEvent& event) {
    event.Skip();
    ktFrame* frame = g_mainFrame;
    if (!frame || !Automation() || Automation()->IsRunning()) return;
    frame->Update();
    wxTheApp->Unbind(wxEVT_IDLE, &OnFirstIdle);
    // The screenshot waits a little for the canvas and the panels to settle; the probe
    // stops at the first paint.
    wxString screenshot;
    Automation()->Start(wxGetEnv(wxS("QB_SCREENSHOT"), &screenshot) ? 700 : 1, wxTIMER_ONE_SHOT);
}

}  // namespace

void ktApp::ArmAutomation() {
    wxString screenshot;
    const bool wantsShot = wxGetEnv(wxS("QB_SCREENSHOT"), &screenshot) && !screenshot.empty();
    const bool probe = wxGetEnv(wxS("QB_STARTUP_PROBE"), nullptr);
    if (!wantsShot && !probe) return;
    Automation() = std::make_unique<ktAutomation>(wantsShot ? screenshot : wxString(), probe);
    wxTheApp->Bind(wxEVT_IDLE, &OnFirstIdle);
}

// A failed check of the toolkit goes to the error output: a box that nobody answers would
// stop a program that runs unattended (scripts, tests).
void ReportToolkitAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                         const wxString& message) {
    std::fprintf(stderr, "quillaby: toolkit check failed: %s (%s) in %s at %s:%d\n",
                 static_cast<const char*>(condition.utf8_str()), static_cast<const char*>(message.utf8_str()),
                 static_cast<const char*>(function.utf8_str()), static_cast<const char*>(file.utf8_str()), line);
}

bool ktApp::OnInit() {
    ProgramStartTime();
    wxSetAssertHandler(ReportToolkitAssert);
    // The command line is the shell's: the toolkit's own parser would refuse file names
    // with its usage text.
    std::vector<wxString> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
    shell_ = std::make_unique<ktAppShell>();
    if (!shell_->Start(arguments, wxGetCwd())) {
        const wxString message = shell_->GetStartError();
        std::fprintf(stderr, "quillaby: %s\n", static_cast<const char*>(message.utf8_str()));
        wxMessageBox(message, wxS("Quillaby"), wxOK | wxICON_ERROR);
        shell_->Stop();
        return false;
    }
    ArmAutomation();
    // Runs unattended (screenshots, the start-up probe) ask no service.
    if (!wxGetEnv(wxS("QB_SCREENSHOT"), nullptr) && !wxGetEnv(wxS("QB_STARTUP_PROBE"), nullptr)) {
        updateCheck_ = std::make_unique<ktQuietUpdateCheck>();
        updateCheck_->Start();
    }
    return true;
}

int ktApp::OnExit() {
    updateCheck_.reset();
    Automation().reset();
    if (shell_) shell_->Stop();
    shell_.reset();
    return wxApp::OnExit();
}

namespace {
// Prints the error being handled (inside a catch block).
void ReportCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quillaby: stopped by an internal error: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "quillaby: stopped by an internal error\n");
    }
}

wxDocManagerEx* ProgramDocuments() { return g_mainFrame ? g_mainFrame->GetDocManager() : nullptr; }
}  // namespace

void ktApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const {
    try {
        wxApp::CallEventHandler(handler, functor, event);
    } catch (...) {
        HandleEventFailure(std::current_exception(), ProgramDocuments(), &event);
        return;
    }
    HandleKeptFailures(ProgramDocuments(), &event);
}

void ktApp::ProcessPendingEvents() {
    try {
        wxApp::ProcessPendingEvents();
    } catch (...) {
        HandleEventFailure(std::current_exception(), ProgramDocuments(), nullptr);
        wxWakeUpIdle();
        return;
    }
    HandleKeptFailures(ProgramDocuments(), nullptr);
}

bool ktApp::OnExceptionInMainLoop() {
    HandleEventFailure(std::current_exception(), ProgramDocuments(), nullptr);
    return true;
}

void ktApp::OnUnhandledException() { ReportCurrentException(); }

wxMenu* ktApp::GetEditMenu() {
    if (!g_mainFrame || !g_mainFrame->GetMenuBar()) return nullptr;
    wxMenu* menu = nullptr;
    return g_mainFrame->GetMenuBar()->FindItem(wxID_UNDO, &menu) ? menu : nullptr;
}

}  // namespace qb
