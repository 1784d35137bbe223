#pragma once

// The base of the program's dialogs: a memory of the dialog's position and
// visibility in the configuration, and the search for the sizer that directly
// holds a control (so code can place controls of its own next to one that a window
// layout defines), built on a small visitor over the dialog's sizers and windows.

#include <vector>

#include <wx/dialog.h>
#include <wx/gdicmn.h>

class wxSizer;

namespace qb {

class wxDialogExVisitor;

// True when a dialog of `size` stored at `position` would show at least partly on
// a screen of `screen` pixels; a position entirely off the screen is not restored.
bool StoredPositionIsOnScreen(const wxPoint& position, const wxSize& size, const wxSize& screen);

// Every dialog of the program answers the two keys a user expects of a dialog, wherever
// the focus is: Escape closes it as Cancel does (a dialog without a Cancel button closes
// as its window's close box does, ending with wxID_CANCEL), and Return accepts it as its
// default button does, or presses the button that has the focus. A control that takes a
// key for itself keeps it: Escape that ends an edit in a grid, Return in a multi-line
// text, in a field that answers Enter, in a grid or list.
class wxDialogEx : public wxDialog {
public:
    wxDialogEx() { BindDialogKeys(); }
    wxDialogEx(wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxDEFAULT_DIALOG_STYLE, const wxString& name = wxDialogNameStr)
        : wxDialog(parent, id, title, pos, size, style, name) {
        BindDialogKeys();
    }

    // Whether Return belongs to the focused window (or a window it is part of, below
    // `dialog`) rather than to the dialog's default button.
    static bool FocusTakesReturn(const wxWindow* focus, const wxWindow* dialog);
    // Closes the dialog as Cancel would: true when it went (or its handlers refused).
    bool CloseAsCancel();
    // Presses the default button (the affirmative one when none is set): false when the
    // dialog has no enabled button to press.
    bool AcceptAsDefault();

    // Reads "X", "Y" and "Show" of configuration group `path` (which stays the
    // current group). False, changing nothing, when "X" or "Y" is missing. A
    // position off the screen is ignored; the stored visibility ("Show", false when
    // missing) is applied either way.
    virtual bool RestorePosition(const wxString& path);
    // Writes "Show" (shown now), "X" and "Y" (screen position) in group `path`.
    virtual void SavePosition(const wxString& path);

    // The sizer that directly holds the first control with `id` in walk order;
    // null when none does, when the dialog has no sizer, or when the control sits
    // at the top of the walk. Meant for controls in the dialog's own sizer tree:
    // the sizers of child windows (panels) are not walked.
    wxSizer* FindSizerParent(int id);

    // Walks the dialog: BeginWindow, its sizer tree, EndWindow.
    void Accept(wxDialogExVisitor& visitor);

private:
    void BindDialogKeys();
    void OnDialogKey(wxKeyEvent& event);
    // Presses the focused button of this dialog; false when the focus is on none.
    bool PressFocusedButton(wxWindow* focus);

    wxDECLARE_DYNAMIC_CLASS(wxDialogEx);
};

// Visits a dialog's sizers and controls; every operation does nothing unless
// overridden. For each sizer, VisitSizer and then the first matching sizer class;
// for each control, VisitControl and then the first matching control class in
// the order declared (so a class derived from one listed earlier takes the
// earlier operation). `depth` is the nesting level of the walk.
class wxDialogExVisitor {
public:
    virtual ~wxDialogExVisitor() = default;

    virtual void BeginWindow(wxWindow*) {}
    virtual void VisitSizer(wxSizer*) {}
    virtual void VisitControl(wxControl*) {}
    virtual void EndWindow(wxWindow*) {}
    virtual void VisitBoxSizer(wxSizer*) {}
    virtual void VisitFlexGridSizer(wxSizer*) {}
    virtual void VisitGridSizer(wxSizer*) {}
    virtual void VisitReserved(wxObject*) {}  // kept in its place; never called
    // Never reached: a static box sizer is a box sizer and takes VisitBoxSizer.
    virtual void VisitStaticBoxSizer(wxSizer*) {}
    virtual void VisitBitmapButton(wxControl*) {}
    virtual void VisitButton(wxControl*) {}
    virtual void VisitCheckBox(wxControl*) {}
    virtual void VisitCheckListBox(wxControl*) {}
    virtual void VisitChoice(wxControl*) {}
    virtual void VisitComboBox(wxControl*) {}
    virtual void VisitGauge(wxControl*) {}
    virtual void VisitListBox(wxControl*) {}
    virtual void VisitListCtrl(wxControl*) {}
    virtual void VisitNotebook(wxControl*) {}
    virtual void VisitRadioBox(wxControl*) {}
    virtual void VisitRadioButton(wxControl*) {}
    virtual void VisitScrollBar(wxControl*) {}
    virtual void VisitSlider(wxControl*) {}
    virtual void VisitSpinButton(wxControl*) {}
    virtual void VisitSpinCtrl(wxControl*) {}
    virtual void VisitStaticBitmap(wxControl*) {}
    virtual void VisitStaticBox(wxControl*) {}
    virtual void VisitStaticLine(wxControl*) {}
    virtual void VisitStaticText(wxControl*) {}
    virtual void VisitTextCtrl(wxControl*) {}
    virtual void VisitTreeCtrl(wxControl*) {}
    virtual void VisitOtherControl(wxControl*) {}

    int depth = 0;
};

// Remembers the last sizer met at each depth; the control with the target id
// takes the one of the level above it.
class FindSizerParentVisitor : public wxDialogExVisitor {
public:
    explicit FindSizerParentVisitor(int targetId) : targetId_(targetId) {}

    void VisitSizer(wxSizer* sizer) override;
    void VisitControl(wxControl* control) override;

    bool Found() const { return found_; }
    wxSizer* Result() const { return result_; }

private:
    int targetId_ = -1;
    bool found_ = false;
    wxSizer* result_ = nullptr;
    std::vector<wxSizer*> sizerStack_;
};

}  // namespace qb
