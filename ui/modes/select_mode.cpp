/*
 * Turns mouse and keyboard input on a drawing view into selection changes, moves and edits, and
 * draws the marquee and other selection aids. Mouse events go first to the grip of a singly
 * selected line or function graph; what the grip leaves is handled here as a click, a marquee, a
 * double click or the start of a drag. The handlers share the press state: a press records its
 * point and target, motion past the threshold turns it into a drag or a marquee, and the release
 * settles what is still open. Click and marquee changes to the selection then pass through
 * RefreshSelectionAids, which rebuilds the grips, the parent highlight and the system variables
 * from the document's current selection.
 */
#include "ui/modes/select_mode.h"

#include <cmath>
#include <cstdlib>

#include <wx/brush.h>
#include <wx/intl.h>
#include <wx/pen.h>

#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/items/symbolic_result.h"
#include "engine/constraint/constraint_engine.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/label_layout.h"
#include "ui/modes/drag_mode.h"
#include "ui/modes/grips.h"
#include "ui/modes/selection_finders.h"
#include "ui/views/item_target.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/text_images.h"

namespace qb {

namespace {

constexpr int kSelectModeSelectionKind = 7;
// Bits that are or-ed together for UpdateMarquee: a release with Control held passes 1 | 4 = 5.
constexpr int kMarqueeControl = 1;
constexpr int kMarqueeShift = 2;
constexpr int kMarqueeButtonUp = 4;
constexpr int kDragThresholdPixels = 3;

// The measurements whose symbolic results may hold the engine's own variables.
bool HasSystemVariableResult(const ktItem& item) {
    return dynamic_cast<const ktItemSymbolicResult*>(&item) != nullptr && item.IsMeasurement();
}

}  // namespace

// Takes the corners in either order and counts both corner pixels, hence the + 1. Corners (10, 20)
// and (4, 25) give x 4, y 20, width 7, height 6; equal corners still give a 1 by 1 rectangle.
wxRect MarqueeRect(const wxPoint& a, const wxPoint& b) {
    return wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1);
}

bool ExceedsDragThreshold(const wxPoint& press, const wxPoint& pointer) {
    const double length = std::hypot(pointer.x - press.x, pointer.y - press.y);
    // The length is cut down to whole pixels before the test. A move of (2, 2) is about 2.8,
    // becomes 2 and is still a click; (3, 0) and (2, 3) both count as 3 and start a drag.
    return static_cast<int>(length) >= kDragThresholdPixels;
}

// Gives the step in device pixels, with y growing downwards, so Up is negative. Shift wins over
// Control: 5 with Shift, 2 with Control alone, otherwise 1. For any other key the displacement is
// zeroed and the result is false.
bool NudgeDisplacement(int keyCode, bool shift, bool control, wxSize& displacement) {
    const int step = shift ? 5 : control ? 2 : 1;
    switch (keyCode) {
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT: displacement = wxSize(-step, 0); return true;
        case WXK_UP:
        case WXK_NUMPAD_UP: displacement = wxSize(0, -step); return true;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT: displacement = wxSize(step, 0); return true;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN: displacement = wxSize(0, step); return true;
        default: displacement = wxSize(0, 0); return false;
    }
}

void ktDrawView::SelectMode::ItemParentHiglightOffTimer::ClearHighlight() {
    if (ktDoc* doc = view_ ? view_->GetDoc() : nullptr) doc->ClearHighlight();
}

ktDrawView::SelectMode::SelectMode(ktDrawView* view) : view_(view), systemVariables_(view) { ReadBoardMode(); }

// When smartBoard_ is set, a plain click toggles its target as a Control click does, and neither a
// click on empty space nor a marquee clears the selection first.
void ktDrawView::SelectMode::ReadBoardMode() {
    smartBoard_ = ktDisplayProperties().GetSmartBoardMode(kSelectModeSelectionKind);
}

ktDrawView::SelectMode::~SelectMode() {
    CommitNudgeStep();
    // The timer works through view_, so it is stopped before this mode goes away.
    if (parentHighlightTimer_) parentHighlightTimer_->Stop();
}

