#pragma once

// What a window test sees of a request that waits on a web service: the progress window
// shown for it, and its Cancel button pressed as the user presses it.

#include <wx/button.h>
#include <wx/toplevel.h>

#include "ui/widgets/request_progress_window.h"

namespace qb::test_http {

// The progress window on the screen, or null.
inline ktRequestProgressWindow* ShownProgressWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* progress = dynamic_cast<ktRequestProgressWindow*>(window); progress && progress->IsShown())
            return progress;
    return nullptr;
}

// The click the button sends when the user presses it.
inline void PressCancel(ktRequestProgressWindow& progress) {
    wxButton& button = progress.GetCancelButton();
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.ProcessWindowEvent(click);
}

}  // namespace qb::test_http
