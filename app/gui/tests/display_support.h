#pragma once

// The X display the GUI tests run on: a light window manager on it, and pictures of what
// it shows. Under a window manager the frame is mapped, decorated and maximised on the
// manager's schedule, after the program has shown it: sizes arrive later and in other
// orders than on a bare X server, which is what some tests must see.

#include <chrono>
#include <string>

#include <sys/types.h>

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace qb::gui_test {

class WindowManagerProcess {
public:
    // The manager the tests start: small, and it needs no session or configuration.
    static constexpr const char* kProgram = "openbox";

    WindowManagerProcess() = default;
    // Stops the manager this object started (one that was running already stays).
    ~WindowManagerProcess();
    WindowManagerProcess(const WindowManagerProcess&) = delete;
    WindowManagerProcess& operator=(const WindowManagerProcess&) = delete;

    // Whether the manager's program is on the path.
    static bool IsInstalled();
    // Whether some window manager looks after the display now.
    static bool IsRunning();
    // Starts the manager unless one runs already; true once one looks after the display.
    // The manager ends with the test program, should the program end first.
    bool Start();
    void Stop();

private:
    pid_t pid_ = -1;
};

// Whether the toolkit of this process takes the display to have a window manager that
// tells frames their borders. It learns of a manager's end from the display's events, after
// the manager has gone: until then it shows a new frame only once the gone manager answers,
// which on a bare display never happens, and the frame stays unshown.
bool ToolkitSeesWindowManager();

// Makes the toolkit forget the borders and title bar a window manager gave its windows. It
// keeps them for the whole process and sizes every later frame and dialog to make room for
// them, also on a bare display: after a test under a manager, the program's frame came out
// 2 pixels narrower and 25 lower inside than before, and so did the canvas of every later
// test. Call it once the toolkit no longer sees the manager.
void ForgetWindowManagerBorders();

// Where the display server has the top-level window now, its border and title bar
// included; an empty rectangle when the window is not on the display. The toolkit answers
// with the place and size last asked for as soon as they are asked, while the server (and
// a window manager) moves and sizes the window later: under load a good while later.
wxRect ServerFrameRect(const wxTopLevelWindow& window);

// Lets the toolkit's events run until the server has the top-level window where the
// toolkit says it is and the places of the window and everything in it have stopped
// changing for a tenth of a second: a test that reads a control's place on the screen
// before then, to point or click at it, points where the control was (or is not yet).
// False when that did not come about within the limit.
bool AwaitPlaced(const wxTopLevelWindow& window, std::chrono::milliseconds limit = std::chrono::seconds(15));

// Places and sizes the top-level window (its border included), then waits as AwaitPlaced
// does; false when the window did not come to that place and size within the limit.
bool PlaceAndSettle(wxTopLevelWindow& window, const wxRect& rect,
                    std::chrono::milliseconds limit = std::chrono::seconds(15));

// Saves what the whole screen shows now as a PNG file; false when it could not. Read from
// the X server itself: the toolkit's screen context keeps handing out its first picture.
bool SaveScreenPicture(const std::string& path);

}  // namespace qb::gui_test