// Closes the command scope that a run of arrow keys shares; does nothing when none is open. The
// discard flag is cleared first because destroying the scope is what ends it.
void ktDrawView::SelectMode::CommitNudgeStep() {
    if (!nudgeStep_) return;
    nudgeStep_->SetDiscard(false);
    nudgeStep_.reset();
}

std::shared_ptr<ktItemTarget> ktDrawView::SelectMode::Pick(const wxPoint& point) const {
    return view_ ? view_->PickItemTarget(point, kPickHalfSize, 0) : nullptr;
}

// --- Mouse ------------------------------------------------------------------------------------

void ktDrawView::SelectMode::UpdateGripEnvelopeHiding(bool grabbed, bool dragMotion, bool& hiding) {
    if (grabbed && dragMotion) {
        if (!hiding) {
            view_->HideEnvelopesOnDrag(true);
            hiding = true;
        }
    } else if (hiding) {
        view_->HideEnvelopesOnDrag(false);
        hiding = false;
    }
}

// Returns true when the event needs no further handling. A line grip is offered the event before a
// function grip, and its answer is final. During a marquee both are passed over, so that the
// motion reaches the marquee code.
bool ktDrawView::SelectMode::RouteToGrips(wxMouseEvent& event) {
    const bool dragMotion = event.Dragging() && event.LeftIsDown();
    // Held for the calls: a grip may end up replaced while it works.
    if (const std::shared_ptr<LineInfinite> grip = lineGrip_; grip && !marqueeActive_) {
        const bool consumed = grip->OnMouse(view_, event);
        // The view is tested again after the grip has run, not assumed from before the call.
        if (view_) UpdateGripEnvelopeHiding(grip->IsNearLine() && consumed, dragMotion, lineDragHidesEnvelopes_);
        return consumed;
    }
    if (const std::shared_ptr<Function> grip = functionGrip_; grip && !marqueeActive_ && !doubleClickInProgress_) {
        const bool consumed = grip->OnMouse(view_, event);
        if (view_) UpdateGripEnvelopeHiding(grip->IsGrabbed(), dragMotion, functionDragHidesEnvelopes_);
        return consumed;
    }
    // No grip was offered the event, so any hiding that one of them left in force is ended here.
    if (view_) {
        UpdateGripEnvelopeHiding(false, false, lineDragHidesEnvelopes_);
        UpdateGripEnvelopeHiding(false, false, functionDragHidesEnvelopes_);
    }
    // True while a double click is opening an editor, which keeps events that arrive in the
    // meantime from changing the selection.
    return editStarting_;
}

void ktDrawView::SelectMode::OnMouseEvent(wxMouseEvent& event) {
    if (RouteToGrips(event)) return;
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc) return;
    lastPointer_ = event.GetPosition();

    if (event.Dragging() && event.LeftIsDown()) {
        // A drag whose press was not recorded here, for instance because a grip consumed it, is
        // dropped instead of starting a marquee from an old press point.
        if (leftPressed_) OnLeftDragMotion(event);
        return;
    }
    view_->ShowDevicePointerPosition(lastPointer_);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DCLICK) OnDoubleClick(event);
    else if (type == wxEVT_LEFT_DOWN) OnLeftDown(event);
    else if (type == wxEVT_LEFT_UP) OnLeftUp(event);
}

// Up to the threshold the press remains a possible click. Beyond it, a press on a target hands
// over to DragMode, and a press on empty space stretches a marquee.
void ktDrawView::SelectMode::OnLeftDragMotion(wxMouseEvent& event) {
    doubleClickInProgress_ = false;
    if (!ExceedsDragThreshold(pressPoint_, event.GetPosition())) return;
    // From here on the release no longer counts as a click.
    pressPending_ = false;
    if (pressedTarget_) {
        marqueeActive_ = false;
        const std::shared_ptr<ktItemTarget> target = std::move(pressedTarget_);
        pressedTarget_.reset();
        // An unselected target is clicked first so that it is what gets dragged. One that is
        // already selected is left alone, because a plain click would reduce a multiple selection
        // to that single item.
        if (!target->IsItemSelected()) ClickTarget(target, event.GetPosition(), event.ShiftDown(), event.ControlDown());
        // The drag mode takes over; it sees this same motion at once, so that its first
        // step runs from the press to here.
        ktDrawView* view = view_;
        view->PushMode(std::make_shared<DragMode>(view, dragStart_));
        view->OnMouseEvent(event);
        view->ReleaseMouse(false);
        return;
    }
    marqueeActive_ = true;
    view_->ShowDevicePointerPosition(event.GetPosition());
    // Each update builds the selection anew, so motion events that leave the corner where it was
    // are ignored.
    if (event.GetPosition() != marqueeCorner_) {
        marqueeCorner_ = event.GetPosition();
        UpdateMarquee((event.ControlDown() ? kMarqueeControl : 0) | (event.ShiftDown() ? kMarqueeShift : 0));
        view_->OnUpdate(nullptr);
    }
}

