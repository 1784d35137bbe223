// Joins every window test program: before any test takes the toolkit, the display must
// answer. On a loaded machine the virtual X server now and then refuses a connection for
// a moment (its listening queue full while many test programs start at once); the
// toolkit then fails to start and the test program dies. So the connection is tried here,
// a few times with a short pause, before the toolkit makes its single try. A display that
// never answers is left to the toolkit, which says so.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

bool DisplayAnswers() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}

const bool kDisplayAwaited = [] {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return false;
    using namespace std::chrono_literals;
    constexpr auto kPatience = 20s;
    const auto start = std::chrono::steady_clock::now();
    int tries = 1;
    for (; !DisplayAnswers(); ++tries) {
        if (std::chrono::steady_clock::now() - start > kPatience) return false;
        std::this_thread::sleep_for(100ms * tries);
    }
    if (tries > 1) std::fprintf(stderr, "The display %s answered on try %d.\n", name, tries);
    return true;
}();

}  // namespace
