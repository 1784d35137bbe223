#pragma once

// The position and size of the plot and table edit windows, kept in the configuration under
// "/Settings" as four integers named after the window ("PlotEdit.PosX", ".PosY", ".Width",
// ".Height"), so that a window reopens where it was last closed, also after a restart.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

namespace qb {

// Writes the window's rectangle; nothing without a configuration.
void SaveWindowGeometry(const wxWindow& window, const wxString& prefix);
// Moves and sizes the window to the stored rectangle, only when all four numbers exist.
bool RestoreWindowGeometry(wxWindow& window, const wxString& prefix);

}  // namespace qb