void ktDrawView::SelectMode::OnDoubleClick(wxMouseEvent& event) {
    pressPending_ = false;
    marqueeActive_ = false;
    pressedTarget_.reset();
    // Keeps the function grip from receiving events until a drag, the button release or an edit
    // that did not start clears this flag. Because pressPending_ is already false, the release
    // that ends the double click does not click again.
    doubleClickInProgress_ = true;
    const std::shared_ptr<ktItemTarget> target = Pick(event.GetPosition());
    if (!target) return;
    // With Control held a double click is just another toggle, and no editor opens.
    if (event.ControlDown()) {
        ClickTarget(target, event.GetPosition(), event.ShiftDown(), true);
        return;
    }
    if (!view_->HasInPlaceEditing()) {
        // Text, plot and table boxes are edited in their own windows, which need no in-place
        // editors.
        const auto dialog = std::dynamic_pointer_cast<ktDialogTarget>(target);
        if ((dialog && dialog->GetDialogKind() == ktEditDialogKind::kText) ||
            std::dynamic_pointer_cast<ktTextItemTarget>(target) || std::dynamic_pointer_cast<ktBoxDialogTarget>(target)) {
            const ViewTransform* transform = view_->GetTransform();
            // Edit gets a pointer to a copy, so the view's own transform stays as it is; a default
            // one stands in when the view has none.
            ViewTransform copy = transform ? *transform : ViewTransform();
            target->Edit(view_->GetDoc(), &copy);
            doubleClickInProgress_ = false;
            return;
        }
        // Nothing to edit with: the double click is a click, as when an edit is refused.
        ClickTarget(target, event.GetPosition(), event.ShiftDown(), event.ControlDown());
        doubleClickInProgress_ = false;
        return;
    }
    editStarting_ = true;
    bool started = false;
    // The target may open a modal dialog; events arriving meanwhile are swallowed.
    const ViewTransform* transform = view_->GetTransform();
    ViewTransform copy = transform ? *transform : ViewTransform();
    // An edit request, if the target supplies one, goes to the view. Without one, an item that is
    // editable in place is opened directly. If neither starts, the double click falls back to a
    // click below.
    if (const std::shared_ptr<ktEditRequest> request = target->Edit(view_->GetDoc(), &copy)) {
        started = view_->StartEditRequest(request);
    } else if (target->IsEditableInPlace()) {
        started = view_->BeginEditNewItem(target->GetItem(), nullptr);
    }
    editStarting_ = false;
    if (!started) {
        ClickTarget(target, event.GetPosition(), event.ShiftDown(), event.ControlDown());
        doubleClickInProgress_ = false;
    }
}

void ktDrawView::SelectMode::OnLeftDown(wxMouseEvent& event) {
    // If the mouse cannot be captured, no press is recorded and the event has no effect.
    if (!view_->CaptureMouse(false)) return;
    pressPoint_ = marqueeCorner_ = event.GetPosition();
    leftPressed_ = true;
    pressPending_ = true;
    marqueeActive_ = false;
    // An empty result is what later makes the drag a marquee.
    pressedTarget_ = Pick(event.GetPosition());
    if (pressedTarget_) dragStart_ = event.GetPosition();
}

