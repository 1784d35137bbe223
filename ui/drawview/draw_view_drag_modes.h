#pragma once

// The two drag modes the view itself starts: the grid drag, which pans the view or moves
// the whole geometry (a tool, and the view's temporary mode while the right button
// drags), and the mode that waits while a drag that began outside the canvas passes over
// it.

#include <memory>

#include "doc/model/doc.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::DragGridMode : public ktDrawView::Mode {
public:
    // panning: pan the view (id 30), else move the geometry (id 3); leftButton: follow a
    // drag of the left button (the tools), else of the right one (the view's temporary
    // mode).
    DragGridMode(ktDrawView* view, bool panning, bool leftButton);
    ~DragGridMode() override;

    int GetModeId() override { return panning_ ? kPanModeId : kMoveGeometryModeId; }
    wxString GetStatusText() override;
    wxCursor GetCursor() override;
    void OnMouseEvent(wxMouseEvent& event) override;
    // Control switches between panning and moving the geometry while the mode is current.
    void OnKeyDown(wxKeyEvent& event) override;
    void OnKeyUp(wxKeyEvent& event) override;

    // One drag step of (dx, dy) device pixels; false without a view transform.
    bool MoveBy(int dx, int dy);
    void SetPanning(bool panning);
    bool IsPanning() const { return panning_; }
    bool IsDragging() const { return dragging_; }
    // Whether a drag step changed anything.
    bool HasMoved() const { return moved_; }

private:
    bool UpdateAfterMove();
    void OpenStep();
    void CloseStep(bool recorded);

    ktDrawView* view_;
    bool panning_;
    wxPoint last_;
    bool dragging_ = false;
    bool moved_ = false;
    bool leftButton_;
    std::unique_ptr<ktDoc::CommandScope> step_;
};

// Pushed when the pointer enters the canvas with the left button held (a drag from
// elsewhere); the first mouse event without the left button pops it.
class ktDrawView::DragFromOutsideMode : public ktDrawView::Mode {
public:
    explicit DragFromOutsideMode(ktDrawView* view) : view_(view) {}
    int GetModeId() override { return kDragFromOutsideModeId; }
    void OnMouseEvent(wxMouseEvent& event) override;

private:
    ktDrawView* view_;
};

}  // namespace qb
