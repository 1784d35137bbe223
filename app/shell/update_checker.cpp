/*
 * Asks the update service whether a newer version exists, tells the user the result and opens the
 * download address in the browser. A check runs in steps: PrepareRequest decides whether to ask
 * and fills the request, a fetch brings the answer, AcceptAnswer stores the result and the date,
 * and Report shows it. Check does all of this in one blocking call, while ktBackgroundUpdateCheck
 * runs the fetch apart and takes the other steps itself. The date of the last answer lies in the
 * configuration under "/Updates/" and limits how often the service is asked. The result held by
 * the checker decides later whether DownloadUpdate goes ahead.
 */
#include "app/shell/update_checker.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/shell/app_constants.h"
#include "app/shell/app_globals.h"
#include "app/shell/frame.h"
#include "doc/file/xml_parser.h"
#include "ui/dialogs/custom_dialog.h"
#include "ui/drawview/dialog_runner.h"

namespace qb {
namespace {

const wxString kUpdatesPath = wxS("/Updates/");
const wxString kServerKey = wxS("Server");
const wxString kUpdateTestKey = wxS("update_test");
// The platform code the service knows this program by.
constexpr int kPlatform = 1;
// The answer is a single element: anything near this size is not an answer.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

wxString AppName() { return wxGetTranslation(kProductName); }

// The answer's one element, "ktupdate_result", with the result code, the update's
// address, size and digest.
struct UpdateAnswer {
    // Stays -1 when the answer has no element of the expected name.
    int result = -1;
    wxString url;
    wxLongLong size = 0;
    wxString hash;
};

class UpdateResultHandler : public ktXMLHandler {
public:
    // The reference must stay valid while the parser may call the handler; ParseAnswer declares
    // the answer before the parser, so it is destroyed after it.
    explicit UpdateResultHandler(UpdateAnswer& answer) : answer_(answer) {}
    void StartElement(const XmlChString& /*name*/, XmlAttributeMap& attributes) override {
        answer_.url = wxString(attributes[L"url"]);
        answer_.hash = wxString(attributes[L"hash"]);
        ReadInteger(attributes[L"result"], answer_.result);
        wxLongLong_t size = 0;
        // A size that is no number leaves the 0 set above.
        if (wxString(attributes[L"size"]).ToLongLong(&size)) answer_.size = size;
    }

private:
    UpdateAnswer& answer_;
};

// Reads the configuration under /Updates/ and goes back to the root when done.
class UpdatesGroup {
public:
    // The configuration object is shared by the program and its path is a state of it, so the path
    // must not stay here after the reads. The destructor goes to the root, whatever the path was
    // before.
    explicit UpdatesGroup(wxConfigBase& config) : config_(config) { config_.SetPath(kUpdatesPath); }
    ~UpdatesGroup() { config_.SetPath(wxS("/")); }
    // The end of a copy would move the path to the root while the first object is still in use.
    UpdatesGroup(const UpdatesGroup&) = delete;
    UpdatesGroup& operator=(const UpdatesGroup&) = delete;
    wxConfigBase& operator*() const { return config_; }
    wxConfigBase* operator->() const { return &config_; }

private:
    wxConfigBase& config_;
};

}  // namespace

// Check fetches through this member; the background check calls FetchHttp directly instead,
// because it has to pass a cancel flag.
ktUpdateChecker::ktUpdateChecker() : fetcher_(&FetchHttp) {}

bool ktUpdateChecker::BuildRequest(wxString& url) const {
    // False keeps wxWidgets from creating a configuration when the program has set none; without
    // one there is no request.
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config) return false;
    // The test key is read relative to the current path, so the path must be the root here.
    config->SetPath(wxS("/"));
    const bool test = config->Read(kUpdateTestKey, wxString()) == wxS("1");
    wxString site = kMakerWebAddress;
    {
        const UpdatesGroup updates(*config);
        site = updates->Read(kServerKey, kMakerWebAddress);
    }
    while (site.EndsWith(wxS("/"))) site.RemoveLast();
    // Slashes at the end of the server entry were removed first, even several, so that exactly one
    // stands before "updates".
    url = wxString::Format(wxS("%s/updates/checkForUpdates.php?major=%d&minor=%d&build=%d&platform=%d"), site,
                           kMajor, kMinor, kBuild, kPlatform);
    if (test) url += wxS("&d=1");
    // The server may come from the configuration, so the finished text is tested; on false the url
    // is filled but must not be used.
    return IsWebAddress(url.ToStdString(wxConvUTF8));
}

bool ktUpdateChecker::IsDue() const {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config) return true;
    const UpdatesGroup updates(*config);
    long year = 0, month = 0, day = 0;
    // If even one of the three parts is missing the date is unknown, and the check is due.
    if (!updates->Read(wxS("Year"), &year) || !updates->Read(wxS("Month"), &month) ||
        !updates->Read(wxS("Day"), &day))
        return true;
    // The month is stored from 0 for January; a date that is no date counts as never.
    if (month < 0 || month > 11 || day < 1 || day > wxDateTime::GetNumberOfDays(wxDateTime::Month(month), int(year)))
        return true;
    // The constructor needs a real date, which the test above ensures: month 1 with day 29 passes
    // in a leap year only.
    const wxDateTime last(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Month(month), static_cast<int>(year));
    // The stored date has no time of day and counts from midnight, and GetDays drops the part of a
    // day: a check on Monday at 23:00 is one day old on Tuesday at 01:00.
    return (Now() - last).GetDays() >= kDaysBetweenChecks;
}

