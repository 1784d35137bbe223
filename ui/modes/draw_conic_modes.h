#pragma once

// The conic tools. They place their defining points with the point tool's lookup and
// make the conic with all its points in one undoable step.
//
// The ellipse and the hyperbola tools are one class with a kind (0 ellipse, 1 hyperbola):
// three positions, the first focus, the second focus and a point on the curve. After the
// first focus a segment joins it to the pointer; after the second the conic with both
// foci through the pointer follows it. The first two positions are always presses; the
// last is a third press or the release of a drag begun at the second.
//
// The parabola tool takes the vertex and then the focus, by two clicks or a press on the
// vertex dragged to the focus; the parabola with that vertex and the pointer for focus
// follows the pointer in between.

#include "ui/modes/draw_line_mode.h"

namespace qb {

class ktDrawView::DrawCentralConicMode : public ktDrawView::DrawLineMode {
public:
    static constexpr int kEllipse = 0;
    static constexpr int kHyperbola = 1;

    DrawCentralConicMode(ktDrawView* view, int kind);

    bool RedrawOnEnterLeave() override { return true; }
    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    // Distinct per kind, so choosing the other kind switches tools.
    int GetModeId() override { return kind_ == kEllipse ? 10 : 11; }
    void Cancel() override;
    void OnPress(wxMouseEvent& event) override;
    void OnRelease(wxMouseEvent& event) override;

    // Makes the conic with the two foci through the event's position in the step "Add
    // Conic" (ellipse) or "Add Hyperbola"; true when it was made. A position within the
    // pick square of either focus makes nothing.
    bool CreateConic(wxMouseEvent& event);
    bool HasSecondFocus() const { return static_cast<bool>(secondFocus_); }
    const ktItemWeakRef& GetLastConic() const { return lastConic_; }

private:
    bool NearFixedFocus(const wxMouseEvent& event) const;

    int kind_;
    s_point secondAnchor_;
    HBGObject conicBand_;
    HBGObject secondFocus_;
    ktItemWeakRef lastConic_;
};

class ktDrawView::DrawParabolaMode : public ktDrawView::DrawLineMode {
public:
    static constexpr int kModeId = 12;

    explicit DrawParabolaMode(ktDrawView* view);

    bool RedrawOnEnterLeave() override { return true; }
    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    int GetModeId() override { return kModeId; }

    // Makes the parabola with the vertex and the event's position for focus in the step
    // "Add Parabola"; true when it was made.
    bool CreateParabola(wxMouseEvent& event);
    const ktItemWeakRef& GetLastParabola() const { return lastParabola_; }

protected:
    bool CreateFigure(wxMouseEvent& event) override { return CreateParabola(event); }
    // The parabola whose vertex is the first point and whose focus is the pointer.
    HBGObject MakeRubberBand(gobject* first, gobject* second) const override;

private:
    ktItemWeakRef lastParabola_;
};

}  // namespace qb
