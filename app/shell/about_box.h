#pragma once

// The About box (Help > About): the program's name and version, the algebra engine's
// version, the libraries the program is built on with their licences, and a link to the
// maker's web site. Built from the resource archive's layout "DIALOG_ABOUT_DRAW".

#include <vector>

#include <wx/string.h>

class wxDialog;
class wxWindow;

namespace qb {

// The three numbers with the separator between them ("2.0.8").
wxString VersionText(int major, int minor, int build, const wxString& separator);
// The three numbers joined with ".".
wxString JoinVersion(int major, int minor, int build);

// The algebra engine's version.
inline constexpr int kEngineMajor = 2;
inline constexpr int kEngineMinor = 2;
inline constexpr int kEngineBuild = 27;

struct ktLibraryNotice {
    wxString name;
    wxString version;  // as the library's headers give it; empty when they give none
    wxString licence;
};
// The libraries the program is built on, each with its licence.
std::vector<ktLibraryNotice> UsedLibraries();

// Loads the layout into the dialog and fills it in; false when the layout did not load.
bool BuildAboutBox(wxDialog& dialog, wxWindow* parent);
// Builds the box over the window and runs it modally through the dialog runner.
void ShowAboutBox(wxWindow* parent);

}  // namespace qb
