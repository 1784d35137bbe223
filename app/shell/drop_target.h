#pragma once

// Files dropped on the main window: figures open as documents, pictures become picture
// boxes of the current figure, and anything else is refused with a message that names it.
// What counts as which goes by the name's extension alone (any letter case): pictures
// png, gif, jpg, bmp and tiff; figures xml and xtw, and the program's own figures (qb)
// and workbooks (qbw), which a user drops as readily as their XML form. A figure goes to
// the document manager, which picks the reader and reports a file it cannot read.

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

    enum class Kind { kPicture, kFigure, kOther };
    // What a dropped file is taken for, by its name.
    static Kind Classify(const wxString& path);

private:
    void DropFiles(const wxArrayString& files);
    // False, with the reason, when the picture was not taken.
    bool DropPicture(const wxString& path, wxString& reason);

    wxDocManagerEx* manager_;
    wxWindow* window_;
};

}  // namespace qb
