/*
 * Turns mouse drags into changes of a selected line or function graph, and draws the marks that
 * show where to drag. In both grips OnMouse records the pointer in current_, and OnIdle applies
 * the step from last_ to current_ and then makes them equal. The line grip makes all its changes
 * in OnIdle, while the function grip also sets curve parameters directly in OnMouse. DrawFeedback
 * is not passive: it moves the line's anchor and the graph's handles back onto the curve as it is
 * now. Items are held weakly, so each entry point checks that the item still exists.
 */
#include "ui/modes/grips.h"

#include <cmath>

#include <wx/brush.h>
#include <wx/intl.h>

#include "doc/items/gui/display_toolkit.h"
#include "doc/items/line_items.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/gcurve.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

// The drawing context's style code of an arrow with a filled head.
constexpr int kGripArrowFilled = 1;

// Both points must be in the same coordinates; the callers here use world units and convert their
// pixel tolerances to match.
double GripDistance(const s_point& a, const s_point& b) {
    return std::hypot(a.x.GetValue() - b.x.GetValue(), a.y.GetValue() - b.y.GetValue());
}

// Keeps device positions as reals, so that arrow tips need not fall on whole pixels.
s_point GripDevicePoint(const wxPoint& p) { return s_point(HBReal(p.x), HBReal(p.y)); }

}  // namespace

// Works for a normal of any length, because the offset is divided by its squared length. With n =
// (0, 2) and c = -6 (the line y = 3), the point (5, 7) gives the offset (14 - 6) / 4 = 2 and lands
// on (5, 3).
s_point ProjectOntoLine(const s_line& line, const s_point& point) {
    const double a = line.n.x.GetValue();
    const double b = line.n.y.GetValue();
    const double norm = a * a + b * b;
    // A zero normal describes no line; the point comes back unchanged instead of dividing by zero.
    if (norm <= 0.0) return point;
    const double offset = (a * point.x.GetValue() + b * point.y.GetValue() + line.c.GetValue()) / norm;
    return s_point(HBReal(point.x.GetValue() - offset * a), HBReal(point.y.GetValue() - offset * b));
}

// The direction turned by a quarter and scaled to unit length becomes the normal: from (0, 0) to
// (3, 4) the length is 5 and the normal (-0.8, 0.6). When false is returned, the output line is
// untouched.
bool LineThroughPoints(const s_point& anchor, const s_point& point, s_line& line) {
    const double dx = point.x.GetValue() - anchor.x.GetValue();
    const double dy = point.y.GetValue() - anchor.y.GetValue();
    const double length = std::hypot(dx, dy);
    if (length <= 0.0) return false;
    line = s_line(s_vector(HBReal(-dy / length), HBReal(dx / length)), anchor);
    return true;
}

ktDrawView::SelectMode::LineInfinite::LineInfinite(ktDrawView* view, ktItemWeakRef item, const wxPoint& click)
    : item_(std::move(item)), current_(click), last_(click) {
    const ViewTransform* transform = view ? view->GetTransform() : nullptr;
    if (!transform) return;
    s_line line;
    const s_point world = transform->DeviceToWorld(click);
    // If the item can no longer be locked as a line, the raw click serves as the anchor.
    anchor_ = CurrentLine(line) ? ProjectOntoLine(line, world) : world;
    // Reached only with a transform; otherwise the state stays kNotUsable and OnMouse never starts
    // a drag.
    state_ = kIdle;
}

// Reads the line afresh from the document at each call, since every drag step changes it. On false
// the output is untouched.
bool ktDrawView::SelectMode::LineInfinite::CurrentLine(s_line& line) const {
    const ktItemLock<ktLine> locked(item_);
    if (!locked) return false;
    line = locked->GetNumericLine();
    return true;
}

