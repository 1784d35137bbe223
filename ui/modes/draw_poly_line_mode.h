#pragma once

// The polygon tool: segments chained end to start. Every side is its own "Add Line
// Segment" step; as soon as the sides drawn so far close a loop, the polygon is made in
// the step "Add Polygon" and the tool starts afresh.

#include <vector>

#include "ui/modes/draw_line_mode.h"

namespace qb {

class ktDrawView::DrawPolyLineMode : public ktDrawView::DrawLineMode {
public:
    static constexpr int kModeId = 7;

    explicit DrawPolyLineMode(ktDrawView* view);

    wxString GetStatusText() override;
    int GetModeId() override { return kModeId; }
    void OnPress(wxMouseEvent& event) override;
    void OnRelease(wxMouseEvent& event) override;

    // Makes the polygon of the sides when they close a loop (3 sides or more); true when
    // a polygon item was made.
    bool TryClosePolygon();
    const std::vector<ktItemWeakRef>& GetSides() const { return sides_; }

private:
    // After a side: the polygon is tried; when none results, the next side starts where
    // this one ended.
    void CloseOrContinue(wxMouseEvent& event);

    std::vector<ktItemWeakRef> sides_;
};

}  // namespace qb
