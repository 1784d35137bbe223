#pragma once

// ktUpdateChecker: asks the maker's web service whether a newer version exists and tells
// the user. The quiet check at start-up asks at most once every 30 days and speaks only
// of an offer; the Help menu's check always asks and reports every outcome. When the user
// accepts an update, its download page opens in the web browser: the program downloads
// and runs nothing itself (the system's package tools install programs here, and an
// installer named by an unauthenticated answer must never run).
//
// The service's address is the configuration value "Server" under "/Updates/" (the
// maker's site when absent); the request is HTTPS with certificate checks, its answer
// capped and parsed with the program's safe XML reader.

#include <functional>
#include <memory>

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include <wx/weakref.h>

#include "ui/widgets/background_request.h"
#include "ui/widgets/http_client.h"
#include "ui/widgets/request_progress_window.h"

class wxWindow;

namespace qb {

class ktUpdateChecker {
public:
    // Check's flags.
    static constexpr int kAskStoredResult = 1;  // only whether the stored result offers an update
    static constexpr int kStartupCheck = 2;     // report offers only
    static constexpr int kMenuCheck = 4;        // report every outcome
    static constexpr int kForceRequest = 8;     // ask even when the last check is recent
    // The answer's result codes.
    static constexpr int kNoAnswer = 0;
    static constexpr int kUpToDate = 1;
    static constexpr int kUpdateAvailable = 2;
    static constexpr int kMajorUpgrade = 5;
    // The version this program reports.
    static constexpr int kMajor = 2;
    static constexpr int kMinor = 0;
    static constexpr int kBuild = 8;
    // Whole days after a successful request before the quiet check asks again.
    static constexpr int kDaysBetweenChecks = 30;

    using Fetcher = std::function<ktHttpAnswer(const ktHttpRequest&)>;

    ktUpdateChecker();

    // Runs the check as the flags say, asking on the calling thread (it blocks while the
    // service is asked: the program's windows use ktBackgroundUpdateCheck); with
    // kStartupCheck or kMenuCheck it reports and answers whether the user asked for the
    // update, otherwise whether the result offers one.
    bool Check(int flags);
    // Opens the offered update's page in the browser: true when it opened. Nothing when
    // no update is on offer.
    bool DownloadUpdate(wxWindow* parent);

    // The request's address: false when no configuration exists or the address is not
    // a web address.
    bool BuildRequest(wxString& url) const;
    void ParseAnswer(const wxString& text);
    // Shows what the result calls for under the flags; true only when the user asked to
    // download an update.
    bool Report(int result, int flags);

    // Whether the quiet check is due: no stored date, or one kDaysBetweenChecks or more
    // whole days before today.
    bool IsDue() const;
    // The two halves of a check, for callers that make the request elsewhere (the
    // background check's worker thread): the request when one is to be made (the result
    // becomes kNoAnswer first), and what the answer makes of the result and the stored
    // date.
    bool PrepareRequest(int flags, ktHttpRequest& request);
    void AcceptAnswer(const ktHttpAnswer& answer);

    int GetResult() const noexcept { return result_; }
    // Why the last request got no answer, in the user's words; empty after an answer.
    const wxString& GetFailureText() const noexcept { return failureText_; }
    const wxString& GetUpdateUrl() const noexcept { return updateUrl_; }
    wxLongLong GetSize() const noexcept { return size_; }
    const wxString& GetHash() const noexcept { return hash_; }

    // Seams for tests: the clock and the transfer.
    void SetNow(const wxDateTime& now) { now_ = now; }
    void SetFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }

private:
    wxDateTime Now() const { return now_.IsValid() ? now_ : wxDateTime::Now(); }
    void StoreCheckDate();

    int result_ = -1;
    wxString updateUrl_;
    wxLongLong size_ = 0;
    wxString hash_;
    wxDateTime now_;
    Fetcher fetcher_;
    // The request made, whose limits a failure names.
    ktHttpRequest sent_;
    wxString failureText_;
};

// A check whose request runs on a worker thread, so that a slow or absent network never
// holds the window; the answer is taken and reported on the GUI thread. The start-up check
// asks quietly; the Help menu's shows a progress window with a Cancel button over the main
// frame (the frame's menus go on answering), and a cancelled check says so in the frame's
// status line and shows nothing else. The object stops the request and waits for its
// worker when it goes (the frame closing, the program's end).
class ktBackgroundUpdateCheck {
public:
    // kStartupCheck, or kMenuCheck with kForceRequest.
    explicit ktBackgroundUpdateCheck(int flags);
    ~ktBackgroundUpdateCheck();
    ktBackgroundUpdateCheck(const ktBackgroundUpdateCheck&) = delete;
    ktBackgroundUpdateCheck& operator=(const ktBackgroundUpdateCheck&) = delete;

    // Starts the check; when no request is to be made (not due, no configuration) the
    // result is reported at once. Nothing while a check runs.
    void Start();
    bool IsRunning() const noexcept { return request_.IsRunning(); }
    // The progress window of a running menu check, else null.
    ktRequestProgressWindow* GetProgressWindow() const { return progress_.get(); }

    // The status line's words after a cancelled check.
    static wxString CancelledText();

private:
    void OnEnd(bool cancelled);
    void CloseProgressWindow();

    int flags_;
    std::shared_ptr<ktUpdateChecker> checker_;
    ktHttpRequest sent_;
    bool asked_ = false;
    // Written by the worker, read on the GUI thread once it has ended.
    ktHttpAnswer answer_;
    wxWeakRef<ktRequestProgressWindow> progress_;
    ktBackgroundRequest request_;
};

}  // namespace qb