// Reports the anchor hit through onAnchor but leaves the line hit in nearLine_, where later code
// and IsNearLine can read it. A pointer on the anchor is usually near the line as well, so callers
// must test onAnchor first.
void ktDrawView::SelectMode::LineInfinite::TestHits(const ViewTransform& transform, const wxPoint& pointer,
                                                   bool& onAnchor) {
    const s_point world = transform.DeviceToWorld(pointer);
    const ktItemLock<ktLine> locked(item_);
    const int lineWidth = locked ? locked->GetDisplayProperties().GetLineWidth(1) : 0;
    // The tolerance grows with the line: a width of 2 gives 8 pixels. Converting it to world units
    // keeps it the same size on the screen at every zoom.
    const double anchorTolerance = transform.PixelsToWorldLength(lineWidth + kAnchorTolerance).GetValue();
    onAnchor = GripDistance(world, anchor_) <= anchorTolerance;
    s_line line;
    nearLine_ = false;
    if (CurrentLine(line)) {
        const double nearTolerance = transform.PixelsToWorldLength(kNearLineTolerance).GetValue();
        nearLine_ = GripDistance(world, ProjectOntoLine(line, world)) <= nearTolerance;
    }
}

// Lets go of the undo step; harmless when none is open.
void ktDrawView::SelectMode::LineInfinite::EndDragStep() { dragStep_.reset(); }

// Decides what a drag means and notes the pointer, but leaves the change of the line to OnIdle.
// The first drag event chooses sliding or turning, and that choice holds until an event arrives
// that is not a left drag.
bool ktDrawView::SelectMode::LineInfinite::OnMouse(ktDrawView* view, wxMouseEvent& event) {
    const ViewTransform* transform = view ? view->GetTransform() : nullptr;
    ktDoc* doc = view ? view->GetDoc() : nullptr;
    if (!transform || !doc || item_.expired()) return false;
    bool onAnchor = false;
    TestHits(*transform, event.GetPosition(), onAnchor);

    if (event.Dragging() && event.LeftIsDown()) {
        // Once a drag is under way the hit tests no longer matter, so the pointer may leave the
        // line without ending it.
        if (state_ == kSliding || state_ == kTurning) {
            current_ = event.GetPosition();
            return true;
        }
        if (state_ != kIdle) return false;
        // Opened before the kind of drag is known, and kept in a member so that all the idle steps
        // of the drag fall inside it.
        dragStep_ = std::make_shared<ktDoc::CommandScope>(doc, _("Drag Selection"));
        dragStep_->SetDiscard(false);
        if (onAnchor) {
            state_ = kSliding;
            turnIndicator_ = false;
        } else if (nearLine_) {
            state_ = kTurning;
            turnIndicator_ = true;
        }
        current_ = event.GetPosition();
        // Makes the next OnIdle only take this position as its starting point, so the line does
        // not jump by the distance from an older last_.
        synced_ = false;
        // The drag began on neither the anchor nor the line, so the step just opened is closed
        // again and the event goes on to the select mode.
        if (state_ == kIdle) EndDragStep();
        return state_ == kSliding || state_ == kTurning;
    }

    if (state_ != kNotUsable) state_ = kIdle;
    // Ending the step records the drag when one happened.
    EndDragStep();
    const bool indicator = event.LeftIsDown() && !onAnchor && nearLine_;
    // Redraws only when the indicator changes, not on every mouse movement.
    if (indicator != turnIndicator_) {
        turnIndicator_ = indicator;
        doc->UpdateAllViews();
    }
    if (!event.LeftIsDown()) return false;
    // A press on the anchor is consumed. A press elsewhere near the line shows the turn indicator
    // but is still passed on.
    return onAnchor;
}

void ktDrawView::SelectMode::LineInfinite::OnIdle(ktDrawView* view, wxIdleEvent& event) {
    const ViewTransform* transform = view ? view->GetTransform() : nullptr;
    ktDoc* doc = view ? view->GetDoc() : nullptr;
    // Several mouse events between two idle calls merge into one step: with last_ at (10, 10) and
    // events at (14, 12) and (20, 15), the line moves once, from (10, 10) to (20, 15).
    if (synced_ && current_ != last_ && transform && doc && !item_.expired()) {
        const s_point worldTo = transform->DeviceToWorld(current_);
        if (state_ == kSliding) {
            doc->DragSelection(transform->DeviceToWorld(last_), worldTo, transform->DeviceToPage(last_),
                               transform->DeviceToPage(current_));
            s_line moved;
            // The anchor follows the pointer along the moved line; without this it would stay
            // behind at its old place.
            if (CurrentLine(moved)) anchor_ = ProjectOntoLine(moved, worldTo);
        } else if (state_ == kTurning) {
            s_line turned;
            // With the pointer exactly on the anchor there is no direction to turn to, and the
            // line keeps its position for this step.
            if (LineThroughPoints(anchor_, worldTo, turned)) doc->DragLine(item_, turned, anchor_);
        }
        event.RequestMore();
    }
    // Runs even when nothing was applied, so that motion which was skipped is not made up later.
    last_ = current_;
    synced_ = true;
}

