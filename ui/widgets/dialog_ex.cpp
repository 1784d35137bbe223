/*
 * Gives dialogs their handling of Escape and Return, a position remembered in the configuration,
 * and a depth-first walk over their sizers and controls. BindDialogKeys hooks up the keys;
 * OnDialogKey then chooses between the focused button, the focused control and the dialog's
 * default. Accept runs the walk and shares the current level with the visitor through its depth
 * field, from which FindSizerParent learns which sizer holds a control. SavePosition and
 * RestorePosition work together when given the same path.
 */
#include "ui/widgets/dialog_ex.h"

#include <wx/anybutton.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace qb {

wxIMPLEMENT_DYNAMIC_CLASS(wxDialogEx, wxDialog);

// --- Escape and Return ----------------------------------------------------------------------

void wxDialogEx::BindDialogKeys() {
    // The key reaches the focused control first and comes here only when that control let
    // it go on.
    Bind(wxEVT_CHAR_HOOK, &wxDialogEx::OnDialogKey, this);
}

bool wxDialogEx::FocusTakesReturn(const wxWindow* focus, const wxWindow* dialog) {
    // A key that reaches the dialog with the focus elsewhere is the dialog's.
    if (focus == nullptr || wxGetTopLevelParent(const_cast<wxWindow*>(focus)) != dialog) return false;
    // The search goes up from the focus because the focused window may be an inner part of the
    // control that wants the key. The dialog's own flags are left out; otherwise a dialog with
    // wxWANTS_CHARS would lose Return for its default button.
    for (const wxWindow* window = focus; window != nullptr && window != dialog; window = window->GetParent()) {
        if (const auto* text = dynamic_cast<const wxTextCtrl*>(window)) {
            if (text->IsMultiLine() || text->HasFlag(wxTE_PROCESS_ENTER)) return true;
        }
        // Grids, lists and editors that ask for every key (Return included).
        if (window->HasFlag(wxWANTS_CHARS)) return true;
        if (window->IsTopLevel()) break;
    }
    return false;
}

bool wxDialogEx::CloseAsCancel() {
    const int escapeId = GetEscapeId();
    // wxID_NONE is the toolkit's way to switch Escape off; the false result lets the key travel
    // on.
    if (escapeId == wxID_NONE) return false;
    // wxID_ANY names no particular button, and a chosen id may have no button to press; both cases
    // go on to Cancel.
    if (escapeId != wxID_ANY && EmulateButtonClickIfPresent(escapeId)) return true;
    if (EmulateButtonClickIfPresent(wxID_CANCEL)) return true;
    // No Cancel button: as the close box of the window, which ends the dialog with
    // wxID_CANCEL unless a handler of the dialog refuses.
    Close();
    // True even when a handler refused the close: the key has been used.
    return true;
}

// The default item goes first and the affirmative button is the fallback. False means that neither
// could be pressed, and the caller then passes the key on.
bool wxDialogEx::AcceptAsDefault() {
    const wxWindow* preferred = GetDefaultItem();
    if (preferred != nullptr && EmulateButtonClickIfPresent(preferred->GetId())) return true;
    return EmulateButtonClickIfPresent(GetAffirmativeId());
}

void wxDialogEx::OnDialogKey(wxKeyEvent& event) {
    // Shift counts as a modifier too, so Shift+Return goes on to the control.
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE && CloseAsCancel()) return;
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        wxWindow* focus = wxWindow::FindFocus();
        // The focused button must come before the default one. After it, FocusTakesReturn keeps
        // Return a line break in a multi-line text instead of accepting the dialog.
        if (PressFocusedButton(focus)) return;
        if (!FocusTakesReturn(focus, this) && AcceptAsDefault()) return;
    }
    event.Skip();
}

bool wxDialogEx::PressFocusedButton(wxWindow* focus) {
    // Return presses the button that has the focus, as everywhere in the toolkit: a user
    // who moved to Cancel with Tab cancels.
    auto* button = dynamic_cast<wxButton*>(focus);
    if (button == nullptr || wxGetTopLevelParent(button) != this || !button->IsEnabled()) return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return true;
}

