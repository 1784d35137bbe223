#pragma once

// The base of the tools that make a new item from a piece of an existing curve (arcs and
// curve approximations). The user presses on a circle, conic, function graph, locus or
// parametric curve and follows it with the pointer: the traced point slides along the
// curve and the piece traced so far is shown highlighted. Pressing again, or releasing
// after a drag, ends the piece; it goes to the tool as the curve, a start and an end
// parameter and the point items (if any) at its two ends.

#include <wx/event.h>

#include "doc/items/item_reference.h"
#include "engine/numeric/hbreal.h"
#include "ui/modes/draw_point_mode.h"

namespace qb {

class ktDrawView::TraceCurveMode : public ktDrawView::DrawPointMode {
public:
    static constexpr int kModeId = 36;

    // How the traced curve is parameterised and followed.
    enum CurveClass {
        kCircleClass = 0,
        kEllipseClass = 1,
        kParabolaClass = 2,
        kHyperbolaClass = 3,
        kParametricClass = 5,  // polar functions, loci, envelopes, parametric curves
        kFunctionClass = 6,
        kNotTraceable = -1,
    };
    // The class of the curve an engine object is, or kNotTraceable.
    static int ClassOfCurve(const HBGObject& object);

    explicit TraceCurveMode(ktDrawView* view);

    void OnMouseEvent(wxMouseEvent& event) override;
    // While a trace is under way, undo drops it rather than the document's last step.
    void OnUndo(wxCommandEvent& event) override;
    bool TakesUndo() override { return IsTracing(); }
    wxString GetStatusText() override;
    void DrawFeedback(dvDC& dc, ViewTransform* transform) override;
    int GetModeId() override { return kModeId; }
    // Drops the trace under way; also the end of every finished trace.
    void Cancel() override;
    void OnPress(wxMouseEvent& event) override;
    void OnRelease(wxMouseEvent& event) override;

    bool IsTracing() const { return static_cast<bool>(tracePoint_); }
    const ktItemWeakRef& GetTracedCurve() const { return curve_; }
    HBReal GetStartParameter() const { return start_; }
    HBReal GetEndParameter() const { return end_; }
    bool IsReversed() const { return reversed_; }
    // The item the last finished trace made; empty when it made nothing.
    const ktItemWeakRef& GetLastItem() const { return lastItem_; }

protected:
    // Makes the item on the piece of the curve from start to end (ordered as the curve
    // class wants it); closed when the trace ended where it began. Returns the item.
    virtual ktItemWeakRef CreateTracedItem(const ktItemWeakRef& curve, HBReal start, HBReal end, bool closed,
                                           ktItemWeakRef startPoint, ktItemWeakRef endPoint) = 0;

private:
    // The first press: the traceable curves under it become the candidates; true when
    // there was one and the trace began.
    bool BeginTrace(wxMouseEvent& event);
    // Picks the curve to trace among the candidates: the first at first, then whichever
    // other candidate the pointer has moved onto.
    void ChooseTracedCurve(const wxPoint& device);
    // Makes `curve` the traced curve and puts the trace's start on it.
    void TakeCurve(const ktItemWeakRef& curve);
    // Follows the pointer along the curve: the end parameter, the direction, the snap
    // shut at the start, and the event moved onto the curve.
    void FollowPointer(wxMouseEvent& event);
    // The curve point nearest to `world`, written back, and its parameter; false when
    // the curve has no engine object.
    bool ProjectOntoCurve(s_point& world, HBReal& parameter) const;
    // The point item under the device position, the last one picked; empty when none.
    ktItemWeakRef PointUnder(const wxPoint& device);
    void FinishTrace();
    void DrawTracedPiece(dvDC& dc, const ViewTransform& transform);

    bool finishRequested_ = false;
    s_point tracePosition_;
    HBGObject tracePoint_;
    bool finishing_ = false;
    ktItemWeakList candidates_;
    ktItemWeakRef curve_;
    int curveClass_ = kNotTraceable;
    HBReal start_{0.0};
    HBReal end_{0.0};
    bool reversed_ = false;
    ktItemWeakRef startPointItem_;
    ktItemWeakRef endPointItem_;
    ktItemWeakRef lastItem_;
};

}  // namespace qb