void ktDrawView::SelectMode::LineInfinite::DrawFeedback(ktDrawView* /*view*/, dvDC& dc,
                                                        const ViewTransform* transform) {
    const ktItemLock<ktLine> locked(item_);
    if (!locked || !transform) return;
    const ktSavedPenBrush saved(dc);
    const s_line line = locked->GetNumericLine();
    // The line may have been changed by something other than this grip, so the anchor is put back
    // on it before anything is drawn.
    anchor_ = ProjectOntoLine(line, anchor_);
    const wxPoint a = transform->WorldToDevicePoint(anchor_);
    const ktDisplayProperties& properties = locked->GetDisplayProperties();
    const wxPen pen = MakePen(properties, 3);
    dc.SetPen(pen);
    const int r = kIndicatorRadius;
    if (turnIndicator_) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // Three quarters of a circle, counter-clockwise from the top to the right, open
        // towards the upper right.
        dc.DrawArc(a.x, a.y - r, a.x + r, a.y, a.x, a.y);
        dc.SetBrush(wxBrush(pen.GetColour()));
        // The arrow runs from the arc's end along the chord into the gap: the upward
        // vector of the head's length, turned inwards.
        const double turn = std::asin(static_cast<double>(kArrowHeadLength) / (2.0 * r));
        const double dx = -kArrowHeadLength * std::sin(turn);
        const double dy = -kArrowHeadLength * std::cos(turn);
        const s_point tail = GripDevicePoint(wxPoint(a.x + r, a.y));
        const s_point tip(HBReal(tail.x.GetValue() + dx), HBReal(tail.y.GetValue() + dy));
        dc.DrawArrow(tail, tip, kGripArrowFilled, kArrowHeadHalfWidth, kArrowHeadLength);
    } else {
        dc.SetBrush(wxBrush(pen.GetColour()));
        // The line's normal on the screen (device y runs down).
        double nx = line.n.x.GetValue();
        // The sign is flipped for the screen: a world normal of (0, 1) becomes (0, -1), which
        // points up.
        double ny = -line.n.y.GetValue();
        const double length = std::hypot(nx, ny);
        if (length > 0.0) {
            nx /= length;
            ny /= length;
            const s_point tail = GripDevicePoint(a);
            // One arrow to each side of the line, with tips 20 pixels from the anchor, shows that
            // it can slide both ways.
            for (const int side : {1, -1}) {
                const s_point tip(HBReal(a.x + side * r * nx), HBReal(a.y + side * r * ny));
                dc.DrawArrow(tail, tip, kGripArrowFilled, kArrowHeadHalfWidth, kArrowHeadLength);
            }
        }
    }
    // The anchor's circle comes last, so its white fill covers the inner ends of the arrows.
    dc.SetPen(MakePen(properties, 1));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawCircle(a, kAnchorRadius);
}

// --- Function grip ---------------------------------------------------------------------------

bool IsFunctionGraphItem(const ktItemWeakRef& item) {
    // An expired item gives an empty engine object, which then counts as no graph.
    const ktItemPtr locked = item.lock();
    const HBGObject object = locked ? locked->GetEngineObject() : HBGObject();
    if (!object) return false;
    const int32_t code = object->type_code();
    return code == gtype::kFunction || code == gtype::kPolarFunction;
}

ktDrawView::SelectMode::Function::Function(ktDrawView* view, ktItemWeakRef item, const wxPoint& click)
    : item_(std::move(item)), current_(click), last_(click) {
    const ViewTransform* transform = view ? view->GetTransform() : nullptr;
    if (!transform) return;
    anchor_ = transform->DeviceToWorld(click);
    s_point nearest;
    // The click is replaced only when the graph yields a point.
    if (NearestPoint(anchor_, nearest)) anchor_ = nearest;
}

HBGObject ktDrawView::SelectMode::Function::Curve() const {
    const ktItemPtr locked = item_.lock();
    return locked ? locked->GetEngineObject() : HBGObject();
}

