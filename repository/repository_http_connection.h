#pragma once

// ktRepositoryHTTPConnection: one request to one of the maker's two figure services, the
// figure gallery (submissions) and the Pellory collection (browsing). Connect finds the
// service's host, trying five times a second apart and then asking the user whether to go
// on; the request itself goes over HTTPS (libcurl, certificate checks on), with form
// fields, time-outs, a cap on the answer and a progress callback. An answer that is not
// a success (any status outside 2xx), holds a zero byte or is cut short counts as none.
//
// The program's windows never wait for a service: they hand the connection to a
// ktRepositoryRequest, which runs the lookups, the pauses between them and the request on
// a worker thread behind a progress window and tells its caller of the answer as an event.
// Connect and ReadAnswer wait on the calling thread, with nothing to cancel them: they serve
// callers without windows (tools, tests). A Cancel ends a ktRepositoryRequest within a tenth
// of a second; a cancelled request counts as none and asks nothing.
//
// The services' addresses are configuration values ("PelloryServer" and "GalleryServer"
// under "/Gallery/"), the maker's addresses when absent. One object per request.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include <wx/string.h>

#include "ui/widgets/http_client.h"

namespace qb {

class ktRepositoryHTTPConnection {
public:
    explicit ktRepositoryHTTPConnection(bool usePellory = false);
    virtual ~ktRepositoryHTTPConnection() = default;

    bool usePellory;

    void SetContentType(const wxString& type) { contentType_ = type.ToStdString(wxConvUTF8); }
    void UseFormPost() { SetContentType(wxS("application/x-www-form-urlencoded")); }
    // Appends "name=value" to the form body, the value form-encoded, joined by "&".
    void AddPostField(const wxString& name, const wxString& value);
    const std::string& GetPostBuffer() const noexcept { return postBuffer_; }

    // Finds the service's host: true at once when already connected; otherwise series of
    // five tries one second apart, each series followed by AskRetry.
    virtual bool Connect();
    // Sends the request for the path (a POST when form fields were added) and appends the
    // answer as UTF-8 text; `pulse` is called while blocks arrive.
    // False, appending nothing, when no answer came.
    bool ReadAnswer(wxString& text, const wxString& path, const std::function<void()>& pulse = {});
    wxString GetAnswerText(const wxString& path);
    // Whether the last request failed (no connection, a refusal, a time-out, a bad answer).
    bool HadProtocolError() const noexcept { return protocolError_; }
    // The user's words for that failure.
    const wxString& GetErrorText() const noexcept { return errorText_; }
    // Whether the user cancelled the last Connect or request.
    bool WasCancelled() const noexcept { return cancelled_; }

    // The question after a failed series: the HTML dialog over the retry text.
    virtual bool AskRetry();
    virtual wxString GetRetryMessage() const;

    // The service's base address ("https://host[:port]") as configured.
    wxString ServiceAddress() const;
    // The progress window's title and message.
    wxString ServiceName() const;

    // --- The pieces of Connect and ReadAnswer, for ktRepositoryRequest ---------------------
    bool IsConnected() const noexcept { return connected_; }
    // The host Connect looks for.
    std::string Host() const;
    // One series of tries to find the host, on the calling thread (a worker's): whether it
    // was found; false as soon as the cancel flag is set.
    static bool TrySeries(const std::string& host, const std::atomic<bool>& cancel);
    // What the last series or request came to, as Connect and ReadAnswer record it.
    void SetConnectResult(bool found, bool cancelled);
    // The request for the path, taking the form fields added so far.
    ktHttpRequest MakeRequest(const wxString& path);
    // Records how the request ended; appends the answer to the text when there is one.
    bool AcceptAnswer(const ktHttpAnswer& answer, const ktHttpRequest& request, wxString& text);
    // Seams for tests: the pause between tries and the host lookup, both run on the worker
    // thread; each returns soon after the cancel flag is set.
    using Sleeper = std::function<void(std::chrono::milliseconds, const std::atomic<bool>& cancel)>;
    static Sleeper SetSleeper(Sleeper sleeper);
    using Resolver = std::function<bool(const std::string& host, const std::atomic<bool>& cancel)>;
    static Resolver SetResolver(Resolver resolver);

    static constexpr int kTriesPerSeries = 5;
    // The largest answer read.
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{32} << 20;

private:
    std::string contentType_;
    std::string postBuffer_;
    bool connected_ = false;
    bool protocolError_ = false;
    bool cancelled_ = false;
    wxString errorText_;
};

}  // namespace qb