// Settles the press in one of three ways: a click if the threshold was never passed, a final
// marquee update if one was being drawn, or nothing when a drag or double click has already dealt
// with it.
void ktDrawView::SelectMode::OnLeftUp(wxMouseEvent& event) {
    if (view_->CanvasHasCapture()) view_->ReleaseMouse(false);
    doubleClickInProgress_ = false;
    pressedTarget_.reset();
    ktDoc* doc = view_->GetDoc();
    if (pressPending_) {
        pressPending_ = false;
        marqueeActive_ = false;
        const wxPoint point = event.GetPosition();
        // The target is picked again at the release point, which may lie a pixel or two from the
        // press.
        if (const std::shared_ptr<ktItemTarget> target = Pick(point)) {
            ClickTarget(target, point, event.ShiftDown(), event.ControlDown());
            target->Click(doc);
        } else if (!event.ShiftDown() && !event.ControlDown() && !smartBoard_) {
            doc->DeselectAll();
            RefreshSelectionAids(doc, &point, true);
        }
    } else if (marqueeActive_ && leftPressed_) {
        marqueeActive_ = false;
        // The button-up bit lets this last update create grips; updates made while the button is
        // down drop them.
        UpdateMarquee((event.ControlDown() ? kMarqueeControl : 0) | (event.ShiftDown() ? kMarqueeShift : 0) |
                      kMarqueeButtonUp);
    }
    leftPressed_ = false;
}

// --- Click and marquee rules ----------------------------------------------------------------

void ktDrawView::SelectMode::ClickTarget(const std::shared_ptr<ktItemTarget>& target, const wxPoint& point,
                                         bool shift, bool control) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc || !target) return;
    const bool wasSelected = target->IsItemSelected();
    if (shift) {
        target->SelectItem(true);
        SetAnchorAtClick(target, point);
        // Shift on an item that was already selected moves its anchor but changes no selection, so
        // there is nothing to refresh.
        if (wasSelected) return;
    } else if (control || smartBoard_) {
        target->SelectItem(!wasSelected);
        if (!wasSelected) SetAnchorAtClick(target, point);
    } else {
        doc->DeselectAll();
        target->SelectItem(true);
        SetAnchorAtClick(target, point);
    }
    doc->MarkSelectionOutOfDate();
    RefreshSelectionAids(doc, &point, true);
}

// Stores the click in world coordinates. Does nothing if the view has no transform or the item no
// longer exists.
void ktDrawView::SelectMode::SetAnchorAtClick(const std::shared_ptr<ktItemTarget>& target, const wxPoint& point) {
    const ViewTransform* transform = view_->GetTransform();
    const ktItemPtr item = target->GetItem().lock();
    if (transform && item) item->SetAnchorPoint(transform->DeviceToWorld(point));
}

void ktDrawView::SelectMode::UpdateMarquee(int flags) { SelectMarquee(flags); }

void ktDrawView::SelectMode::SelectMarquee(int flags) {
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc) return;
    // Clearing before each pass lets a shrinking marquee let go of items it no longer covers. The
    // board mode skips this and so keeps the earlier selection.
    if (!smartBoard_) doc->DeselectAll();
    const wxRect rect = MarqueeRect(pressPoint_, marqueeCorner_);
    view_->SelectInRect(rect.x, rect.y, rect.width, rect.height, (flags & kMarqueeControl) != 0);
    // A marquee selects what the user drew over: the document sets any coordinate axis it
    // touched aside, so the axes are never dragged or deleted with the figure.
    doc->SyncAxesSelection(false);
    doc->MarkSelectionOutOfDate();
    RefreshSelectionAids(doc, &lastPointer_, (flags & kMarqueeButtonUp) != 0);
}

// --- Selection aids ----------------------------------------------------------------------------

