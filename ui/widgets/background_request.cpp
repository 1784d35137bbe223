#include "ui/widgets/background_request.h"

#include <memory>
#include <utility>

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "ui/widgets/request_progress_window.h"

namespace qb {

// What the worker and the GUI thread share; it outlives whichever of them goes last.
struct ktBackgroundRequest::Shared {
    std::atomic<bool> cancel{false};
    // Set on the GUI thread when the object has gone: its end is then told to nobody.
    bool orphaned = false;
};

ktBackgroundRequest::~ktBackgroundRequest() {
    if (!shared_) return;
    shared_->orphaned = true;
    shared_->cancel = true;
    if (worker_.joinable()) worker_.join();
}

bool ktBackgroundRequest::Start(Work work, Done done) {
    if (IsRunning() || wxTheApp == nullptr) return false;
    shared_ = std::make_shared<Shared>();
    worker_ = std::thread([this, shared = shared_, work = std::move(work), done = std::move(done)] {
        work(shared->cancel);
        // The end goes to the GUI thread as an event; the object may have gone by the time
        // it is handled, and the application at the program's end.
        if (wxTheApp == nullptr) return;
        wxTheApp->CallAfter([this, shared, done] {
            if (shared->orphaned) return;
            Finish();
            // Last: the handler may destroy this object.
            if (done) done(shared->cancel.load());
        });
    });
    return true;
}

void ktBackgroundRequest::Cancel() {
    if (shared_) shared_->cancel = true;
}

void ktBackgroundRequest::Finish() {
    // The worker has delivered its end and is leaving: the join takes no time.
    if (worker_.joinable()) worker_.join();
}

namespace {

// Whether this thread can wait in a nested event loop: the GUI thread of a program with a
// window toolkit. Elsewhere (a headless program, a worker) the work runs where it is called.
bool CanWaitInEventLoop() { return wxTheApp != nullptr && wxTheApp->IsGUI() && wxThread::IsMain(); }

wxWindow* AskingWindow(wxWindow* parent) {
    if (parent == nullptr) parent = wxGetActiveWindow();
    if (parent == nullptr && wxTheApp) parent = wxTheApp->GetTopWindow();
    return parent ? wxGetTopLevelParent(parent) : nullptr;
}

}  // namespace

bool RunRequestAndWait(const wxString& title, const wxString& message, const ktBackgroundRequest::Work& work,
                       const std::function<void()>& tick, wxWindow* parent) {
    if (!CanWaitInEventLoop()) {
        const std::atomic<bool> never{false};
        work(never);
        if (tick) tick();
        return true;
    }
    // The progress window is the sign of the wait, and its Cancel button is to be used: no
    // busy cursor over it while the caller's is set.
    const wxBusyCursorSuspender noBusyCursor;
    ktBackgroundRequest request;
    ktRequestProgressWindow progress(AskingWindow(parent), title, message, [&request] { request.Cancel(); });
    bool ended = false;
    bool cancelled = false;
    request.Start(work, [&](bool wasCancelled) {
        ended = true;
        cancelled = wasCancelled;
        if (progress.IsModal()) progress.EndModal(wxID_CANCEL);
    });
    wxTimer ticker;
    if (tick) {
        ticker.Bind(wxEVT_TIMER, [&tick](wxTimerEvent&) { tick(); });
        ticker.Start(100);
    }
    // The window's own modal loop is the wait: the event loop runs on (windows repaint,
    // timers fire), the Cancel button answers, and no other window takes input that could
    // start a second request or close the one that asked under it. The end arrives only
    // as an event, so it cannot come before the loop runs.
    progress.ShowModal();
    ticker.Stop();
    if (tick) tick();
    return !cancelled && ended;
}

}  // namespace qb