namespace {

void VisitSizerClass(wxDialogExVisitor& visitor, wxSizer* sizer) {
    if (dynamic_cast<wxBoxSizer*>(sizer) != nullptr) {
        visitor.VisitBoxSizer(sizer);
    } else if (dynamic_cast<wxFlexGridSizer*>(sizer) != nullptr) {
        // wxFlexGridSizer derives from wxGridSizer, so it is tested first; the other way round a
        // flex grid would be reported as a plain grid.
        visitor.VisitFlexGridSizer(sizer);
    } else if (dynamic_cast<wxGridSizer*>(sizer) != nullptr) {
        visitor.VisitGridSizer(sizer);
    } else if (dynamic_cast<wxStaticBoxSizer*>(sizer) != nullptr) {
        visitor.VisitStaticBoxSizer(sizer);
    }
}

template <typename Control>
bool IsA(wxControl* control) {
    return dynamic_cast<Control*>(control) != nullptr;
}

// The first matching class decides, in the order of the visitor's operations.
void VisitControlClass(wxDialogExVisitor& visitor, wxControl* control) {
    using Visit = void (wxDialogExVisitor::*)(wxControl*);
    struct ControlClass {
        bool (*matches)(wxControl*);
        Visit visit;
    };
    // A derived class must stand before its base, since the base test matches it as well:
    // wxBitmapButton before wxButton, wxCheckListBox before wxListBox. A new row needs the same
    // care.
    static const ControlClass kClasses[] = {
        {IsA<wxBitmapButton>, &wxDialogExVisitor::VisitBitmapButton},
        {IsA<wxButton>, &wxDialogExVisitor::VisitButton},
        {IsA<wxCheckBox>, &wxDialogExVisitor::VisitCheckBox},
        {IsA<wxCheckListBox>, &wxDialogExVisitor::VisitCheckListBox},
        {IsA<wxChoice>, &wxDialogExVisitor::VisitChoice},
        {IsA<wxComboBox>, &wxDialogExVisitor::VisitComboBox},
        {IsA<wxGauge>, &wxDialogExVisitor::VisitGauge},
        {IsA<wxListBox>, &wxDialogExVisitor::VisitListBox},
        {IsA<wxListCtrl>, &wxDialogExVisitor::VisitListCtrl},
        {IsA<wxNotebook>, &wxDialogExVisitor::VisitNotebook},
        {IsA<wxRadioBox>, &wxDialogExVisitor::VisitRadioBox},
        {IsA<wxRadioButton>, &wxDialogExVisitor::VisitRadioButton},
        {IsA<wxScrollBar>, &wxDialogExVisitor::VisitScrollBar},
        {IsA<wxSlider>, &wxDialogExVisitor::VisitSlider},
        {IsA<wxSpinButton>, &wxDialogExVisitor::VisitSpinButton},
        {IsA<wxSpinCtrl>, &wxDialogExVisitor::VisitSpinCtrl},
        {IsA<wxStaticBitmap>, &wxDialogExVisitor::VisitStaticBitmap},
        {IsA<wxStaticBox>, &wxDialogExVisitor::VisitStaticBox},
        {IsA<wxStaticLine>, &wxDialogExVisitor::VisitStaticLine},
        {IsA<wxStaticText>, &wxDialogExVisitor::VisitStaticText},
        {IsA<wxTextCtrl>, &wxDialogExVisitor::VisitTextCtrl},
        {IsA<wxTreeCtrl>, &wxDialogExVisitor::VisitTreeCtrl},
    };
    for (const ControlClass& cls : kClasses) {
        if (cls.matches(control)) {
            (visitor.*cls.visit)(control);
            return;
        }
    }
    visitor.VisitOtherControl(control);
}

void WalkDialogWindow(wxDialogExVisitor& visitor, wxWindow* window);

void WalkDialogSizer(wxDialogExVisitor& visitor, wxSizer* sizer) {
    visitor.VisitSizer(sizer);
    VisitSizerClass(visitor, sizer);
    // The sizer is visited at its own level and its items one level deeper. The decrement after
    // the loop restores the level for the sizer's siblings.
    ++visitor.depth;
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (wxSizer* child = item->GetSizer()) {
            WalkDialogSizer(visitor, child);
        } else if (wxWindow* window = item->GetWindow()) {
            WalkDialogWindow(visitor, window);
        }
    }
    --visitor.depth;
}

