#pragma once

// Lets the toolkit's event loop run while a GUI test waits: pending events, then whatever
// the toolkit has queued (paints, timers, idle work).

#include <chrono>
#include <functional>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>

namespace qb::gui_test {

// What the toolkit has queued, for at most `span`. wxYield would run until nothing is
// pending, which never comes while a timer's step takes longer than the timer's interval
// (an animation frame of a sanitizer build on a busy machine): the test that waits would
// not look again until the animation stopped.
inline void DispatchFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    wxTheApp->ProcessPendingEvents();
    wxEventLoop loop;
    const wxEventLoopActivator active(&loop);
    while (loop.Pending() && std::chrono::steady_clock::now() < end) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    // Once, as wxYield does: idle work that asks for more would otherwise never end.
    wxTheApp->ProcessIdle();
}

// Until the condition holds; false when the limit ran out first.
inline bool PumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        DispatchFor(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline void PumpFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    PumpUntil([&] { return std::chrono::steady_clock::now() > deadline; }, duration * 2);
}

}  // namespace qb::gui_test
