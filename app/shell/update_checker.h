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

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include "ui/widgets/http_client.h"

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

    // Runs the check (blocking) as the flags say; with kStartupCheck or kMenuCheck it
    // reports and answers whether the user asked for the update, otherwise whether the
    // result offers one.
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
    // start-up check's worker thread): the request when one is to be made (the result
    // becomes kNoAnswer first), and what the answer makes of the result and the stored
    // date.
    bool PrepareRequest(int flags, ktHttpRequest& request);
    void AcceptAnswer(const ktHttpAnswer& answer);

    int GetResult() const noexcept { return result_; }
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
};

// The start-up check: the request runs on a worker thread, so a slow or absent network
// never holds the window; its answer is taken and reported on the GUI thread. The object
// stops the request and waits for the worker when it goes (the program's end).
class ktQuietUpdateCheck {
public:
    ktQuietUpdateCheck() = default;
    ~ktQuietUpdateCheck();
    ktQuietUpdateCheck(const ktQuietUpdateCheck&) = delete;
    ktQuietUpdateCheck& operator=(const ktQuietUpdateCheck&) = delete;

    // Starts the check when it is due; the report goes over the main frame.
    void Start();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace qb
