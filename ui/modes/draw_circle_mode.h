#pragma once

// The circle tool: the segment tool's gesture from the centre to a point on the rim
// (two clicks, or a press on the centre dragged to the rim), with a circle following the
// pointer in between. Both points and the circle are made in the one step "Add Circle".

#include "ui/modes/draw_line_mode.h"

namespace qb {

class ktDrawView::DrawCircleMode : public ktDrawView::DrawLineMode {
public:
    static constexpr int kModeId = 9;

    explicit DrawCircleMode(ktDrawView* view);

    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    int GetModeId() override { return kModeId; }

    // Makes the circle about the centre through the event's position; true when it was
    // made. A rim within the pick square of the centre makes nothing.
    bool CreateCircle(wxMouseEvent& event);
    const ktItemWeakRef& GetLastCircle() const { return lastCircle_; }

protected:
    bool CreateFigure(wxMouseEvent& event) override { return CreateCircle(event); }
    HBGObject MakeRubberBand(gobject* first, gobject* second) const override;

private:
    ktItemWeakRef lastCircle_;
};

}  // namespace qb
