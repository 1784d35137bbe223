/*
 * Finds a service's host by repeated name lookups, then makes one HTTP request and turns its
 * answer into text or a recorded failure. Connect alternates TrySeries and AskRetry on the calling
 * thread; ReadAnswer chains MakeRequest, FetchHttp and AcceptAnswer. These pieces can also be
 * called singly, so that a worker can do the slow parts in between. The lookup and the pause go
 * through two replaceable functions shared by the whole process, while the connected, cancelled
 * and error state belongs to each connection.
 */
#include "repository/repository_http_connection.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/uri.h>

#include "doc/codec/url_encoding.h"
#include "ui/dialogs/custom_dialog.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace {

const wxString kPelloryServerKey = wxS("/Gallery/PelloryServer");
const wxString kGalleryServerKey = wxS("/Gallery/GalleryServer");
const wxString kPelloryAddress = wxS("https://pellory.quillaby.example.org");
const wxString kGalleryAddress = wxS("https://gallery.quillaby.example.org");
// The services' own pages, offered when connecting keeps failing.
const wxString kPelloryPage = wxS("https://pellory.quillaby.example.org/browse/");
const wxString kGalleryPage = wxS("https://gallery.quillaby.example.org/browse/");

// The pause between tries, cut into slices so that a Cancel is seen at once.
void Pause(std::chrono::milliseconds pause, const std::atomic<bool>& cancel) {
    // The steady clock keeps the pause right when the system time is changed. The last slice is
    // cut to what is left: with 30 ms to go, it asks for at most 30 ms.
    const auto until = std::chrono::steady_clock::now() + pause;
    for (auto now = std::chrono::steady_clock::now(); !cancel && now < until; now = std::chrono::steady_clock::now())
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kCancelCheckInterval, until - now));
}

ktRepositoryHTTPConnection::Sleeper& TheSleeper() {
    static ktRepositoryHTTPConnection::Sleeper sleeper = &Pause;
    return sleeper;
}

// The system's lookup cannot be interrupted, and without a network it can take seconds:
// it runs on a thread of its own that is left to end alone when the user cancels (as
// libcurl leaves its own lookups), so a Cancel never waits for the resolver.
bool ResolveHost(const std::string& host, const std::atomic<bool>& cancel) {
    // Held through a shared_ptr by both the caller and the detached thread: after a Cancel the
    // caller returns first, and the thread still needs a live mutex and flags to write to.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        bool found = false;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const int failed = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (found) ::freeaddrinfo(found);
        const std::lock_guard<std::mutex> lock(lookup->mutex);
        lookup->done = true;
        lookup->found = failed == 0;
        lookup->ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(lookup->mutex);
    // wait_for gives up the lock while it waits, so the thread can store its result. Testing the
    // flag itself covers a lookup that ended before the wait began, as well as spurious wake-ups.
    while (!lookup->done) {
        if (cancel) return false;
        lookup->ended.wait_for(lock, kCancelCheckInterval);
    }
    return lookup->found;
}

ktRepositoryHTTPConnection::Resolver& TheResolver() {
    static ktRepositoryHTTPConnection::Resolver resolver = &ResolveHost;
    return resolver;
}

}  // namespace

ktRepositoryHTTPConnection::ktRepositoryHTTPConnection(bool pellory) : usePellory(pellory) {}

// Swaps without a lock, as SetResolver does, while TrySeries may read the function on a worker:
// change it only while no series runs. The former function is returned so that the caller can put
// it back.
ktRepositoryHTTPConnection::Sleeper ktRepositoryHTTPConnection::SetSleeper(Sleeper sleeper) {
    return std::exchange(TheSleeper(), std::move(sleeper));
}

ktRepositoryHTTPConnection::Resolver ktRepositoryHTTPConnection::SetResolver(Resolver resolver) {
    return std::exchange(TheResolver(), std::move(resolver));
}

void ktRepositoryHTTPConnection::AddPostField(const wxString& name, const wxString& value) {
    // Only the value is encoded, so the name must fit a form body as it stands. Adding id with 5
    // and then n with 7 gives id=5&n=7.
    if (!postBuffer_.empty()) postBuffer_ += '&';
    postBuffer_ += name.ToStdString(wxConvUTF8) + "=" + UrlEncode(value).ToStdString(wxConvUTF8);
}

wxString ktRepositoryHTTPConnection::ServiceAddress() const {
    wxString address = usePellory ? kPelloryAddress : kGalleryAddress;
    // Get(false) creates no configuration object when there is none; the built-in address then
    // stands.
    if (const wxConfigBase* config = wxConfigBase::Get(false))
        address = config->Read(usePellory ? kPelloryServerKey : kGalleryServerKey, address);
    while (address.EndsWith(wxS("/"))) address.RemoveLast();
    // MakeRequest appends the path directly, so an address configured with trailing slashes has
    // lost them all by here.
    return address;
}

