#include "ui/dialogs/custom_dialog.h"

#include <utility>

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace qb {
namespace {

ktCustomDialog::BrowserLauncher& Launcher() {
    static ktCustomDialog::BrowserLauncher launcher = [](const wxString& address) {
        return wxLaunchDefaultBrowser(address);
    };
    return launcher;
}

// The HTML window's width; its height follows the laid-out page.
constexpr int kHtmlWidth = 380;
constexpr int kHtmlHeight = 160;

}  // namespace

ktCustomDialog::ktCustomDialog(wxWindow* parent, const wxString& title, const wxString& message,
                               const wxString& firstLabel, const wxString& secondLabel, bool showCancel, bool html)
    : wxDialogEx(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, wxS("dialog")),
      showCancel_(showCancel),
      html_(html),
      title_(title),
      message_(message),
      firstLabel_(firstLabel),
      secondLabel_(secondLabel) {
    Bind(wxEVT_BUTTON, &ktCustomDialog::OnButton, this, kFirstButtonId);
    Bind(wxEVT_BUTTON, &ktCustomDialog::OnButton, this, kSecondButtonId);
    Bind(wxEVT_HTML_LINK_CLICKED, &ktCustomDialog::OnLinkClicked, this);
}

int ktCustomDialog::ShowModal() {
    CreateControls();
    return wxDialogEx::ShowModal();
}

void ktCustomDialog::CreateControls() {
    if (created_) return;
    created_ = true;
    auto* mainSizer = new wxFlexGridSizer(2, 1, 3, 3);
    wxWindow* messageControl = nullptr;
    if (html_) {
        auto* page = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(kHtmlWidth, kHtmlHeight),
                                      wxHW_SCROLLBAR_NEVER, wxS("htmlWindow"));
        // The page takes the dialog's colour unless it brings a body of its own.
        if (!message_.Contains(wxS("<body")))
            message_ = wxString::Format(wxS("<body bgcolor=\"%s\">%s</body>"),
                                        GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX), message_);
        page->SetPage(message_);
        // Exactly as large as the page laid out at the window's width.
        if (const wxHtmlContainerCell* cell = page->GetInternalRepresentation())
            page->SetSize(cell->GetWidth(), cell->GetHeight());
        page->SetMinSize(page->GetSize());
        messageControl = page;
    } else {
        messageControl = new wxStaticText(this, wxID_ANY, message_, wxDefaultPosition, wxDefaultSize, 0,
                                          wxS("staticText"));
    }
    mainSizer->Add(messageControl, 1, wxALL, 4);

    // A plain row in the caller's order, not the platform's button order.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* first = new wxButton(this, kFirstButtonId, firstLabel_, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, wxS("button"));
    // Return answers with the first button, the one the message offers; Escape closes
    // as Cancel (or the close box) does.
    first->SetDefault();
    buttons->Add(first);
    if (!secondLabel_.empty())
        buttons->Add(new wxButton(this, kSecondButtonId, secondLabel_, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxS("button")));
    if (showCancel_) buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")));
    mainSizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);

    SetSizer(mainSizer);
    mainSizer->Fit(this);
    CentreOnParent(wxBOTH);
}

void ktCustomDialog::OnButton(wxCommandEvent& event) { EndModal(event.GetId()); }

void ktCustomDialog::OnLinkClicked(wxHtmlLinkEvent& event) { OpenInBrowser(event.GetLinkInfo().GetHref()); }

ktCustomDialog::BrowserLauncher ktCustomDialog::SetBrowserLauncher(BrowserLauncher launcher) {
    return std::exchange(Launcher(), std::move(launcher));
}

bool ktCustomDialog::OpenInBrowser(const wxString& address) {
    wxBusyCursor busy;
    return Launcher() && Launcher()(address);
}

wxString GetConnectionHelpText() {
    // Fixed when the program starts, before a catalogue is loaded: used as written.
    static const wxString text = wxString::Format(
        wxS("Please make sure:<br/><ul><li>You are connected to internet</li><li>You are not behind a proxy "
            "server</li><li>Any firewall has been set to allow %s to access the internet</li></ul>"),
        wxS("Quillaby"));
    return text;
}

}  // namespace qb
