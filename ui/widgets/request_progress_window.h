#pragma once

// ktRequestProgressWindow: what the user sees while a web service is asked: a small
// window, shown without a modal loop of its own, with a message, a bar that pulses while
// the request runs and a Cancel button. Cancel (the button, Escape or the close box) calls
// the owner's handler once and says that the request is being cancelled; the owner closes
// the window when the request has ended.

#include <functional>

#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;
class wxGauge;
class wxStaticText;

namespace qb {

class ktRequestProgressWindow : public wxDialog {
public:
    // The window's name, by which tests and the user's tools find it.
    static constexpr const char* kWindowName = "request_progress";

    ktRequestProgressWindow(wxWindow* parent, const wxString& title, const wxString& message,
                            std::function<void()> onCancel);
    ~ktRequestProgressWindow() override;

    // Cancel as the user presses it: the handler runs (once) and the message changes.
    void PressCancel();
    bool IsCancelling() const noexcept { return cancelling_; }
    wxButton& GetCancelButton() const { return *cancel_; }
    // The message as given, before it was wrapped to the window's width.
    const wxString& GetMessage() const noexcept { return messageText_; }
    // A new stage of the request (looking for the host, waiting for the answer).
    void SetMessage(const wxString& text);
    // A line under the message: why something the user asked for has to wait.
    void ShowNote(const wxString& text);
    const wxString& GetNote() const noexcept { return noteText_; }

private:
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);

    std::function<void()> onCancel_;
    wxString messageText_;
    wxString noteText_;
    wxStaticText* message_ = nullptr;
    wxStaticText* note_ = nullptr;
    wxGauge* gauge_ = nullptr;
    wxButton* cancel_ = nullptr;
    wxTimer pulse_;
    bool cancelling_ = false;
};

}  // namespace qb
