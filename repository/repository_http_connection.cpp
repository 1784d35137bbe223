#include "repository/repository_http_connection.h"

#include <netdb.h>
#include <sys/socket.h>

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

ktRepositoryHTTPConnection::Sleeper& TheSleeper() {
    static ktRepositoryHTTPConnection::Sleeper sleeper = [](std::chrono::milliseconds pause) {
        std::this_thread::sleep_for(pause);
    };
    return sleeper;
}

bool ResolveHost(const std::string& host) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int failed = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (found) ::freeaddrinfo(found);
    return failed == 0;
}

ktRepositoryHTTPConnection::Resolver& TheResolver() {
    static ktRepositoryHTTPConnection::Resolver resolver = &ResolveHost;
    return resolver;
}

}  // namespace

ktRepositoryHTTPConnection::ktRepositoryHTTPConnection(bool pellory) : usePellory(pellory) {}

ktRepositoryHTTPConnection::Sleeper ktRepositoryHTTPConnection::SetSleeper(Sleeper sleeper) {
    return std::exchange(TheSleeper(), std::move(sleeper));
}

ktRepositoryHTTPConnection::Resolver ktRepositoryHTTPConnection::SetResolver(Resolver resolver) {
    return std::exchange(TheResolver(), std::move(resolver));
}

void ktRepositoryHTTPConnection::AddPostField(const wxString& name, const wxString& value) {
    if (!postBuffer_.empty()) postBuffer_ += '&';
    postBuffer_ += name.ToStdString(wxConvUTF8) + "=" + UrlEncode(value).ToStdString(wxConvUTF8);
}

wxString ktRepositoryHTTPConnection::ServiceAddress() const {
    wxString address = usePellory ? kPelloryAddress : kGalleryAddress;
    if (const wxConfigBase* config = wxConfigBase::Get(false))
        address = config->Read(usePellory ? kPelloryServerKey : kGalleryServerKey, address);
    while (address.EndsWith(wxS("/"))) address.RemoveLast();
    return address;
}

bool ktRepositoryHTTPConnection::Connect() {
    if (connected_) return true;
    const wxURI address(ServiceAddress());
    const std::string host = address.GetServer().ToStdString(wxConvUTF8);
    for (;;) {
        for (int attempt = 0; attempt < kTriesPerSeries; ++attempt) {
            if (!host.empty() && TheResolver()(host)) {
                connected_ = true;
                return true;
            }
            TheSleeper()(std::chrono::seconds(1));
        }
        if (!AskRetry()) return false;
    }
}

bool ktRepositoryHTTPConnection::ReadAnswer(wxString& text, const wxString& path,
                                            const std::function<void()>& pulse) {
    ktHttpRequest request;
    request.url = (ServiceAddress() + path).ToStdString(wxConvUTF8);
    request.body = std::exchange(postBuffer_, std::string());
    request.contentType = contentType_;
    request.connectTimeout = std::chrono::seconds(4);
    request.totalTimeout = std::chrono::seconds(60);
    request.maxAnswerBytes = kMaxAnswerBytes;
    if (pulse) request.onProgress = [&pulse](std::size_t) { pulse(); };
    const ktHttpAnswer answer = FetchHttp(request);
    protocolError_ = !answer.Ok();
    errorText_ = DescribeHttpFailure(answer, request);
    // An XML answer never holds a zero byte; one that does is damaged, not shortened.
    if (answer.Ok() && answer.body.find('\0') != std::string::npos) {
        protocolError_ = true;
        errorText_ = _("The service's answer was damaged.");
    }
    if (protocolError_) return false;
    text += wxString::FromUTF8(answer.body.data(), answer.body.size());
    return true;
}

wxString ktRepositoryHTTPConnection::GetAnswerText(const wxString& path) {
    wxString text;
    ReadAnswer(text, path);
    return text;
}

wxString ktRepositoryHTTPConnection::GetRetryMessage() const {
    const wxString service = usePellory ? _("Pellory") : _("Figure Gallery");
    const wxString page = usePellory ? kPelloryPage : kGalleryPage;
    return wxString::Format(_("<p>%s is unable to connect to the %s. <br/>%s</p><p>Would you like to try to connect "
                              "again?</p><p>If you continue to experience connectivity problems you can browse the "
                              "entire %s online at:<br>%s</p>"),
                            wxGetTranslation(wxS("Quillaby")), service, GetConnectionHelpText(), service,
                            wxString::Format(wxS("<a href=\"%s\">%s</a>"), page, page));
}

bool ktRepositoryHTTPConnection::AskRetry() {
    ktCustomDialog dialog(nullptr, _("Connection Error"), GetRetryMessage(), _("Yes"), wxS("No"), false, true);
    return ktDialogRunner::Get().RunCustomDialog(dialog) == ktCustomDialog::kFirstButtonId;
}

}  // namespace qb