void ktUpdateChecker::StoreCheckDate() {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config) return;
    // The time is taken once, so that year, month and day belong to the same moment even around
    // midnight.
    const wxDateTime now = Now();
    const UpdatesGroup updates(*config);
    updates->Write(wxS("Year"), static_cast<long>(now.GetYear()));
    // GetMonth counts January as 0, the form that IsDue reads back; writing 1 to 12 would shift
    // the date by a month and make December invalid.
    updates->Write(wxS("Month"), static_cast<long>(now.GetMonth()));
    updates->Write(wxS("Day"), static_cast<long>(now.GetDay()));
    updates->Write(wxS("major"), static_cast<long>(kMajor));
    updates->Write(wxS("minor"), static_cast<long>(kMinor));
    updates->Write(wxS("build"), static_cast<long>(kBuild));
}

bool ktUpdateChecker::PrepareRequest(int flags, ktHttpRequest& request) {
    // -1 marks a checker without a result. Once another value stands no request is made, and Check
    // goes on with the stored result.
    if (result_ != -1) return false;
    // Set before the tests, so that a check which is not due or has no address ends as "no
    // answer".
    result_ = kNoAnswer;
    wxString url;
    if (!BuildRequest(url)) return false;
    // The force flag passes over the waiting time but not the address test above.
    if (!(flags & kForceRequest) && !IsDue()) return false;
    request.url = url.ToStdString(wxConvUTF8);
    request.connectTimeout = std::chrono::seconds(10);
    request.totalTimeout = std::chrono::seconds(20);
    request.maxAnswerBytes = kMaxAnswerBytes;
    // Kept so that AcceptAnswer can describe a failure together with the request it belongs to.
    sent_ = request;
    return true;
}

void ktUpdateChecker::AcceptAnswer(const ktHttpAnswer& answer) {
    // No answer: the result stays "no answer" and the date stays, so the next start asks again.
    failureText_ = DescribeHttpFailure(answer, sent_);
    if (!answer.Ok()) return;
    ParseAnswer(wxString::FromUTF8(answer.body.data(), answer.body.size()));
    // The date is stored for each answer that arrived, even one in which the parser found no
    // result, so the waiting time starts anew.
    StoreCheckDate();
}

void ktUpdateChecker::ParseAnswer(const wxString& text) {
    UpdateAnswer answer;
    ktXMLParser parser;
    parser.RegisterHandler(wxS("ktupdate_result"), std::make_shared<UpdateResultHandler>(answer));
    parser.ParseString(text);
    // The values are taken over whatever the parser made of the text; without the element these
    // are -1, an empty address, size 0 and an empty digest.
    result_ = answer.result;
    updateUrl_ = answer.url;
    size_ = answer.size;
    hash_ = answer.hash;
}

bool ktUpdateChecker::Check(int flags) {
    ktHttpRequest request;
    // The fetch runs within this call, so the caller waits for it up to the limits set in the
    // request.
    if (PrepareRequest(flags, request)) AcceptAnswer(fetcher_(request));
    // With a startup or menu flag the return value is the user's decision to download; without
    // them nothing is shown and it merely tells whether an update exists.
    if (flags & (kStartupCheck | kMenuCheck)) return Report(result_, flags);
    return result_ == kUpdateAvailable;
}

// True only when the user agreed to download. A check from the menu reports a missing answer and
// an up-to-date program too; one at startup stays silent about both and speaks up for an update or
// a major upgrade.
bool ktUpdateChecker::Report(int result, int flags) {
    ktDialogRunner& runner = ktDialogRunner::Get();
    wxWindow* parent = g_mainFrame;
    const bool menu = (flags & kMenuCheck) != 0;
    const bool offers = (flags & (kStartupCheck | kMenuCheck)) != 0;
    switch (result) {
        case kNoAnswer:
            if (menu) {
                ktCustomDialog dialog(
                    parent, _("Update Error"),
                    wxString::Format(
                        _("<p>%s is unable to connect to the internet to check for updates. <br/>%s</p>"),
                        AppName(), GetConnectionHelpText()) +
                        // What went wrong, when a request was made: the limit that ran out, a refusal.
                        (failureText_.empty() ? wxString() : wxS("<p>") + failureText_ + wxS("</p>")),
                    _("OK"), wxString(), false, true);
                runner.RunCustomDialog(dialog);
            }
            return false;
        case kUpToDate:
            if (menu)
                runner.ShowMessage(parent,
                                   wxString::Format(_("You are currently using the most recent version of %s."),
                                                    AppName()),
                                   _("Up to Date"), wxOK | wxICON_INFORMATION);
            return false;
        case kUpdateAvailable:
            // The question is reached only when the flags allow an offer; otherwise the result is
            // false without a dialog.
            return offers &&
                   runner.ShowMessage(
                       parent,
                       wxString::Format(_("There is a new update of %s available.  Would you like to download it now?"),
                                        AppName()),
                       _("Update Available"), wxYES_NO | wxICON_QUESTION) == wxYES;
        case kMajorUpgrade:
            if (offers) {
                ktCustomDialog dialog(parent, _("Update Available"),
                                      wxString::Format(_("<p>There is a new major upgrade of %s available.</p><p>Please "
                                                         "visit <a href=\"%s\">%s</a> for details on pricing.</p>"),
                                                       AppName(), kMakerWebAddress, kMakerWebAddress),
                                      _("OK"), wxString(), false, true);
                runner.RunCustomDialog(dialog);
            }
            // A major upgrade is only announced with the maker's address; false keeps the caller
            // from starting a download.
            return false;
        default:
            return false;
    }
}

