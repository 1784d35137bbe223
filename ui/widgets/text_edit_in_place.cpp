#include "ui/widgets/text_edit_in_place.h"

#include <algorithm>
#include <utility>

#include <wx/event.h>
#include <wx/window.h>

namespace qb {

wxTextEditInPlace::wxTextEditInPlace(wxWindow* parent, const wxPoint& position,
                                     const wxSize& size, int maximumWidth, const wxFont& font,
                                     std::shared_ptr<Callback> callback)
    : minimumWidth_(size.x), maximumWidth_(std::max(maximumWidth, size.x)) {
    // Enter is reported to us instead of activating a default button of the window.
    auto* control = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, size,
                                   wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("text"));
    control_ = control;
    if (font.IsOk()) control->SetFont(font);
    control->SetClientSize(size);
    characterWidth_ = control->GetTextExtent(wxS("X")).x;
    // The text area, not the control's frame, begins at the requested point, so the text
    // stays where the figure showed it.
    const wxSize frame = control->GetSize() - control->GetClientSize();
    control->Move(position.x - frame.x / 2, position.y - frame.y / 2);

    control->Bind(wxEVT_KEY_DOWN, &wxTextEditInPlace::OnKeyDown, this);
    control->Bind(wxEVT_KILL_FOCUS, &wxTextEditInPlace::OnKillFocus, this);
    control->Bind(wxEVT_TEXT_ENTER, &wxTextEditInPlace::OnTextEnter, this);
    control->Bind(wxEVT_TEXT, &wxTextEditInPlace::OnTextUpdated, this);

    control->SetFocus();
    active_ = true;
    callback_ = std::move(callback);
}

wxTextEditInPlace::~wxTextEditInPlace() {
    // Destroying a focused control moves the focus: that is no end of the edit.
    callback_.reset();
    active_ = false;
    if (wxTextCtrl* control = control_.get()) {
        control->Unbind(wxEVT_KEY_DOWN, &wxTextEditInPlace::OnKeyDown, this);
        control->Unbind(wxEVT_KILL_FOCUS, &wxTextEditInPlace::OnKillFocus, this);
        control->Unbind(wxEVT_TEXT_ENTER, &wxTextEditInPlace::OnTextEnter, this);
        control->Unbind(wxEVT_TEXT, &wxTextEditInPlace::OnTextUpdated, this);
        delete control;
    }
}

void wxTextEditInPlace::SetText(const wxString& text) {
    wxTextCtrl* control = control_.get();
    if (control == nullptr) return;
    control->SetValue(text);
    control->SelectAll();
    AdjustWidth();
}

wxString wxTextEditInPlace::GetText() const {
    const wxTextCtrl* control = control_.get();
    return control != nullptr ? control->GetValue() : wxString();
}

void wxTextEditInPlace::AdjustWidth() {
    wxTextCtrl* control = control_.get();
    if (control == nullptr) return;
    const int wanted = control->GetTextExtent(control->GetValue()).x + characterWidth_;
    const int width = std::clamp(wanted, minimumWidth_, maximumWidth_);
    control->SetClientSize(width, control->GetClientSize().y);
}

void wxTextEditInPlace::OnKeyDown(wxKeyEvent& event) {
    if (active_) {
        switch (event.GetKeyCode()) {
            case WXK_RETURN:
            case WXK_NUMPAD_ENTER:
                End(kCommit);
                return;
            case WXK_ESCAPE:
                End(kCancel);
                return;
            default:
                break;
        }
    }
    event.Skip();
}

void wxTextEditInPlace::OnKillFocus(wxFocusEvent& event) {
    // The toolkit finishes its own focus handling in any case.
    event.Skip();
    if (active_) End(kCommit);
}

void wxTextEditInPlace::OnTextEnter(wxCommandEvent& event) {
    if (active_) {
        End(kCommit);
        return;
    }
    event.Skip();
}

void wxTextEditInPlace::OnTextUpdated(wxCommandEvent& event) {
    event.Skip();
    if (active_) AdjustWidth();
}

void wxTextEditInPlace::End(int keyCode) {
    // Hiding moves the focus away, which reports a focus loss: the callback is gone by
    // then, so the edit ends once.
    std::shared_ptr<Callback> callback = std::move(callback_);
    callback_.reset();
    if (wxTextCtrl* control = control_.get()) control->Hide();
    if (callback) callback->EditEnded(this, keyCode);
}

}  // namespace qb
