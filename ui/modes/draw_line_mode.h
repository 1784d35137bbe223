#pragma once

// The segment tool, and the base of the vector and polygon tools: a figure between two
// points. The user clicks the first end and then the second, or presses on the first end,
// drags and releases on the second; meanwhile a rubber band joins the first end to the
// preview point. Both ends go through the point tool's point lookup, so they reuse
// existing points and snap onto curves, and the ends and the figure are made in one
// undoable step.

#include <functional>

#include "ui/modes/draw_point_mode.h"

namespace qb {

class ktDrawView::DrawLineMode : public ktDrawView::DrawPointMode {
public:
    static constexpr int kModeId = 5;

    explicit DrawLineMode(ktDrawView* view);

    // Only while no drag is under way: a drag keeps its feedback outside the canvas.
    bool RedrawOnEnterLeave() override { return !dragged_; }
    // While a figure is under way, undo takes back the figure, not the document's step.
    void OnUndo(wxCommandEvent& event) override;
    bool TakesUndo() override { return IsDrawing(); }
    void OnMouseEvent(wxMouseEvent& event) override;
    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    int GetModeId() override { return kModeId; }
    // Drops the figure under way.
    void Cancel() override;
    void OnPress(wxMouseEvent& event) override;
    void OnRelease(wxMouseEvent& event) override;

    // Makes the segment from the first end to the event's position in the step "Add Line
    // Segment"; true when it was made.
    virtual bool CreateSegment(wxMouseEvent& event);

    bool IsDrawing() const { return static_cast<bool>(firstPoint_); }
    bool IsDragged() const { return dragged_; }
    const ktItemWeakRef& GetLastSegment() const { return lastSegment_; }
    const ktItemWeakRef& GetFirstEndItem() const { return firstEndItem_; }
    const ktItemWeakRef& GetSecondEndItem() const { return secondEndItem_; }

protected:
    // The figure's make operation (the segment's, or a subclass's).
    virtual bool CreateFigure(wxMouseEvent& event) { return CreateSegment(event); }
    // The rubber band from the first point to the new preview point: a segment here.
    virtual HBGObject MakeRubberBand(gobject* first, gobject* second) const;
    // The common press step of the segment and vector tools: the second end of the
    // figure under way, or the first end of a new one. True when it made a figure.
    bool PressStep(wxMouseEvent& event);
    // The ends of a figure: looks up or makes both points inside
    // the caller's step; false unless both exist and differ.
    bool ResolveEnds(const wxPoint& second, ktItemWeakRef& firstEnd, ktItemWeakRef& secondEnd);
    // The device point of the press that started the figure.
    wxPoint AnchorDevice() const { return WorldToDevice(anchor_); }
    // Whether the event's position is within the pick square of the first point, which
    // makes no figure.
    bool IsAtFirstPoint(const wxMouseEvent& event) const;
    // Makes a figure from two ends in one undoable step named `stepName`: looks up or
    // makes both ends, then calls `add` with them. The step is recorded whenever the
    // document changed, so a point made for an end that then gave no figure is undoable
    // too. The figure made, or an empty reference.
    using EndsFigureAdd = std::function<ktItemWeakRef(ktDoc&, const ktItemWeakRef&, const ktItemWeakRef&)>;
    ktItemWeakRef MakeFromEnds(wxMouseEvent& event, const wxString& stepName, const EndsFigureAdd& add);

    bool dragged_ = false;
    s_point anchor_;
    HBGObject rubberBand_;
    HBGObject firstPoint_;
    ktItemWeakRef lastSegment_;
    ktItemWeakRef firstEndItem_;
    ktItemWeakRef secondEndItem_;
    // Whether the last ResolveEnds added a point to the document.
    bool endAdded_ = false;
};

}  // namespace qb
