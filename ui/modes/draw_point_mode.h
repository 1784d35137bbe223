#pragma once

// The point tool, and the base of every tool that places points: a preview point follows
// the pointer, snapped to what lies under it, and a release puts a point there -- an
// existing point is reused, and a point on one or two curves is made incident to them.
// The tools derived from it (segments, vectors, polygons, circles, conics, traces) take
// its pointer handling and add a press step and a release step of their own.

#include <optional>

#include <wx/cursor.h>
#include <wx/event.h>

#include "doc/items/item_reference.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {

class ktDrawView::DrawPointMode : public ktDrawView::Mode {
public:
    static constexpr int kModeId = 4;
    // Every figure category: points, infinite lines, segments, circles, other curves and
    // vectors, but no transforms.
    static constexpr int kFigureSnapMask = 127;

    explicit DrawPointMode(ktDrawView* view);

    // The preview follows the pointer, so it goes when the pointer leaves the canvas.
    bool RedrawOnEnterLeave() override { return true; }
    void OnMouseEvent(wxMouseEvent& event) override;
    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    int GetModeId() override { return kModeId; }
    wxCursor GetCursor() override;

    // The left-button press step: nothing for the point tool.
    virtual void OnPress(wxMouseEvent& event);
    // The left-button release step: the point tool places its point here.
    virtual void OnRelease(wxMouseEvent& event);

    // The point item at the canvas position: the point under it, or a new point (made
    // incident to the curves under it) in the step "Add Point". Empty without a view, a
    // transform or a document, or when the point could not be made.
    ktItemWeakRef GetOrCreatePoint(const wxPoint& device);
    // Draws the engine point as a point item would look; unless noMarks, first the
    // incidence marks it would get with the selected items.
    void DrawPreviewPoint(dvDC& dc, const HBGObject& point, bool noMarks);
    // Shift held: the event moves onto the horizontal or vertical line through the anchor.
    static void LockToAxis(wxMouseEvent& event, const wxPoint& anchor);

    ktDrawView* GetView() const { return view_; }
    const HBGObject& GetPreviewPoint() const { return previewPoint_; }
    const ktItemWeakRef& GetLastPoint() const { return lastPoint_; }
    // The line of the function graph the preview point last snapped onto.
    const s_line& GetGuideLine() const { return guideLine_; }
    // Whether the last GetOrCreatePoint added to the document (rather than reusing a
    // point or failing).
    bool LastPointWasAdded() const { return lastPointAdded_; }

protected:
    // What a point at a canvas position would snap to: the classification of the items
    // under it (0 nothing, 1 an existing point, 3 one curve, 4 two curves, 5 a curve of
    // the curve group, 6 a transform) and the engine objects it chose.
    struct SnapChoice {
        int kind = 0;
        HBGObject first;
        HBGObject second;
        // On a function graph: the nearest point of the drawn graph, where the preview
        // point stood (the graph's own projection would move the point along x only).
        std::optional<s_point> onGraph;
    };
    SnapChoice ClassifyAt(const wxPoint& device, const s_point& world, const s_region& region, int mask);
    // Of the picked targets, the engine point standing where the two curves of an
    // intersection choice cross (on the pointer itself when they cross out of reach);
    // empty when none does.
    HBGObject PointAtCrossing(const TargetList& targets, const SnapChoice& choice, const wxPoint& device,
                              const s_region& region) const;
    // Marks the items that a point here would snap to, then gives the snapped position.
    s_point SnapPointer(const wxPoint& device, const s_point& world, const s_region& region);
    // The device point of a world position; (0, 0) without a view or a transform.
    wxPoint WorldToDevice(const s_point& world) const;
    // The engine point's position; (0, 0) when the handle holds none.
    static s_point PositionOf(const HBGObject& point);

    ktDrawView* view_;
    // Lent to the view's snap query, which writes the line of a function graph the pointer
    // snaps onto, and to the incidence marks; the mode itself never changes it.
    s_line guideLine_;
    // The engine point that follows the pointer; it belongs to no document.
    HBGObject previewPoint_;
    ktItemWeakRef lastPoint_;
    int snapMask_ = kFigureSnapMask;
    bool hoverHighlight_ = true;
    bool lastPointAdded_ = false;
};

}  // namespace qb
