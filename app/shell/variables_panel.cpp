// The Variables tool panel (see variables_panel.h).

#include "app/shell/variables_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/statbmp.h>
#include <wx/listctrl.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "doc/model/doc.h"
#include "ui/widgets/bitmap_button_ex.h"
#include "ui/widgets/resource_archive.h"

namespace qb {

namespace {

// How often an animation frame is asked for: about 60 a second, as fast as the figure
// solves and draws when it is slower.
constexpr int kFrameMilliseconds = 15;

// The numbers are the order in which SetUpColumns inserts the columns, so the two must change
// together. The function list uses only the first two. The name column also serves as a row's key:
// the refreshes and the selection handlers read it back to learn which variable or function a row
// stands for.
enum Column { kNameColumn = 0, kValueColumn = 1, kLockedColumn = 2 };

// The least width the message under a function's body wraps at.
constexpr int kMessageWrapWidth = 200;

// The search covers only the given parent's own window tree. A control that the resource lacks, or
// that has another class, comes back as null, which is why the panel's pointers are tested before
// use.
template <class Control>
Control* Find(wxWindow* parent, const char* name) {
    return dynamic_cast<Control*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID(name), parent));
}

// The columns size themselves to their header, so trailing blanks set a least width: "Name" padded
// to 10 gains six blanks. A longer translation stays as it is, and the length test keeps the
// unsigned subtraction from wrapping around.
wxString Padded(const wxString& header, size_t width) {
    wxString text = header;
    if (text.length() < width) text.Append(wxS(' '), width - text.length());
    return text;
}

// The value as a number: a record the engine took shares the engine's variable node,
// which would print as its name.
wxString ValueText(const ktVariable& variable) {
    // Works on a copy, so swapping in a plain number for the display leaves the document's
    // variable as it was.
    ktVariable number = variable;
    number.SetValue(SymScalar(variable.GetValue().Value()));
    std::wstring text;
    number.FormatValue(text);
    return text;
}

// The number the user typed; false for anything else (empty, words, not finite).
bool ParseNumber(const wxString& typed, double& number) {
    wxString text = typed;
    text.Trim(true).Trim(false);
    // ToCDouble reads the C locale's form whatever the user's language: "1.5" is taken, "1,5" is
    // not. It also fails when text is left over after the number, and isfinite turns away "inf"
    // and "nan".
    return !text.empty() && text.ToCDouble(&number) && std::isfinite(number);
}

}  // namespace

ktToolPanelVariables::ktToolPanelVariables() : timer_([this] { OnAnimationTick(); }) {}

// Stops the ticks first, since the timer's callback uses this panel and its members.
ktToolPanelVariables::~ktToolPanelVariables() { timer_.Stop(); }

// The default branch covers kOnce as well as any number that is not a known mode, so there is
// always a name to show.
wxString ktToolPanelVariables::ModeName(int mode) {
    switch (mode) {
        case ktVariable::kContinuous: return _("Repeat");
        case ktVariable::kOncePingPong: return _("There and back");
        case ktVariable::kContinuousPingPong: return _("Back and forth");
        default: return _("Once");
    }
}

// The order matters. The controls are found first because each later step works through their
// pointers; the pictures are loaded before ClearDetails, which already shows a mode picture and a
// dial.
void ktToolPanelVariables::OnLoaded() {
    list_ = Find<wxListCtrl>(this, "wxID_PV_LIST");
    name_ = Find<wxStaticText>(this, "wxID_PVD_NAME");
    value_ = Find<wxTextCtrl>(this, "wxID_PVD_VALUE");
    minimum_ = Find<wxTextCtrl>(this, "wxID_PVD_VALUE_MIN");
    maximum_ = Find<wxTextCtrl>(this, "wxID_PVD_VALUE_MAX");
    slider_ = Find<wxSlider>(this, "wxID_PVD_SLIDER");
    locked_ = Find<wxBitmapButtonEx>(this, "wxID_PVD_LOCKED");
    beginning_ = Find<wxBitmapButtonEx>(this, "wxID_PVD_BEGINNING");
    end_ = Find<wxBitmapButtonEx>(this, "wxID_PVD_END");
    play_ = Find<wxBitmapButtonEx>(this, "wxID_PVD_PLAY");
    pause_ = Find<wxBitmapButtonEx>(this, "wxID_PVD_PAUSE");
    stop_ = Find<wxBitmapButtonEx>(this, "wxID_PVD_STOP");
    modeSpinner_ = Find<wxSpinButton>(this, "wxID_PVD_MODE_SPINNER");
    modeBitmap_ = Find<wxStaticBitmap>(this, "wxID_PVD_MODE_BITMAP");
    duration_ = Find<wxSpinCtrl>(this, "wxID_PVD_DURATION");
    durationBitmap_ = Find<wxStaticBitmap>(this, "wxID_PVD_DURATION_BM");
    functionList_ = Find<wxListCtrl>(this, "wxID_FUNCTION_LIST");
    functionValue_ = Find<wxTextCtrl>(this, "wxID_FUNCTION_VALUE");
    functionMessage_ = Find<wxStaticText>(this, "wxID_FUNCTION_MESSAGE");
    if (slider_) {
        // The slider counts steps, not values: SliderPosition and ValueAtSliderPosition translate
        // between its position and the variable's value, so the range has to be set before a
        // position is shown.
        slider_->SetRange(0, kSliderSteps);
        slider_->SetLineSize(10);
        slider_->SetPageSize(100);
    }
    // With this range the spinner's position is the mode number itself, which OnModeSpin hands on
    // unchanged.
    if (modeSpinner_) modeSpinner_->SetRange(ktVariable::kOnce, ktVariable::kContinuousPingPong);
    SetUpColumns();
    LoadPictures();
    BindControls();
    ClearDetails();
    ShowFunction();
}

