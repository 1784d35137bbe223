#pragma once

// ktBackgroundRequest: work that waits on a web service (a request, a host lookup) run on
// a worker thread, so that the windows keep repainting and their menus answer while a
// slow or silent service is asked. The caller returns to the event loop at once; the end
// comes back to the GUI thread as an event (CallAfter) and is handed to `done`. Cancel
// sets the flag the work looks at (FetchHttp looks every 50 ms); the object cancels and
// waits for its worker when it goes, so a closing window never waits for a service.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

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

}  // namespace qb
