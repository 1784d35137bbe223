#include "ui/widgets/background_request.h"

#include <memory>
#include <utility>

#include <wx/app.h>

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

}  // namespace qb
