#include "app/shell/app.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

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

// Saves the part of the screen a window covers, as it is shown.
bool SaveWindowPicture(wxWindow& window, const wxString& path) {
    if (wxWindow* top = wxGetTopLevelParent(&window)) top->Raise();
    window.Update();
    const wxRect area = window.GetScreenRect();
    if (area.IsEmpty()) return false;
    wxBitmap bitmap(area.width, area.height, 24);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    return bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The modal dialog on the screen, or null.
wxDialog* FindModalDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal()) return dialog;
    }
    return nullptr;
}

// The names in a comma-separated list, blanks around them dropped.
std::vector<wxString> SplitNames(const wxString& list) {
    std::vector<wxString> names;
    for (wxString name : wxSplit(list, ',')) {
        name.Trim(true).Trim(false);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

// Once the first idle time after start-up came (the frame is laid out and painted), does
// what the environment asked for and closes the program. For the pictures of the manual
// it can first choose commands, as the menus would, and picture one window of the frame
// or the dialog a command opened instead of the whole frame.
class ktAutomation : public ktStepTimer {
public:
    ktAutomation(wxString screenshot, bool probe, std::vector<wxString> commands, wxString windowName)
        : ktStepTimer([this] { Run(); }),
          screenshot_(std::move(screenshot)),
          probe_(probe),
          commands_(std::move(commands)),
          windowName_(std::move(windowName)) {}

private:
    void Run() {
        ktFrame* frame = g_mainFrame;
        if (!frame) return;
        if (closing_) {
            Finish(*frame);
            return;
        }
        if (!commandsSent_ && !commands_.empty()) {
            SendCommands(*frame);
            return;
        }
        if (probe_) {
            const auto elapsed = std::chrono::steady_clock::now() - ProgramStartTime();
            std::printf("first painted frame after %.1f ms\n",
                        std::chrono::duration<double, std::milli>(elapsed).count());
            std::fflush(stdout);
        }
        wxDialog* dialog = FindModalDialog();
        if (!screenshot_.empty()) SavePicture(*frame, dialog);
        if (dialog) {
            // The dialog's own loop must end before the frame can close.
            dialog->EndModal(wxID_CANCEL);
            closing_ = true;
            StartOnce(kSettleMilliseconds);
            return;
        }
        Finish(*frame);
    }

    static constexpr int kSettleMilliseconds = 700;

    // Queued, not processed here: a command that opens a modal dialog would hold this
    // timer in the dialog's loop. The picture is taken once they had time to show.
    void SendCommands(ktFrame& frame) {
        commandsSent_ = true;
        for (const wxString& name : commands_) {
            const int id = wxXmlResource::GetXRCID(name);
            auto* event = new wxCommandEvent(wxEVT_MENU, id);
            event->SetEventObject(&frame);
            // A checkable entry flips its check, as a click on it in the menu does.
            const wxMenuBar* bar = frame.GetMenuBar();
            if (const wxMenuItem* item = bar ? bar->FindItem(id) : nullptr; item && item->IsCheckable())
                event->SetInt(item->IsChecked() ? 0 : 1);
            wxQueueEvent(&frame, event);
        }
        StartOnce(kSettleMilliseconds);
    }

    void SavePicture(ktFrame& frame, wxDialog* dialog) {
        wxWindow* target = dialog ? static_cast<wxWindow*>(dialog) : static_cast<wxWindow*>(&frame);
        if (!dialog && !windowName_.empty()) target = wxWindow::FindWindowByName(windowName_, &frame);
        if (!target) {
            std::fprintf(stderr, "quillaby: the window shows no %s\n", static_cast<const char*>(windowName_.utf8_str()));
            return;
        }
        if (!SaveWindowPicture(*target, screenshot_))
            std::fprintf(stderr, "quillaby: could not write %s\n", static_cast<const char*>(screenshot_.utf8_str()));
    }

    void Finish(ktFrame& frame) {
        if (wxDocManagerEx* manager = frame.GetDocManager()) manager->CloseDocuments(true);
        frame.Close(true);
    }

    wxString screenshot_;
    bool probe_;
    std::vector<wxString> commands_;
    wxString windowName_;
    bool commandsSent_ = false;
    bool closing_ = false;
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
    wxString commands;
    wxString windowName;
    wxGetEnv(wxS("QB_SCREENSHOT_COMMANDS"), &commands);
    wxGetEnv(wxS("QB_SCREENSHOT_WINDOW"), &windowName);
    Automation() = std::make_unique<ktAutomation>(wantsShot ? screenshot : wxString(), probe, SplitNames(commands),
                                                  windowName);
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
        updateCheck_ = std::make_unique<ktBackgroundUpdateCheck>(ktUpdateChecker::kStartupCheck);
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
