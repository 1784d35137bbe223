#pragma once

// Lets the toolkit's event loop run while a GUI test waits: pending events, then whatever
// the toolkit has queued (paints, timers, idle work).

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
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

// What another program (xclip) reads from the clipboard in the target format while this
// process keeps serving it; empty when it got nothing within the limit.
inline std::string ReadClipboardWithXclip(const std::string& target,
                                          std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const std::string command = "xclip -selection clipboard -o -t '" + target + "' 2>/dev/null";
    std::future<std::string> output = std::async(std::launch::async, [command] {
        std::string bytes;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return bytes;
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) bytes.append(buffer.data(), n);
        pclose(pipe);
        return bytes;
    });
    if (!PumpUntil([&output] { return output.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
                   limit))
        return std::string();
    return output.get();
}

}  // namespace qb::gui_test
