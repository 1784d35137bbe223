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

struct Transfer {
    const ktHttpRequest* request = nullptr;
    ktHttpAnswer* answer = nullptr;
    bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.answer->body.size() + bytes > transfer.request->maxAnswerBytes) {
        transfer.tooLarge = true;
        return 0;  // anything but `bytes` ends the transfer
    }
    transfer.answer->body.append(data, bytes);
    if (transfer.request->onProgress) transfer.request->onProgress(transfer.answer->body.size());
    return bytes;
}

int OnProgress(void* user, curl_off_t /*downloadTotal*/, curl_off_t /*downloaded*/, curl_off_t /*uploadTotal*/,
               curl_off_t /*uploaded*/) {
    const auto& transfer = *static_cast<Transfer*>(user);
    const std::atomic<bool>* cancel = transfer.request->cancel;
    return cancel && cancel->load() ? 1 : 0;
}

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
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxAnswerBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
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
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    answer.detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        answer.failure = ktHttpAnswer::Failure::kTooLarge;
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        answer.failure = ktHttpAnswer::Failure::kCancelled;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        answer.failure = ktHttpAnswer::Failure::kTimedOut;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
        answer.failure = ktHttpAnswer::Failure::kBadAddress;
    } else if (code != CURLE_OK) {
        answer.failure = ktHttpAnswer::Failure::kConnection;
    } else if (answer.status < 200 || answer.status > 299) {
        answer.failure = ktHttpAnswer::Failure::kStatus;
    }
    if (!answer.Ok()) answer.body.clear();
    return answer;
}

wxString DescribeHttpFailure(const ktHttpAnswer& answer, const ktHttpRequest& request) {
    switch (answer.failure) {
        case ktHttpAnswer::Failure::kNone:
            return {};
        case ktHttpAnswer::Failure::kBadAddress:
            return _("The address of the service is not a web address.");
        case ktHttpAnswer::Failure::kConnection:
            return _("The program could not connect to the service.");
        case ktHttpAnswer::Failure::kTimedOut:
            return wxString::Format(_("The service did not answer within %d seconds."),
                                    static_cast<int>(request.totalTimeout.count() / 1000));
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
