/*
 * Shows a running request as a small dialog: a message, a note that appears on demand, and a bar
 * kept moving by a timer that sends its events to the window itself. The Cancel button, Escape and
 * a close that can be vetoed all meet in PressCancel, whose flag lets the first one through and
 * drops the rest.
 */
#include "ui/widgets/request_progress_window.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace qb {
namespace {

// Often enough that the bar is seen to move, seldom enough to cost nothing.
constexpr int kPulseMilliseconds = 100;

}  // namespace

ktRequestProgressWindow::ktRequestProgressWindow(wxWindow* parent, const wxString& title, const wxString& message,
                                                 std::function<void()> onCancel)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX,
               wxString::FromUTF8(kWindowName)),
      onCancel_(std::move(onCancel)),
      pulse_(this) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    message_ = new wxStaticText(this, wxID_ANY, wxString());
    SetMessage(message);
    column->Add(message_, wxSizerFlags().Border(wxALL, FromDIP(12)).Expand());
    note_ = new wxStaticText(this, wxID_ANY, wxString());
    // The sizer gives a hidden control no room, so the window is first fitted without the note.
    note_->Hide();
    column->Add(note_, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12)).Expand());
    gauge_ = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(FromDIP(360), -1));
    column->Add(gauge_, wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(12)).Expand());
    cancel_ = new wxButton(this, wxID_CANCEL, _("Cancel"));
    column->Add(cancel_, wxSizerFlags().Border(wxALL, FromDIP(12)).Right());
    SetSizerAndFit(column);
    SetEscapeId(wxID_CANCEL);
    // The event is not skipped, so the dialog's own handling of wxID_CANCEL, which would close the
    // window, does not run.
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressCancel(); });
    Bind(wxEVT_CLOSE_WINDOW, &ktRequestProgressWindow::OnClose, this);
    Bind(wxEVT_TIMER, &ktRequestProgressWindow::OnTimer, this);
    if (parent)
        CentreOnParent();
    else
        CentreOnScreen();
    gauge_->Pulse();
    pulse_.Start(kPulseMilliseconds);
}

ktRequestProgressWindow::~ktRequestProgressWindow() { pulse_.Stop(); }

void ktRequestProgressWindow::PressCancel() {
    if (cancelling_) return;
    // Set before the handler runs, so a second press arriving during it returns at once.
    cancelling_ = true;
    cancel_->Disable();
    SetMessage(_("Cancelling the request..."));
    if (onCancel_) onCancel_();
}

void ktRequestProgressWindow::SetMessage(const wxString& text) {
    // Wrap puts line breaks into the label, so the text is kept apart for GetMessage.
    messageText_ = text;
    message_->SetLabel(text);
    message_->Wrap(FromDIP(360));
}

void ktRequestProgressWindow::ShowNote(const wxString& text) {
    noteText_ = text;
    note_->SetLabel(text);
    note_->Wrap(FromDIP(360));
    note_->Show();
    // The note takes up room from now on, so the window has to grow.
    GetSizer()->Fit(this);
}

void ktRequestProgressWindow::OnTimer(wxTimerEvent& /*event*/) { gauge_->Pulse(); }

void ktRequestProgressWindow::OnClose(wxCloseEvent& event) {
    // The close box is a Cancel: the window goes when its owner has seen the request end.
    if (event.CanVeto()) {
        event.Veto();
        PressCancel();
        return;
    }
    event.Skip();
}

}  // namespace qb