void ktToolPanelVariables::LoadPictures() {
    // ShowMode picks a picture by mode number, so the order of these names must follow the
    // numbering of ktVariable's modes.
    static const char* const kModePictures[] = {"images/TB32x16_anim_once.png", "images/TB32x16_anim_cont.png",
                                                "images/TB32x16_anim_once_pp.png", "images/TB32x16_anim_cont_pp.png"};
    for (int mode = 0; mode < 4; ++mode) {
        modeImages_[mode] = LoadResourceImage(wxString::FromUTF8(kModePictures[mode]));
        // Turns soft transparency into a plain mask: pixels with an alpha below 128 become clear,
        // the others fully opaque.
        if (modeImages_[mode].IsOk() && modeImages_[mode].HasAlpha()) modeImages_[mode].ConvertAlphaToMask(128);
    }
    durationBitmaps_.clear();
    if (!durationBitmap_ || !duration_) return;
    // The empty dial is taken from the control itself, so this must run before ShowDuration first
    // replaces that picture. Each duration is then drawn on a fresh copy of it.
    const wxBitmap base = durationBitmap_->GetBitmap();
    if (!base.IsOk()) return;
    // Entry i is the dial of i seconds: the control's lower durations get empty entries.
    durationBitmaps_.resize(static_cast<std::size_t>(std::max(0, duration_->GetMin())));
    // The two points lie 8 pixels apart, which is the radius of the pie drawn below.
    const wxPoint centre(11, 13);
    const wxPoint top(11, 5);
    for (int seconds = std::max(0, duration_->GetMin()); seconds <= duration_->GetMax(); ++seconds) {
        // Drawn on an opaque copy: the mask below makes the white around the dial clear.
        wxImage opaque = base.ConvertToImage();
        if (opaque.HasAlpha()) opaque.ClearAlpha();
        wxBitmap dial(opaque);
        {
            // The inner block ends the device context before the mask is made: while a bitmap is
            // selected into a wxMemoryDC it must not be used for anything else.
            wxMemoryDC dc(dial);
            dc.SetPen(*wxRED_PEN);
            dc.SetBrush(*wxRED_BRUSH);
            // One second would be a pie of only 6 degrees, so it is drawn as a single hand. Zero
            // seconds draws nothing and leaves the dial plain.
            if (seconds == 1) {
                dc.DrawLine(centre, top);
            } else if (seconds > 1) {
                // The pie runs clockwise on the screen from the top to the duration's share
                // of a minute; the toolkit draws an arc counter-clockwise, so from its end.
                const double angle = seconds * 2.0 * M_PI / 60.0;
                // The factor top.y - centre.y is -8. For 15 seconds the angle is a quarter turn,
                // with sine 1 and cosine 0, so the end is (11 + 8, 13) = (19, 13), right of the
                // centre. For 30 seconds the cosine is -1 and the end is (11, 21), straight below
                // it.
                const wxPoint end(centre.x + static_cast<int>(std::lround((top.y - centre.y) * -std::sin(angle))),
                                  centre.y + static_cast<int>(std::lround((top.y - centre.y) * std::cos(angle))));
                dc.DrawArc(end, top, centre);
            }
        }
        // White around the dial shows the panel through it.
        dial.SetMask(new wxMask(dial, *wxWHITE));
        // The vector already holds one empty entry for each second below the minimum, so this dial
        // lands at the index equal to its seconds. With a minimum of 1, the first dial pushed is
        // entry 1.
        durationBitmaps_.push_back(dial);
    }
}

