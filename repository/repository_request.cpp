/*
 * Runs one service request in stages without blocking the caller: a worker looks up the host, then
 * fetches the answer, and the handler at the end of each stage decides what follows. The worker
 * leaves its results in found_ and answer_, which are read once the stage is over. Finish closes
 * the request and calls done; destroying the object does not.
 */
#include "repository/repository_request.h"

#include <utility>

#include <wx/intl.h>
#include <wx/window.h>

namespace qb {
namespace {

// Often enough that the browser's bar is seen to move while an answer arrives.
constexpr int kPulseMilliseconds = 100;

}  // namespace

// The timer's and the progress window's handlers hold a pointer to this object, so neither may
// outlive it.
ktRepositoryRequest::~ktRepositoryRequest() {
    if (pulseTimer_) pulseTimer_->Stop();
    CloseProgress();
}

bool ktRepositoryRequest::Start(std::unique_ptr<ktRepositoryHTTPConnection> connection, const wxString& path,
                                wxWindow* parent, Done done, std::function<void()> pulse) {
    // A refusal leaves the running request as it was; the new connection and done are dropped,
    // done uncalled.
    if (IsRunning() || worker_.IsRunning() || !connection) return false;
    connection_ = std::move(connection);
    path_ = path;
    done_ = std::move(done);
    pulse_ = std::move(pulse);
    parent_ = parent;
    if (connection_->IsConnected())
        StartFetch();
    else
        StartLookups();
    return IsRunning();
}

void ktRepositoryRequest::Cancel() {
    worker_.Cancel();
    if (progress_) progress_->PressCancel();
}

void ktRepositoryRequest::ShowRefusal(const wxString& text) {
    if (!progress_) return;
    progress_->ShowNote(text);
    progress_->Raise();
}

void ktRepositoryRequest::ShowProgress(const wxString& message) {
    // The fetch takes over the window of the lookups; after a retry question it is gone and a new
    // one is made.
    if (progress_) {
        progress_->SetMessage(message);
        return;
    }
    progress_ = new ktRequestProgressWindow(parent_.get(), connection_->ServiceName(), message,
                                            [this] { worker_.Cancel(); });
    progress_->Show();
}

void ktRepositoryRequest::CloseProgress() {
    if (progress_) progress_->Destroy();
    // Forgotten at once, so that a later ShowProgress cannot pick up the window being destroyed.
    progress_.Release();
}

void ktRepositoryRequest::StartLookups() {
    ShowProgress(wxString::Format(_("Looking for the %s on the network..."), connection_->ServiceName()));
    found_ = false;
    const auto tries = [this, host = connection_->Host()](const std::atomic<bool>& cancel) {
        found_ = ktRepositoryHTTPConnection::TrySeries(host, cancel);
    };
    if (!worker_.Start(tries, [this](bool cancelled) { OnLookupsEnded(found_, cancelled); })) {
        connection_->SetConnectResult(false, false);
        Finish(wxString());
    }
}

void ktRepositoryRequest::OnLookupsEnded(bool found, bool cancelled) {
    connection_->SetConnectResult(found, cancelled);
    // Tested before the Cancel, which is sound because SetConnectResult never connects a cancelled
    // series.
    if (connection_->IsConnected()) {
        StartFetch();
        return;
    }
    if (cancelled) {
        Finish(wxString());
        return;
    }
    // The question is the user's to answer without the progress window in the way.
    CloseProgress();
    if (connection_->AskRetry())
        StartLookups();
    else
        Finish(wxString());
}

void ktRepositoryRequest::StartFetch() {
    ShowProgress(wxString::Format(_("Waiting for the answer of the %s..."), connection_->ServiceName()));
    // Kept in a member because MakeRequest empties the form fields and AcceptAnswer needs the
    // request again. The worker adds its cancel flag and progress hook to a copy.
    sent_ = connection_->MakeRequest(path_);
    answer_ = ktHttpAnswer();
    arrived_ = 0;
    pulsedAt_ = 0;
    const auto fetch = [this](const std::atomic<bool>& cancel) {
        ktHttpRequest request = sent_;
        request.cancel = &cancel;
        request.onProgress = [this](std::size_t size) { arrived_ = size; };
        answer_ = FetchHttp(request);
    };
    if (!worker_.Start(fetch, [this](bool /*cancelled*/) { OnFetchEnded(); })) {
        answer_.failure = ktHttpAnswer::Failure::kConnection;
        OnFetchEnded();
        // By now done has run and may have destroyed this object, so no member may be touched.
        return;
    }
    if (pulse_) StartPulses();
}

void ktRepositoryRequest::StartPulses() {
    if (!pulseTimer_) {
        pulseTimer_ = std::make_unique<wxTimer>();
        // The blocks arrive on the worker; the caller's bar moves on this thread.
        pulseTimer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // Pulses only for new bytes: with sizes 0, 8000, 8000 and 12000 at four ticks, the
            // second and fourth pulse.
            if (arrived_ > pulsedAt_ && pulse_) {
                pulsedAt_ = arrived_;
                pulse_();
            }
        });
    }
    pulseTimer_->Start(kPulseMilliseconds);
}

void ktRepositoryRequest::OnFetchEnded() {
    if (pulseTimer_) pulseTimer_->Stop();
    wxString text;
    // A failure leaves the text empty and is recorded in the connection, where done can read it.
    connection_->AcceptAnswer(answer_, sent_, text);
    Finish(text);
}

void ktRepositoryRequest::Finish(const wxString& answer) {
    CloseProgress();
    // The handler may start the next request on this object, or destroy it: the state of
    // this one is let go first, and nothing of the object is touched after the call.
    const std::unique_ptr<ktRepositoryHTTPConnection> connection = std::move(connection_);
    const Done done = std::exchange(done_, Done());
    pulse_ = nullptr;
    // The connection dies when Finish returns, so the handler must not keep the reference.
    if (done) done(*connection, answer);
}

}  // namespace qb
