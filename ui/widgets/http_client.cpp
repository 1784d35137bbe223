/*
 * Runs one HTTP or HTTPS request with libcurl on the calling thread. FetchHttp checks the address,
 * sets up a handle and passes it to Perform, which drives the transfer in a loop so that a cancel
 * is noticed quickly. A Transfer shared with the two callbacks carries the request, the growing
 * answer and whether the size limit was passed. FetchHttp then turns libcurl's code into one kind
 * of failure, from which DescribeHttpFailure makes the text for the user.
 */
#include "ui/widgets/http_client.h"

#include <cctype>
#include <mutex>

#include <curl/curl.h>
#include <wx/intl.h>

namespace qb {
namespace {

// libcurl's global set-up is not thread-safe; done once, before the first transfer.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Reaches the callbacks as a bare pointer, so it and both objects it points to must outlive the
// transfer; it owns neither.
struct Transfer {
    const ktHttpRequest* request = nullptr;
    ktHttpAnswer* answer = nullptr;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The limit itself is allowed: with a limit of 100 and 90 bytes held, 10 more fit and 11 end
    // the transfer. The flag is needed because libcurl reports the stop only as a write error.
    if (transfer.answer->body.size() + bytes > transfer.request->maxAnswerBytes) {
        transfer.tooLarge = true;
        return 0;  // anything but `bytes` ends the transfer
    }
    transfer.answer->body.append(data, bytes);
    // Reports the total so far, not the size of this piece.
    if (transfer.request->onProgress) transfer.request->onProgress(transfer.answer->body.size());
    return bytes;
}

// A result other than 0 makes libcurl end with CURLE_ABORTED_BY_CALLBACK, the code Perform also
// uses for a cancel it notices itself. A null flag means the request cannot be cancelled.
int OnProgress(void* user, curl_off_t /*downloadTotal*/, curl_off_t /*downloaded*/, curl_off_t /*uploadTotal*/,
               curl_off_t /*uploaded*/) {
    const auto& transfer = *static_cast<Transfer*>(user);
    const std::atomic<bool>* cancel = transfer.request->cancel;
    return cancel && cancel->load() ? 1 : 0;
}

// Sole owner of a libcurl handle: a copy would free it twice. get() is null when libcurl could not
// make one.
class EasyHandle {
public:
    EasyHandle() : handle_(curl_easy_init()) {}
    ~EasyHandle() {
        if (handle_) curl_easy_cleanup(handle_);
    }
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;
    CURL* get() const noexcept { return handle_; }

private:
    CURL* handle_;
};

class MultiHandle {
public:
    MultiHandle() : handle_(curl_multi_init()) {}
    ~MultiHandle() {
        if (handle_) curl_multi_cleanup(handle_);
    }
    MultiHandle(const MultiHandle&) = delete;
    MultiHandle& operator=(const MultiHandle&) = delete;
    CURLM* get() const noexcept { return handle_; }

private:
    CURLM* handle_;
};

// Runs the transfer, waking at least every kCancelCheckInterval to look at the cancel
// flag. libcurl's blocking call looks (through the progress callback) only about once a
// second while a connection is silent: too late for a Cancel button. The name lookup is
// libcurl's threaded one, so a cancel ends a slow lookup too.
CURLcode Perform(CURL* easy, const std::atomic<bool>* cancel, std::string& failure) {
    const MultiHandle multi;
    if (!multi.get() || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        failure = "libcurl could not start a transfer";
        return CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    for (bool done = false; !done;) {
        if (cancel && cancel->load()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (const CURLMcode code = curl_multi_perform(multi.get(), &running); code != CURLM_OK) {
            failure = curl_multi_strerror(code);
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Copied now, because the message does not survive curl_multi_remove_handle.
            result = message->data.result;
            done = true;
        }
        if (done || running == 0) break;
        // Unlike curl_multi_wait, this sleeps even when libcurl has no socket to watch yet, so the
        // loop does not spin during a name lookup.
        curl_multi_poll(multi.get(), nullptr, 0, static_cast<int>(kCancelCheckInterval.count()), nullptr);
    }
    // Every break leads here: the easy handle must leave the multi handle before either is cleaned
    // up.
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

// Whether a time-out struck before the connection (and, for https, its handshake) stood:
// then the connect limit is the one that ran out, unless the whole limit is shorter.
bool TimedOutConnecting(CURL* curl, const ktHttpRequest& request) {
    if (request.connectTimeout >= request.totalTimeout) return false;
    curl_off_t connected = 0;
    curl_off_t handshaken = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
    curl_easy_getinfo(curl, CURLINFO_APPCONNECT_TIME_T, &handshaken);
    // Character 4 is the s of https or the colon of http; a capital S counts too, as in
    // IsWebAddress.
    const bool secure = request.url.size() >= 6 && std::tolower(static_cast<unsigned char>(request.url[4])) == 's';
    return connected == 0 || (secure && handshaken == 0);
}

// "10 seconds", "1 second", "0.7 seconds".
wxString DurationText(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    if (ms % 1000 == 0) {
        const int seconds = static_cast<int>(ms / 1000);
        return wxString::Format(wxPLURAL("%d second", "%d seconds", seconds), seconds);
    }
    // Rounded to one decimal: 1500 ms gives 1.5, and 1040 ms gives 1.0.
    return wxString::Format(_("%.1f seconds"), static_cast<double>(ms) / 1000.0);
}

// libcurl does not copy the list, so this object must live until the transfer is over.
class HeaderList {
public:
    ~HeaderList() { curl_slist_free_all(list_); }
    void Add(const std::string& header) { list_ = curl_slist_append(list_, header.c_str()); }
    curl_slist* get() const noexcept { return list_; }

private:
    curl_slist* list_ = nullptr;
};

}  // namespace

bool IsWebAddress(const std::string& url) {
    const auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        if (url.size() < p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

ktHttpAnswer FetchHttp(const ktHttpRequest& request) {
    ktHttpAnswer answer;
    if (!IsWebAddress(request.url)) {
        answer.failure = ktHttpAnswer::Failure::kBadAddress;
        answer.detail = "not an http or https address";
        return answer;
    }
    InitialiseCurlOnce();
    EasyHandle easy;
    if (!easy.get()) {
        answer.failure = ktHttpAnswer::Failure::kConnection;
        answer.detail = "libcurl could not start a transfer";
        return answer;
    }
    CURL* curl = easy.get();
    Transfer transfer{&request, &answer};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // No signals: the transfer may run on any thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The same schemes hold after a redirect; one that leads to another scheme ends as
    // kBadAddress.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // A fourth redirect fails the transfer and ends as kConnection.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    // Stops early when the server announces a larger size; OnBody holds the limit for answers that
    // come without a length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxAnswerBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default; without this OnProgress would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quillaby");
    HeaderList headers;
    const std::string contentType = request.contentType.empty() && !request.body.empty()
                                        ? std::string("application/x-www-form-urlencoded")
                                        : request.contentType;
    if (!contentType.empty()) {
        headers.Add("Content-Type: " + contentType);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    }
    if (!request.body.empty()) {
        // Setting a body also makes the request a POST instead of a GET. libcurl keeps the pointer
        // without copying, so request.body must stay unchanged until Perform returns; the explicit
        // size lets the body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    std::string failure;
    const CURLcode code = Perform(curl, request.cancel, failure);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    // The most specific text wins: Perform's own, then libcurl's message, then the general text
    // for the code. It is filled on success as well, so it is no sign of failure.
    answer.detail = !failure.empty() ? failure : errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    // Asked first, since the write error caused by OnBody would otherwise count as kConnection.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        answer.failure = ktHttpAnswer::Failure::kTooLarge;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        answer.failure = ktHttpAnswer::Failure::kCancelled;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        answer.failure = TimedOutConnecting(curl, request) ? ktHttpAnswer::Failure::kConnectTimedOut
                                                           : ktHttpAnswer::Failure::kTimedOut;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
        answer.failure = ktHttpAnswer::Failure::kBadAddress;
    } else if (code != CURLE_OK) {
        answer.failure = ktHttpAnswer::Failure::kConnection;
    } else if (answer.status < 200 || answer.status > 299) {
        // Reached only when the transfer itself worked: 204 passes, while 304 or 404 ends here.
        answer.failure = ktHttpAnswer::Failure::kStatus;
    }
    // Drops a partial body or an error page; status and detail stay.
    if (!answer.Ok()) answer.body.clear();
    return answer;
}

// The request must be the one that was fetched, because the time limits named in the messages are
// read from it.
wxString DescribeHttpFailure(const ktHttpAnswer& answer, const ktHttpRequest& request) {
    switch (answer.failure) {
        case ktHttpAnswer::Failure::kNone:
            return {};
        case ktHttpAnswer::Failure::kBadAddress:
            return _("The address of the service is not a web address.");
        case ktHttpAnswer::Failure::kConnection:
            return _("The program could not connect to the service.");
        case ktHttpAnswer::Failure::kConnectTimedOut:
            return wxString::Format(_("The service could not be reached within %s."),
                                    DurationText(request.connectTimeout));
        case ktHttpAnswer::Failure::kTimedOut:
            return wxString::Format(_("The service did not answer within %s."), DurationText(request.totalTimeout));
        case ktHttpAnswer::Failure::kTooLarge:
            return _("The service's answer was larger than the program accepts.");
        case ktHttpAnswer::Failure::kStatus:
            return wxString::Format(_("The service refused the request (status %ld)."), answer.status);
        case ktHttpAnswer::Failure::kCancelled:
            return _("The request was cancelled.");
    }
    return {};
}

}  // namespace qb