wxBitmap ktToolPanelVariables::GetDurationBitmap(int duration) const {
    // A negative duration, one above the control's maximum, or a table left empty because a
    // control or its picture was absent yields an empty bitmap. The sign is tested before the
    // cast, which would turn -1 into a huge index.
    if (duration < 0 || static_cast<std::size_t>(duration) >= durationBitmaps_.size()) return wxBitmap();
    return durationBitmaps_[static_cast<std::size_t>(duration)];
}

void ktToolPanelVariables::ShowDuration(int duration) {
    if (durationBitmap_) durationBitmap_->SetBitmap(GetDurationBitmap(duration));
}

void ktToolPanelVariables::ShowMode(int mode) {
    if (!modeBitmap_) return;
    // A mode outside the four is brought to the nearest one, -1 to 0 and 7 to 3, which keeps the
    // array index valid and the picture and tooltip in agreement.
    const int shown = std::clamp(mode, 0, 3);
    modeBitmap_->SetBitmap(modeImages_[shown].IsOk() ? wxBitmap(modeImages_[shown]) : wxBitmap());
    modeBitmap_->SetToolTip(ModeName(shown));
}

// ClearAll drops the rows along with the columns, so after a call the lists are empty until the
// next refresh fills them. Notify relies on this when it resets the panel.
void ktToolPanelVariables::SetUpColumns() {
    if (functionList_) {
        functionList_->ClearAll();
        functionList_->InsertColumn(kNameColumn, Padded(_("Name"), 10), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
        functionList_->InsertColumn(kValueColumn, Padded(_("Value"), 18), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    }
    if (!list_) return;
    list_->ClearAll();
    const struct {
        wxString header;
        int format;
    } columns[] = {
        {Padded(_("Name"), 10), wxLIST_FORMAT_LEFT},
        {Padded(_("Value"), 18), wxLIST_FORMAT_LEFT},
        {_("Locked"), wxLIST_FORMAT_CENTRE},
    };
    for (int i = 0; i < 3; ++i) list_->InsertColumn(i, columns[i].header, columns[i].format, wxLIST_AUTOSIZE_USEHEADER);
}

void ktToolPanelVariables::BindControls() {
    if (list_) {
        list_->Bind(wxEVT_LIST_ITEM_SELECTED, &ktToolPanelVariables::OnListSelected, this);
        list_->Bind(wxEVT_LIST_ITEM_DESELECTED, &ktToolPanelVariables::OnListDeselected, this);
    }
    // A typed field takes effect on Enter and when the focus leaves it.
    const auto bindField = [](wxWindow* field, std::function<void()> setter) {
        if (!field) return;
        // A text control sends this event only when it was created with wxTE_PROCESS_ENTER, so the
        // resource has to give the fields that style.
        field->Bind(wxEVT_TEXT_ENTER, [setter](wxCommandEvent&) { setter(); });
        // Enter leaves the focus in the field, so the setter runs again when the focus goes; it
        // must therefore cope with a text already taken. Skip passes the event on, as native
        // controls need their own focus handling.
        field->Bind(wxEVT_KILL_FOCUS, [setter](wxFocusEvent& event) {
            setter();
            event.Skip();
        });
    };
    bindField(value_, [this] { OnValueEntered(); });
    bindField(minimum_, [this] { OnMinimumEntered(); });
    bindField(maximum_, [this] { OnMaximumEntered(); });
    bindField(duration_, [this] { OnDurationEntered(); });
    bindField(functionValue_, [this] { OnFunctionValueEntered(); });
    if (functionList_) {
        functionList_->Bind(wxEVT_LIST_ITEM_SELECTED, &ktToolPanelVariables::OnFunctionSelected, this);
        functionList_->Bind(wxEVT_LIST_ITEM_DESELECTED, &ktToolPanelVariables::OnFunctionDeselected, this);
    }
    // The arrows change the number without Enter or a loss of focus, so a step with them is taken
    // at once through this event.
    if (duration_) duration_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnDurationEntered(); });
    if (slider_) {
        // One handler receives every kind of scroll event and tells them apart by type, because a
        // held thumb and a single key press are recorded differently.
        for (const auto& type :
             {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
              wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            slider_->Bind(type, &ktToolPanelVariables::OnSlider, this);
    }
    const auto bindButton = [this](wxWindow* button, void (ktToolPanelVariables::*handler)()) {
        // Bound on the panel by the button's id, as a click and as a menu command: the
        // panel's commands are its own.
        if (!button) return;
        const auto run = [this, handler](wxCommandEvent&) { (this->*handler)(); };
        // Button events travel up from the child to the panel, so binding here by id is enough;
        // the menu binding lets a command with the same id run the same handler.
        Bind(wxEVT_BUTTON, run, button->GetId());
        Bind(wxEVT_MENU, run, button->GetId());
    };
    bindButton(beginning_, &ktToolPanelVariables::OnToBeginning);
    bindButton(end_, &ktToolPanelVariables::OnToEnd);
    bindButton(stop_, &ktToolPanelVariables::OnStop);
    bindButton(locked_, &ktToolPanelVariables::OnLock);
    bindButton(play_, &ktToolPanelVariables::OnPlay);
    bindButton(pause_, &ktToolPanelVariables::OnPause);
    if (modeSpinner_) modeSpinner_->Bind(wxEVT_SPIN, &ktToolPanelVariables::OnModeSpin, this);
    // Variables come and go with constraints, undo and files: the list follows when the
    // panel is idle.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        // A hidden panel skips the work of building a signature and catches up in the first idle
        // moment after it is shown again.
        if (IsShownOnScreen()) Synchronize();
        event.Skip();
    });
}

