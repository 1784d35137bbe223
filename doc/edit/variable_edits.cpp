// Edits of the document's variables and their animation (see variable_edits.h).

#include "doc/edit/variable_edits.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/intl.h>

#include "doc/model/doc.h"

namespace qb {

namespace {

double Number(const HBReal& value) { return value.GetValue(); }
double ValueOf(const ktVariable& variable) { return Number(variable.GetValue().Value()); }

}  // namespace

// Whatever order the ends arrive in, they leave it ordered and with the value between them. With
// ends 10 and 2 and value 15, the ends become 2 and 10; kExtend then moves the maximum to 15,
// while kClamp lowers the value to 10.
void FitVariableRange(ktVariable& variable, ktRangeRule rule) {
    double minimum = Number(variable.GetMinimum());
    double maximum = Number(variable.GetMaximum());
    if (minimum > maximum) std::swap(minimum, maximum);
    double value = ValueOf(variable);
    if (rule == ktRangeRule::kExtend) {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    } else {
        value = std::clamp(value, minimum, maximum);
    }
    // Written only when clamping moved it, so a value already in range keeps the SymScalar it
    // holds instead of being replaced by a plain real.
    if (value != ValueOf(variable)) variable.SetValue(SymScalar(HBReal(value)));
    variable.SetMinimum(HBReal(minimum));
    variable.SetMaximum(HBReal(maximum));
}

int SliderPosition(const ktVariable& variable) {
    const double minimum = Number(variable.GetMinimum());
    const double range = Number(variable.GetMaximum()) - minimum;
    // Put as a negation so that a NaN range is turned away along with zero and negative ones; past
    // this point the division is by a positive number.
    if (!(range > 0.0)) return 0;
    const double position = (ValueOf(variable) - minimum) * kSliderSteps / range;
    // Extreme ends can overflow to infinity or give NaN, which lround could not turn into a usable
    // integer.
    if (!std::isfinite(position)) return 0;
    // Rounded, not cut off: a position the user slid to comes back as itself rather than
    // one step lower through the rounding of the value.
    return static_cast<int>(std::lround(std::clamp(position, 0.0, static_cast<double>(kSliderSteps))));
}

// The inverse of SliderPosition, except that the position is not clamped here. The product is
// formed in double before the division, so nothing is cut off: from -5 to 5, position 250 gives
// -2.5.
double ValueAtSliderPosition(const ktVariable& variable, int position) {
    const double minimum = Number(variable.GetMinimum());
    const double maximum = Number(variable.GetMaximum());
    return minimum + (maximum - minimum) * position / kSliderSteps;
}

// --- ktVariableEditor ------------------------------------------------------------------------

bool ktVariableEditor::Exists() const { return document_.GetVariables().GetVariables().count(name_) != 0; }

ktVariable ktVariableEditor::Get() const {
    ktVariable variable;
    document_.GetVariables().GetVariable(name_, variable);
    return variable;
}

// The common path of the setters. The change works directly on the document's record, so it must
// answer false before touching anything: a refused change is neither applied nor put back here.
// Only a change that went through reaches ApplyVariable and SetDiscard(false), and the views are
// updated while the scope is still open.
template <class Change>
bool ktVariableEditor::Edit(const wxString& step, Change change) {
    if (!Exists()) return false;
    std::unique_ptr<ktDoc::CommandScope> scope;
    if (!step.empty()) scope = std::make_unique<ktDoc::CommandScope>(&document_, step);
    ktVariable& variable = document_.GetVariables().FindVariable(name_);
    if (!change(variable)) return false;
    document_.GetVariables().ApplyVariable(name_);
    if (scope) scope->SetDiscard(false);
    document_.UpdateAllViews();
    return true;
}

// A non-finite value is refused first, since NaN equals nothing and would pass the comparison
// below. For a range of 0 to 10, typing 12 widens the maximum to 12 under kExtend and stores 10
// under kClamp.
bool ktVariableEditor::SetValue(double value, ktRangeRule rule, const wxString& step) {
    if (!std::isfinite(value)) return false;
    return Edit(step, [&](ktVariable& variable) {
        if (value == ValueOf(variable)) return false;
        variable.SetValue(SymScalar(HBReal(value)));
        FitVariableRange(variable, rule);
        return true;
    });
}

// A minimum above the maximum trades places with it: with 0 to 10 and value 5, a minimum of 20
// gives the range 10 to 20 and value 10.
bool ktVariableEditor::SetMinimum(double minimum) {
    if (!std::isfinite(minimum)) return false;
    return Edit(_("Set Variable Minimum Value"), [&](ktVariable& variable) {
        if (minimum == Number(variable.GetMinimum())) return false;
        variable.SetMinimum(HBReal(minimum));
        FitVariableRange(variable, ktRangeRule::kClamp);
        return true;
    });
}

// The value gives way to the new end: with 0 to 10 and value 5, a maximum of 3 leaves both maximum
// and value at 3.
bool ktVariableEditor::SetMaximum(double maximum) {
    if (!std::isfinite(maximum)) return false;
    return Edit(_("Set Variable Maximum Value"), [&](ktVariable& variable) {
        if (maximum == Number(variable.GetMaximum())) return false;
        variable.SetMaximum(HBReal(maximum));
        FitVariableRange(variable, ktRangeRule::kClamp);
        return true;
    });
}

bool ktVariableEditor::SetLocked(bool locked) {
    return Edit(locked ? _("Lock Variable") : _("Unlock Variable"), [&](ktVariable& variable) {
        if (variable.IsLocked() == locked) return false;
        variable.SetLocked(locked);
        return true;
    });
}

bool ktVariableEditor::SetAnimationMode(int mode) {
    // The check relies on kOnce and kContinuousPingPong being the lowest and highest mode numbers;
    // a mode added outside them would be refused.
    if (mode < ktVariable::kOnce || mode > ktVariable::kContinuousPingPong) return false;
    return Edit(_("Set Animation Mode"), [&](ktVariable& variable) {
        if (variable.GetAnimationMode() == mode) return false;
        variable.SetAnimationMode(mode);
        return true;
    });
}

bool ktVariableEditor::SetAnimationDuration(int duration) {
    if (duration < 0) return false;
    return Edit(_("Set Animation Duration"), [&](ktVariable& variable) {
        if (variable.GetAnimationDuration() == duration) return false;
        variable.SetAnimationDuration(duration);
        return true;
    });
}

// The scope encloses no change of its own. The moves made with an empty step name have already
// gone through Edit, and this gives them their one named step.
void ktVariableEditor::CommitStep(const wxString& step) {
    if (!Exists()) return;
    ktDoc::CommandScope scope(&document_, step);
    scope.SetDiscard(false);
}

// --- ktVariableAnimation -------------------------------------------------------------------

double ktVariableAnimation::Play(const ktVariable& variable) {
    // Nothing here writes the variable; the caller must store the answer. Started from stopped at
    // value 7 in 0 to 10, it keeps 7 and answers 0. After a pause, startValue_ and direction_ stay
    // as they were, so a later Stop still answers 7.
    if (state_ == kPlaying) return ValueOf(variable);
    const bool resuming = state_ == kPaused;
    state_ = kPlaying;
    if (resuming) return ValueOf(variable);
    startValue_ = ValueOf(variable);
    direction_ = 1;
    return Number(variable.GetMinimum());
}

void ktVariableAnimation::Pause() {
    if (state_ == kPlaying) state_ = kPaused;
}

double ktVariableAnimation::Stop() {
    state_ = kStopped;
    return startValue_;
}

// The mode, rate and range are read anew each frame, so edits made while playing take effect at
// once. A negative elapsed time counts as zero.
double ktVariableAnimation::Step(const ktVariable& variable, double elapsedMs) {
    double value = ValueOf(variable);
    if (state_ != kPlaying) return value;
    const double minimum = Number(variable.GetMinimum());
    const double maximum = Number(variable.GetMaximum());
    const double delta = Number(variable.GetAnimationRate()) * std::max(0.0, elapsedMs);
    const int mode = variable.GetAnimationMode();
    if (direction_ > 0) {
        value += delta;
        // The overshoot is dropped. With maximum 10, value 8 and a delta of 3, the sum 11 answers
        // the minimum in kContinuous, the start value in kOnce, and exactly 10 in the ping-pong
        // modes, which turn downwards for the next frame.
        if (value >= maximum) {
            if (mode == ktVariable::kContinuous) return minimum;
            if (mode == ktVariable::kOnce) return Stop();
            direction_ = -1;
            return maximum;
        }
    } else {
        value -= delta;
        if (value <= minimum) {
            // Other modes turn upwards again here, including one chosen while the value was on its
            // way down.
            if (mode == ktVariable::kOncePingPong) return Stop();
            direction_ = 1;
            return minimum;
        }
    }
    return value;
}

}  // namespace qb
