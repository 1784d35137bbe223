#pragma once

// What the tests of windows on the screen share: letting the toolkit handle what is
// waiting, real clicks through the X server's test extension, and pictures of windows saved
// under widget-pictures/ in the build folder for a person to look at.

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace qb {
namespace screen_test_support {

inline void PumpFor(std::chrono::milliseconds span) {
    const auto deadline = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < deadline) {
        wxYield();
        // Windows destroyed earlier go now, so that none of them covers a later picture.
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

// Until the condition holds, letting the toolkit work meanwhile; false when the limit ran
// out first.
inline bool PumpUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        PumpFor(std::chrono::milliseconds(10));
    }
    return true;
}

namespace detail {

inline void CollectScreenRects(const wxWindow& window, std::vector<wxRect>& rects) {
    rects.push_back(window.GetScreenRect());
    for (const wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel() && child->IsShown()) CollectScreenRects(*child, rects);
}

// Counts the releases of the left button that the program's windows hear.
class LeftReleases : public wxEventFilter {
public:
    LeftReleases() { wxEvtHandler::AddFilter(this); }
    ~LeftReleases() override { wxEvtHandler::RemoveFilter(this); }
    LeftReleases(const LeftReleases&) = delete;
    LeftReleases& operator=(const LeftReleases&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_LEFT_UP) ++count;
        return Event_Skip;
    }
    int count = 0;
};

}  // namespace detail

// Until the window shows and the screen places of it and of everything in it have stayed
// the same for a tenth of a second. A window just shown or resized reaches its place on
// the display some time later, under load a good while later; the places are read from
// the display server, so a click aimed by them lands where the window really is.
inline bool AwaitSettled(const wxWindow& window, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    constexpr auto kSettleTime = std::chrono::milliseconds(100);
    std::vector<wxRect> last;
    auto unchangedSince = std::chrono::steady_clock::now();
    return PumpUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (!window.IsShownOnScreen()) return false;
            std::vector<wxRect> rects;
            detail::CollectScreenRects(window, rects);
            if (rects != last) {
                last = std::move(rects);
                unchangedSince = now;
                return false;
            }
            return now - unchangedSince >= kSettleTime;
        },
        limit);
}

// A left click at a point of the window, as the user makes it: the pointer goes there
// first, and the click counts as done once the program has heard the button's release.
inline void ClickAt(wxWindow& window, const wxPoint& point) {
    wxUIActionSimulator mouse;
    const wxPoint at = window.ClientToScreen(point);
    mouse.MouseMove(at);
    PumpUntil([&at] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
    PumpFor(std::chrono::milliseconds(30));  // the toolkit hears of the pointer's arrival
    const detail::LeftReleases releases;
    mouse.MouseClick();
    PumpUntil([&releases] { return releases.count > 0; }, std::chrono::seconds(5));
    PumpFor(std::chrono::milliseconds(50));  // what the click set off
}

// The drawing library's surface of the screen lives on between screen DCs and keeps the
// image it read first: a later read in the same process got that image back, so that a
// picture showed a window of an earlier test. Marked as drawn on by someone else, the
// surface reads the screen again. The library is loaded with the toolkit; its two
// functions are looked up rather than linked, so the tests need no development files of it.
inline void ForgetScreenImage(wxScreenDC& screen) {
    using TargetFunction = void* (*)(void* context);
    using MarkDirtyFunction = void (*)(void* surface);
    static const auto target = reinterpret_cast<TargetFunction>(dlsym(RTLD_DEFAULT, "cairo_get_target"));
    static const auto markDirty = reinterpret_cast<MarkDirtyFunction>(dlsym(RTLD_DEFAULT, "cairo_surface_mark_dirty"));
    wxGraphicsContext* context = screen.GetGraphicsContext();
    if (target == nullptr || markDirty == nullptr || context == nullptr || context->GetNativeContext() == nullptr)
        return;
    markDirty(target(context->GetNativeContext()));
}

// A part of the screen as it shows now, top-level windows over it included.
inline wxBitmap ReadScreenPart(const wxRect& part) {
    wxBitmap picture(part.width, part.height, 24);
    wxMemoryDC memory(picture);
    wxScreenDC screen;
    ForgetScreenImage(screen);
    memory.Blit(0, 0, part.width, part.height, &screen, part.x, part.y);
    memory.SelectObject(wxNullBitmap);
    return picture;
}

// A part of the screen (top-level windows over it included), as widget-pictures/<name>.png.
inline bool SaveScreenPart(const wxRect& part, const wxString& name) {
    if (part.IsEmpty()) return false;
    const wxBitmap picture = ReadScreenPart(part);
    wxFileName::Mkdir(wxS("widget-pictures"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return picture.SaveFile(wxS("widget-pictures/") + name + wxS(".png"), wxBITMAP_TYPE_PNG);
}

// The window as the screen shows it.
inline bool SavePicture(wxWindow& window, const wxString& name) {
    return SaveScreenPart(window.GetScreenRect(), name);
}

}  // namespace screen_test_support
}  // namespace qb