// Answers 1 for a notice it handles and 0 for any other code. Codes 0 and 1 switch the variables'
// controls on and off, 2 brings the lists up to date, and 3 empties the panel. On 0 the details
// come back only if a variable is selected.
int ktToolPanelVariables::Notify(const ktToolPanelNotice& notice) {
    switch (notice.code) {
        case 0:
            if (list_) list_->Enable();
            EnableDetails(!selected_.empty());
            return 1;
        case 1:
            if (list_) list_->Disable();
            EnableDetails(false);
            return 1;
        case 2:
            Synchronize();
            return 1;
        case 3:
            // Comes before selected_ is cleared: stopping writes a value to the selected variable,
            // and Editor finds that variable by this name.
            SetAnimationState(ktVariableAnimation::kStopped);
            selected_.clear();
            selectedFunction_.clear();
            ClearDetails();
            SetUpColumns();
            ShowFunction();
            // Forgetting the signature makes the next Synchronize fill the emptied lists even if
            // the document is unchanged. With no document the signature is empty too, so the lists
            // simply stay empty.
            shownSignature_.clear();
            return 1;
        default: return 0;
    }
}

// The source is asked on each call and the pointer is not kept, so a change of document is seen
// the next time the panel looks.
ktDoc* ktToolPanelVariables::CurrentDocument() const { return documentSource_ ? documentSource_() : nullptr; }

// Null covers three cases at once: no document, nothing selected, or a selected name the document
// no longer has. Callers test the pointer and need no other check. The caller owns the editor,
// which is made afresh for each use.
std::unique_ptr<ktVariableEditor> ktToolPanelVariables::Editor() const {
    ktDoc* document = CurrentDocument();
    if (!document || selected_.empty()) return nullptr;
    auto editor = std::make_unique<ktVariableEditor>(*document, selected_);
    if (!editor->Exists()) return nullptr;
    return editor;
}

std::vector<ktFunctionRow> ktToolPanelVariables::Functions() const {
    ktDoc* document = CurrentDocument();
    return document ? ListUserFunctions(*document) : std::vector<ktFunctionRow>();
}

std::wstring ktToolPanelVariables::Signature(const std::vector<ktFunctionRow>& functions) const {
    const ktDoc* document = CurrentDocument();
    if (!document) return std::wstring();
    // The document's address is part of the text, so changing to another document with the same
    // names and values still counts as a change.
    std::wstring signature = std::to_wstring(reinterpret_cast<std::uintptr_t>(document)) + L";";
    for (const ktFunctionRow& function : functions) signature += function.name + L"(X)=" + function.body + L";";
    for (const auto& [name, variable] : document->GetVariables().GetVariables()) {
        // Limits, mode and duration are included although the list has no columns for them,
        // because RefreshList also updates the details through ShowDetails. A newly shown property
        // has to be added here or its changes will go unnoticed.
        signature += name + L"=" + std::to_wstring(variable.GetValue().Value().GetValue()) + variable.GetLockedText() +
                     std::to_wstring(variable.GetMinimum().GetValue()) + L"," +
                     std::to_wstring(variable.GetMaximum().GetValue()) + L"," +
                     std::to_wstring(variable.GetAnimationMode()) + L"," +
                     std::to_wstring(variable.GetAnimationDuration()) + L";";
    }
    return signature;
}

// The one way by which document changes reach the lists: idle time, edits, notices and selection
// by name all come through here. Comparing signatures makes the frequent call cheap for the
// controls, which are written only after a real change.
void ktToolPanelVariables::Synchronize() {
    const std::vector<ktFunctionRow> functions = Functions();
    const std::wstring signature = Signature(functions);
    if (signature == shownSignature_) return;
    // Stored before the lists are rewritten, so a call that comes back here during the refresh
    // finds the signatures equal and returns.
    shownSignature_ = signature;
    RefreshFunctionList(functions);
    RefreshList();
}

