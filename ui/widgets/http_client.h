#pragma once

// One HTTP(S) request made and answered in full: what the update check and the figure
// services ask of the maker's web services. The transfer is libcurl's, with the
// certificate checks on, only the http and https schemes (redirects included), time-outs
// for connecting and for the whole exchange, and a cap on the answer's size: an answer is
// outside input, and a service that sends forever or never answers must not hold the
// program. The proxy comes from the usual environment (http_proxy, https_proxy, no_proxy).
//
// Blocking: the caller runs it on a worker thread, or on the GUI thread behind a busy
// cursor. Thread-safe: every call has a transfer of its own.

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
    // When set and it becomes true, the transfer stops as soon as libcurl looks (a few
    // times a second): a program that ends does not wait for a slow service.
    const std::atomic<bool>* cancel = nullptr;
    // Told the answer's size so far after each block that arrives (a progress bar).
    std::function<void(std::size_t)> onProgress;
};

struct ktHttpAnswer {
    enum class Failure {
        kNone,        // a complete answer with a success status (2xx)
        kBadAddress,  // not an http or https address
        kConnection,  // no connection (name not found, refused, certificate refused, ...)
        kTimedOut,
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

ktHttpAnswer FetchHttp(const ktHttpRequest& request);

// Whether the address starts with "http://" or "https://" (in any letter case).
bool IsWebAddress(const std::string& url);

// A sentence for the user naming why the answer failed ("The server did not answer
// within 30 seconds.").
wxString DescribeHttpFailure(const ktHttpAnswer& answer, const ktHttpRequest& request);

}  // namespace qb
