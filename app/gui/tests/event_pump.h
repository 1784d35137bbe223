#pragma once

// Lets the toolkit's event loop run while a GUI test waits: pending events, then whatever
// the toolkit has queued (paints, timers, idle work).

#include <chrono>
#include <functional>
#include <thread>

#include <wx/app.h>
#include <wx/utils.h>

namespace qb::gui_test {

// Until the condition holds; false when the limit ran out first.
inline bool PumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline void PumpFor(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    PumpUntil([&] { return std::chrono::steady_clock::now() > deadline; }, duration * 2);
}

}  // namespace qb::gui_test
