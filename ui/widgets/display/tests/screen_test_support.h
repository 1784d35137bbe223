#pragma once

// What the tests of windows on the screen share: letting the toolkit handle what is
// waiting, real clicks through the X server's test extension, and pictures of windows saved
// under widget-pictures/ in the build folder for a person to look at.

#include <dlfcn.h>

#include <chrono>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcscreen.h>
#include <wx/dcmemory.h>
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

// A left click at a point of the window, as the user makes it.
inline void ClickAt(wxWindow& window, const wxPoint& point) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(window.ClientToScreen(point));
    PumpFor(std::chrono::milliseconds(60));
    mouse.MouseClick();
    PumpFor(std::chrono::milliseconds(120));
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
