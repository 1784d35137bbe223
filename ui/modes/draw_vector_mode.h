#pragma once

// The vector tool: the segment tool's gesture, making a vector from the first end to the
// second in the step "Add Vector".

#include "ui/modes/draw_line_mode.h"

namespace qb {

class ktDrawView::DrawVectorMode : public ktDrawView::DrawLineMode {
public:
    static constexpr int kModeId = 8;

    explicit DrawVectorMode(ktDrawView* view);

    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    int GetModeId() override { return kModeId; }

    // Makes the vector from the first end to the event's position; true when it was made.
    // The segment tool's end and segment members stay as they were.
    bool CreateVector(wxMouseEvent& event);
    const ktItemWeakRef& GetLastVector() const { return lastVector_; }

protected:
    bool CreateFigure(wxMouseEvent& event) override { return CreateVector(event); }
    HBGObject MakeRubberBand(gobject* first, gobject* second) const override;

private:
    ktItemWeakRef lastVector_;
};

}  // namespace qb