wxString ktRepositoryHTTPConnection::ServiceName() const { return usePellory ? _("Pellory") : _("Figure Gallery"); }

std::string ktRepositoryHTTPConnection::Host() const {
    // GetServer leaves out the scheme and the port, which are no part of a name to look up.
    return wxURI(ServiceAddress()).GetServer().ToStdString(wxConvUTF8);
}

bool ktRepositoryHTTPConnection::TrySeries(const std::string& host, const std::atomic<bool>& cancel) {
    for (int attempt = 0; attempt < kTriesPerSeries && !cancel; ++attempt) {
        // An empty host is a failed try without a lookup. A host found just as the user cancels
        // still gives false.
        if (!host.empty() && TheResolver()(host, cancel)) return !cancel;
        // This also runs after the last failed try: when lookups fail at once, a series takes
        // about five seconds.
        TheSleeper()(std::chrono::seconds(1), cancel);
    }
    return false;
}

void ktRepositoryHTTPConnection::SetConnectResult(bool found, bool cancelled) {
    cancelled_ = cancelled;
    // A Cancel outranks a found host, so connected_ and cancelled_ are never both set here.
    connected_ = found && !cancelled;
}

bool ktRepositoryHTTPConnection::Connect() {
    if (connected_) return true;
    cancelled_ = false;
    const std::string host = Host();
    // Nobody can press a Cancel while this thread waits.
    const std::atomic<bool> never{false};
    for (;;) {
        SetConnectResult(TrySeries(host, never), false);
        if (connected_) return true;
        // Each Yes starts a whole new series. A No leaves cancelled_ false, so it is not reported
        // as a Cancel.
        if (!AskRetry()) return false;
    }
}

ktHttpRequest ktRepositoryHTTPConnection::MakeRequest(const wxString& path) {
    ktHttpRequest request;
    request.url = (ServiceAddress() + path).ToStdString(wxConvUTF8);
    // Takes the form fields out of the connection: a second call without new fields builds a
    // request with an empty body.
    request.body = std::exchange(postBuffer_, std::string());
    request.contentType = contentType_;
    request.connectTimeout = std::chrono::seconds(4);
    request.totalTimeout = std::chrono::seconds(60);
    request.maxAnswerBytes = kMaxAnswerBytes;
    return request;
}

bool ktRepositoryHTTPConnection::AcceptAnswer(const ktHttpAnswer& answer, const ktHttpRequest& request,
                                              wxString& text) {
    cancelled_ = answer.failure == ktHttpAnswer::Failure::kCancelled;
    protocolError_ = !answer.Ok();
    errorText_ = DescribeHttpFailure(answer, request);
    // An XML answer never holds a zero byte; one that does is damaged, not shortened.
    if (answer.Ok() && answer.body.find('\0') != std::string::npos) {
        // The transfer itself succeeded, so the failure and its wording have to be set here by
        // hand.
        protocolError_ = true;
        errorText_ = _("The service's answer was damaged.");
    }
    if (protocolError_) return false;
    text += wxString::FromUTF8(answer.body.data(), answer.body.size());
    return true;
}

bool ktRepositoryHTTPConnection::ReadAnswer(wxString& text, const wxString& path,
                                            const std::function<void()>& pulse) {
    ktHttpRequest request = MakeRequest(path);
    // The transfer runs on this thread, so it gives the pulses itself as blocks arrive.
    if (pulse) request.onProgress = [&pulse](std::size_t /*arrived*/) { pulse(); };
    const ktHttpAnswer answer = FetchHttp(request);
    return AcceptAnswer(answer, request, text);
}

wxString ktRepositoryHTTPConnection::GetAnswerText(const wxString& path) {
    wxString text;
    // The result is dropped: a failed request gives an empty string, and HadProtocolError tells it
    // from an empty answer.
    ReadAnswer(text, path);
    return text;
}

wxString ktRepositoryHTTPConnection::GetRetryMessage() const {
    const wxString service = ServiceName();
    const wxString page = usePellory ? kPelloryPage : kGalleryPage;
    // The five places take the program, the service, the help text, the service again and the
    // finished link; a translation has to keep to them.
    return wxString::Format(_("<p>%s is unable to connect to the %s. <br/>%s</p><p>Would you like to try to connect "
                              "again?</p><p>If you continue to experience connectivity problems you can browse the "
                              "entire %s online at:<br>%s</p>"),
                            wxGetTranslation(wxS("Quillaby")), service, GetConnectionHelpText(), service,
                            wxString::Format(wxS("<a href=\"%s\">%s</a>"), page, page));
}

bool ktRepositoryHTTPConnection::AskRetry() {
    ktCustomDialog dialog(nullptr, _("Connection Error"), GetRetryMessage(), _("Yes"), wxS("No"), false, true);
    // Any result other than the first button, Yes, ends the tries.
    return ktDialogRunner::Get().RunCustomDialog(dialog) == ktCustomDialog::kFirstButtonId;
}

}  // namespace qb