void ktToolPanelVariables::RefreshFunctionList(const std::vector<ktFunctionRow>& functions) {
    if (!functionList_) return;
    const auto listed = [&functions](const std::wstring& name) {
        return std::any_of(functions.begin(), functions.end(),
                           [&name](const ktFunctionRow& function) { return function.name == name; });
    };
    // Runs from the last row to the first, because deleting a row moves the ones after it up;
    // going forward would skip the row that follows each deleted one.
    for (long row = functionList_->GetItemCount() - 1; row >= 0; --row)
        if (!listed(functionList_->GetItemText(row, kNameColumn).ToStdWstring())) functionList_->DeleteItem(row);
    for (const ktFunctionRow& function : functions) {
        // Existing rows are reused, which keeps their selection and place; only a new name is
        // added, at the end.
        long row = functionList_->FindItem(-1, wxString(function.name));
        if (row == wxNOT_FOUND) row = functionList_->InsertItem(functionList_->GetItemCount(), wxString(function.name));
        functionList_->SetItem(row, kValueColumn, wxString(function.body));
    }
    // The selected function may have just been removed. Dropping its name first lets ShowFunction
    // empty and disable the body field instead of looking the function up.
    if (!selectedFunction_.empty() && !listed(selectedFunction_)) selectedFunction_.clear();
    ShowFunction();
}

bool ktToolPanelVariables::SelectFunction(const std::wstring& name) {
    return SelectRow(functionList_, name, selectedFunction_, &ktToolPanelVariables::OnFunctionSelected);
}

bool ktToolPanelVariables::SelectRow(wxListCtrl* list, const std::wstring& name, const std::wstring& selected,
                                     void (ktToolPanelVariables::*onSelected)(wxListEvent&)) {
    if (!list) return false;
    // Brings the list up to date first, so a name created a moment ago can be selected without
    // waiting for an idle event.
    Synchronize();
    const long row = list->FindItem(-1, wxString(name));
    if (row == wxNOT_FOUND) return false;
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // The toolkit reports a selection made by the program on some platforms only.
    if (selected != name) {
        // The parameter "selected" refers to the panel's own member. If the toolkit already raised
        // the event during SetItemState, the member now equals the name and this is skipped, so
        // the handler does not run twice. Only the row index is filled in, as that is what the
        // handlers read.
        wxListEvent event(wxEVT_LIST_ITEM_SELECTED, list->GetId());
        event.m_itemIndex = row;
        (this->*onSelected)(event);
    }
    return true;
}

void ktToolPanelVariables::OnFunctionSelected(wxListEvent& event) {
    selectedFunction_ = functionList_->GetItemText(event.GetIndex(), kNameColumn).ToStdWstring();
    // The message speaks of the last text entered for the function selected before, so it must not
    // stay beside another one.
    if (functionMessage_) functionMessage_->SetLabel(wxString());
    StoreSelectedNames();
    ShowFunction();
}

void ktToolPanelVariables::OnFunctionDeselected(wxListEvent& event) {
    // When the selection moves from one row to another, the old row's event may arrive after the
    // new row's. Without this test it would wipe the new selection.
    if (functionList_->GetItemText(event.GetIndex(), kNameColumn).ToStdWstring() != selectedFunction_) return;
    selectedFunction_.clear();
    if (functionMessage_) functionMessage_->SetLabel(wxString());
    StoreSelectedNames();
    ShowFunction();
}

void ktToolPanelVariables::ShowFunction() {
    if (!functionValue_) return;
    ktDoc* document = CurrentDocument();
    const bool chosen = document && !selectedFunction_.empty();
    // A body the user is typing stays until it is entered.
    if (!functionValue_->HasFocus() || !chosen) {
        const wxString body = chosen ? wxString(ktFunctionEditor(*document, selectedFunction_).GetBody()) : wxString();
        // ChangeValue raises no text event, and writing only a differing text avoids disturbing
        // the field for nothing.
        if (functionValue_->GetValue() != body) functionValue_->ChangeValue(body);
    }
    functionValue_->Enable(chosen);
}

void ktToolPanelVariables::OnFunctionValueEntered() {
    ktDoc* document = CurrentDocument();
    if (!document || selectedFunction_.empty() || !functionValue_) return;
    ktFunctionEditor editor(*document, selectedFunction_);
    const ktFunctionEditor::Result result = editor.SetBody(functionValue_->GetValue());
    if (functionMessage_) {
        // The message has room for two lines across the page.
        functionMessage_->SetLabel(editor.Explain(result));
        // The width has a floor for a narrow or not yet laid out page: a client width of 300 wraps
        // at 296, one of 150 at 200.
        functionMessage_->Wrap(std::max(kMessageWrapWidth, functionMessage_->GetClientSize().x - 4));
    }
    // A text that was not taken stays in the field for the user to mend.
    if (result == ktFunctionEditor::Result::kChanged || result == ktFunctionEditor::Result::kUnchanged)
        functionValue_->ChangeValue(editor.GetBody());
    Synchronize();
}

