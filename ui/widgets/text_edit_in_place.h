#pragma once

// A short text (a label, an output name, an expression's text) edited directly over the
// canvas where it is shown: a single-line text control laid over the spot, growing with
// the text, that ends on Enter (commit), Escape (cancel) or when it loses the focus
// (commit). The outcome goes to a callback exactly once.
//
// The control is a child of the given window, not a borderless top-level window placed
// in screen coordinates: child windows stay where they are put under every window manager
// and display server, and they move and vanish with the canvas.

#include <memory>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

class wxFocusEvent;
class wxKeyEvent;
class wxWindow;

namespace qb {

class wxTextEditInPlace {
  public:
    // Told once how the edit ended: 13 for a commit (Enter or focus loss), 27 for a cancel
    // (Escape); a receiver treats any code but 13 as a cancel. It may read GetText during
    // the call. It must not destroy the editor inside the call (the control is still
    // handling its event): release it afterwards, for instance through CallAfter.
    class Callback {
      public:
        virtual ~Callback() = default;
        virtual void EditEnded(wxTextEditInPlace* editor, int keyCode) = 0;
    };

    static constexpr int kCommit = 13;
    static constexpr int kCancel = 27;

    // The control's text area begins at position (in the parent's client coordinates) with
    // the given size; it grows with its text up to maximumWidth (raised to the given width
    // when smaller) and takes the focus. The edit counts as started once the control has
    // the focus, so taking it here never ends the edit.
    wxTextEditInPlace(wxWindow* parent, const wxPoint& position, const wxSize& size,
                      int maximumWidth, const wxFont& font, std::shared_ptr<Callback> callback);
    wxTextEditInPlace(const wxTextEditInPlace&) = delete;
    wxTextEditInPlace& operator=(const wxTextEditInPlace&) = delete;
    // Removes the control when it is still there; never calls the callback.
    ~wxTextEditInPlace();

    // The text, selected as a whole so that typing replaces it, with the width fitted.
    // Nothing without a control (its parent has gone).
    void SetText(const wxString& text);
    // The control's current text; empty without a control.
    wxString GetText() const;
    // The width of the text plus one "X", kept between the initial and the maximum width.
    void AdjustWidth();

    // The control, null once its parent has destroyed it.
    wxTextCtrl* GetControl() const { return control_.get(); }
    // True until the callback has been called.
    bool IsPending() const { return callback_ != nullptr; }
    int GetMinimumWidth() const { return minimumWidth_; }
    int GetMaximumWidth() const { return maximumWidth_; }

  private:
    void OnKeyDown(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);
    // Hides the control and tells the pending callback, if any, once.
    void End(int keyCode);

    wxWeakRef<wxTextCtrl> control_;
    std::shared_ptr<Callback> callback_;
    int minimumWidth_ = 0;
    int maximumWidth_ = 0;
    int characterWidth_ = 0;
    // False while the editor is being built: focus changes then are not the user's.
    bool active_ = false;
};

}  // namespace qb
