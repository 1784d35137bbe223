// The program's entry point. Without a display the toolkit would fail with its own
// messages; the program says so in one line instead.

#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>

#include <wx/app.h>

#include "app/shell/app.h"

// The application object lives in the shell library; the program registers it here, where
// the linker is sure to see it.
wxIMPLEMENT_APP_NO_MAIN(qb::ktApp);

namespace {

bool DisplayReachable() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return true;
    const char* x11 = std::getenv("DISPLAY");
    if (!x11 || !*x11) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!DisplayReachable()) {
        const char* x11 = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "quillaby: no display to open a window on (%s); start it in a desktop session "
                     "or under xvfb-run.\n",
                     x11 && *x11 ? "DISPLAY cannot be reached" : "DISPLAY is not set");
        return 1;
    }
    return wxEntry(argc, argv);
}
