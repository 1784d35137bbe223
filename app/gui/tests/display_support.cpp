// Built alone, outside the test program's unity batches: the X library's macros (None,
// Status, Bool...) must not reach the other tests' sources.

#include "app/gui/tests/display_support.h"

#include "app/gui/tests/event_pump.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qb::gui_test {

namespace {

int g_errors = 0;

int CountError(Display* /*display*/, XErrorEvent* /*error*/) {
    ++g_errors;
    return 0;
}

// The one window a window-valued property names; false when it names none.
bool ReadWindowProperty(Display* display, Window window, Atom property, Window& named) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data);
    const bool found = status == Success && type == XA_WINDOW && format == 32 && count == 1 && data != nullptr;
    if (found) named = *reinterpret_cast<const Window*>(data);
    if (data != nullptr) XFree(data);
    return found;
}

// The screen places of the window and of every shown window inside it, top-level ones
// (dialogs, tips) left out.
void CollectScreenRects(const wxWindow& window, std::vector<wxRect>& rects) {
    rects.push_back(window.GetScreenRect());
    for (const wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel() && child->IsShown()) CollectScreenRects(*child, rects);
}

bool WaitFor(const auto& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

WindowManagerProcess::~WindowManagerProcess() { Stop(); }

bool WindowManagerProcess::IsInstalled() {
    const std::string command = std::string("command -v ") + kProgram + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool WindowManagerProcess::IsRunning() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // A manager that has ended leaves the root window's property behind; the window it
    // names, which names itself in turn, went with the manager.
    const auto previous = XSetErrorHandler(CountError);
    g_errors = 0;
    Window named = 0;
    Window self = 0;
    bool running = ReadWindowProperty(display, DefaultRootWindow(display), check, named) &&
                   ReadWindowProperty(display, named, check, self) && self == named;
    XSync(display, False);
    running = running && g_errors == 0;
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return running;
}

bool WindowManagerProcess::Start() {
    if (IsRunning()) return true;
    if (!IsInstalled()) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // A test program that crashes must not leave its manager on a display that later
        // tests share.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execlp(kProgram, kProgram, "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    pid_ = pid;
    bool exited = false;
    const auto ready = [this, &exited] {
        if (IsRunning()) return true;
        exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
        return exited;
    };
    if (WaitFor(ready, std::chrono::seconds(10)) && !exited) return true;
    if (exited) pid_ = -1;
    Stop();
    return false;
}

void WindowManagerProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const bool ended = WaitFor([this] { return waitpid(pid_, nullptr, WNOHANG) != 0; }, std::chrono::seconds(5));
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

bool ToolkitSeesWindowManager() {
    // The graphics library comes with the toolkit; its functions are looked up rather than
    // linked, so the tests need no development files of it. The hint asked about is the one
    // the toolkit asks before it shows a frame: it then waits for the manager's answer.
    using ScreenFunction = void* (*)();
    using AtomFunction = void* (*)(const char* name, int onlyIfExists);
    using HintFunction = int (*)(void* screen, void* atom);
    static const auto defaultScreen = reinterpret_cast<ScreenFunction>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
    static const auto atom = reinterpret_cast<AtomFunction>(dlsym(RTLD_DEFAULT, "gdk_atom_intern"));
    static const auto supports =
        reinterpret_cast<HintFunction>(dlsym(RTLD_DEFAULT, "gdk_x11_screen_supports_net_wm_hint"));
    if (defaultScreen == nullptr || atom == nullptr || supports == nullptr) return false;
    void* screen = defaultScreen();
    if (screen == nullptr) return false;
    return supports(screen, atom("_NET_REQUEST_FRAME_EXTENTS", 0)) != 0;
}

void ForgetWindowManagerBorders() {
    // The toolkit keeps one remembered border per kind of window (with a title bar or not,
    // a tool window or not): a window of each kind the program shows, never shown itself,
    // hands it borders of nothing.
    const wxTopLevelWindowGTK::DecorSize none;
    for (const long style : {static_cast<long>(wxDEFAULT_FRAME_STYLE),
                             static_cast<long>(wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW),
                             static_cast<long>(wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW), static_cast<long>(wxBORDER_NONE)}) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style);
        frame->GTKUpdateDecorSize(none);
        frame->Destroy();
    }
    auto* dialog = new wxDialog(nullptr, wxID_ANY, wxString());
    dialog->GTKUpdateDecorSize(none);
    dialog->Destroy();
}

wxRect ServerFrameRect(const wxTopLevelWindow& window) {
    // Looked up like the functions above. The frame's extents are read from the server
    // itself (the manager's frame around the window when there is one), not from what the
    // toolkit last heard.
    struct Rectangle {
        int x, y, width, height;
    };
    using WindowFunction = void* (*)(void* widget);
    using ExtentsFunction = void (*)(void* window, Rectangle* extents);
    static const auto gdkWindow = reinterpret_cast<WindowFunction>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto extents =
        reinterpret_cast<ExtentsFunction>(dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    if (gdkWindow == nullptr || extents == nullptr || window.GetHandle() == nullptr) return {};
    void* shown = gdkWindow(window.GetHandle());
    if (shown == nullptr) return {};
    Rectangle frame{};
    extents(shown, &frame);
    return {frame.x, frame.y, frame.width, frame.height};
}

bool AwaitPlaced(const wxTopLevelWindow& window, std::chrono::milliseconds limit) {
    constexpr auto kSettleTime = std::chrono::milliseconds(100);
    std::vector<wxRect> last;
    auto unchangedSince = std::chrono::steady_clock::now();
    return PumpUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (ServerFrameRect(window) != window.GetScreenRect()) {
                last.clear();
                return false;
            }
            std::vector<wxRect> rects;
            CollectScreenRects(window, rects);
            if (rects != last) {
                last = std::move(rects);
                unchangedSince = now;
                return false;
            }
            return now - unchangedSince >= kSettleTime;
        },
        limit);
}

bool PlaceAndSettle(wxTopLevelWindow& window, const wxRect& rect, std::chrono::milliseconds limit) {
    window.SetSize(rect);
    // The toolkit reports the asked place and size at once; the window has them only once
    // the server reports them too.
    return AwaitPlaced(window, limit) && window.GetScreenRect() == rect;
}

bool SaveScreenPicture(const std::string& path) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XImage* shot = nullptr;
    if (XGetWindowAttributes(display, root, &attributes) != 0)
        shot = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                         static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    bool saved = false;
    if (shot != nullptr) {
        wxImage image(shot->width, shot->height);
        for (int y = 0; y < shot->height; ++y) {
            for (int x = 0; x < shot->width; ++x) {
                // A true-colour screen: the masks say where each channel's bits lie.
                const unsigned long pixel = XGetPixel(shot, x, y);
                const auto channel = [pixel](unsigned long mask) {
                    if (mask == 0) return static_cast<unsigned char>(0);
                    int shift = 0;
                    while (((mask >> shift) & 1UL) == 0) ++shift;
                    const unsigned long top = mask >> shift;
                    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255UL / top);
                };
                image.SetRGB(x, y, channel(shot->red_mask), channel(shot->green_mask), channel(shot->blue_mask));
            }
        }
        XDestroyImage(shot);
        saved = image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    }
    XCloseDisplay(display);
    return saved;
}

}  // namespace qb::gui_test
