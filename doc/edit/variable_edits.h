#pragma once

// What the user does to one of the document's variables: type a value or a slider end,
// drag the slider, lock or unlock it, choose how and how fast it animates, and the
// animation itself. Each change goes to the engine, which solves, so that the figure and
// every result follow; each one the user makes is one undoable step named after it.

#include <string>
#include <utility>

#include <wx/string.h>

#include "doc/items/variables.h"

namespace qb {

class ktDoc;

// How the value and the slider range are brought together after a change: extending
// moves a range end out to a value outside the range; clamping moves the value in.
enum class ktRangeRule { kExtend, kClamp };

// Puts minimum and maximum in order, then applies the rule.
void FitVariableRange(ktVariable& variable, ktRangeRule rule);

// The slider's positions: 0 at the minimum, kSliderSteps at the maximum.
inline constexpr int kSliderSteps = 1000;
// The position of the variable's value on the slider, rounded and clamped to the slider;
// 0 for a range that is not positive.
int SliderPosition(const ktVariable& variable);
// The value at a slider position.
double ValueAtSliderPosition(const ktVariable& variable, int position);

// The edits of one named variable of a document. A name the document has no variable of
// changes nothing. `step` names the undoable step; an empty name records none (slider
// tracking and animation frames, which the step at their end takes in).
class ktVariableEditor {
public:
    ktVariableEditor(ktDoc& document, std::wstring name) : document_(document), name_(std::move(name)) {}

    bool Exists() const;
    // A copy of the record (an empty record when there is none).
    ktVariable Get() const;

    // False when the value is not finite or equals the current one.
    bool SetValue(double value, ktRangeRule rule, const wxString& step);
    bool SetMinimum(double minimum);
    bool SetMaximum(double maximum);
    bool SetLocked(bool locked);
    bool SetAnimationMode(int mode);
    bool SetAnimationDuration(int duration);
    // Records the document as it is now as one step of that name: the end of a slider drag
    // whose moves recorded none. Nothing without the variable.
    void CommitStep(const wxString& step);

private:
    // Runs the change on the record inside a step of that name, hands the record to the
    // engine and updates the views. The change answers whether it changed anything.
    template <class Change>
    bool Edit(const wxString& step, Change change);

    ktDoc& document_;
    std::wstring name_;
};

// The animation of one variable through its slider range, as its mode says: 0 once up,
// 1 up again and again, 2 up and back once, 3 up and back without end. The clock is the
// caller's: it hands over the milliseconds since the last frame.
class ktVariableAnimation {
public:
    enum State { kStopped = 0, kPaused = 1, kPlaying = 2 };

    State GetState() const { return state_; }
    int GetDirection() const { return direction_; }
    double GetStartValue() const { return startValue_; }

    // Playing from the stopped state starts at the minimum, going up, and remembers the
    // value to return to; playing after a pause goes on where it was.
    // Answers the value the variable takes now (its own when nothing changes).
    double Play(const ktVariable& variable);
    void Pause();
    // Back to the value playing started from.
    double Stop();
    // Stopped without going back (another variable was chosen).
    void Forget() { state_ = kStopped; }

    // One frame: the value after `elapsedMs` milliseconds. At the end of modes 0 and 2
    // the animation stops and the value goes back to where playing started.
    double Step(const ktVariable& variable, double elapsedMs);

private:
    State state_ = kStopped;
    int direction_ = 1;
    double startValue_ = 0.0;
};

}  // namespace qb
