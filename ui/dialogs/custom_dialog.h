#pragma once

// ktCustomDialog: a small modal message with one or two buttons of the caller's choosing
// and an optional Cancel, whose message is plain text or an HTML page. Links in an HTML
// message open in the user's web browser and leave the dialog open. The update check and
// the figure services use it for messages that carry a link or the connection advice.

#include <functional>

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"
#include <wx/string.h>

class wxHtmlLinkEvent;

namespace qb {

class ktCustomDialog : public wxDialogEx {
public:
    static constexpr int kFirstButtonId = 5430;
    static constexpr int kSecondButtonId = 5431;

    // No controls exist until ShowModal (or CreateControls) builds them.
    ktCustomDialog(wxWindow* parent, const wxString& title, const wxString& message, const wxString& firstLabel,
                   const wxString& secondLabel = wxString(), bool showCancel = false, bool html = false);

    // Builds the controls, then runs the modal loop: kFirstButtonId, kSecondButtonId, or
    // wxID_CANCEL for Cancel and for closing the window.
    int ShowModal() override;
    // Builds the controls once (later calls do nothing).
    void CreateControls();

    const wxString& GetMessageText() const noexcept { return message_; }
    bool IsHtml() const noexcept { return html_; }

    // What opens a link: the toolkit's default browser launcher unless a test installs
    // its own. Returns the launcher installed before.
    using BrowserLauncher = std::function<bool(const wxString& address)>;
    static BrowserLauncher SetBrowserLauncher(BrowserLauncher launcher);
    // Opens the address with the installed launcher, under a busy cursor.
    static bool OpenInBrowser(const wxString& address);

private:
    void OnButton(wxCommandEvent& event);
    void OnLinkClicked(wxHtmlLinkEvent& event);

    bool showCancel_;
    bool html_;
    wxString title_;
    wxString message_;
    wxString firstLabel_;
    wxString secondLabel_;
    bool created_ = false;
};

// The advice appended to messages about a failed connection, an HTML list naming the
// product.
wxString GetConnectionHelpText();

}  // namespace qb