void ktToolPanelVariables::RefreshList() {
    if (!list_) return;
    const ktDoc* document = CurrentDocument();
    // Gives the reference below something lasting to bind to when there is no document; the empty
    // map then makes every row go.
    static const ktVariableContainer::VariableMap kNone;
    const ktVariableContainer::VariableMap& variables = document ? document->GetVariables().GetVariables() : kNone;
    // Rows of names the document no longer has go; the others are written in place.
    for (long row = list_->GetItemCount() - 1; row >= 0; --row)
        if (variables.count(list_->GetItemText(row, kNameColumn).ToStdWstring()) == 0) list_->DeleteItem(row);
    for (const auto& [name, variable] : variables) {
        long row = list_->FindItem(-1, wxString(name));
        if (row == wxNOT_FOUND) row = list_->InsertItem(list_->GetItemCount(), wxString(name));
        list_->SetItem(row, kValueColumn, ValueText(variable));
        list_->SetItem(row, kLockedColumn, wxString(variable.GetLockedText()));
    }
    // With the variable gone Editor gives null, so stopping a running animation forgets it and
    // writes no value. The name is cleared only after that.
    if (!selected_.empty() && variables.count(selected_) == 0) {
        SetAnimationState(ktVariableAnimation::kStopped);
        selected_.clear();
        ClearDetails();
        return;
    }
    ShowDetails();
}

bool ktToolPanelVariables::SelectVariable(const std::wstring& name) {
    return SelectRow(list_, name, selected_, &ktToolPanelVariables::OnListSelected);
}

void ktToolPanelVariables::OnListSelected(wxListEvent& event) {
    const std::wstring name = list_->GetItemText(event.GetIndex(), kNameColumn).ToStdWstring();
    // Selecting the same variable again leaves its animation alone. For another one the animation
    // is dropped without writing a value here, and a timer still running is stopped by the next
    // AnimationStep that finds nothing playing.
    if (name != selected_) animation_.Forget();
    selected_ = name;
    StoreSelectedNames();
    ShowAnimationButtons();
    ShowDetails();
}

void ktToolPanelVariables::OnListDeselected(wxListEvent& event) {
    if (list_->GetItemText(event.GetIndex(), kNameColumn).ToStdWstring() != selected_) return;
    // Stops while selected_ still names the variable, so the value that Stop gives is written to
    // it and not lost.
    SetAnimationState(ktVariableAnimation::kStopped);
    selected_.clear();
    StoreSelectedNames();
    ClearDetails();
}

// Writes both names each time, an empty one when nothing is selected, so callers must update the
// members before calling it.
void ktToolPanelVariables::StoreSelectedNames() {
    if (ktDoc* document = CurrentDocument()) {
        document->SetSelectedVariableName(selected_);
        document->SetSelectedFunctionName(selectedFunction_);
    }
}

void ktToolPanelVariables::ShowDetails() {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    if (!editor) {
        ClearDetails();
        return;
    }
    const ktVariable variable = editor->Get();
    // While this is set, the duration, mode and slider handlers ignore events, so filling the
    // controls from the document cannot be mistaken for an edit by the user.
    showing_ = true;
    if (name_) name_->SetLabel(wxString(selected_));
    // A field the user is typing in keeps the typed text until it is entered.
    const auto show = [](wxTextCtrl* field, const wxString& text) {
        if (field && !field->HasFocus() && field->GetValue() != text) field->ChangeValue(text);
    };
    show(value_, ValueText(variable));
    show(minimum_, wxString(variable.FormatMinimum()));
    show(maximum_, wxString(variable.FormatMaximum()));
    if (slider_) slider_->SetValue(SliderPosition(variable));
    if (locked_ && locked_->IsOn() != variable.IsLocked()) {
        locked_->SetOn(variable.IsLocked());
        locked_->ApplyState();
    }
    if (modeSpinner_) modeSpinner_->SetValue(variable.GetAnimationMode());
    ShowMode(variable.GetAnimationMode());
    // SetValue would overwrite a number being typed, so a focused duration field is left alone
    // like the text fields.
    if (duration_ && !duration_->HasFocus()) duration_->SetValue(variable.GetAnimationDuration());
    ShowDuration(variable.GetAnimationDuration());
    showing_ = false;
    EnableDetails(true);
}

