#pragma once

// One HTTP(S) request made and answered in full: what the update check and the figure
// services ask of the maker's web services. The transfer is libcurl's, with the
// certificate checks on, only the http and https schemes (redirects included), time-outs
// for connecting and for the whole exchange, and a cap on the answer's size: an answer is
// outside input, and a service that sends forever or never answers must not hold the
// program. The proxy comes from the usual environment (http_proxy, https_proxy, no_proxy).
//
// Blocking: the program runs it on a worker thread (background_request.h), never on the
// GUI thread. Thread-safe: every call has a transfer of its own. A cancel flag set by
// another thread ends the transfer within 50 ms, whatever the service does.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <wx/string.h>

namespace qb {

struct ktHttpRequest {
    std::string url;
    // Empty for a GET; a POST sends it with its content type.
    std::string body;
    // The Content-Type header; a POST without one is sent as a form
    // ("application/x-www-form-urlencoded").
    std::string contentType;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds totalTimeout{30000};
    // The largest answer body accepted; a longer one ends the transfer as refused.
    std::size_t maxAnswerBytes = std::size_t{1} << 20;
    // When set and it becomes true, the transfer stops within kCancelCheckInterval: a Cancel
    // button and a program that ends do not wait for a slow or silent service.
    const std::atomic<bool>* cancel = nullptr;
    // Told the answer's size so far after each block that arrives, on the thread that
    // runs the transfer.
    std::function<void(std::size_t)> onProgress;
};

struct ktHttpAnswer {
    enum class Failure {
        kNone,        // a complete answer with a success status (2xx)
        kBadAddress,  // not an http or https address
        kConnection,  // no connection (name not found, refused, certificate refused, ...)
        kConnectTimedOut,  // no connection within connectTimeout
        kTimedOut,         // connected, but the whole exchange took longer than totalTimeout
        kTooLarge,    // the body went past maxAnswerBytes
        kStatus,      // the server answered with a status outside 2xx
        kCancelled,
    };
    Failure failure = Failure::kNone;
    long status = 0;
    std::string body;
    // libcurl's own words, for logs and tests; not for the user (see DescribeHttpFailure).
    std::string detail;

    bool Ok() const noexcept { return failure == Failure::kNone; }
};

// The longest the transfer goes without looking at the cancel flag.
inline constexpr std::chrono::milliseconds kCancelCheckInterval{50};

ktHttpAnswer FetchHttp(const ktHttpRequest& request);

// Whether the address starts with "http://" or "https://" (in any letter case).
bool IsWebAddress(const std::string& url);

// A sentence for the user naming why the answer failed, with the limit that ran out
// ("The service could not be reached within 10 seconds.", "The service did not answer
// within 30 seconds.").
wxString DescribeHttpFailure(const ktHttpAnswer& answer, const ktHttpRequest& request);

}  // namespace qb
