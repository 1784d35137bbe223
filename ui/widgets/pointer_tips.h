#pragma once

// ktPointerTips: the tips of one window's controls, shown by the program rather than by the
// toolkit, so that a tip always fits the screen and never outstays its reason. A tip
// appears when the pointer has rested on a control for a moment, whether the control is
// enabled or not (a disabled control's tip says why it is disabled); its text is wrapped
// to a width that fits the display and the tip is placed beside the pointer wholly on the
// display. It goes as soon as the pointer leaves the control, the control or its window is
// hidden or closed, or another window (a dialog, a preview) lies under the pointer.

#include <chrono>
#include <map>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "ui/widgets/step_timer.h"

class wxPopupWindow;
class wxStaticText;
class wxWindow;

namespace qb {

class ktPointerTips : public ktStepTimer {
public:
    // Tips of the controls inside `owner` (a top-level window), which outlives this object.
    explicit ktPointerTips(wxWindow& owner);
    ~ktPointerTips() override;
    ktPointerTips(const ktPointerTips&) = delete;
    ktPointerTips& operator=(const ktPointerTips&) = delete;

    // The control's tip; an empty text removes it. A tip on the screen shows the new text
    // at once.
    void SetTip(wxWindow& control, const wxString& text);
    wxString GetTip(const wxWindow& control) const;

    // The tip window on the screen; null when no tip shows.
    wxWindow* GetShownTip() const;
    // The text of the tip on the screen, as set (unwrapped); empty when none shows.
    wxString GetShownText() const;
    // Hides the tip on the screen, if any; it comes back only after the pointer rests again.
    void Hide();

    // How long the pointer rests on a control before its tip shows.
    static constexpr std::chrono::milliseconds kRestTime{500};
    // The widest a tip may be, in pixels, before the display's own width limits it.
    static constexpr int kMaxTipWidth = 360;
    // Where a tip of `tip` pixels goes for the pointer at `pointer`: below and to the right
    // of it, flipped above or to the left where the display `display` ends, and moved
    // inside it where even that does not fit.
    static wxRect PlaceTip(const wxSize& tip, const wxPoint& pointer, const wxRect& display);
    // The width a tip's text wraps at on a display of that width.
    static int WrapWidth(int displayWidth);

private:
    // The control with a tip under the pointer, when the window under the pointer is the
    // owner; null otherwise.
    wxWindow* ControlAt(const wxPoint& pointer) const;
    // Looks at the pointer (the timer does this a few times a second).
    void LookAtPointer();
    void ShowTip(wxWindow& control, const wxPoint& pointer);
    void OnControlDestroyed(wxWindowDestroyEvent& event);

    wxWindow& owner_;
    std::map<wxWindow*, wxString> tips_;
    wxPoint lookedAt_ = wxDefaultPosition;  // where the pointer was at the last look
    wxWindow* resting_ = nullptr;  // the control the pointer rests on
    std::chrono::steady_clock::time_point restingSince_;
    wxWindow* shownFor_ = nullptr;  // the control whose tip is on the screen
    wxPopupWindow* popup_ = nullptr;
    wxStaticText* label_ = nullptr;
};

}  // namespace qb
