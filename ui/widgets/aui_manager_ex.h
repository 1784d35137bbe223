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

    // Updates the layout and gives squeezed panes columns of their own (WrapSqueezedPanes),
    // then floats every shown docked pane that may float and lies
    // wholly outside the managed window, or that the layout squeezed to nothing, at the
    // window's left edge, one below the other; updates again when any moved. The number of
    // panes moved.
    int FloatLostPanes();

    // Updates the layout; then, in every column of docked panes too low for all of them,
    // the first pane the layout squeezed below its best height (unless it leads the
    // column, where no move would give it more room) moves below the panes of another
    // column on the same side that has room for it, or else, with the panes after it, to
    // a column of its own beside in the same layer; until every pane has its height, and
    // updating after each move. A squeezed panel would show its buttons one over another.
    // The number of moves.
    int WrapSqueezedPanes();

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
    // The highest row of the docked panels on that side and in that layer.
    int LastRow(int direction, int layer);
    // Moves the pane below the lowest pane of another column on its side with room for
    // it; false when no column has.
    bool MoveToColumnWithRoom(wxAuiPaneInfo& moving);
    // The panes below the leaving one in its column move up into its place.
    void ClosePositionGap(const wxAuiPaneInfo& leaving);
    // The pane and the panes below it in its column go to a new column in the same layer.
    void MoveTailToNewColumn(const wxAuiPaneInfo& first);
    // The first docked panel, in the manager's order, that is squeezed below its best
    // height and does not lead its column; null when none.
    wxAuiPaneInfo* FirstSqueezedFollower();
    // Floats the shown docked panes whose windows miss the rectangle, the first `alreadyMoved`
    // steps below its top; how many.
    int FloatPanesOutside(const wxRect& window, int step, int alreadyMoved);
};

}  // namespace qb