bool ktDrawView::SelectMode::Function::NearestPoint(const s_point& world, s_point& nearest) const {
    // The local reference keeps the engine object alive while the raw pointer from the cast is in
    // use.
    const HBGObject curve = Curve();
    const auto* graph = dynamic_cast<const gcurve*>(curve.get());
    // Covers both a missing object and one that is not a gcurve; the output point is then left as
    // it was.
    if (!graph) return false;
    nearest = graph->nearest_point(world);
    return true;
}

int ktDrawView::SelectMode::Function::HandleAt(const ViewTransform& transform, const s_point& world) const {
    const ktItemPtr locked = item_.lock();
    const int lineWidth = locked ? locked->GetDisplayProperties().GetLineWidth(1) : 0;
    const double tolerance = transform.PixelsToWorldLength(lineWidth + kHandleTolerance).GetValue();
    // Handles are stored in order of creation, so where two overlap the older one is found.
    for (std::size_t i = 0; i < handles_.size(); ++i)
        if (GripDistance(handles_[i].point, world) <= tolerance) return static_cast<int>(i);
    return -1;
}

bool ktDrawView::SelectMode::Function::IsOnCurve(const ViewTransform& transform, const s_point& world) const {
    const ktItemPtr locked = item_.lock();
    s_point nearest;
    if (!locked || !NearestPoint(world, nearest)) return false;
    const int lineWidth = locked->GetDisplayProperties().GetLineWidth(7);
    // Measured from the nearest point of the graph, with the line width added, so thick curves are
    // as easy to grab at their edge as thin ones.
    return GripDistance(nearest, world) <= transform.PixelsToWorldLength(lineWidth + kHandleTolerance).GetValue();
}

// Binds a new handle at anchor_ to a parameter the engine chooses. On failure activeHandle_ stays
// -1, and the rest of the drag moves no handle.
void ktDrawView::SelectMode::Function::StartHandle(constraint_engine& engine, const HBGObject& curve,
                                                   const s_point& pointer) {
    // Cleared before the checks, so a failed attempt is not repeated at every further event of the
    // same drag.
    handlePending_ = false;
    activeHandle_ = -1;
    // There can be no more handles than parameters: a curve with two parameters and two handles
    // gets no third.
    if (constraint_engine::CurveParameterCount(curve) <= static_cast<int32_t>(handles_.size())) return;
    // The current parameter joins the used ones so that the engine does not choose it again.
    // Before the first handle it is only the initial 0 and must not be entered.
    if (!firstHandle_) usedParameters_.InsertOrdered(currentParameter_);
    // The engine picks the free parameter the graph is most sensitive to at the anchor and
    // moves it so that the graph runs through the pointer; integer 0 when none is left.
    const SymScalar parameter = engine.DragCurveParameter(curve, {anchor_, pointer}, usedParameters_);
    if (parameter.Tag() == NodeTag::Integer) return;
    firstHandle_ = false;
    // Stored at the anchor; the next drag event or redraw moves the point on.
    handles_.push_back({anchor_, parameter});
    activeHandle_ = static_cast<int>(handles_.size()) - 1;
    currentParameter_ = parameter;
}

