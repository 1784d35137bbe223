#include "ui/plots/hidden_frame.h"

namespace qb {

void KeepHiddenFrameClosable(wxFrame& frame) {
    // Handled, not vetoed: the close succeeds and the frame stays for its box to delete.
    frame.Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent&) {});
}

void DeleteHiddenFrame(wxWeakRef<wxFrame>& frame) {
    wxFrame* held = frame.get();
    frame.Release();
    delete held;
}

}  // namespace qb
