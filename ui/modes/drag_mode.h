#pragma once

// ktDrawView::DragMode: moves the selection while the left button is held. The select
// mode pushes it once the pointer has moved far enough from a press on an item, and it
// pops itself at the first mouse event that is not a left-button drag. Motion events
// only note where the pointer is; the move itself runs at idle time, with everything the
// pointer travelled since the last move, so the engine re-solves at most once per event
// loop turn. The release applies what is still pending, so the drag ends where the
// button went up. The whole drag, press to release, is one undoable step "Drag".

#include <memory>

#include <wx/gdicmn.h>

#include "doc/model/doc.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::DragMode : public ktDrawView::Mode {
public:
    // Opens the "Drag" step when the view has a document, then begins the drag.
    DragMode(ktDrawView* view, const wxPoint& start);
    // Ends the step: recorded when a move happened, dropped otherwise.
    ~DragMode() override;

    void OnIdle(wxIdleEvent& event) override;
    void OnMouseEvent(wxMouseEvent& event) override;
    wxString GetStatusText() override;
    int GetModeId() override { return kDragModeId; }
    // Escape while dragging: the drag ends as at a release, so that envelopes hidden for
    // the drag come back and the items hear that the drag is over.
    void Cancel() override;

    // One move from one device point to another; false when nothing could be moved (no
    // transform, no document).
    virtual bool DragBy(wxPoint from, wxPoint to);
    virtual void BeginDrag();
    // Runs once, however the drag ends.
    virtual void EndDrag();

    bool HasEnded() const { return ended_; }

private:
    void EndAndPop();
    // Moves the selection from the last point to the current one when they differ; false
    // when the move could not be made.
    bool ApplyPendingMove();

    ktDrawView* view_;
    wxPoint last_;
    wxPoint current_;
    std::unique_ptr<ktDoc::CommandScope> step_;
    bool ended_ = false;
    // The selected labels were taken from where the view showed them, at the first move.
    bool labelsTakenOver_ = false;
};

}  // namespace qb
