#pragma once

// The circle tool: the segment tool's gesture from the centre to a point on the rim
// (two clicks, or a press on the centre dragged to the rim), with a circle following the
// pointer in between. Both points and the circle are made in the one step "Add Circle".
//
// The n-gon tool is the circle tool's gesture from the centre to one vertex; it makes a
// regular polygon whose number of sides is a fresh count variable of the figure, 5 at
// first, in the one step "Add N-gon", and opens that count for typing another number.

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

class ktDrawView::DrawNgonMode : public ktDrawView::DrawCircleMode {
public:
    static constexpr int kModeId = 39;

    explicit DrawNgonMode(ktDrawView* view);

    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }

    // Makes the n-gon about the centre with a vertex at the event's position; true when
    // it was made.
    bool CreateNgon(wxMouseEvent& event);
    const ktItemWeakRef& GetLastNgon() const { return lastNgon_; }

protected:
    bool CreateFigure(wxMouseEvent& event) override { return CreateNgon(event); }

private:
    ktItemWeakRef lastNgon_;
};

}  // namespace qb