void ktDrawView::SelectMode::RefreshSelectionAids(ktDoc* document, const wxPoint* point, bool gripsAllowed) {
    if (!document) return;
    document->RefreshViews();
    document->ClearHighlight();
    ktItemWeakRef single;
    const bool isSingle = document->GetSingleSelection(single) && !single.expired();
    bool gripKept = false;
    if (gripsAllowed && point && isSingle) {
        if (ktItemLock<ktLineInfinite>(single)) {
            // A grip already on this item is kept with its state; a new one is built only when the
            // item differs.
            if (!lineGrip_ || !SameItem(lineGrip_->GetItem(), single))
                lineGrip_ = std::make_shared<LineInfinite>(view_, single, *point);
            functionGrip_.reset();
            gripKept = true;
        } else if (IsFunctionGraphItem(single)) {
            if (!functionGrip_ || !SameItem(functionGrip_->GetItem(), single))
                functionGrip_ = std::make_shared<Function>(view_, single, *point);
            lineGrip_.reset();
            gripKept = true;
        }
    }
    // Covers an empty or multiple selection, an item of another kind and a marquee still in
    // progress.
    if (!gripKept) {
        lineGrip_.reset();
        functionGrip_.reset();
    }
    if (isSingle) HighlightParents(document, single);
    UpdateSystemVariables(document);
}

// Highlights the items the finder collects for this item, for a limited time. One timer is created
// on first use and reused; starting it again restarts the full delay, so a quick second selection
// is not cut short by the first one's timer.
void ktDrawView::SelectMode::HighlightParents(ktDoc* document, const ktItemWeakRef& item) {
    SecondarySelectionParentFinder finder(document, item);
    document->VisitItems(finder, false);
    document->HighlightItems(finder.GetResult(), kSecondarySelectionKind);
    if (!parentHighlightTimer_) parentHighlightTimer_ = std::make_unique<ItemParentHiglightOffTimer>(view_);
    parentHighlightTimer_->Start(kParentHighlightMilliseconds, wxTIMER_ONE_SHOT);
}

void ktDrawView::SelectMode::UpdateSystemVariables(ktDoc* document) {
    // Cleared before the checks, so that without a document or an engine no old variables stay on
    // show.
    systemVariables_.Clear();
    if (!document || !document->HasEngine()) return;
    constraint_engine* engine = document->GetEngine();
    for (const ktItemWeakRef& reference : document->GetSelectedItems()) {
        const ktItemPtr item = reference.lock();
        if (!item || !HasSystemVariableResult(*item)) continue;
        ktResult result;
        item->GetResult(result, 0);
        // Results that are not complete or carry no value are skipped.
        if (result.state != ktResult::kStateComplete || !result.value) continue;
        const SymExpression expression = result.value.GetExpression(0);
        // A vector result reports each component in turn.
        std::vector<SymScalar> parts;
        if (expression.IsScalar()) {
            parts = {expression.AsScalar()};
        } else if (expression.Kind() == kSymExpressionVector || expression.Kind() == kSymExpressionPoint) {
            const SymVector3D vector = expression.Object()->AsVector3D();
            // Only X and Y are reported. A kind that is neither scalar, vector nor point leaves
            // parts empty and adds nothing.
            parts = {vector.X(), vector.Y()};
        }
        for (const SymScalar& part : parts) {
            // The variables of one part must be set before the engine replays them, so a vector
            // result goes through this pair of calls twice.
            systemVariables_.SetVariables(part);
            engine->ReplayAddedVariables(systemVariables_);
        }
    }
}

// --- Keys -------------------------------------------------------------------------------------

void ktDrawView::SelectMode::OnKeyDown(wxKeyEvent& event) {
    wxSize displacement;
    if (!NudgeDisplacement(event.GetKeyCode(), view_ && view_->IsShiftDown(), view_ && view_->IsControlDown(),
                           displacement)) {
        event.Skip();
    } else if (ktDoc* doc = view_ ? view_->GetDoc() : nullptr; doc && doc->GetSelectionCount() > 0) {
        // The scope is opened by the first arrow key and kept until a key is released, so the
        // repeats of a held key fall into one command.
        if (!nudgeStep_) nudgeStep_ = std::make_unique<ktDoc::CommandScope>(doc, _("Drag Selection"));
        if (const ViewTransform* transform = view_->GetTransform()) {
            // The nudge is a pixel distance, so two device points are converted and passed as the
            // start and end of a drag. Shift with Right runs from (0, 0) to (5, 0), which covers
            // less of the world the further the view is zoomed in.
            const wxPoint origin(0, 0);
            const wxPoint moved(displacement.x, displacement.y);
            // A nudged label moves from where the user sees it and stays where put.
            view_->GetLabelLayout().TakeOverSelected(*doc);
            doc->DragSelection(transform->DeviceToWorld(origin), transform->DeviceToWorld(moved),
                               transform->DeviceToPage(origin), transform->DeviceToPage(moved));
            view_->OnUpdate(nullptr);
        }
    }
    // Runs the marquee again so that pressing Control takes effect without waiting for the mouse
    // to move.
    if (marqueeActive_)
        UpdateMarquee((event.ControlDown() ? kMarqueeControl : 0) | (event.ShiftDown() ? kMarqueeShift : 0));
}