// A press decides what is grabbed: an existing handle, or a place on the graph where a new one may
// start. The first drag event then creates the pending handle, and later ones move the active
// handle.
bool ktDrawView::SelectMode::Function::OnMouse(ktDrawView* view, wxMouseEvent& event) {
    const ViewTransform* transform = view ? view->GetTransform() : nullptr;
    ktDoc* doc = view ? view->GetDoc() : nullptr;
    const ktItemPtr locked = item_.lock();
    const HBGObject curve = Curve();
    if (!transform || !doc || !locked || !IsFunctionGraphItem(item_)) return false;
    const s_point world = transform->DeviceToWorld(event.GetPosition());

    if (event.Dragging() && event.LeftIsDown() && grabbed_) {
        // The new step opens inside the held one before that one goes, so that the whole
        // drag stays one undoable step.
        auto step = std::make_shared<ktDoc::CommandScope>(doc, _("Drag Selection"));
        step->SetDiscard(false);
        dragStep_ = std::move(step);
        locked->SetSelected(true);
        doc->MarkSelectionOutOfDate();
        current_ = event.GetPosition();
        if (handlePending_) {
            StartHandle(*doc->GetEngine(), curve, world);
        } else if (activeHandle_ >= 0) {
            Handle& handle = handles_[static_cast<std::size_t>(activeHandle_)];
            const s_point from = handle.point;
            handle.point = world;
            // Passes the old and the new position as a pair, which is why the old one was saved
            // before handle.point was overwritten.
            doc->GetEngine()->SetCurveParameterValue(curve, handle.parameter, {from, world});
            doc->SolveAndRefresh(true);
            doc->Modify(true);
            doc->UpdateAllViews();
        }
        // A new or moved handle changed the curve itself, which a solve that cannot place
        // the rest of the figure leaves alone: its drawing is sampled again either way.
        doc->InvalidateCurveCaches();
        // Consumed even when no handle could be made, so a drag that began on the graph does not
        // reach the select mode.
        return true;
    }

    // Any event other than a drag of the grabbed graph makes the next drag ask for a new handle,
    // unless the press below lands on an existing one.
    handlePending_ = true;
    handleGrabbed_ = false;
    bool consumed = false;
    if (event.LeftIsDown()) {
        grabbed_ = IsOnCurve(*transform, world);
        // A new handle goes where the graph was pressed, not where the last drag ended.
        s_point nearest;
        if (grabbed_ && NearestPoint(world, nearest)) anchor_ = nearest;
        // Tested after the curve and overriding it: a handle can be grabbed even where the graph
        // itself is not within reach, and no new handle is then started.
        if (const int handle = HandleAt(*transform, world); handle >= 0) {
            activeHandle_ = handle;
            currentParameter_ = handles_[static_cast<std::size_t>(handle)].parameter;
            handlePending_ = false;
            handleGrabbed_ = grabbed_ = true;
        }
    } else if (grabbed_ && event.GetEventType() == wxEVT_LEFT_UP && !IsOnCurve(*transform, world)) {
        // The button was released away from the graph, so the mouse capture is given up here and
        // the event goes no further.
        if (view->CanvasHasCapture()) view->ReleaseMouse(false);
        consumed = true;
    }
    // Letting go of the held step ends the drag's undo step.
    dragStep_.reset();
    return consumed;
}

void ktDrawView::SelectMode::Function::OnIdle(ktDrawView* view, wxIdleEvent& /*event*/) {
    const ViewTransform* transform = view ? view->GetTransform() : nullptr;
    ktDoc* doc = view ? view->GetDoc() : nullptr;
    // The first idle call only sets the starting position, because synced_ is still false.
    if (synced_ && current_ != last_ && transform && doc && !item_.expired()) {
        doc->DragSelection(transform->DeviceToWorld(last_), transform->DeviceToWorld(current_),
                           transform->DeviceToPage(last_), transform->DeviceToPage(current_));
        s_point nearest;
        // Brings the anchor back onto the graph near the pointer after the selection has moved.
        if (NearestPoint(transform->DeviceToWorld(current_), nearest)) anchor_ = nearest;
    }
    last_ = current_;
    synced_ = true;
}

void ktDrawView::SelectMode::Function::DrawFeedback(ktDrawView* /*view*/, dvDC& dc, const ViewTransform* transform) {
    const ktItemPtr locked = item_.lock();
    if (!locked || !transform || !IsFunctionGraphItem(item_)) return;
    const ktSavedPenBrush saved(dc);
    const ktDisplayProperties& properties = locked->GetDisplayProperties();
    // By reference, because the corrected point is kept for later hit tests and not used for
    // drawing alone.
    for (Handle& handle : handles_) {
        // The graph may have changed since the handle was placed.
        s_point nearest;
        if (NearestPoint(handle.point, nearest)) handle.point = nearest;
        const wxPoint at = transform->WorldToDevicePoint(handle.point);
        // The parameter's name stands 4 pixels right of and below the handle's centre; the circle
        // is drawn after it and covers any part that overlaps.
        dc.DrawText(wxString(handle.parameter.ToText(15)), at.x + kLabelOffset, at.y + kLabelOffset);
        dc.SetPen(MakePen(properties, 1));
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawCircle(at, kHandleRadius);
    }
}

}  // namespace qb
