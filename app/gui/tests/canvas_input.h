#pragma once

// Keys typed into the drawing canvas, as the toolkit delivers them: the key-down event,
// then the character event (which the view passes to the current mode, an open in-place
// edit among them).

#include <chrono>

#include <wx/event.h>

#include "app/gui/tests/event_pump.h"
#include "ui/drawview/canvas.h"

namespace qb::gui_test {

inline void SendCanvasKey(ktCanvas& canvas, int code) {
    for (const wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
        wxKeyEvent key(type);
        key.m_keyCode = code;
        key.m_uniChar = static_cast<wxChar>(code);
        key.SetEventObject(&canvas);
        canvas.GetEventHandler()->ProcessEvent(key);
    }
    PumpFor(std::chrono::milliseconds(10));
}

}  // namespace qb::gui_test