void ktDrawView::SelectMode::OnKeyUp(wxKeyEvent& event) {
    // Releasing any key ends the nudge step, a modifier included; the next arrow key then opens a
    // new one.
    CommitNudgeStep();
    if (marqueeActive_)
        UpdateMarquee((event.ControlDown() ? kMarqueeControl : 0) | (event.ShiftDown() ? kMarqueeShift : 0));
    event.Skip();
}

// Typing a printable character with a single live item selected opens the in-place editor and
// passes the key event along, so the editor can use that first character.
void ktDrawView::SelectMode::OnChar(wxKeyEvent& event) {
    if (event.HasAnyModifiers() || event.ShiftDown()) return;
    const wxChar character = event.GetUnicodeKey();
    if (character == WXK_NONE || !wxIsprint(character)) return;
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc) return;
    ktItemWeakRef single;
    if (!view_->HasInPlaceEditing() || !doc->GetSingleSelection(single) || single.expired()) return;
    view_->BeginEditNewItem(single, &event);
    view_->OnUpdate(nullptr);
    event.Skip(false);
}

// --- Idle, drawing, state -------------------------------------------------------------------

void ktDrawView::SelectMode::OnIdle(wxIdleEvent& event) {
    // The local pointer keeps the grip alive through the call, even if the selection changes and
    // the member is reset meanwhile.
    if (const std::shared_ptr<LineInfinite> grip = lineGrip_) grip->OnIdle(view_, event);
    else if (const std::shared_ptr<Function> function = functionGrip_) function->OnIdle(view_, event);
}

bool ktDrawView::SelectMode::DrawSystemVariables(dvDC& dc, ViewTransform* transform) {
    // Without a transform nothing is drawn and the flag records false.
    systemVariablesDrawn_ = transform && systemVariables_.Draw(dc, *transform);
    return systemVariablesDrawn_;
}

void ktDrawView::SelectMode::DrawFeedback(dvDC& dc, ViewTransform* transform) {
    DrawSystemVariables(dc, transform);
    if (marqueeActive_ && leftPressed_) {
        // Scoped to this block, so the dashed pen and clear brush do not carry over to the grips
        // drawn afterwards.
        const ktSavedPenBrush saved(dc);
        wxPen pen(*wxBLACK_PEN);
        pen.SetStyle(wxPENSTYLE_SHORT_DASH);
        dc.SetPen(pen);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(MarqueeRect(pressPoint_, marqueeCorner_), false);
    }
    if (lineGrip_) lineGrip_->DrawFeedback(view_, dc, transform);
    if (functionGrip_) functionGrip_->DrawFeedback(view_, dc, transform);
}

wxString ktDrawView::SelectMode::GetStatusText() { return _("Selecting"); }

void ktDrawView::SelectMode::OnDeactivate() {
    systemVariables_.Clear();
    // The highlight is cleared at once below, so the pending timer has nothing left to do.
    if (parentHighlightTimer_) parentHighlightTimer_->Stop();
    leftPressed_ = marqueeActive_ = pressPending_ = false;
    lineGrip_.reset();
    if (ktDoc* doc = view_ ? view_->GetDoc() : nullptr) doc->ClearHighlight();
}

void ktDrawView::SelectMode::Reset() {
    leftPressed_ = marqueeActive_ = pressPending_ = false;
    lineGrip_.reset();
    ktDoc* doc = view_ ? view_->GetDoc() : nullptr;
    if (!doc) return;
    doc->ClearHighlight();
    // With no point and grips not allowed, this drops both grips, while a single selected item
    // gets its parents highlighted again and the system variables are rebuilt.
    RefreshSelectionAids(doc, nullptr, false);
}

}  // namespace qb
