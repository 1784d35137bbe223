#pragma once

// The infinite-line tool: a line through two positions, given by two clicks or by one
// press-drag-release. It makes no points of its own: the line is free, and only the
// existing points the pointer stood on at the two positions are put on it. The point
// under the pointer is shown selected, and a line through the first position follows the
// pointer until the second.

#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include "doc/items/item_reference.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::DrawLineInfiniteMode : public ktDrawView::Mode {
public:
    static constexpr int kModeId = 6;

    explicit DrawLineInfiniteMode(ktDrawView* view);

    bool RedrawOnEnterLeave() override { return state_ != State::kDragging; }
    // Between two clicks undo takes back the line under way, not the document's step.
    void OnUndo(wxCommandEvent& event) override;
    bool TakesUndo() override { return state_ == State::kWaiting; }
    void OnMouseEvent(wxMouseEvent& event) override;
    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    int GetModeId() override { return kModeId; }
    wxCursor GetCursor() override { return *wxCROSS_CURSOR; }
    void Cancel() override;

    // Makes the line through the first position and the world point in the step "Add
    // Infinite Line", with the points under the pointer at both positions on it; true
    // when it was made.
    bool CreateInfiniteLine(const s_point& world);

    bool IsDrawing() const { return state_ != State::kIdle; }
    const ktItemWeakRef& GetLastLine() const { return lastLine_; }

private:
    enum class State { kIdle, kPressed, kDragging, kWaiting };

    // The line through the anchor and the world point; vertical when they meet.
    s_line PreviewLine(const s_point& world) const;
    // Looks up the point under the pointer, selects it, and moves the world point onto it.
    void TrackPointUnder(const s_point& pointer, s_point& world);
    // The state machine's step for a press, a release or a motion at the world point.
    void Step(const wxMouseEvent& event, const s_point& world);
    void Finish(const s_point& world);
    void UpdatePreview(const s_point& world);

    ktDrawView* view_;
    ktItemWeakRef pointUnder_;
    ktItemWeakRef firstPoint_;
    ktItemWeakRef lastLine_;
    s_point anchor_;
    HBGObject previewLine_;
    State state_ = State::kIdle;
};

}  // namespace qb
