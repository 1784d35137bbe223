#pragma once

// wxAuiManagerEx: the program's docking manager. Beyond the toolkit's it finds panes by
// window id and by exact name, brings back panes that a stored arrangement put where the
// window is not (another screen, an old window size) by floating them at the window's
// left edge, gives panes captions in the current language after a stored arrangement is
// applied, and repaints the status line when the docking hint goes away.

#include <wx/aui/framemanager.h>

namespace qb {

class wxAuiManagerEx : public wxAuiManager {
public:
    explicit wxAuiManagerEx(wxWindow* managedWindow = nullptr, unsigned int flags = wxAUI_MGR_DEFAULT);

    // The hint drawn while a pane is dragged may cover the status line, which would keep
    // what was left of it: the status line is repainted before the hint goes.
    void HideHint() override;

    // The first pane, in the manager's order, whose window has the id; the null pane
    // (IsOk() false) when none.
    wxAuiPaneInfo& GetPaneById(wxWindowID id);
    // The first pane whose name is exactly the text (case counts); the null pane when none.
    wxAuiPaneInfo& GetPaneByName(const wxString& name);

    // Updates the layout, then floats every shown docked pane that may float and lies
    // wholly outside the managed window, or that the layout squeezed to nothing, at the
    // window's left edge, one below the other; updates again when any moved. The number of
    // panes moved.
    int FloatLostPanes();

    // Shows the pane and updates the layout. A docked pane shown into a column that has no
    // room left for it (a pane of the column would be squeezed or pushed past the window's
    // edge, and then floated over the window by FloatLostPanes) gets a column of its own
    // beside the others, on the same side of the window and in the same layer.
    void ShowDockedWithRoom(wxAuiPaneInfo& pane);

    // Applies a stored arrangement; each pane's caption becomes its name in the current
    // language. The toolkit's answer: false for a text that is no arrangement.
    bool LoadPerspectiveTranslated(const wxString& layout, bool update);

    // The step between two rescued panes: the caption height and the pane border of the
    // dock art, or 20 pixels without one.
    int LostPaneStep() const;

private:
    // Whether the column the hidden pane would be docked in has room left below its
    // panes for it (its height and a caption).
    bool ColumnHasRoomFor(const wxAuiPaneInfo& pane);
    // Floats the shown docked panes whose windows miss the rectangle, the first `alreadyMoved`
    // steps below its top; how many.
    int FloatPanesOutside(const wxRect& window, int step, int alreadyMoved);
};

}  // namespace qb