void ktToolPanelVariables::ClearDetails() {
    showing_ = true;
    if (name_) name_->SetLabel(wxString());
    for (wxTextCtrl* field : {value_, minimum_, maximum_})
        if (field) field->ChangeValue(wxString());
    if (slider_) slider_->SetValue(0);
    if (locked_ && locked_->IsOn()) {
        locked_->SetOn(false);
        locked_->ApplyState();
    }
    if (duration_) duration_->SetValue(duration_->GetMin());
    ShowMode(ktVariable::kOnce);
    ShowDuration(0);
    showing_ = false;
    EnableDetails(false);
}

void ktToolPanelVariables::EnableDetails(bool enable) {
    // The element type is spelled out because the pointers are of different classes and no common
    // type could be deduced.
    for (wxWindow* control : std::initializer_list<wxWindow*>{value_, minimum_, maximum_, slider_, locked_, beginning_,
                                                              end_, play_, pause_, stop_, modeSpinner_, duration_})
        if (control) control->Enable(enable);
}

// --- Edits -----------------------------------------------------------------------------------

void ktToolPanelVariables::OnValueEntered() {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    if (!editor) return;
    double number = 0.0;
    // The tests run left to right, so SetValue sees only a parsed number. If either fails, the
    // document's value is put back here by hand: Synchronize would see no change, and ShowDetails
    // passes over a field that has the focus.
    if (!value_ || !ParseNumber(value_->GetValue(), number) ||
        !editor->SetValue(number, ktRangeRule::kExtend, _("Set Variable Value")))
        if (value_) value_->ChangeValue(ValueText(editor->Get()));
    Synchronize();
}

void ktToolPanelVariables::OnMinimumEntered() {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    if (!editor) return;
    double number = 0.0;
    if (!minimum_ || !ParseNumber(minimum_->GetValue(), number) || !editor->SetMinimum(number))
        if (minimum_) minimum_->ChangeValue(wxString(editor->Get().FormatMinimum()));
    Synchronize();
}

void ktToolPanelVariables::OnMaximumEntered() {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    if (!editor) return;
    double number = 0.0;
    if (!maximum_ || !ParseNumber(maximum_->GetValue(), number) || !editor->SetMaximum(number))
        if (maximum_) maximum_->ChangeValue(wxString(editor->Get().FormatMaximum()));
    Synchronize();
}

void ktToolPanelVariables::OnDurationEntered() {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    if (!editor || !duration_ || showing_) return;
    editor->SetAnimationDuration(duration_->GetValue());
    Synchronize();
}

void ktToolPanelVariables::OnModeSpin(wxSpinEvent& event) {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    if (!editor || showing_) return;
    // What was typed but not yet entered is kept.
    OnMinimumEntered();
    OnMaximumEntered();
    OnDurationEntered();
    // Comes after both limits, so a typed value meets the typed range: with 0, 50 and 40 waiting
    // in the fields, the limits are handled before the 40.
    OnValueEntered();
    editor->SetAnimationMode(event.GetPosition());
    Synchronize();
}

void ktToolPanelVariables::OnLock() {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    if (!editor) return;
    editor->SetLocked(!editor->Get().IsLocked());
    Synchronize();
    // Needed even when Synchronize finds nothing new: the button must end up showing the
    // document's lock state, also if the change was not taken.
    ShowDetails();
}

void ktToolPanelVariables::OnSlider(wxScrollEvent& event) {
    if (event.GetEventObject() != slider_ || showing_) {
        event.Skip();
        return;
    }
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    if (!editor) return;
    const wxEventType type = event.GetEventType();
    const double value = ValueAtSliderPosition(editor->Get(), event.GetPosition());
    // Moves while the thumb is held record nothing; letting it go records the drag as one
    // step. Every other move (keys, clicks beside the thumb) is a step of its own.
    if (type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_CHANGED) {
        // SetValue stands first on purpose. With the operands swapped, a true dragMoved_ would
        // short-circuit the expression and the figure would stop following the thumb after its
        // first move.
        dragMoved_ = editor->SetValue(value, ktRangeRule::kClamp, wxString()) || dragMoved_;
    } else if (type == wxEVT_SCROLL_THUMBRELEASE) {
        // The release often repeats the last tracked position and changes nothing by itself. After
        // three tracked moves SetValue may answer false here, but dragMoved_ is true and the whole
        // drag is committed as one step.
        if (editor->SetValue(value, ktRangeRule::kClamp, wxString()) || dragMoved_)
            editor->CommitStep(_("Set Variable Value"));
        dragMoved_ = false;
    } else {
        // A key or a click beside the thumb: a step of its own, taking in the moves of a
        // drag not yet recorded.
        const bool changed = editor->SetValue(value, ktRangeRule::kClamp, wxString());
        if (changed || dragMoved_) editor->CommitStep(_("Set Variable Value"));
        dragMoved_ = false;
    }
    Synchronize();
}

