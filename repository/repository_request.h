#pragma once

// ktRepositoryRequest: one request to a figure service that never holds the program. The
// lookups of the service's host, the pauses between them and the request itself run on a
// worker thread behind a progress window with a Cancel button (over the window that
// asked); the caller returns to the event loop at once and is told of the answer as an
// event on the GUI thread. After a series of failed lookups the connection's retry
// question is asked there, and a Yes starts the next series.
//
// One request at a time: Start refuses a second while one runs. The object's owner (the
// figure browser, a submission) destroys it to drop a request: the worker is stopped
// within a tenth of a second, the progress window goes, and the answer reaches nobody.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include <wx/string.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "repository/repository_http_connection.h"
#include "ui/widgets/background_request.h"
#include "ui/widgets/request_progress_window.h"

class wxWindow;

namespace qb {

class ktRepositoryRequest {
public:
    // Told on the GUI thread of the end: the connection holds how it went (WasCancelled,
    // HadProtocolError, GetErrorText), the text the answer (empty when none came). The
    // handler may destroy the request object.
    using Done = std::function<void(ktRepositoryHTTPConnection& connection, const wxString& answer)>;

    ktRepositoryRequest() = default;
    ~ktRepositoryRequest();
    ktRepositoryRequest(const ktRepositoryRequest&) = delete;
    ktRepositoryRequest& operator=(const ktRepositoryRequest&) = delete;

    // Connects (unless the connection is already) and asks for the path, its headers and
    // form fields as set on the connection. `pulse` runs on the GUI thread while the
    // answer's blocks arrive. False, starting nothing, while a request runs or when there
    // is no application to deliver the end to.
    bool Start(std::unique_ptr<ktRepositoryHTTPConnection> connection, const wxString& path, wxWindow* parent,
               Done done, std::function<void()> pulse = {});
    bool IsRunning() const noexcept { return connection_ != nullptr; }
    // As the progress window's Cancel: the end still comes, cancelled.
    void Cancel();
    // The progress window of the running request, else null.
    ktRequestProgressWindow* GetProgressWindow() const { return progress_.get(); }
    // Says in the progress window why something the user asked for waits (a second
    // request refused), and brings the window to the front.
    void ShowRefusal(const wxString& text);

private:
    void StartLookups();
    void StartFetch();
    void OnLookupsEnded(bool found, bool cancelled);
    void OnFetchEnded();
    void StartPulses();
    void ShowProgress(const wxString& message);
    void CloseProgress();
    // Hands the end to the caller; the object is idle (and may be gone) afterwards.
    void Finish(const wxString& answer);

    std::unique_ptr<ktRepositoryHTTPConnection> connection_;
    wxString path_;
    Done done_;
    std::function<void()> pulse_;
    wxWeakRef<wxWindow> parent_;
    wxWeakRef<ktRequestProgressWindow> progress_;
    // Written by the worker, read on the GUI thread once it has ended.
    ktHttpRequest sent_;
    ktHttpAnswer answer_;
    bool found_ = false;
    std::atomic<std::size_t> arrived_{0};
    std::size_t pulsedAt_ = 0;
    // Made with the first request that pulses: a repository that never asks needs no timer.
    std::unique_ptr<wxTimer> pulseTimer_;
    // Declared last, so destroyed first: the worker stops before the fields it writes go.
    ktBackgroundRequest worker_;
};

}  // namespace qb
