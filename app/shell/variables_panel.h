#pragma once

// The Variables tool panel: the current document's variables in a list, and the chosen
// one's value, slider range, lock and animation. A typed value, a slider move, the lock
// and the animation settings each change the document as one named step; the slider moves
// the figure while it is dragged and records one step when it is let go. Playing runs the
// value through the range on a timer, solving and redrawing the figure every frame.

#include <functional>
#include <memory>
#include <string>

#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "app/shell/tool_panel.h"
#include "doc/edit/variable_edits.h"

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxScrollEvent;
class wxSlider;
class wxSpinButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

namespace qb {

class ktDoc;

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

    // The mode names shown beside the mode spinner, by mode.
    static wxString ModeName(int mode);

private:
    ktDoc* CurrentDocument() const;
    // An editor of the chosen variable of the current document; null without one.
    std::unique_ptr<ktVariableEditor> Editor() const;

    void SetUpColumns();
    void BindControls();
    void RefreshList();
    void ShowDetails();
    void ClearDetails();
    void EnableDetails(bool enable);
    // A text every variable's state is written into: a change shows as a new text.
    std::wstring Signature() const;

    void OnListSelected(wxListEvent& event);
    void OnListDeselected(wxListEvent& event);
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
    void OnTimer(wxTimerEvent& event);
    // A value set by the panel without a step (slider tracking, animation, the ends).
    void SetValueWithoutStep(double value);
    void SetAnimationState(ktVariableAnimation::State state);
    void ShowAnimationButtons();

    DocumentSource documentSource_;
    std::wstring selected_;
    std::wstring shownSignature_;
    ktVariableAnimation animation_;
    wxStopWatch stopWatch_;
    wxTimer timer_;
    // Set while the panel writes its own controls, so that their events are not edits.
    bool showing_ = false;
    // Whether a slider drag has moved the value since it began.
    bool dragMoved_ = false;

    wxListCtrl* list_ = nullptr;
    wxStaticText* name_ = nullptr;
    wxTextCtrl* value_ = nullptr;
    wxTextCtrl* minimum_ = nullptr;
    wxTextCtrl* maximum_ = nullptr;
    wxSlider* slider_ = nullptr;
    wxToggleButton* locked_ = nullptr;
    wxButton* beginning_ = nullptr;
    wxButton* end_ = nullptr;
    wxToggleButton* play_ = nullptr;
    wxToggleButton* pause_ = nullptr;
    wxButton* stop_ = nullptr;
    wxSpinButton* modeSpinner_ = nullptr;
    wxStaticText* modeText_ = nullptr;
    wxSpinCtrl* duration_ = nullptr;
};

}  // namespace qb
