#pragma once

// The Variables tool panel: the current document's variables in a list, and the chosen
// one's value, slider range, lock and animation; on a second page the document's user
// functions, and the chosen one's body, which the user can type anew. A typed value, a slider move, the lock
// and the animation settings each change the document as one named step; the slider moves
// the figure while it is dragged and records one step when it is let go. Playing runs the
// value through the range on a timer, solving and redrawing the figure every frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/stopwatch.h>

#include "app/shell/tool_panel.h"
#include "doc/edit/function_edits.h"
#include "doc/edit/variable_edits.h"
#include "ui/widgets/step_timer.h"

class wxStaticBitmap;
class wxListCtrl;
class wxListEvent;
class wxScrollEvent;
class wxSlider;
class wxSpinButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

namespace qb {

class ktDoc;
class wxBitmapButtonEx;

class ktToolPanelVariables : public ktToolPanel {
public:
    using DocumentSource = std::function<ktDoc*()>;

    ktToolPanelVariables();
    ~ktToolPanelVariables() override;

    // Where the current document comes from (the frame's document manager).
    void SetDocumentSource(DocumentSource source) { documentSource_ = std::move(source); }

    void OnLoaded() override;
    // Kind 0 enables the panel, 1 disables it, 2 shows the notice's document again, 3
    // (the view closed) empties it.
    int Notify(const ktToolPanelNotice& notice) override;

    // Lists the current document's variables again when they changed since last shown.
    void Synchronize();

    // The name of the chosen variable; empty when none is chosen.
    const std::wstring& GetSelectedVariable() const { return selected_; }
    // Chooses the variable of that name as a click on its row does; false without one.
    bool SelectVariable(const std::wstring& name);
    const ktVariableAnimation& GetAnimation() const { return animation_; }
    // One animation frame, as the timer runs it, with the milliseconds since the last.
    void AnimationStep(double elapsedMs);

    // The name of the chosen user function; empty when none is chosen.
    const std::wstring& GetSelectedFunction() const { return selectedFunction_; }
    // Chooses the user function of that name as a click on its row does; false without one.
    bool SelectFunction(const std::wstring& name);

    // The mode names shown beside the mode spinner, by mode.
    static wxString ModeName(int mode);
    // The dial of that duration: the duration's share of a minute filled as a pie from
    // the top; an empty bitmap for a duration outside the duration control's range.
    wxBitmap GetDurationBitmap(int duration) const;

private:
    ktDoc* CurrentDocument() const;
    // An editor of the chosen variable of the current document; null without one.
    std::unique_ptr<ktVariableEditor> Editor() const;

    void SetUpColumns();
    void LoadPictures();
    void ShowMode(int mode);
    void ShowDuration(int duration);
    void BindControls();
    void RefreshList();
    void RefreshFunctionList(const std::vector<ktFunctionRow>& functions);
    void ShowDetails();
    void ClearDetails();
    void EnableDetails(bool enable);
    // A text every variable's state is written into: a change shows as a new text.
    std::wstring Signature(const std::vector<ktFunctionRow>& functions) const;
    // The document's user functions as listed; none without a document.
    std::vector<ktFunctionRow> Functions() const;

    // Chooses the row of that name in the list as a click does (the handler runs when the
    // toolkit did not report the choice); false without such a row.
    bool SelectRow(wxListCtrl* list, const std::wstring& name, const std::wstring& selected,
                   void (ktToolPanelVariables::*onSelected)(wxListEvent&));
    void OnListSelected(wxListEvent& event);
    void OnListDeselected(wxListEvent& event);
    void OnFunctionSelected(wxListEvent& event);
    // Every change of the chosen variable or function is kept in the current document.
    void StoreSelectedNames();
    void OnFunctionDeselected(wxListEvent& event);
    void ShowFunction();
    void OnFunctionValueEntered();
    void OnValueEntered();
    void OnMinimumEntered();
    void OnMaximumEntered();
    void OnDurationEntered();
    void OnSlider(wxScrollEvent& event);
    void OnToBeginning();
    void OnToEnd();
    void OnLock();
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnModeSpin(wxSpinEvent& event);
    // One frame of the animation; a frame that fails leaves the animation paused where it
    // was (its timer stops itself) before the failure goes on to be reported.
    void OnAnimationTick();
    // A value set by the panel without a step (slider tracking, animation, the ends).
    void SetValueWithoutStep(double value);
    void SetAnimationState(ktVariableAnimation::State state);
    void ShowAnimationButtons();

    DocumentSource documentSource_;
    std::wstring selected_;
    std::wstring selectedFunction_;
    std::wstring shownSignature_;
    ktVariableAnimation animation_;
    wxStopWatch stopWatch_;
    ktStepTimer timer_;
    // Set while the panel writes its own controls, so that their events are not edits.
    bool showing_ = false;
    // Whether a slider drag has moved the value since it began.
    bool dragMoved_ = false;

    wxListCtrl* list_ = nullptr;
    wxListCtrl* functionList_ = nullptr;
    wxTextCtrl* functionValue_ = nullptr;
    // Why a typed body was not taken; empty otherwise.
    wxStaticText* functionMessage_ = nullptr;
    wxStaticText* name_ = nullptr;
    wxTextCtrl* value_ = nullptr;
    wxTextCtrl* minimum_ = nullptr;
    wxTextCtrl* maximum_ = nullptr;
    wxSlider* slider_ = nullptr;
    wxBitmapButtonEx* locked_ = nullptr;
    wxBitmapButtonEx* beginning_ = nullptr;
    wxBitmapButtonEx* end_ = nullptr;
    wxBitmapButtonEx* play_ = nullptr;
    wxBitmapButtonEx* pause_ = nullptr;
    wxBitmapButtonEx* stop_ = nullptr;
    wxSpinButton* modeSpinner_ = nullptr;
    wxStaticBitmap* modeBitmap_ = nullptr;
    wxSpinCtrl* duration_ = nullptr;
    wxStaticBitmap* durationBitmap_ = nullptr;

    // The pictures of the four animation modes, by mode.
    wxImage modeImages_[4];
    // The dials by duration: entry i is the dial of i seconds (entries below the duration
    // control's minimum are empty).
    std::vector<wxBitmap> durationBitmaps_;
};

}  // namespace qb
