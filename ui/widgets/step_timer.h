#pragma once

// ktStepTimer: a timer whose every tick runs as the timer's own event. The toolkit calls a
// timer from outside any event handler, so an exception thrown by an overridden Notify()
// would leave the program through the toolkit's C callbacks and end it; a tick handled as
// an event instead reaches the program's failure handling like any event handler's. A
// tick that throws stops its timer first: the failure is reported once, and a step that
// fails every time does not fail again at every tick.

#include <functional>

#include <wx/timer.h>

namespace qb {

class ktStepTimer : public wxTimer {
public:
    explicit ktStepTimer(std::function<void()> step);
    ~ktStepTimer() override;
    ktStepTimer(const ktStepTimer&) = delete;
    ktStepTimer& operator=(const ktStepTimer&) = delete;

    // Sends the tick as the timer's event (what the toolkit's own timers do); sealed so
    // that no timer of the program runs its step outside the event path.
    void Notify() final;

private:
    void OnTick(wxTimerEvent& event);

    std::function<void()> step_;
};

}  // namespace qb
