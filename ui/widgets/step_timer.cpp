#include "ui/widgets/step_timer.h"

#include <utility>

namespace qb {

ktStepTimer::ktStepTimer(std::function<void()> step) : step_(std::move(step)) {
    // A timer made without an owner is its own: its event comes back here.
    Bind(wxEVT_TIMER, &ktStepTimer::OnTick, this);
}

ktStepTimer::~ktStepTimer() { Stop(); }

void ktStepTimer::Notify() { wxTimer::Notify(); }

void ktStepTimer::OnTick(wxTimerEvent& /*event*/) {
    if (!step_) return;
    try {
        step_();
    } catch (...) {
        Stop();
        throw;
    }
}

}  // namespace qb