// Shared by the animation and the buttons that jump to a limit. With no variable to edit it only
// synchronizes.
void ktToolPanelVariables::SetValueWithoutStep(double value) {
    if (const std::unique_ptr<ktVariableEditor> editor = Editor())
        editor->SetValue(value, ktRangeRule::kClamp, wxString());
    Synchronize();
}

void ktToolPanelVariables::OnToBeginning() {
    if (const std::unique_ptr<ktVariableEditor> editor = Editor()) SetValueWithoutStep(editor->Get().GetMinimum().GetValue());
}

void ktToolPanelVariables::OnToEnd() {
    if (const std::unique_ptr<ktVariableEditor> editor = Editor()) SetValueWithoutStep(editor->Get().GetMaximum().GetValue());
}

// --- Animation -------------------------------------------------------------------------------

void ktToolPanelVariables::SetAnimationState(ktVariableAnimation::State state) {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    // Playing and pausing need a variable, while stopping is allowed without one so that an
    // animation can end after its variable has gone. The buttons are set again even when nothing
    // changes, as a click may have altered their look.
    if (state == animation_.GetState() || (!editor && state != ktVariableAnimation::kStopped)) {
        ShowAnimationButtons();
        return;
    }
    switch (state) {
        case ktVariableAnimation::kPlaying:
            SetValueWithoutStep(animation_.Play(editor->Get()));
            // Started after the first value is written, so the time that took does not count
            // toward the first step.
            stopWatch_.Start();
            timer_.Start(kFrameMilliseconds);
            break;
        case ktVariableAnimation::kPaused:
            animation_.Pause();
            timer_.Stop();
            break;
        case ktVariableAnimation::kStopped:
            timer_.Stop();
            if (editor) SetValueWithoutStep(animation_.Stop());
            else animation_.Forget();
            break;
    }
    ShowAnimationButtons();
}

void ktToolPanelVariables::ShowAnimationButtons() {
    // Touches a button only when its state differs, which spares needless redraws since this runs
    // on every request for a state.
    const auto press = [](wxBitmapButtonEx* button, bool on) {
        if (!button || button->IsOn() == on) return;
        button->SetOn(on);
        button->ApplyState();
    };
    press(play_, animation_.GetState() == ktVariableAnimation::kPlaying);
    press(pause_, animation_.GetState() == ktVariableAnimation::kPaused);
}

void ktToolPanelVariables::OnPlay() {
    // The play button toggles: it pauses a running animation and starts one that is paused or
    // stopped.
    SetAnimationState(animation_.GetState() == ktVariableAnimation::kPlaying ? ktVariableAnimation::kPaused
                                                                             : ktVariableAnimation::kPlaying);
}

void ktToolPanelVariables::OnPause() {
    switch (animation_.GetState()) {
        case ktVariableAnimation::kPaused: SetAnimationState(ktVariableAnimation::kPlaying); break;
        case ktVariableAnimation::kPlaying: SetAnimationState(ktVariableAnimation::kPaused); break;
        // There is nothing to pause, so the click only has its effect on the button's look undone.
        case ktVariableAnimation::kStopped: ShowAnimationButtons(); break;
    }
}

void ktToolPanelVariables::OnStop() { SetAnimationState(ktVariableAnimation::kStopped); }

void ktToolPanelVariables::OnAnimationTick() {
    const double elapsed = static_cast<double>(stopWatch_.Time());
    // Restarted before the step, so the time spent solving and drawing counts toward the next one.
    // If a step takes 40 ms, the next elapsed time includes those 40 ms: a slow figure shows fewer
    // frames but keeps its speed.
    stopWatch_.Start();
    try {
        AnimationStep(elapsed);
    } catch (...) {
        // Pausing keeps a step that throws from being tried again at each tick; the timer itself
        // is stopped by the next AnimationStep, which finds the state no longer playing. The
        // exception still goes on to the caller.
        animation_.Pause();
        ShowAnimationButtons();
        throw;
    }
}

void ktToolPanelVariables::AnimationStep(double elapsedMs) {
    const std::unique_ptr<ktVariableEditor> editor = Editor();
    // Also ends ticks left over after the variable, the document or the playing state has gone by
    // another way.
    if (!editor || animation_.GetState() != ktVariableAnimation::kPlaying) {
        timer_.Stop();
        return;
    }
    SetValueWithoutStep(animation_.Step(editor->Get(), elapsedMs));
    // The state is read again because Step may itself end the run; then the timer stops and the
    // play button is released.
    if (animation_.GetState() != ktVariableAnimation::kPlaying) {
        timer_.Stop();
        ShowAnimationButtons();
    }
}

}  // namespace qb