bool ktUpdateChecker::DownloadUpdate(wxWindow* parent) {
    if (!Check(kAskStoredResult)) return false;
    ktDialogRunner& runner = ktDialogRunner::Get();
    // The address comes from the service's answer, so it is tested before it is handed to the
    // browser; a refused one is shown to the user as text.
    if (!IsWebAddress(updateUrl_.ToStdString(wxConvUTF8))) {
        runner.ShowMessage(parent,
                           wxString::Format(_("The update's address \"%s\" is not a web address, so it was not "
                                              "opened."),
                                            updateUrl_),
                           _("Update Error"), wxOK | wxICON_ERROR);
        return false;
    }
    // If the browser does not start, the message carries the address so that the user can still
    // open it by hand.
    if (!ktCustomDialog::OpenInBrowser(updateUrl_)) {
        runner.ShowMessage(parent,
                           wxString::Format(_("The web browser could not be started. Please open %s yourself to "
                                              "download the update."),
                                            updateUrl_),
                           _("Update Error"), wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

ktBackgroundUpdateCheck::ktBackgroundUpdateCheck(int flags)
    : flags_(flags), checker_(std::make_shared<ktUpdateChecker>()) {}

ktBackgroundUpdateCheck::~ktBackgroundUpdateCheck() { CloseProgressWindow(); }

wxString ktBackgroundUpdateCheck::CancelledText() { return _("The update check was cancelled."); }

void ktBackgroundUpdateCheck::Start() {
    if (IsRunning()) return;
    // A fresh checker has no result yet; the former one would refuse to prepare another request.
    // The old request and answer are cleared for the same reason.
    checker_ = std::make_shared<ktUpdateChecker>();
    sent_ = ktHttpRequest();
    answer_ = ktHttpAnswer();
    asked_ = checker_->PrepareRequest(flags_, sent_);
    if (!asked_) {
        // Nothing to ask (not due, or no address): the result as it stands.
        OnEnd(false);
        return;
    }
    const auto fetch = [this](const std::atomic<bool>& cancel) {
        // The cancel flag is set in a copy, so that sent_ does not keep a pointer to a flag
        // belonging to the running request. The answer goes into a member, where OnEnd picks it
        // up.
        ktHttpRequest request = sent_;
        request.cancel = &cancel;
        answer_ = FetchHttp(request);
    };
    if (!request_.Start(fetch, [this](bool cancelled) { OnEnd(cancelled); })) {
        // No application to run it for: reported as no answer.
        answer_.failure = ktHttpAnswer::Failure::kConnection;
        OnEnd(false);
        return;
    }
    // Only a check the user asked for shows a window; one at startup runs unseen. It is made after
    // the request has started, so a failed start returns without it.
    if (flags_ & ktUpdateChecker::kMenuCheck) {
        progress_ = new ktRequestProgressWindow(
            g_mainFrame, wxString::Format(_("%s Update"), AppName()),
            _("Asking the update service whether a newer version exists..."), [this] { request_.Cancel(); });
        progress_->Show();
    }
}

void ktBackgroundUpdateCheck::CloseProgressWindow() {
    // Both OnEnd and the destructor come here; releasing the pointer makes a later call do
    // nothing.
    if (progress_) progress_->Destroy();
    progress_.Release();
}

void ktBackgroundUpdateCheck::OnEnd(bool cancelled) {
    CloseProgressWindow();
    // Without the main frame there is no parent for the messages, so the answer is dropped and no
    // check date is stored.
    if (!g_mainFrame) return;
    // Both conditions are needed: if the user cancels when the answer is already complete, its
    // failure is not kCancelled and it is reported as usual.
    if (cancelled && answer_.failure == ktHttpAnswer::Failure::kCancelled) {
        g_mainFrame->SetStatusText(CancelledText(), 0);
        return;
    }
    // When nothing was sent, answer_ is just the empty one from Start and must not be taken for a
    // reply.
    if (asked_) checker_->AcceptAnswer(answer_);
    // The checker outlives a new Start from within the report.
    const std::shared_ptr<ktUpdateChecker> checker = checker_;
    if (checker->Report(checker->GetResult(), flags_)) checker->DownloadUpdate(g_mainFrame);
}

}  // namespace qb