void WalkDialogWindow(wxDialogExVisitor& visitor, wxWindow* window) {
    if (auto* control = dynamic_cast<wxControl*>(window)) {
        visitor.VisitControl(control);
        VisitControlClass(visitor, control);
    }
    ++visitor.depth;
    // Descends by window parentage alone, so a sizer set on a child window is not visited.
    for (wxWindow* child : window->GetChildren()) WalkDialogWindow(visitor, child);
    --visitor.depth;
}

}  // namespace

bool StoredPositionIsOnScreen(const wxPoint& position, const wxSize& size, const wxSize& screen) {
    // One shared pixel is enough: on a 1920 x 1080 screen a 400 x 300 dialog at (-399, 0) counts
    // as visible, at (-400, 0) it does not.
    return wxRect(position, size).Intersects(wxRect(wxPoint(0, 0), screen));
}

bool wxDialogEx::RestorePosition(const wxString& path) {
    wxConfigBase* config = wxConfigBase::Get(true);
    if (config == nullptr) return false;
    config->SetPath(path);
    long x = 0;
    long y = 0;
    if (!config->Read(wxS("X"), &x) || !config->Read(wxS("Y"), &y)) return false;
    const wxPoint stored(static_cast<int>(x), static_cast<int>(y));
    // Off the screen, the dialog stays where it is, but its stored visibility is still applied.
    if (StoredPositionIsOnScreen(stored, GetSize(), wxGetDisplaySize())) Move(stored);
    // Without a stored "Show" the dialog is hidden.
    bool show = false;
    config->Read(wxS("Show"), &show);
    Show(show);
    return true;
}

void wxDialogEx::SavePosition(const wxString& path) {
    wxConfigBase* config = wxConfigBase::Get(true);
    if (config == nullptr) return;
    config->SetPath(path);
    const wxPoint position = GetPosition();
    config->Write(wxS("Show"), IsShown());
    config->Write(wxS("X"), static_cast<long>(position.x));
    config->Write(wxS("Y"), static_cast<long>(position.y));
}

wxSizer* wxDialogEx::FindSizerParent(int id) {
    FindSizerParentVisitor visitor(id);
    Accept(visitor);
    return visitor.Result();
}

void wxDialogEx::Accept(wxDialogExVisitor& visitor) {
    visitor.depth = 0;
    visitor.BeginWindow(this);
    if (wxSizer* sizer = GetSizer()) WalkDialogSizer(visitor, sizer);
    visitor.EndWindow(this);
}

void FindSizerParentVisitor::VisitSizer(wxSizer* sizer) {
    // The walk runs on after a match; this test keeps later sizers and controls from changing the
    // result.
    if (found_ || depth < 0) return;
    if (sizerStack_.size() <= static_cast<size_t>(depth)) {
        sizerStack_.resize(static_cast<size_t>(depth) + 1, nullptr);
    }
    sizerStack_[static_cast<size_t>(depth)] = sizer;
}

void FindSizerParentVisitor::VisitControl(wxControl* control) {
    if (found_ || control->GetId() != targetId_) return;
    found_ = true;
    // A control placed directly in a sizer is one level below it: with the top sizer at 0 and a
    // row inside it at 1, the row's control is at 2 and entry 1 is its sizer. The test on depth
    // keeps the index from going below zero.
    if (depth >= 1 && static_cast<size_t>(depth - 1) < sizerStack_.size()) {
        result_ = sizerStack_[static_cast<size_t>(depth - 1)];
    }
}

}  // namespace qb
