#pragma once

// The hidden top-level frames that hold the windows of plot and table boxes. They are never
// shown, and their box deletes them. When the program closes its last visible window, the
// toolkit asks every other top-level window to close before it quits: a hidden frame agrees
// without destroying itself, since its box still holds it.

#include <wx/frame.h>
#include <wx/weakref.h>

namespace qb {

void KeepHiddenFrameClosable(wxFrame& frame);

// Deletes the frame unless the toolkit has already deleted it (it deletes the top-level
// windows left at its shut-down).
void DeleteHiddenFrame(wxWeakRef<wxFrame>& frame);

}  // namespace qb
