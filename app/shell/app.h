#pragma once

// ktApp: the toolkit's application object of the program. Start-up and shut-down are the
// shell's (app_shell.h); the application passes it the command line and the folder the
// program was started in, and releases it when the toolkit's event loop has ended.

#include <memory>

#include <wx/app.h>

#include "app/shell/app_shell.h"
#include "app/shell/update_checker.h"

namespace qb {

class ktApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    // Every event handler runs here: an exception that leaves one, in the main loop, a
    // modal dialog's loop or a yield alike, is caught at once, the documents are
    // recovered (event_failure.h) and the loop goes on with the next event.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
    // A deferred call (CallAfter) runs outside any handler: its exception is caught here,
    // recovered the same way, and the events still waiting run on the next pass.
    void ProcessPendingEvents() override;
    // An exception that reached the event loop some other way is recovered the same
    // way, and the loop goes on.
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;

    ktAppShell& GetShell() { return *shell_; }
    // The menu of the main frame that holds the Undo command; null without one. The
    // frame relabels its Undo and Redo items with the current document's steps. Static:
    // it needs only the main frame, which also runs under a test's application object.
    static wxMenu* GetEditMenu();

    // With QB_SCREENSHOT=<file.png> set, the program saves a picture of its frame after the
    // first paint and closes; with QB_STARTUP_PROBE set, it prints the time from its start
    // to the first painted frame and closes. Scripts and the start-up probe use them. For
    // the manual's pictures QB_SCREENSHOT_COMMANDS names commands (resource names, comma
    // separated) chosen before the picture, and QB_SCREENSHOT_WINDOW the window of the
    // frame to picture; a modal dialog a command opened is pictured instead, then cancelled.
    static void ArmAutomation();

private:
    std::unique_ptr<ktAppShell> shell_;
    // The quiet update check of the start, stopped at the end if still asking.
    std::unique_ptr<ktBackgroundUpdateCheck> updateCheck_;
};

}  // namespace qb

wxDECLARE_APP(qb::ktApp);
