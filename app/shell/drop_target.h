#pragma once

// Files dropped on the main window: figures open as documents, pictures become picture
// boxes of the current figure, and anything else is refused with a message that names it.

#include <wx/dnd.h>

namespace qb {

class wxDocManagerEx;

class ktDropTarget : public wxFileDropTarget {
public:
    // The manager opens the figures; the window is the parent of the messages.
    ktDropTarget(wxDocManagerEx* manager, wxWindow* window) : manager_(manager), window_(window) {}

    // Each file by itself, in order. Always true: what could not be taken is reported,
    // and a failure on the way is handled as a failed command's.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

    // Whether the name ends in one of the picture extensions taken (any letter case).
    static bool IsPictureName(const wxString& path);

private:
    void DropFiles(const wxArrayString& files);
    // False, with the reason, when the picture was not taken.
    bool DropPicture(const wxString& path, wxString& reason);

    wxDocManagerEx* manager_;
    wxWindow* window_;
};

}  // namespace qb
