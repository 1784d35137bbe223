#include "ui/widgets/pointer_tips.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace qb {

namespace {

// How often the pointer is looked at.
constexpr int kPollMilliseconds = 100;
// The tip's corner from the pointer: clear of the pointer's arrow.
constexpr int kOffsetX = 12;
constexpr int kOffsetY = 20;
// Space between the tip's text and its border, and between a tip and the display's edge.
constexpr int kPadding = 4;
constexpr int kDisplayMargin = 8;
// The narrowest a tip wraps at, on the smallest displays.
constexpr int kMinWrapWidth = 120;

wxRect DisplayAround(const wxPoint& point) {
    const int index = wxDisplay::GetFromPoint(point);
    return wxDisplay(index == wxNOT_FOUND ? 0U : static_cast<unsigned>(index)).GetGeometry();
}

}  // namespace

ktPointerTips::ktPointerTips(wxWindow& owner) : ktStepTimer([this] { LookAtPointer(); }), owner_(owner) {
    Start(kPollMilliseconds);
}

ktPointerTips::~ktPointerTips() {
    Stop();
    for (const auto& [control, text] : tips_) control->Unbind(wxEVT_DESTROY, &ktPointerTips::OnControlDestroyed, this);
    if (popup_) popup_->Destroy();
}

void ktPointerTips::SetTip(wxWindow& control, const wxString& text) {
    const auto found = tips_.find(&control);
    if (text.empty()) {
        if (found == tips_.end()) return;
        control.Unbind(wxEVT_DESTROY, &ktPointerTips::OnControlDestroyed, this);
        tips_.erase(found);
        if (shownFor_ == &control) Hide();
        return;
    }
    if (found == tips_.end()) {
        control.Bind(wxEVT_DESTROY, &ktPointerTips::OnControlDestroyed, this);
        tips_.emplace(&control, text);
    } else if (found->second == text) {
        return;
    } else {
        found->second = text;
    }
    // A tip on the screen follows its control's state at once: it never shows an old reason.
    if (shownFor_ == &control) ShowTip(control, wxGetMousePosition());
}

wxString ktPointerTips::GetTip(const wxWindow& control) const {
    const auto found = tips_.find(const_cast<wxWindow*>(&control));
    return found == tips_.end() ? wxString() : found->second;
}

wxWindow* ktPointerTips::GetShownTip() const { return shownFor_ != nullptr ? popup_ : nullptr; }

wxString ktPointerTips::GetShownText() const { return shownFor_ != nullptr ? GetTip(*shownFor_) : wxString(); }

void ktPointerTips::Hide() {
    if (popup_) popup_->Hide();
    shownFor_ = nullptr;
}

wxWindow* ktPointerTips::ControlAt(const wxPoint& pointer) const {
    if (!owner_.IsShownOnScreen()) return nullptr;
    // Another window over the owner (a dialog, a preview) takes the pointer: no tip of the
    // owner's shows through it.
    const wxWindow* under = wxFindWindowAtPoint(pointer);
    if (under == nullptr || under == popup_ || wxGetTopLevelParent(const_cast<wxWindow*>(under)) != &owner_)
        return nullptr;
    for (const auto& [control, text] : tips_)
        if (control->IsShownOnScreen() && control->GetScreenRect().Contains(pointer)) return control;
    return nullptr;
}

void ktPointerTips::LookAtPointer() {
    const wxPoint pointer = wxGetMousePosition();
    // Finding the control under the pointer asks the display server where every window
    // of the frame lies, one question a window: hundreds a look on the main frame, which
    // keeps the program busy while it opens or paints a figure. While the pointer stands
    // still on no control and no tip shows, the look is skipped; a control that comes
    // under a still pointer shows its tip once the pointer moves.
    if (pointer == lookedAt_ && resting_ == nullptr && shownFor_ == nullptr) return;
    lookedAt_ = pointer;
    wxWindow* control = ControlAt(pointer);
    const auto now = std::chrono::steady_clock::now();
    if (control != resting_) {
        resting_ = control;
        restingSince_ = now;
    }
    if (shownFor_ != nullptr && shownFor_ != control) Hide();
    if (control != nullptr && shownFor_ == nullptr && now - restingSince_ >= kRestTime) ShowTip(*control, pointer);
}

void ktPointerTips::ShowTip(wxWindow& control, const wxPoint& pointer) {
    if (!popup_) {
        popup_ = new wxPopupWindow(&owner_, wxBORDER_SIMPLE);
        popup_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
        label_ = new wxStaticText(popup_, wxID_ANY, wxString(), wxPoint(kPadding, kPadding));
        label_->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    }
    const wxRect display = DisplayAround(pointer);
    label_->SetLabelText(GetTip(control));
    label_->Wrap(WrapWidth(display.width));
    const wxSize text = label_->GetBestSize();
    label_->SetSize(text);
    popup_->SetClientSize(text.x + 2 * kPadding, text.y + 2 * kPadding);
    popup_->SetSize(PlaceTip(popup_->GetSize(), pointer, display));
    popup_->Show();
    popup_->Raise();
    shownFor_ = &control;
}

void ktPointerTips::OnControlDestroyed(wxWindowDestroyEvent& event) {
    event.Skip();
    auto* control = event.GetWindow();
    if (control == nullptr) return;
    tips_.erase(control);
    if (shownFor_ == control) Hide();
    if (resting_ == control) resting_ = nullptr;
}

int ktPointerTips::WrapWidth(int displayWidth) {
    return std::max(kMinWrapWidth, std::min(kMaxTipWidth, displayWidth - 2 * (kDisplayMargin + kPadding)));
}

wxRect ktPointerTips::PlaceTip(const wxSize& tip, const wxPoint& pointer, const wxRect& display) {
    int x = pointer.x + kOffsetX;
    int y = pointer.y + kOffsetY;
    // Flipped to the other side of the pointer where the display ends ...
    if (x + tip.x > display.GetRight() + 1) x = pointer.x - kOffsetX - tip.x;
    if (y + tip.y > display.GetBottom() + 1) y = pointer.y - kOffsetY / 2 - tip.y;
    // ... and moved inside it where even that does not fit.
    x = std::max(display.x, std::min(x, display.GetRight() + 1 - tip.x));
    y = std::max(display.y, std::min(y, display.GetBottom() + 1 - tip.y));
    return wxRect(wxPoint(x, y), tip);
}

}  // namespace qb
