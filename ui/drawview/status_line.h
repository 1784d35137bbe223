#pragma once

// The main frame's status bar. A field's new text is painted with the window's next
// paint instead of at once: the toolkit's own status bar paints every field change
// straight away, and on GTK that paint takes the whole top-level window with it — the
// draw view's canvas too. The pointer position shown while the user drags a figure
// changes at every move, so each move painted the figure twice: once for the text, in
// the middle of the move, and once for the move itself.

#include <wx/statusbr.h>

namespace qb {

class ktStatusLine : public wxStatusBar {
public:
    ktStatusLine(wxWindow* parent, wxWindowID id, long style, const wxString& name);

protected:
    void DoUpdateStatusText(int field) override;
};

}  // namespace qb
