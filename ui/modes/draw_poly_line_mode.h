#pragma once

// The polygon tool: segments chained end to start. Every side is its own "Add Line
// Segment" step (a side that exists already is reused); as soon as the sides drawn so far
// close a loop, the polygon is made in the step "Add Polygon" and the tool starts afresh.
// When a polygon on exactly those sides exists already, none is made and the status line
// says so.

#include <vector>

#include <wx/string.h>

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
    // When a polygon on exactly the sides drawn exists already: shows it if it was
    // hidden, tells the user through the status line and answers true.
    bool ShowExistingPolygon();
    const std::vector<ktItemWeakRef>& GetSides() const { return sides_; }
    // Why the last closed loop made no polygon; empty when it did, or after the next press.
    const wxString& GetNotice() const { return notice_; }

private:
    // After a side: the polygon is tried; when none results, the next side starts where
    // this one ended.
    void CloseOrContinue(wxMouseEvent& event);
    void SetNotice(const wxString& notice);

    std::vector<ktItemWeakRef> sides_;
    wxString notice_;
};

}  // namespace qb
