#pragma once

// ktBackgroundRequest: work that waits on a web service (a request, a host lookup) run on
// a worker thread, so that the windows keep repainting and their menus answer while a
// slow or silent service is asked. Its end comes back to the GUI thread as an event
// (CallAfter). Cancel sets the flag the work looks at (FetchHttp looks every 50 ms); the
// object cancels and waits for its worker when it goes, so a closing window never waits
// for a service.
//
// Two ways to use it:
//   Start: the caller returns to the event loop and is told of the end by `done`;
//   RunRequestAndWait: for callers whose code goes on with the answer (the figure
//     repository's requests): a progress window with a Cancel button shows, and the
//     caller waits in its event loop.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <wx/string.h>

class wxWindow;

namespace qb {

class ktBackgroundRequest {
public:
    // The work gets the cancel flag; it returns soon after the flag is set.
    using Work = std::function<void(const std::atomic<bool>& cancel)>;
    // Told on the GUI thread that the work has returned, and whether Cancel came first.
    using Done = std::function<void(bool cancelled)>;

    ktBackgroundRequest() = default;
    ~ktBackgroundRequest();
    ktBackgroundRequest(const ktBackgroundRequest&) = delete;
    ktBackgroundRequest& operator=(const ktBackgroundRequest&) = delete;

    // Starts the work on a worker thread; `done` runs on the GUI thread after it, unless
    // this object has gone first. False (nothing started) while a request runs or when
    // there is no application to deliver the end to.
    bool Start(Work work, Done done);
    // Asks the running work to stop; its `done` still comes, saying it was cancelled.
    void Cancel();
    bool IsRunning() const noexcept { return worker_.joinable(); }

private:
    struct Shared;
    void Finish();

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

// Runs the work on a worker thread behind a progress window (title, message, a pulsing bar
// and Cancel, over `parent`, by default the active window) and waits for it in that
// window's modal loop: the event loop runs on, so the windows repaint and Cancel answers,
// while no other window takes input that could start a second request or close the
// window that asked. `tick` runs on the GUI thread every 100 ms of the wait and once at
// its end. Where no event loop can run, the work runs on the calling thread. True unless
// cancelled.
bool RunRequestAndWait(const wxString& title, const wxString& message, const ktBackgroundRequest::Work& work,
                       const std::function<void()>& tick = {}, wxWindow* parent = nullptr);

}  // namespace qb
